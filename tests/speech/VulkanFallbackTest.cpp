#include "speech/AwaitTask.h"
#include "speech/EngineKernels.h"
#include "speech/SpokenSamples.h"
#include "speech/TinyHubModel.h"
#include "speech/VulkanTestDevice.h"
#include "speech/WhisperEngine.h"

#include <QFile>
#include <QTest>

// A Vulkan device that cannot take the model: this test's environment caps the device's buffers
// far below the model's tensors (ggml's own limit, as a GPU short of memory would have it), on
// Mesa's software device. The engine must say it computes on the CPU and still give the text.
class VulkanFallbackTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_VULKAN_TEST_DEVICE();
        QVERIFY(qEnvironmentVariableIntValue("GGML_VK_FORCE_MAX_BUFFER_SIZE") > 0);
    }

    void deviceThatCannotLoadTheModel()
    {
        const auto speech = speak(QStringLiteral("en"), QStringLiteral("The weather is nice today."));
        QVERIFY(speech && !speech->empty());
        WhisperEngine engine(2);
        const auto loaded = awaitTask(engine.load(tinyHubModel(), 1, SpeechDevice::Automatic));
        QVERIFY2(loaded, qPrintable(loaded ? QString() : loaded.error().description()));
        QVERIFY(loaded.value());
        QCOMPARE(awaitTask(engine.device()), QString()); // on the CPU now
        const auto text = awaitTask(engine.transcribe(*speech, QStringLiteral("en")));
        QVERIFY2(text, qPrintable(text ? QString() : text.error().description()));
        QVERIFY2(text->text.contains(QStringLiteral("nice today"), Qt::CaseInsensitive), qPrintable(text->text));
    }
};

QTEST_GUILESS_MAIN(VulkanFallbackTest)
#include "VulkanFallbackTest.moc"
