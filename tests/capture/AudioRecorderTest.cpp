/*
 * Drives AudioRecorder and AudioDevices through start, capture and stop against live sound
 * servers. start() returns an optional error, so an empty result means recording has begun;
 * samples then pile up in the recorder's sink at 16 kHz until stop() hands them over. Failure
 * tests launch a private daemon, point the client at it with PulseServerOverride, then freeze it,
 * kill it or unload its source, and check the kind of error or that the captured samples survive.
 */
#include "capture/AudioRecorder.h"

#include "TestServices.h"
#include "capture/AudioDevices.h"
#include "core/Settings.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

using namespace TestServices;

namespace {
// The server answers a client again (pactl gives each try 10 s).
bool waitUntilAnswering(const PrivatePulse &pulse)
{
    // Time is checked only after a failed try, so with tries of up to 10 s the wait can run to
    // about 70 s before it gives up.
    QDeadlineTimer deadline(60000);
    while (!pulse.pactl({QStringLiteral("info")})) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}
} // namespace

// The recorder against a real PulseAudio daemon: the shared one of scripts/test (default source
// "mic", fed by the test feeder; "tone", a 440 Hz sine) and private ones for failures.
class AudioRecorderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!hasPulse() || !hasMicQueue())
            QSKIP("needs the PulseAudio daemon and microphone feeder of scripts/test");
    }

    // Without a stored choice the recorder takes the system default, so a microphone set by one
    // test does not reach the next.
    void init() { Settings::remove(SettingsKey::microphoneUID); }

    void recordsTheFedClipAt16kHz()
    {
        AudioRecorder recorder;
        QVERIFY(!recorder.start(120.0));
        QVERIFY(recorder.isRecording());
        // Wait until audio flows, so the clip is wholly inside the recording.
        QTRY_VERIFY_WITH_TIMEOUT(recorder.sink()->sampleCount() > 0, 10000);
        // 48000 * 4 / 4 bytes is a quarter of a second at four bytes per sample and 48 kHz, so the
        // tone has silence on both sides and its edges can be found in the recording.
        const QByteArray clip = QByteArray(48000 * 4 / 4, 0) + tone(1.0) + QByteArray(48000 * 4 / 4, 0);
        const QString name = queueClip(clip);
        QTRY_VERIFY_WITH_TIMEOUT(clipPlayed(name), 10000);
        QTest::qWait(400); // the daemon's own buffering
        const RecordedAudio audio = recorder.stop();
        QVERIFY(!recorder.isRecording());
        const size_t span = loudSpan(audio.samples.data(), audio.samples.size());
        // The clip is fed at 48 kHz and recorded at 16 kHz, hence the division by 3: one second of
        // tone, 48000 samples, should come back as about 16000.
        const size_t expected = loudSpanOfClip(clip) / 3;
        // The margin is 1365 samples, about 85 ms at 16 kHz. It is added to span rather than taken
        // from expected because both are unsigned and a subtraction could wrap.
        QVERIFY2(span + 1365 >= expected && span <= expected + 1365,
                 qPrintable(QStringLiteral("%1 loud samples, %2 fed").arg(span).arg(expected)));
    }

    void stopWithoutRecordingGivesNothing()
    {
        AudioRecorder recorder;
        QVERIFY(recorder.stop().samples.empty());
        recorder.teardown();
        QCOMPARE(recorder.currentLevel(), 0.0f);
    }

    void chosenMicrophoneIsUsedWhenPresent()
    {
        Settings::setValue(SettingsKey::microphoneUID, QStringLiteral("tone"));
        AudioRecorder recorder;
        QVERIFY(!recorder.start(120.0));
        QTRY_VERIFY_WITH_TIMEOUT(recorder.sink()->sampleCount() > 16000, 10000);
        QVERIFY(recorder.currentLevel() > 0.5f);
        const RecordedAudio audio = recorder.stop();
        QVERIFY(rms(audio.samples) > 0.1f);
    }

    void missingChosenMicrophoneFallsBackToTheDefault()
    {
        Settings::setValue(SettingsKey::microphoneUID, QStringLiteral("unplugged-usb-mic"));
        // ignoreMessage also fails the test when the message never comes, so this checks that the
        // fallback is logged.
        QTest::ignoreMessage(QtInfoMsg, "Micro choisi non branché : micro par défaut du système");
        AudioRecorder recorder;
        QVERIFY(!recorder.start(120.0));
        QTRY_VERIFY_WITH_TIMEOUT(recorder.sink()->sampleCount() > 8000, 10000);
        // The default "mic" is fed silence here; the tone would be loud.
        QVERIFY(rms(recorder.stop().samples) < 0.01f);
        // The fallback leaves the stored choice alone, so the setting still names the absent
        // microphone.
        QCOMPARE(Settings::microphoneUID(), QStringLiteral("unplugged-usb-mic"));
    }

    void devicesExcludeMonitorsAndNameTheDefault()
    {
        const auto devices = AudioDevices::inputDevices();
        QStringList uids;
        for (const auto &d : devices) {
            uids << d.uid;
            QVERIFY(d.channels >= 1);
            QVERIFY(!d.name.isEmpty());
        }
        QVERIFY(uids.contains(QStringLiteral("mic")));
        QVERIFY(uids.contains(QStringLiteral("tone")));
        QVERIFY(!uids.contains(QStringLiteral("out.monitor")));
        const auto fallback = AudioDevices::systemDefaultInput();
        QVERIFY(fallback);
        QCOMPARE(fallback->uid, QStringLiteral("mic"));
        QCOMPARE(AudioDevices::device(QStringLiteral("tone"))->uid, QStringLiteral("tone"));
        QVERIFY(!AudioDevices::device(QStringLiteral("nothing")));
    }

    void naturalSortOfNames()
    {
        // Digits compare as numbers and case is ignored: 2 comes before 10, where a plain text
        // comparison would put "Mic 10" ahead of "mic 2".
        std::vector<AudioInputDevice> devices{{1, QStringLiteral("a"), QStringLiteral("Mic 10"), 1},
                                              {2, QStringLiteral("b"), QStringLiteral("mic 2"), 1},
                                              {3, QStringLiteral("c"), QStringLiteral("Headset"), 2}};
        AudioDevices::sortByName(devices);
        QCOMPARE(devices[0].name, QStringLiteral("Headset"));
        QCOMPARE(devices[1].name, QStringLiteral("mic 2"));
        QCOMPARE(devices[2].name, QStringLiteral("Mic 10"));
    }

    void noInputDevice()
    {
        PrivatePulse pulse;
        // A null sink brings its own monitor source, so the server does have a source, but not one
        // that counts as a microphone.
        QVERIFY(pulse.start({QStringLiteral("module-null-sink sink_name=speakers")}));
        PulseServerOverride server(pulse.server());
        QVERIFY(AudioDevices::inputDevices().empty());
        QVERIFY(!AudioDevices::systemDefaultInput());
        AudioRecorder recorder;
        const auto error = recorder.start(120.0);
        QVERIFY(error);
        QCOMPARE(error->kind, RecorderError::Kind::noInputDevice);
        QCOMPARE(error->description(), QStringLiteral("No microphone available"));
        QVERIFY(!recorder.isRecording());
    }

    void absentServerIsAnEngineError()
    {
        // No socket exists at this path, so connecting fails. That is reported as an engine error,
        // kept apart from a server that answers but has no microphone.
        PulseServerOverride server(QStringLiteral("unix:/nonexistent/orvanta-pulse"));
        AudioRecorder recorder;
        const auto error = recorder.start(120.0);
        QVERIFY(error);
        QCOMPARE(error->kind, RecorderError::Kind::engine);
        QVERIFY(!error->description().isEmpty());
        QVERIFY(!recorder.isRecording());
        QVERIFY(AudioDevices::inputDevices().empty());
    }

    void frozenServerIsATimeoutNotAHang()
    {
        PrivatePulse pulse;
        QVERIFY(pulse.start({QStringLiteral("module-sine-source source_name=sine rate=48000")}));
        PulseServerOverride server(pulse.server());
        // SIGSTOP leaves the process and its socket in place but nothing answers, so a time limit
        // on the client side has to end the wait.
        QVERIFY(::kill(pid_t(pulse.processId()), SIGSTOP) == 0);
        AudioRecorder recorder;
        // The result is kept and the server resumed before anything is checked: a failing QVERIFY
        // returns at once and would leave the daemon stopped.
        const auto error = recorder.start(120.0);
        ::kill(pid_t(pulse.processId()), SIGCONT);
        QVERIFY(error);
        QCOMPARE(error->kind, RecorderError::Kind::engine);
        QCOMPARE(error->description(), QStringLiteral("Timeout"));
        QVERIFY(!recorder.isRecording());
        // Once it answers again, recording works. A loaded machine may take a while to run the
        // resumed server through what piled up while it was stopped: wait for its answer first.
        QVERIFY(waitUntilAnswering(pulse));
        QVERIFY(!recorder.start(120.0));
        recorder.teardown();
    }

    void serverDyingMidRecordingKeepsWhatWasCaptured()
    {
        PrivatePulse pulse;
        QVERIFY(pulse.start({QStringLiteral("module-sine-source source_name=sine rate=48000")}));
        PulseServerOverride server(pulse.server());
        AudioRecorder recorder;
        QSignalSpy interrupted(&recorder, &AudioRecording::interrupted);
        QVERIFY(!recorder.start(120.0));
        QTRY_VERIFY_WITH_TIMEOUT(recorder.sink()->sampleCount() > 8000, 10000);
        pulse.kill();
        QTRY_COMPARE_WITH_TIMEOUT(interrupted.count(), 1, 10000);
        // stop() comes after the interruption and must still return the captured sound, over 8000
        // samples or half a second.
        const RecordedAudio audio = recorder.stop();
        QVERIFY(audio.samples.size() > 8000);

        // The next recording works once a server is back.
        PrivatePulse again;
        QVERIFY(again.start({QStringLiteral("module-sine-source source_name=sine rate=48000")}));
        PulseServerOverride back(again.server());
        // Same recorder as before: the loss of the first server must not keep it from connecting
        // to another.
        QVERIFY(!recorder.start(120.0));
        QTRY_VERIFY_WITH_TIMEOUT(recorder.sink()->sampleCount() > 0, 10000);
        recorder.teardown();
    }

    void sourceVanishingMidRecording()
    {
        PrivatePulse pulse;
        QVERIFY(pulse.start({QStringLiteral("module-null-sink sink_name=speakers")}));
        QByteArray index;
        // load-module prints the index of the new module, which is needed later to unload this
        // source alone while the server keeps running.
        QVERIFY(pulse.pactl({QStringLiteral("load-module"), QStringLiteral("module-sine-source"),
                             QStringLiteral("source_name=usb"), QStringLiteral("rate=44100")},
                            &index));
        PulseServerOverride server(pulse.server());
        Settings::setValue(SettingsKey::microphoneUID, QStringLiteral("usb"));
        AudioRecorder recorder;
        QSignalSpy interrupted(&recorder, &AudioRecording::interrupted);
        QVERIFY(!recorder.start(120.0));
        QTRY_VERIFY_WITH_TIMEOUT(recorder.sink()->sampleCount() > 8000, 10000);
        QVERIFY(pulse.pactl({QStringLiteral("unload-module"), QString::fromUtf8(index.trimmed())}));
        // The server is still alive here, so it is the loss of the source that has to raise
        // interrupted, once.
        QTRY_COMPARE_WITH_TIMEOUT(interrupted.count(), 1, 10000);
        QVERIFY(recorder.stop().samples.size() > 8000);
        // Unplugged: the next start says there is no microphone (only the monitor is left).
        const auto error = recorder.start(120.0);
        QVERIFY(error);
        QCOMPARE(error->kind, RecorderError::Kind::noInputDevice);
    }
};

QTEST_GUILESS_MAIN(AudioRecorderTest)
#include "AudioRecorderTest.moc"
