#include "speech/EngineKernels.h"
#include "speech/SpokenSamples.h"
#include "speech/TinyHubModel.h"
#include "speech/VulkanTestDevice.h"
#include "speech/WhisperEngine.h"

#include <QFile>
#include <QTest>

// The engine on ggml's Vulkan backend, on Mesa's software device (lavapipe, which ggml uses only
// when GGML_VK_VISIBLE_DEVICES names it, as this test's environment does), against the CPU with the
// same real model: the GPU path must give the same words. lavapipe is slow, hence the tiny model.
namespace {
template<typename T> T await(QFuture<T> f)
{
    f.waitForFinished();
    return f.result();
}
} // namespace

class VulkanEngineTest : public QObject
{
    Q_OBJECT

    std::vector<float> m_speech;

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_VULKAN_TEST_DEVICE();
        m_speech = speak(QStringLiteral("en"), QStringLiteral("The weather is nice today.")).value_or(m_speech);
        QVERIFY(!m_speech.empty());
    }

    void choice_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("gpu");
        QTest::newRow("automatic") << QString() << true;
        QTest::newRow("automatic, stored") << QStringLiteral("automatic") << true;
        QTest::newRow("CPU only") << QStringLiteral("cpu") << false;
        QTest::newRow("unknown value: automatic") << QStringLiteral("npu") << true;
    }
    void choice()
    {
        QFETCH(QString, setting);
        QFETCH(bool, gpu);
        WhisperEngine engine(2);
        QVERIFY(await(engine.load(tinyHubModel(), 1, speechDeviceFromSetting(setting))));
        const QString device = await(engine.device());
        QCOMPARE(device.isEmpty(), !gpu);
        if (gpu)
            QCOMPARE(device, engineGpuDevice());
    }

    void sameTextAsTheCpu()
    {
        WhisperEngine cpu(2);
        WhisperEngine gpu(2);
        QVERIFY(await(cpu.load(tinyHubModel(), 1, SpeechDevice::CpuOnly)));
        QVERIFY(await(gpu.load(tinyHubModel(), 1, SpeechDevice::Automatic)));
        QVERIFY(!await(gpu.device()).isEmpty());

        const auto detectedOnCpu = await(cpu.detectLanguage(m_speech, {"fr", "en"}));
        const auto detectedOnGpu = await(gpu.detectLanguage(m_speech, {"fr", "en"}));
        QVERIFY(detectedOnCpu && detectedOnGpu);
        QCOMPARE(detectedOnGpu->code, QStringLiteral("en"));
        QCOMPARE(detectedOnGpu->code, detectedOnCpu->code);

        const auto onCpu = await(cpu.transcribe(m_speech, QStringLiteral("en")));
        const auto onGpu = await(gpu.transcribe(m_speech, QStringLiteral("en")));
        QVERIFY2(onCpu, qPrintable(onCpu ? QString() : onCpu.error().description()));
        QVERIFY2(onGpu, qPrintable(onGpu ? QString() : onGpu.error().description()));
        QVERIFY2(onCpu->text.contains(QStringLiteral("nice today"), Qt::CaseInsensitive), qPrintable(onCpu->text));
        QCOMPARE(onGpu->text, onCpu->text);
        // Still on the GPU: nothing failed there.
        QVERIFY(!await(gpu.device()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(VulkanEngineTest)
#include "VulkanEngineTest.moc"
