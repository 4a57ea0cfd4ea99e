#include "speech/LanguageDetector.h"

#include "speech/CachedModels.h"
#include "speech/EngineModel.h"
#include "speech/SpokenSamples.h"

#include <QTest>

Q_DECLARE_METATYPE(std::vector<SampleSpan>)

// Detection on its own, with the real base model: which language among the spoken ones, and
// when no encoder pass is needed for the answer.
class LanguageDetectorTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<EngineModel> m_model;
    std::vector<float> m_french;
    std::vector<float> m_english;

private Q_SLOTS:
    void initTestCase()
    {
        const QString base = cachedModel(QStringLiteral("ggml-base.bin"));
        if (!QFile::exists(base))
            QSKIP("no base model (run tools/provision-models)");
        if (!speechToolsPresent())
            QSKIP("espeak-ng and sox are needed");
        m_model = std::make_unique<EngineModel>(4, [] { return false; });
        QVERIFY(m_model->load(base, 1, SpeechDevice::CpuOnly));
        const auto french =
            speak(QStringLiteral("fr"),
                  QStringLiteral(
                      "Bonjour à tous, je voudrais réserver une table pour deux personnes ce soir, s'il vous plaît."));
        const auto english = speak(QStringLiteral("en"), QStringLiteral("Remember to call the dentist on Monday."));
        QVERIFY(french && english);
        m_french = *french;
        m_english = *english;
    }

    void detect_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("passes");
        QTest::addColumn<bool>("detected"); // a detection pass ran: the probabilities are known
        QTest::newRow("French among en, fr") << "fr" << QStringList{"en", "fr"} << "fr" << 1 << true;
        QTest::newRow("English among fr, en") << "en" << QStringList{"fr", "en"} << "en" << 1 << true;
        // The samples encoded last: their encoder output serves again, as it serves the
        // transcription that follows a detection.
        QTest::newRow("English again, among de, fr, en") << "en" << QStringList{"de", "fr", "en"} << "en" << 0 << true;
        QTest::newRow("one code") << "en" << QStringList{"fr"} << "fr" << 0 << false;
        QTest::newRow("unknown codes skipped") << "en" << QStringList{"xx", "de"} << "de" << 0 << false;
        QTest::newRow("no codes") << "fr" << QStringList{} << "en" << 0 << false;
    }
    void detect()
    {
        QFETCH(QString, voice);
        QFETCH(QStringList, codes);
        QFETCH(QString, expected);
        QFETCH(int, passes);
        QFETCH(bool, detected);
        const std::vector<float> &samples = voice == "fr" ? m_french : m_english;
        LanguageDetector detector(*m_model);
        const int before = m_model->encoderPasses();
        const auto d = detector.detect(samples, codes, {});
        QVERIFY2(d, qPrintable(d ? QString() : d.error().description()));
        QCOMPARE(d->code, expected);
        QCOMPARE(m_model->encoderPasses() - before, passes);
        QCOMPARE(d->probabilities.isEmpty(), !detected);
        if (detected)
            QVERIFY(d->probabilities.value(expected) > 0.5f);
    }

    // What the engine already knows answers without an encoder pass: a live session's
    // detection, or voice windows with no speech; the first voice window is heard otherwise.
    void known_data()
    {
        QTest::addColumn<int>("kind"); // 0 heard live, 1 heard live without speech, 2 no windows, 3 first window
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("passes");
        QTest::newRow("live detection") << 0 << "de" << 0;
        QTest::newRow("live session heard no speech") << 1 << "en" << 0;
        QTest::newRow("voice windows empty") << 2 << "en" << 0;
        QTest::newRow("first voice window heard") << 3 << "fr" << 1;
    }
    void known()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        QFETCH(int, passes);
        // Silence, then the French sentence: only a window on the speech hears French.
        std::vector<float> samples(5 * 16000, 0.0f);
        samples.insert(samples.end(), m_french.begin(), m_french.end());
        LanguageDetector detector(*m_model);
        LanguageDetector::Known known;
        if (kind == 0)
            known.heardLive = std::optional(LanguageDetection{QStringLiteral("de"), {}});
        if (kind == 1)
            known.heardLive = std::optional<LanguageDetection>();
        int asked = 0;
        known.windows = [&]() -> std::optional<std::vector<SampleSpan>> {
            ++asked;
            if (kind == 2)
                return std::vector<SampleSpan>{};
            return std::vector<SampleSpan>{{5 * 16000, samples.size()}};
        };
        const int before = m_model->encoderPasses();
        const auto d = detector.detect(samples, {"en", "fr", "de"}, known);
        QVERIFY(d);
        QCOMPARE(d->code, expected);
        QCOMPARE(m_model->encoderPasses() - before, passes);
        // The windows are not asked for when the live session answered.
        QCOMPARE(asked, kind <= 1 ? 0 : 1);
    }

    // Without the voice-activity model: silence is answered by the energy test, and a recording
    // longer than one window is heard in its first 30 s by a pass of its own.
    void withoutVoiceActivityModel()
    {
        LanguageDetector detector(*m_model);
        const LanguageDetector::Known none{std::nullopt, [] { return std::optional<std::vector<SampleSpan>>(); }};
        int before = m_model->encoderPasses();
        const auto quiet = detector.detect(std::vector<float>(40 * 16000, 0.0f), {"fr", "en"}, none);
        QVERIFY(quiet);
        QCOMPARE(quiet->code, QStringLiteral("fr"));
        QCOMPARE(m_model->encoderPasses(), before);

        std::vector<float> longer = m_english;
        longer.resize(40 * 16000, 0.0f);
        before = m_model->encoderPasses();
        const auto d = detector.detect(longer, {"fr", "en"}, none);
        QVERIFY(d);
        QCOMPARE(d->code, QStringLiteral("en"));
        QCOMPARE(m_model->encoderPasses() - before, 1);
    }

    void notLoaded()
    {
        EngineModel empty(1, [] { return false; });
        LanguageDetector detector(empty);
        const auto d = detector.detectWindow(m_english, {"fr", "en"});
        QVERIFY(!d);
        QCOMPARE(d.error(), TranscriptionError::modelUnavailable(QStringLiteral("not loaded")));
    }
};

QTEST_GUILESS_MAIN(LanguageDetectorTest)
#include "LanguageDetectorTest.moc"
