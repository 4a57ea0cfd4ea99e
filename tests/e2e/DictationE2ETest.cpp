#include "TraceEvents.h"
#include "WordsHeard.h"
#include "XWindows.h"
#include "capture/TestServices.h"
#include "core/Settings.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace TestServices;

// The real program under Xvfb, PulseAudio and a session bus: the shortcut held from outside,
// French speech fed to the microphone, a note in the store at the end. The speech model is the
// small test model of ~/.cache/orvanta/models (ORVANTA_TEST_WHISPER_MODEL overrides), installed
// under the name of the "small" model.
class DictationE2ETest : public QObject
{
    Q_OBJECT

    QProcess app;
    QProcess trayWatcher;

    static bool setTrayHost(bool registered)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
            QStringLiteral("org.orvanta.Test"), QStringLiteral("SetHost"));
        call.setArguments({registered});
        return QDBusConnection::sessionBus().call(call).type() == QDBusMessage::ReplyMessage;
    }

    QString netLog;
    QByteArray log; // the program's log, shown when it does not end cleanly
    QTemporaryDir traceDir;
    TraceFile trace{traceDir.filePath(QStringLiteral("trace.jsonl"))};
    bool haveModel = false;

    static QString testModel()
    {
        const QString path = qEnvironmentVariable("ORVANTA_TEST_WHISPER_MODEL");
        return path.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache/orvanta/models/ggml-small-q5_0.bin") : path;
    }

    QJsonArray notes()
    {
        QProcess cli;
        cli.start(qEnvironmentVariable("ORVANTA_BINARY"), {QStringLiteral("notes"), QStringLiteral("--json")});
        cli.waitForFinished(20000);
        return QJsonDocument::fromJson(cli.readAllStandardOutput()).array();
    }

    void readLog() { log += app.readAllStandardError(); }

    // The program's visible windows named "Orvanta" (the retrieval panel and the tray window).
    static QList<QRect> visibleWindows() { return visibleXWindows(QStringLiteral("Orvanta")); }

    // The sizes of the program's visible windows named "Orvanta" (the retrieval panel's title).
    static QList<QSize> visiblePanels()
    {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                      QStringLiteral("^Orvanta$"), QStringLiteral("getwindowgeometry"), QStringLiteral("%@")});
        search.waitForFinished(10000);
        QList<QSize> sizes;
        static const QRegularExpression geometry(QStringLiteral("Geometry: (\\d+)x(\\d+)"));
        auto it = geometry.globalMatch(QString::fromUtf8(search.readAllStandardOutput()));
        while (it.hasNext()) {
            const auto m = it.next();
            sizes << QSize(m.captured(1).toInt(), m.captured(2).toInt());
        }
        return sizes;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!qEnvironmentVariableIsSet("DISPLAY") || !hasPulse() || !hasMicQueue())
            QSKIP("needs the X server, PulseAudio daemon and microphone feeder of scripts/test");
        // An empty store: the test's own data folder outlives a run.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Orvanta/Notes.store") +
                          QLatin1String(suffix));
        // A completed guide and an installed model: the model loads at start-up.
        haveModel = QFile::exists(testModel());
        if (haveModel) {
            const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/test-model");
            QDir().mkpath(folder);
            QFile::remove(folder + QStringLiteral("/ggml-small-q5_0.bin"));
            QVERIFY(QFile::link(testModel(), folder + QStringLiteral("/ggml-small-q5_0.bin")));
            Settings::setValue(SettingsKey::whisperModel, QStringLiteral("openai_whisper-small_216MB"));
            Settings::setValue(SettingsKey::whisperModelFolderPrefix + QStringLiteral("openai_whisper-small_216MB"),
                               folder);
            Settings::setValue(SettingsKey::onboardingCompleted, true);
        }
        Settings::setValue(SettingsKey::spokenLanguages, QStringLiteral("fr"));
        Settings::setValue(SettingsKey::formattingEnabled, false);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("com.orvanta.app.*.debug=true"));
        env.insert(QStringLiteral("ORVANTA_TRACE"), trace.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("ORVANTA_SHORTCUTS"), QStringLiteral("x11"));
        // Every connection that would leave the machine is refused and written down.
        netLog = qEnvironmentVariable("ORVANTA_TEST_HOME") + QStringLiteral("/net.log");
        QFile::remove(netLog);
        env.insert(QStringLiteral("LD_PRELOAD"), qEnvironmentVariable("ORVANTA_CONNECTGUARD"));
        env.insert(QStringLiteral("ORVANTA_NET_LOG"), netLog);
        // A desktop with a tray: a panel's StatusNotifier watcher with its host.
        trayWatcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        trayWatcher.start(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                           qEnvironmentVariable("ORVANTA_SOURCE_DIR") +
                               QStringLiteral("/tests/platform/status_notifier_watcher.py")});
        QVERIFY(trayWatcher.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                     QStringLiteral("org.kde.StatusNotifierWatcher")),
                                 10000);
        app.setProcessEnvironment(env);
        app.start(qEnvironmentVariable("ORVANTA_BINARY"), {});
        QVERIFY(app.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(trace.contains(QStringLiteral("shortcuts.backend")), 20000);
        QCOMPARE(trace.last(QStringLiteral("shortcuts.backend")),
                 (QJsonObject{{QStringLiteral("backend"), QStringLiteral("x11")},
                              {QStringLiteral("why"), QStringLiteral("ORVANTA_SHORTCUTS=x11")}}));
    }

    void cleanupTestCase()
    {
        if (trayWatcher.state() != QProcess::NotRunning) {
            trayWatcher.terminate();
            trayWatcher.waitForFinished(3000);
        }
        xdotool({QStringLiteral("keyup"), QStringLiteral("s"), QStringLiteral("ctrl"), QStringLiteral("alt")});
        if (app.state() != QProcess::NotRunning) {
            app.terminate();
            if (!app.waitForFinished(5000))
                app.kill();
        }
    }

    // The desktop's tray goes (its panel quits): the tray window is shown as an ordinary window,
    // so the program does not become invisible; the tray comes back, and the icon stands for it.
    void secondInstanceStepsAside()
    {
        QProcess second;
        second.setProcessEnvironment(app.processEnvironment());
        second.start(qEnvironmentVariable("ORVANTA_BINARY"), {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(trace.count(QStringLiteral("app.alreadyRunning")), 1);
        QCOMPARE(app.state(), QProcess::Running);
    }

    void holdSpeakRelease()
    {
        const QByteArray clip = speech(QStringLiteral("Il faut appeler le médecin demain matin."));
        QVERIFY(!clip.isEmpty());
        QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+alt+s")}));
        QTRY_VERIFY_WITH_TIMEOUT(trace.contains(QStringLiteral("dictation.started")), 10000);
        const QString name = queueClip(clip);
        QTRY_VERIFY_WITH_TIMEOUT(clipPlayed(name), 20000);
        QTest::qWait(400);
        QVERIFY(xdotool({QStringLiteral("keyup"), QStringLiteral("s")}));
        QTRY_VERIFY_WITH_TIMEOUT(trace.contains(QStringLiteral("dictation.ended")), 10000);
        QVERIFY(trace.last(QStringLiteral("audio.openDelay")).value(QStringLiteral("milliseconds")).toDouble(-1) >= 0);
        if (!haveModel)
            QSKIP("no test speech model: the recording was handed on, no note can be checked");
        // The note the pipeline saved, read back by the command line from the store.
        QTRY_VERIFY_WITH_TIMEOUT(trace.contains(QStringLiteral("note.added")), 120000);
        const QJsonArray waiting = notes();
        QCOMPARE(waiting.size(), 1);
        const QString text = waiting.first().toObject().value(QStringLiteral("displayText")).toString().toLower();
        // Three of its seven words at least: the French speech, not a hallucinated line.
        QVERIFY2(wordsHeard(QStringLiteral("Il faut appeler le médecin demain matin."), text) >= 3, qPrintable(text));
    }

    void toggleCommandRecordsToo()
    {
        const int started = trace.count(QStringLiteral("dictation.started"));
        const int ended = trace.count(QStringLiteral("dictation.ended"));
        QProcess toggle;
        toggle.start(qEnvironmentVariable("ORVANTA_BINARY"), {QStringLiteral("toggle-dictation")});
        QVERIFY(toggle.waitForFinished(20000));
        QCOMPARE(toggle.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(trace.count(QStringLiteral("dictation.started")), started + 1, 10000);
        QTest::qWait(800);
        toggle.start(qEnvironmentVariable("ORVANTA_BINARY"), {QStringLiteral("toggle-dictation")});
        QVERIFY(toggle.waitForFinished(20000));
        QTRY_COMPARE_WITH_TIMEOUT(trace.count(QStringLiteral("dictation.ended")), ended + 1, 10000);
    }

    void holdingOpenPanelOpensItOnce()
    {
        // Held for 1.5 s, the X server repeats the key: the panel opens at the first press and
        // stays open through the repeats and the release. The recording before may still show
        // its progress in the capsule while the speech model finishes it.
        QTRY_VERIFY_WITH_TIMEOUT(visiblePanels().isEmpty(), 20000);
        trace.clear();
        QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+alt+v")}));
        QTest::qWait(1500);
        QVERIFY(xdotool({QStringLiteral("keyup"), QStringLiteral("v")}));
        QVERIFY(xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl"), QStringLiteral("alt")}));
        QTRY_VERIFY_WITH_TIMEOUT(trace.contains(QStringLiteral("panel.opened")), 10000);
        QTest::qWait(500);
        QCOMPARE(trace.count(QStringLiteral("panel.opened")), 1);
        QCOMPARE(visiblePanels(), QList<QSize>{QSize(720, 440)});

        // Escape, typed into the focused panel, closes it.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        QTRY_VERIFY_WITH_TIMEOUT(visiblePanels().isEmpty(), 10000);
    }

    void withoutATrayTheWindowShows()
    {
        QVERIFY(visibleWindows().isEmpty());
        trace.clear();
        QVERIFY(setTrayHost(false));
        QTRY_VERIFY_WITH_TIMEOUT(trace.contains(QStringLiteral("tray.presence")), 10000);
        QCOMPARE(trace.last(QStringLiteral("tray.presence")).value(QStringLiteral("available")), false);
        QList<QRect> windows;
        QTRY_VERIFY_WITH_TIMEOUT((windows = visibleWindows()).size() == 1, 10000);
        QCOMPARE(windows.first().width(), 340);
        QVERIFY(setTrayHost(true));
        QTRY_VERIFY_WITH_TIMEOUT(trace.last(QStringLiteral("tray.presence")).value(QStringLiteral("available")) == true,
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows().isEmpty(), 10000);
    }

    void quitFromTheTrayWindowEndsTheProgram()
    {
        // A second launch shows the tray window; its power button, at the footer's right end, quits.
        QProcess second;
        second.setProcessEnvironment(app.processEnvironment());
        second.start(qEnvironmentVariable("ORVANTA_BINARY"), {});
        QVERIFY(second.waitForFinished(20000));
        QList<QRect> windows;
        QTRY_VERIFY_WITH_TIMEOUT((windows = visibleWindows()).size() == 1, 10000);
        const QRect tray = windows.first();
        QCOMPARE(tray.width(), 340);
        const QPoint power(tray.right() - 28, tray.bottom() - 26);
        QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(power.x()), QString::number(power.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));
        QVERIFY2(app.waitForFinished(15000), "still running after Quit");
        readLog();
        QVERIFY2(app.exitStatus() == QProcess::NormalExit && app.exitCode() == 0, log.right(3000).constData());
    }

    // After a dictation, the panel, a copy and quitting: nothing tried to leave the machine.
    void nothingLeftTheMachine()
    {
        QVERIFY(!qEnvironmentVariableIsEmpty("ORVANTA_CONNECTGUARD"));
        QFile log(netLog);
        const QByteArray attempts = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
        QVERIFY2(attempts.isEmpty(), attempts.constData());
    }
};

QTEST_GUILESS_MAIN(DictationE2ETest)
#include "DictationE2ETest.moc"
