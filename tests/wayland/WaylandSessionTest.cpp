#include "TraceEvents.h"
#include "WordsHeard.h"
#include "XWindows.h"
#include "capture/TestServices.h"
#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

using namespace TestServices;

namespace {
// Qt unloads its Wayland client library with its platform plugin before LeakSanitizer runs at
// exit; what that library still holds then shows up under no name. Kept mapped, it is reported
// (and suppressed) under its own.
[[maybe_unused]] const void *keepWaylandClient = dlopen("libQt6WaylandClient.so.6", RTLD_NOW | RTLD_NODELETE);

// The application the user is typing in: a native Wayland window that notes its keys and
// whether it has the keyboard.
class TypingWindow : public QRasterWindow
{
public:
    QList<int> keys;
    int focusLosses = 0;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(QRect(QPoint(), size()), Qt::white); }
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            ++focusLosses;
        return QRasterWindow::event(event);
    }
};

// evdev key codes
constexpr int keyCtrl = 29, keyAlt = 56, keyS = 31, keyV = 47, keyC = 46, keyEscape = 1;
QString down(int code)
{
    return QStringLiteral("+%1").arg(code);
}
QString up(int code)
{
    return QStringLiteral("-%1").arg(code);
}
} // namespace

// The real program in a headless Plasma 5.27 Wayland session (plasma-session.sh): its windows
// through XWayland, its shortcuts through the real desktop portal, keys typed through KWin's
// fake-input protocol, speech from the microphone of scripts/test, the clipboard read by a
// native Wayland client (wl-paste).
class WaylandSessionTest : public QObject
{
    Q_OBJECT

    QProcess app;
    QProcess trayWatcher;
    QTemporaryDir traceDir;
    TraceFile trace{traceDir.filePath(QStringLiteral("trace.jsonl"))};
    std::unique_ptr<TypingWindow> typing;
    bool haveModel = false;

    int hudMessages(const QString &text) const
    {
        int n = 0;
        for (const TraceEvent &e : trace.named(QStringLiteral("hud.message")))
            n += e.fields.value(QStringLiteral("text")).toString() == text;
        return n;
    }

    static bool fakekey(const QStringList &args) { return run(qEnvironmentVariable("ORVANTA_FAKEKEY"), args); }

    QJsonArray notes()
    {
        QProcess cli;
        cli.setProcessEnvironment(app.processEnvironment());
        cli.start(qEnvironmentVariable("ORVANTA_BINARY"), {QStringLiteral("notes"), QStringLiteral("--json")});
        cli.waitForFinished(20000);
        return QJsonDocument::fromJson(cli.readAllStandardOutput()).array();
    }

