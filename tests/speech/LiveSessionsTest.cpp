#include "speech/LiveSessions.h"

#include "speech/CachedModels.h"
#include "speech/EngineModel.h"
#include "speech/EngineVoiceActivity.h"
#include "speech/SpokenSamples.h"

#include <QTest>

// The live sessions on their own, with the real tiny model and the shipped voice-activity model:
// what a recording's transcription takes from the work done while it was made, joined by the
// session's id alone.
class LiveSessionsTest : public QObject
{
    Q_OBJECT

    QString m_tiny;
    std::vector<float> m_speech; // two sentences and a pause after each

    struct Engine
    {
        std::atomic<bool> abort{false};
        std::atomic<int> feedsQueued{0};
        LiveInterrupts interrupts;
        EngineModel model{2, [this] { return abort.load() || (live && live->aborted()); }};
        EngineVoiceActivity voice;
        LanguageDetector detector{model};
        std::unique_ptr<LiveSessions> live;
        Engine()
        {
            live = std::make_unique<LiveSessions>(model, voice, detector, interrupts, abort, feedsQueued);
            model.replaced = [this] { live->failAll(); };
        }

        // As the recorder hands it over: half a second at a time.
        void record(SessionId id, const std::vector<float> &samples, const LanguageChoice &choice)
        {
            live->start(id, choice);
            for (size_t at = 0; at < samples.size(); at += 8000) {
                ++feedsQueued;
                live->feed(id,
                           std::vector<float>(samples.begin() + std::ptrdiff_t(at),
                                              samples.begin() + std::ptrdiff_t(std::min(samples.size(), at + 8000))));
            }
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        m_tiny = cachedModel(QStringLiteral("ggml-tiny.bin"));
        if (!QFile::exists(m_tiny))
            QSKIP("no tiny model (run tools/provision-models)");
        if (!QFile::exists(VoiceActivity::modelPath()))
            QSKIP("no voice-activity model (run tools/provision-models, then configure again)");
        if (!speechToolsPresent())
            QSKIP("espeak-ng and sox are needed");
        for (const char *text : {"Buy milk and bread on the way home.", "Then call the plumber about the sink."}) {
            const auto said = speak(QStringLiteral("en"), QString::fromLatin1(text));
            QVERIFY(said);
            m_speech.insert(m_speech.end(), said->begin(), said->end());
            m_speech.resize(m_speech.size() + 16000, 0.0f);
        }
    }

    // Only the transcription of the session that was recorded takes its texts, once; another
    // session with the very same samples, a cancelled session, a recording of another length
    // or a model replaced meanwhile leave it to be decoded again.
    void transcriptJoinsBySession_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<bool>("taken");
        QTest::newRow("the recorded session") << "same" << true;
        QTest::newRow("another session, same samples") << "other" << false;
        QTest::newRow("no session") << "none" << false;
        QTest::newRow("cancelled (Escape)") << "cancelled" << false;
        QTest::newRow("recording of another length") << "shorter" << false;
        QTest::newRow("model replaced while recording") << "replaced" << false;
        QTest::newRow("not ended") << "open" << false;
    }
    void transcriptJoinsBySession()
    {
        QFETCH(QString, scenario);
        QFETCH(bool, taken);
        Engine e;
        QVERIFY(e.model.load(m_tiny, 1, SpeechDevice::CpuOnly));
        const SessionId id = newSessionId();
        e.record(id, m_speech, LanguageChoice::fixed(QStringLiteral("en")));
        if (scenario == "replaced")
            QVERIFY(e.model.load(m_tiny, 2, SpeechDevice::CpuOnly));
        if (scenario == "cancelled")
            e.live->cancel(id);
        else if (scenario != "open")
            e.live->end(id);
        const int passes = e.model.encoderPasses();
        QVERIFY(passes > 0); // its windows were decoded while it was fed

        std::vector<float> recording = m_speech;
        if (scenario == "shorter")
            recording.resize(recording.size() - 8000);
        const SessionId asked = scenario == "other" ? newSessionId() : scenario == "none" ? 0 : id;
        const auto t = e.live->transcript(asked, recording, QStringLiteral("en"));
        QCOMPARE(t.has_value(), taken);
        QCOMPARE(e.model.encoderPasses(), passes); // nothing was decoded to answer
        if (taken) {
            QVERIFY2(t->text.contains(QStringLiteral("milk"), Qt::CaseInsensitive), qPrintable(t->text));
            QVERIFY2(t->text.contains(QStringLiteral("plumber"), Qt::CaseInsensitive), qPrintable(t->text));
            QCOMPARE(t->languageCode, QStringLiteral("en"));
            // Used once.
            QVERIFY(!e.live->transcript(id, recording, QStringLiteral("en")));
        }
    }

    // Detected on its first window, the session's language and detection answer for the whole
    // recording; asked in another language, it is transcribed again.
    void detectionTravelsWithTheSession()
    {
        Engine e;
        QVERIFY(e.model.load(m_tiny, 1, SpeechDevice::CpuOnly));
        const SessionId id = newSessionId();
        const LanguageChoice choice = LanguageChoice::detect({QStringLiteral("fr"), QStringLiteral("en")});
        e.record(id, m_speech, choice);
        e.live->end(id);
        const LiveSessions::Session *s = e.live->ended(id, m_speech);
        QVERIFY(s);
        QCOMPARE(s->choice, choice);
        QVERIFY(s->detection);
        QCOMPARE(s->detection->code, s->language);
        QVERIFY(!e.live->transcript(id, m_speech, s->language == "en" ? QStringLiteral("fr") : QStringLiteral("en")));
        QVERIFY(!e.live->ended(id, m_speech));
    }
};

QTEST_GUILESS_MAIN(LiveSessionsTest)
#include "LiveSessionsTest.moc"
