#include "TestServices.h"
#include "capture/AudioRecorder.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "dictation/DictationController.h"
#include "hud/HudDouble.h"
#include "platform/X11ShortcutBackend.h"
#include "shortcuts/GlobalShortcuts.h"

#include <QLoggingCategory>
#include <QTest>

using namespace TestServices;

// The whole capture path as a user meets it: X11 grabs pressed by xdotool (never --window), the
// PulseAudio recorder, the fed microphone.
class DictationDesktopTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<GlobalShortcuts> shortcuts;
    std::unique_ptr<AppState> appState;
    std::unique_ptr<HudDouble> hud;
    std::unique_ptr<MicrophoneAccess> access;
    // Declared after the objects it is built from, because members are destroyed in reverse order
    // and this one has to go first.
    std::unique_ptr<DictationController> controller;
    std::vector<RecordedAudio> finished;

    static bool keys(const QString &sequence) { return xdotool(sequence.split(u' ')); }

    // Polls for up to 200 x 25 ms = 5 s until the sink holds a sample, and gives up early once the
    // recorder stops. qWait keeps the event loop turning meanwhile.
    bool waitForAudio()
    {
        auto *recorder = static_cast<AudioRecorder *>(&controller->recorder());
        for (int i = 0; i < 200 && controller->isRecorderRunning(); ++i) {
            if (recorder->sink() && recorder->sink()->sampleCount() > 0)
                return true;
            QTest::qWait(25);
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!qEnvironmentVariableIsSet("DISPLAY") || !hasPulse() || !hasMicQueue())
            QSKIP("needs the X server, PulseAudio daemon and microphone feeder of scripts/test");
        // keyRepeatsKeepOneRecording expects a debug message, which a disabled category would not
        // emit.
        QLoggingCategory::setFilterRules(QStringLiteral("com.orvanta.app.*.debug=true"));
    }

    void init()
    {
        Settings::remove(SettingsKey::microphoneUID);
        Settings::remove(QStringLiteral("shortcuts"));
        shortcuts = std::make_unique<GlobalShortcuts>(std::make_unique<X11ShortcutBackend>());
        appState = std::make_unique<AppState>();
        hud = std::make_unique<HudDouble>();
        access = std::make_unique<MicrophoneAccess>();
        controller = std::make_unique<DictationController>(*appState, *hud, *shortcuts, *access);
        finished.clear();
        controller->onRecordingFinished = [this](DictationSession, RecordedAudio audio) {
            finished.push_back(std::move(audio));
        };
    }

    void cleanup()
    {
        // A failed check returns from the test at once, possibly with keys still down, and held
        // keys would spoil the next press.
        keys(QStringLiteral("keyup s keyup Escape keyup shift keyup alt keyup ctrl"));
        controller.reset();
        shortcuts.reset();
    }

    void heldShortcutRecordsTheSpeech()
    {
        const QByteArray clip = speech(QStringLiteral("Bonjour, ceci est une note dictée pour le test."));
        QVERIFY(!clip.isEmpty());
        QVERIFY(keys(QStringLiteral("keydown ctrl+alt+s")));
        QTRY_VERIFY(appState->isRecording());
        // Speech queued before the stream delivers would lose its start, and the span below would
        // come out short.
        QVERIFY(waitForAudio());
        const QString name = queueClip(clip);
        QTRY_VERIFY_WITH_TIMEOUT(clipPlayed(name), 20000);
        QTest::qWait(400); // what the daemon still buffers
        QVERIFY(keys(QStringLiteral("keyup s")));
        QTRY_COMPARE(finished.size(), size_t(1));
        QVERIFY(!appState->isRecording());
        const auto &samples = finished[0].samples;
        const size_t span = loudSpan(samples.data(), samples.size());
        // The clip has 48000 frames per second and the recording 16000, hence the division by 3.
        const size_t fed = loudSpanOfClip(clip) / 3;
        // The tolerance of 1365 samples is one 4096-frame buffer at 16 kHz, about 85 ms: with fed
        // = 48000, spans from 46635 to 49365 pass. Adding on both sides avoids an unsigned
        // subtraction that could wrap below zero.
        QVERIFY2(span + 1365 >= fed && span <= fed + 1365, qPrintable(QStringLiteral("%1 vs %2").arg(span).arg(fed)));
        QCOMPARE(hud->recordings(), 1);
    }

    void keyRepeatsKeepOneRecording()
    {
        QVERIFY(keys(QStringLiteral("keydown ctrl+alt+s")));
        QTRY_VERIFY(appState->isRecording());
        // Has to be set before the key goes down, and fails the test if the message does not come,
        // so it proves the repeat was seen and dropped.
        QTest::ignoreMessage(QtDebugMsg, "→ ignoré : répétition de touche");
        QVERIFY(keys(QStringLiteral("keydown s")));
        QTest::qWait(700);
        QVERIFY(appState->isRecording());
        QVERIFY(keys(QStringLiteral("keyup s")));
        QTRY_COMPARE(finished.size(), size_t(1));
        QCOMPARE(hud->recordings(), 1);
    }

    void tooShortPress()
    {
        QVERIFY(keys(QStringLiteral("keydown ctrl+alt+s keyup s")));
        QTRY_COMPARE(hud->messages(), QStringList{QStringLiteral("Too short, nothing was recorded")});
        QVERIFY(finished.empty());
    }

    void modifiersReleasedBeforeTheKey()
    {
        QVERIFY(keys(QStringLiteral("keydown ctrl+alt+s")));
        QTRY_VERIFY(appState->isRecording());
        QTest::qWait(700);
        // The recording hangs on s alone: lifting Ctrl and Alt must not end it, and the wait gives
        // a wrong stop time to show.
        QVERIFY(keys(QStringLiteral("keyup ctrl keyup alt")));
        QTest::qWait(100);
        QVERIFY(appState->isRecording());
        QVERIFY(keys(QStringLiteral("keyup s")));
        QTRY_COMPARE(finished.size(), size_t(1));
    }

    void numLockOn()
    {
        // X11 reports Num Lock as a modifier in key events, so a grab for exactly Ctrl+Alt would
        // miss this press.
        QVERIFY(keys(QStringLiteral("key Num_Lock")));
        QVERIFY(keys(QStringLiteral("keydown ctrl+alt+s")));
        QTRY_VERIFY(appState->isRecording());
        QTest::qWait(700);
        QVERIFY(keys(QStringLiteral("keyup s")));
        QTRY_COMPARE(finished.size(), size_t(1));
        QVERIFY(keys(QStringLiteral("key Num_Lock")));
    }

    // All rows begin with ctrl+alt+s held. Plain Escape and Escape with Ctrl+Alt cancel; adding
    // Shift makes it another shortcut, which must leave the recording running.
    void escape_data()
    {
        QTest::addColumn<QString>("escape");
        QTest::addColumn<bool>("cancels");
        QTest::newRow("Escape alone, modifiers lifted")
            << QStringLiteral("keyup ctrl keyup alt keydown Escape keyup Escape") << true;
        QTest::newRow("Escape with Ctrl+Alt") << QStringLiteral("keydown Escape keyup Escape") << true;
        QTest::newRow("Escape with Ctrl+Alt+Shift")
            << QStringLiteral("keydown shift keydown Escape keyup Escape keyup shift") << false;
        QTest::newRow("Shift+Escape, Ctrl+Alt lifted")
            << QStringLiteral("keyup ctrl keyup alt keydown shift keydown Escape keyup Escape keyup shift") << false;
    }

    void escape()
    {
        QFETCH(QString, escape);
        QFETCH(bool, cancels);
        QVERIFY(keys(QStringLiteral("keydown ctrl+alt+s")));
        QTRY_VERIFY(appState->isRecording());
        QTest::qWait(600);
        QVERIFY(keys(escape));
        if (cancels) {
            QTRY_COMPARE(hud->messages(), QStringList{QStringLiteral("Dictation canceled")});
            QVERIFY(!appState->isRecording());
        } else {
            QTest::qWait(200);
            QVERIFY(appState->isRecording());
        }
        // The release ends a recording that survived Escape; after a cancel it must not deliver
        // anything, which can be checked just by waiting a while.
        QVERIFY(keys(QStringLiteral("keyup s")));
        if (cancels) {
            QTest::qWait(200);
            QVERIFY(finished.empty());
        } else {
            QTRY_COMPARE(finished.size(), size_t(1));
        }
    }

    void escapeWithoutRecordingIsLeftAlone()
    {
        // Not grabbed: another client may take Escape with these modifiers.
        X11ShortcutBackend other;
        // X11 refuses a grab that another client holds on the same key and modifiers, so these
        // succeed only if the idle controller has left both free.
        QVERIFY(other.bind(QStringLiteral("probe"), QKeyCombination(Qt::Key_Escape), {}));
        QVERIFY(other.bind(QStringLiteral("probe2"),
                           QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Escape), {}));
    }

    void timeLimitEndsTheRecordingByItself()
    {
        controller->setSessionLimitForTesting(std::chrono::milliseconds(1500));
        QVERIFY(keys(QStringLiteral("keydown ctrl+alt+s")));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), size_t(1), 10000);
        QVERIFY(!appState->isRecording());
        QVERIFY(finished[0].duration() >= 0.5);
        // Releasing the key after the limit has fired must not hand over a second recording or
        // bring up a message.
        QVERIFY(keys(QStringLiteral("keyup s")));
        QTest::qWait(200);
        QCOMPARE(finished.size(), size_t(1));
        QVERIFY(hud->messages().isEmpty());
    }

    void chosenMicrophone_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<bool>("loud");
        QTest::newRow("chosen and present") << QStringLiteral("tone") << true;
        QTest::newRow("chosen but unplugged") << QStringLiteral("usb-headset") << false;
        QTest::newRow("none chosen") << QString() << false;
    }

    void chosenMicrophone()
    {
        QFETCH(QString, uid);
        QFETCH(bool, loud);
        if (!uid.isEmpty())
            Settings::setValue(SettingsKey::microphoneUID, uid);
        QVERIFY(keys(QStringLiteral("keydown ctrl+alt+s")));
        QTRY_VERIFY(appState->isRecording());
        QTest::qWait(800);
        QVERIFY(keys(QStringLiteral("keyup s")));
        QTRY_COMPARE(finished.size(), size_t(1));
        QCOMPARE(rms(finished[0].samples) > 0.1f, loud);
    }

    void noMicrophone()
    {
        PrivatePulse pulse;
        // A null sink brings nothing to record from but its own monitor, which must not pass for a
        // microphone.
        QVERIFY(pulse.start({QStringLiteral("module-null-sink sink_name=speakers")}));
        PulseServerOverride server(pulse.server());
        QVERIFY(keys(QStringLiteral("keydown ctrl+alt+s")));
        QTRY_COMPARE(hud->messages(), QStringList{QStringLiteral("No microphone available")});
        QVERIFY(!appState->isRecording());
        QVERIFY(keys(QStringLiteral("keyup s")));
    }

    void serverKilledMidRecordingThenBack()
    {
        PrivatePulse pulse;
        QVERIFY(pulse.start({QStringLiteral("module-sine-source source_name=sine rate=48000")}));
        {
            // The override ends with this block, which sends the second press to the shared
            // server.
            PulseServerOverride server(pulse.server());
            QVERIFY(keys(QStringLiteral("keydown ctrl+alt+s")));
            QTRY_VERIFY(appState->isRecording());
            QTest::qWait(800);
            pulse.kill();
            // What was captured is handed on though the key is still down.
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), size_t(1), 10000);
            QVERIFY(!appState->isRecording());
            // Without this release the next keydown of s would be a repeat instead of a new press.
            QVERIFY(keys(QStringLiteral("keyup s")));
        }
        // The shared server is still there: the next press records.
        QVERIFY(keys(QStringLiteral("keydown ctrl+alt+s")));
        QTRY_VERIFY(appState->isRecording());
        QTest::qWait(700);
        QVERIFY(keys(QStringLiteral("keyup s")));
        QTRY_COMPARE(finished.size(), size_t(2));
    }
};

QTEST_GUILESS_MAIN(DictationDesktopTest)
#include "DictationDesktopTest.moc"