    // The program's visible XWayland windows with that title, with their geometry.
    static QList<QRect> xWindows(const QString &title) { return visibleXWindows(title); }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariable("WAYLAND_DISPLAY") != QLatin1String("wayland-orvanta"))
            QSKIP("runs inside tests/wayland/plasma-session.sh");
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("wayland"),
                 qPrintable(QGuiApplication::platformName()));
        if (!hasPulse() || !hasMicQueue())
            QSKIP("needs the PulseAudio daemon and microphone feeder of scripts/test");
        haveModel = QFile::exists(qEnvironmentVariable("ORVANTA_TEST_WHISPER_MODEL"));
        if (!haveModel)
            QSKIP("no test speech model (ORVANTA_TEST_WHISPER_MODEL)");

        typing = std::make_unique<TypingWindow>();
        typing->resize(400, 300);
        typing->show();
        QTRY_VERIFY_WITH_TIMEOUT(typing->isActive(), 15000);

        const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/test-model");
        QDir().mkpath(folder);
        QVERIFY(QFile::link(qEnvironmentVariable("ORVANTA_TEST_WHISPER_MODEL"),
                            folder + QStringLiteral("/ggml-small-q5_0.bin")));
        Settings::setValue(SettingsKey::whisperModel, QStringLiteral("openai_whisper-small_216MB"));
        Settings::setValue(SettingsKey::whisperModelFolderPrefix + QStringLiteral("openai_whisper-small_216MB"),
                           folder);
        Settings::setValue(SettingsKey::onboardingCompleted, true);
        Settings::setValue(SettingsKey::spokenLanguages, QStringLiteral("fr"));
        Settings::setValue(SettingsKey::formattingEnabled, false);

        // A Plasma desktop has its panel's tray (this session runs no panel): its StatusNotifier
        // watcher and host, so that the program starts into the tray, as there.
        trayWatcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        trayWatcher.start(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                           qEnvironmentVariable("ORVANTA_SOURCE_DIR") +
                               QStringLiteral("/tests/platform/status_notifier_watcher.py")});
        QVERIFY(trayWatcher.waitForStarted());
        QProcess waitForTray;
        waitForTray.start(QStringLiteral("gdbus"),
                          {QStringLiteral("wait"), QStringLiteral("--session"), QStringLiteral("--timeout"),
                           QStringLiteral("15"), QStringLiteral("org.kde.StatusNotifierWatcher")});
        QVERIFY(waitForTray.waitForFinished(20000) && waitForTray.exitCode() == 0);

        // As a user starts it: no platform chosen, no shortcut backend forced.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("ORVANTA_SHORTCUTS"));
        env.insert(QStringLiteral("ORVANTA_TRACE"), trace.path());
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(qEnvironmentVariable("ORVANTA_BINARY"), {});
        QVERIFY(app.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(trace.contains(QStringLiteral("windows.xwayland")), 20000);
        QCOMPARE(trace.last(QStringLiteral("windows.xwayland")).value(QStringLiteral("platform")),
                 QStringLiteral("xcb"));
        QTRY_VERIFY_WITH_TIMEOUT(trace.contains(QStringLiteral("shortcuts.backend")), 20000);
        QCOMPARE(trace.last(QStringLiteral("shortcuts.backend")),
                 (QJsonObject{{QStringLiteral("backend"), QStringLiteral("portal")},
                              {QStringLiteral("why"), QStringLiteral("session Wayland")}}));
        QTRY_VERIFY2_WITH_TIMEOUT(trace.contains(QStringLiteral("shortcuts.bound")), trace.dump().constData(), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(trace.contains(QStringLiteral("model.loaded")), trace.dump().constData(), 60000);
        QVERIFY(typing->isActive());
    }

    void cleanupTestCase()
    {
        if (!qEnvironmentVariableIsEmpty("ORVANTA_FAKEKEY"))
            fakekey({up(keyS), up(keyV), up(keyC), up(keyEscape), up(keyAlt), up(keyCtrl)});
        if (app.state() != QProcess::NotRunning) {
            app.terminate();
            if (!app.waitForFinished(10000))
                app.kill();
        }
        if (trayWatcher.state() != QProcess::NotRunning) {
            trayWatcher.terminate();
            trayWatcher.waitForFinished(3000);
        }
    }

    // Held, the shortcut repeats; one hold is one recording, shown by the HUD at the top centre
    // without taking the keyboard from the window the user types in.
    void holdSpeakRelease()
    {
        const int losses = typing->focusLosses;
        const QByteArray clip = speech(QStringLiteral("Il faut appeler le médecin demain matin."));
        QVERIFY(!clip.isEmpty());
        QVERIFY(fakekey({down(keyCtrl), down(keyAlt), down(keyS)}));
        QTRY_VERIFY_WITH_TIMEOUT(trace.contains(QStringLiteral("dictation.started")), 10000);
        QList<QRect> hud;
        QTRY_VERIFY_WITH_TIMEOUT((hud = xWindows(QStringLiteral("Orvanta HUD"))).size() == 1, 10000);
        QCOMPARE(hud.first(), QRect(1024 / 2 - 240, 0, 480, 80));
        const QString name = queueClip(clip);
        QTRY_VERIFY_WITH_TIMEOUT(clipPlayed(name), 20000);
        QTest::qWait(400);
        QVERIFY(fakekey({up(keyS), up(keyAlt), up(keyCtrl)}));
        QTRY_VERIFY_WITH_TIMEOUT(trace.contains(QStringLiteral("dictation.ended")), 10000);
        // Plasma repeated the key-down while it was held: all but the first were ignored.
        QVERIFY(trace.count(QStringLiteral("shortcuts.repeatIgnored")) >= 3);
        QCOMPARE(trace.count(QStringLiteral("dictation.started")), 1);
        // Transcription competes with the rest of the suite for the processor: be patient.
        QTRY_VERIFY_WITH_TIMEOUT(trace.contains(QStringLiteral("note.added")), 240000);
        const QJsonArray waiting = notes();
        QCOMPARE(waiting.size(), 1);
        const QString text = waiting.first().toObject().value(QStringLiteral("displayText")).toString().toLower();
        // Three of its seven words at least: the French speech, not a hallucinated line.
        QVERIFY2(wordsHeard(QStringLiteral("Il faut appeler le médecin demain matin."), text) >= 3, qPrintable(text));
        QCOMPARE(typing->focusLosses, losses);
        QVERIFY(typing->isActive());
    }

    void shortPressIsTooShort()
    {
        const int started = trace.count(QStringLiteral("dictation.started"));
        QVERIFY(fakekey(
            {down(keyCtrl), down(keyAlt), down(keyS), QStringLiteral("sleep:150"), up(keyS), up(keyAlt), up(keyCtrl)}));
        QTRY_VERIFY_WITH_TIMEOUT(hudMessages(QStringLiteral("Too short, nothing was recorded")) == 1, 10000);
        QCOMPARE(trace.count(QStringLiteral("dictation.started")), started + 1);
    }

    // Escape during the hold cancels; afterwards Escape reaches the user's window again.
    void escapeCancels()
    {
        const int kept = trace.count(QStringLiteral("dictation.ended"));
        QVERIFY(fakekey({down(keyCtrl), down(keyAlt), down(keyS)}));
        QTRY_VERIFY_WITH_TIMEOUT(trace.count(QStringLiteral("dictation.started")) == 3, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(trace.contains(QStringLiteral("shortcuts.escapeBound")), 10000);
        QTest::qWait(300);
        QVERIFY(fakekey({down(keyEscape), up(keyEscape)}));
        QTRY_VERIFY_WITH_TIMEOUT(hudMessages(QStringLiteral("Dictation canceled")) == 1, 10000);
        QVERIFY(fakekey({up(keyS), up(keyAlt), up(keyCtrl)}));
        QTest::qWait(500);
        QCOMPARE(trace.count(QStringLiteral("dictation.ended")), kept);

        typing->keys.clear();
        QVERIFY(QTest::qWaitFor(
            [&] {
                fakekey({down(keyEscape), up(keyEscape)});
                return QTest::qWaitFor([&] { return typing->keys.contains(Qt::Key_Escape); }, 500);
            },
            10000));
    }

    // Lifting a modifier first ends the hold at that moment.
    void modifierLiftedFirstEndsTheHold()
    {
        const int kept = trace.count(QStringLiteral("dictation.ended"));
        QVERIFY(fakekey({down(keyCtrl), down(keyAlt), down(keyS)}));
        QTRY_VERIFY_WITH_TIMEOUT(trace.count(QStringLiteral("dictation.started")) == 4, 10000);
        QTest::qWait(1000);
        QVERIFY(fakekey({up(keyAlt)}));
        QTRY_VERIFY_WITH_TIMEOUT(trace.count(QStringLiteral("dictation.ended")) == kept + 1, 10000);
        // Ended when the modifier was lifted, about a second in, not when the other keys were.
        const double seconds =
            trace.last(QStringLiteral("dictation.ended")).value(QStringLiteral("seconds")).toDouble();
        QVERIFY2(seconds >= 0.8 && seconds < 5, qPrintable(QString::number(seconds)));
        QVERIFY(fakekey({up(keyS), up(keyCtrl)}));
    }

    // The panel takes the keyboard when its shortcut opens it; Ctrl+C leaves the note on the
    // clipboard for a native Wayland client; another window taking the keyboard closes it.
    void panelCopiesForWaylandClients()
    {
        const QJsonArray waiting = notes();
        QVERIFY(!waiting.isEmpty());
        const QString expected = waiting.first().toObject().value(QStringLiteral("displayText")).toString();
        QVERIFY(!expected.isEmpty());

        QVERIFY(fakekey({down(keyCtrl), down(keyAlt), down(keyV), up(keyV), up(keyAlt), up(keyCtrl)}));
        QTRY_VERIFY_WITH_TIMEOUT(trace.contains(QStringLiteral("panel.opened")), 10000);
        QList<QRect> panel;
        QTRY_VERIFY_WITH_TIMEOUT((panel = xWindows(QStringLiteral("Orvanta"))).size() == 1, 10000);
        QCOMPARE(panel.first(), QRect(1024 / 2 - 360, int(0.2 * 768), 720, 440));
        QTRY_VERIFY_WITH_TIMEOUT(!typing->isActive(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(trace.count(QStringLiteral("panel.keyboard")) == 1, 10000);

        typing->keys.clear();
        QVERIFY(fakekey({down(keyCtrl), down(keyC), up(keyC), up(keyCtrl)}));
        QTRY_VERIFY_WITH_TIMEOUT(hudMessages(QStringLiteral("Copied. The fennik stays in your list")) == 1, 10000);
        QVERIFY(!typing->keys.contains(Qt::Key_C));
        QTRY_VERIFY_WITH_TIMEOUT(xWindows(QStringLiteral("Orvanta")).isEmpty(), 10000);
        QString pasted;
        QVERIFY(QTest::qWaitFor(
            [&] {
                QByteArray out;
                run(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")}, &out);
                pasted = QString::fromUtf8(out);
                return pasted == expected;
            },
            10000));
        QCOMPARE(pasted, expected);

        // Opened again, then another window takes the keyboard: the panel closes. A moment first,
        // as a user takes one: the focus events of the closing are still arriving on a loaded
        // machine, and one landing after the reopening would close the panel again.
        QTest::qWait(1500);
        const int opened = trace.count(QStringLiteral("panel.opened"));
        QVERIFY(fakekey({down(keyCtrl), down(keyAlt), down(keyV), up(keyV), up(keyAlt), up(keyCtrl)}));
        QTRY_VERIFY_WITH_TIMEOUT(trace.count(QStringLiteral("panel.opened")) == opened + 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(xWindows(QStringLiteral("Orvanta")).size() == 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(trace.count(QStringLiteral("panel.keyboard")) == 2, 10000);
        TypingWindow other;
        other.resize(300, 200);
        other.show();
        QTRY_VERIFY_WITH_TIMEOUT(other.isActive(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(xWindows(QStringLiteral("Orvanta")).isEmpty(), 10000);
    }
};

QTEST_MAIN(WaylandSessionTest)
#include "WaylandSessionTest.moc"
