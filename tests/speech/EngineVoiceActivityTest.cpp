#include "speech/EngineVoiceActivity.h"

#include "speech/SpokenSamples.h"

#include <QTest>

// The engine's voice-activity model on its own: the windows of a recording are found once per
// session, whatever the samples look like, and never shared between two sessions.
class EngineVoiceActivityTest : public QObject
{
    Q_OBJECT

    std::vector<float> m_speech;

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFile::exists(VoiceActivity::modelPath()))
            QSKIP("no voice-activity model (run tools/provision-models, then configure again)");
        if (!speechToolsPresent())
            QSKIP("espeak-ng and sox are needed");
        const auto said = speak(QStringLiteral("en"), QStringLiteral("Pick up the parcel at the post office."));
        QVERIFY(said);
        m_speech.assign(16000, 0.0f);
        m_speech.insert(m_speech.end(), said->begin(), said->end());
        m_speech.resize(m_speech.size() + 16000, 0.0f);
    }

    void windowsAreKeptPerSession()
    {
        EngineVoiceActivity voice;
        QVERIFY(voice.available());
        QVERIFY(voice.live());
        const SessionId first = newSessionId();
        const auto windows = voice.windowsOf(m_speech, first);
        QVERIFY(windows);
        QCOMPARE(windows->size(), size_t(1));
        QVERIFY(windows->front().begin > 8000 && windows->front().end < m_speech.size() - 8000);
        QCOMPARE(voice.runs(), 1);
        // Detection, then transcription of the same dictation: heard once.
        QCOMPARE(voice.windowsOf(m_speech, first), windows);
        QCOMPARE(voice.runs(), 1);

        // Another dictation with the very same samples is heard on its own.
        const SessionId second = newSessionId();
        QCOMPARE(voice.windowsOf(m_speech, second), windows);
        QCOMPARE(voice.runs(), 2);
        // Silence in yet another session: no window, and nothing of the one before.
        const std::vector<float> silence(m_speech.size(), 0.0f);
        QCOMPARE(voice.windowsOf(silence, newSessionId()), std::optional(std::vector<SampleSpan>{}));
        QCOMPARE(voice.runs(), 3);
        // Without a session nothing is kept.
        QVERIFY(voice.windowsOf(m_speech, 0));
        QVERIFY(voice.windowsOf(m_speech, 0));
        QCOMPARE(voice.runs(), 5);
    }

    void missingModel()
    {
        qputenv("ORVANTA_VAD_MODEL", "");
        EngineVoiceActivity voice;
        QVERIFY(!voice.available());
        QVERIFY(!voice.live());
        QCOMPARE(voice.windowsOf(m_speech, newSessionId()), std::nullopt);
        QCOMPARE(voice.runs(), 0);
    }
};

QTEST_GUILESS_MAIN(EngineVoiceActivityTest)
#include "EngineVoiceActivityTest.moc"
