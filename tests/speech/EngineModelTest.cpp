#include "speech/EngineModel.h"

#include "speech/CachedModels.h"
#include "speech/SpokenSamples.h"

#include <QTest>

// The engine's model on its own, with the real tiny model: loading by generation, decoding one
// window, and the encoder passes counted across a replacement.
class EngineModelTest : public QObject
{
    Q_OBJECT

    QString m_tiny;
    std::vector<float> m_speech;
    const QString m_said = QStringLiteral("The weather is nice today.");

private Q_SLOTS:
    void initTestCase()
    {
        m_tiny = cachedModel(QStringLiteral("ggml-tiny.bin"));
        if (!QFile::exists(m_tiny))
            QSKIP("no tiny model (run tools/provision-models)");
        if (!speechToolsPresent())
            QSKIP("espeak-ng and sox are needed");
        const auto said = speak(QStringLiteral("en"), m_said);
        QVERIFY(said);
        m_speech = *said;
    }

    void loadsByGeneration()
    {
        int replaced = 0;
        EngineModel model(2, [] { return false; });
        model.replaced = [&] { ++replaced; };
        QVERIFY(!model.isLoaded());
        QCOMPARE(model.load(m_tiny, 2, SpeechDevice::CpuOnly).value(), true);
        QVERIFY(model.isLoaded());
        QCOMPARE(model.device(), QString());
        QCOMPARE(replaced, 1);
        // An older preparation that ends late leaves the newer model in place.
        QCOMPARE(model.load(m_tiny, 1, SpeechDevice::CpuOnly).value(), false);
        QCOMPARE(model.installedGeneration(), 2);
        QCOMPARE(replaced, 1);
        // A file that is no model fails with its reason and keeps the model that runs.
        const auto bad = model.load(QStringLiteral("/nonexistent/model.bin"), 3, SpeechDevice::CpuOnly);
        QVERIFY(!bad);
        QCOMPARE(bad.error().kind(), TranscriptionError::Kind::Engine);
        QCOMPARE(model.installedGeneration(), 2);
        QVERIFY(model.isLoaded());
    }

    // A window's text, in the language asked for; the encoder ran once, and its count survives
    // the model being replaced.
    void decodesAWindow()
    {
        EngineModel model(2, [] { return false; });
        QVERIFY(model.load(m_tiny, 1, SpeechDevice::CpuOnly));
        QCOMPARE(model.encoderPasses(), 0);
        const auto text = model.decodeWindow(m_speech, SampleSpan{0, m_speech.size()}, QStringLiteral("en"));
        QVERIFY(text);
        QVERIFY2(text->contains(QStringLiteral("nice today"), Qt::CaseInsensitive), qPrintable(*text));
        QCOMPARE(model.encoderPasses(), 1);
        QVERIFY(model.load(m_tiny, 2, SpeechDevice::CpuOnly));
        QCOMPARE(model.encoderPasses(), 1);
        QVERIFY(model.decodeWindow(m_speech, SampleSpan{0, m_speech.size() / 2}, QStringLiteral("en")));
        QCOMPARE(model.encoderPasses(), 2);
    }

    // Stopped (Escape, shutdown) before it starts, a window gives no text and runs no encoder.
    void abortedDecodingGivesNothing()
    {
        bool stop = false;
        EngineModel model(2, [&] { return stop; });
        QVERIFY(model.load(m_tiny, 1, SpeechDevice::CpuOnly));
        stop = true;
        QCOMPARE(model.decodeWindow(m_speech, SampleSpan{0, m_speech.size()}, QStringLiteral("en")),
                 std::optional<QString>());
        QCOMPARE(model.encoderPasses(), 0);
    }

    // On the CPU there is nothing to fall back to: the failure stands.
    void noFallbackOnTheCpu()
    {
        EngineModel model(2, [] { return false; });
        QVERIFY(model.load(m_tiny, 1, SpeechDevice::CpuOnly));
        QVERIFY(!model.fallBackToCpu(TranscriptionError::engine(QStringLiteral("failed")), m_speech));
    }
};

QTEST_GUILESS_MAIN(EngineModelTest)
#include "EngineModelTest.moc"
