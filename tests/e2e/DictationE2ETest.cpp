#include "capture/TestServices.h"

#include "app/shell/OrvantaApp.h"

#include <QProcess>
#include <QTest>

using namespace TestServices;

// The real program under Xvfb, PulseAudio and a session bus: the shortcut held from outside,
// speech fed to the microphone, the recording handed to what the shell wired as the pipeline.
class DictationE2ETest : public QObject
{
    Q_OBJECT

    QProcess app;
    QByteArray log;

    bool logContains(const QByteArray &text)
    {
        log += app.readAllStandardError();
        return log.contains(text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!qEnvironmentVariableIsSet("DISPLAY") || !hasPulse() || !hasMicQueue())
            QSKIP("needs the X server, PulseAudio daemon and microphone feeder of scripts/test");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("com.orvanta.app.*.debug=true"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("ORVANTA_SHORTCUTS"), QStringLiteral("x11"));
        app.setProcessEnvironment(env);
        app.start(qEnvironmentVariable("ORVANTA_BINARY"), {});
        QVERIFY(app.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(logContains("Raccourcis globaux : X11 (ORVANTA_SHORTCUTS=x11)"), 20000);
    }

    void cleanupTestCase()
    {
        xdotool({QStringLiteral("keyup"), QStringLiteral("s"), QStringLiteral("ctrl"), QStringLiteral("alt")});
        if (app.state() != QProcess::NotRunning) {
            app.terminate();
            if (!app.waitForFinished(5000))
                app.kill();
        }
    }

    void secondInstanceStepsAside()
    {
        QProcess second;
        second.setProcessEnvironment(app.processEnvironment());
        second.start(qEnvironmentVariable("ORVANTA_BINARY"), {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(second.readAllStandardError().contains("Orvanta tourne déjà"));
        QCOMPARE(app.state(), QProcess::Running);
    }

    void holdSpeakRelease()
    {
        const QByteArray clip = speech(QStringLiteral("Acheter du pain et des pommes."));
        QVERIFY(!clip.isEmpty());
        QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+alt+s")}));
        QTRY_VERIFY_WITH_TIMEOUT(logContains("Dictée démarrée"), 10000);
        const QString name = queueClip(clip);
        QTRY_VERIFY_WITH_TIMEOUT(clipPlayed(name), 20000);
        QTest::qWait(400);
        QVERIFY(xdotool({QStringLiteral("keyup"), QStringLiteral("s")}));
        QTRY_VERIFY_WITH_TIMEOUT(logContains("Dictée terminée : "), 10000);
        // Until the notes pipeline lands, the shell's stand-in receives the recording.
        QTRY_VERIFY_WITH_TIMEOUT(logContains("Pipeline absent de cette version : enregistrement de "), 10000);
        QVERIFY(logContains("Délai d'ouverture du micro : "));
    }

    void toggleCommandRecordsToo()
    {
        QProcess toggle;
        toggle.start(qEnvironmentVariable("ORVANTA_BINARY"), {QStringLiteral("toggle-dictation")});
        QVERIFY(toggle.waitForFinished(20000));
        QCOMPARE(toggle.exitCode(), 0);
        log.clear();
        QTRY_VERIFY_WITH_TIMEOUT(logContains("Dictée démarrée"), 10000);
        QTest::qWait(800);
        toggle.start(qEnvironmentVariable("ORVANTA_BINARY"), {QStringLiteral("toggle-dictation")});
        QVERIFY(toggle.waitForFinished(20000));
        QTRY_VERIFY_WITH_TIMEOUT(logContains("Dictée terminée : "), 10000);
    }

    void trayIconStates_data()
    {
        QTest::addColumn<bool>("recording");
        QTest::addColumn<int>("pending");
        QTest::addColumn<QString>("icon");
        QTest::newRow("idle") << false << 0 << QStringLiteral("sparkle");
        QTest::newRow("pending") << false << 2 << QStringLiteral("waveform");
        QTest::newRow("recording with pending notes") << true << 3 << QStringLiteral("mic.fill");
        QTest::newRow("recording") << true << 0 << QStringLiteral("mic.fill");
    }

    void trayIconStates()
    {
        QFETCH(bool, recording);
        QFETCH(int, pending);
        QFETCH(QString, icon);
        QCOMPARE(OrvantaApp::trayIconName(recording, pending), icon);
    }
};

QTEST_GUILESS_MAIN(DictationE2ETest)
#include "DictationE2ETest.moc"
