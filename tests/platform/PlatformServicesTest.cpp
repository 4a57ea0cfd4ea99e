#include "PrivateBus.h"
#include "platform/AutostartEntry.h"
#include "platform/LoginItem.h"
#include "platform/QtPlatformChoice.h"
#include "platform/Relaunch.h"
#include "platform/ShortcutBackendLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Autostart, relaunch and the choice of shortcut backend.
class PlatformServicesTest : public QObject
{
    Q_OBJECT

    PrivateBus bus;

private Q_SLOTS:
    void initTestCase()
    {
        // These tests write and delete the autostart folder: only ever inside the test's home.
        if (!qEnvironmentVariableIsSet("ORVANTA_TEST_HOME"))
            QSKIP("run through ctest, which gives the test its own XDG folders");
        // The session bus of this process, read when first used: one where no portal can start.
        const QString address = bus.start();
        QVERIFY2(!address.isEmpty(), "dbus-daemon did not start");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }

    // Each test starts without an autostart entry, whatever the one before it left.
    void init() { QFile::remove(AutostartEntry::path()); }

    void autostartFileLivesUnderXdgConfig()
    {
        QCOMPARE(AutostartEntry::path(),
                 qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/orvanta.desktop"));
    }

    // Goes through both directions in one test, since switching off must delete the file and not
    // just mark it as hidden.
    void launchAtLoginWritesAndRemovesTheEntry()
    {
        QVERIFY(!AutostartEntry::isEnabled());
        // The announced message must really appear: QTest fails the test when it doesn't.
        QTest::ignoreMessage(QtInfoMsg, "Ouverture de session : activée");
        LoginItem::setLaunchAtLogin(true);
        QVERIFY(AutostartEntry::isEnabled());
        // Reads the entry back as an INI file, the format that desktop entries resemble, instead
        // of asking the code that wrote it.
        QSettings desktop(AutostartEntry::path(), QSettings::IniFormat);
        desktop.beginGroup(QStringLiteral("Desktop Entry"));
        QCOMPARE(desktop.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
        QVERIFY(desktop.value(QStringLiteral("Exec")).toString().contains(QCoreApplication::applicationFilePath()));
        QTest::ignoreMessage(QtInfoMsg, "Ouverture de session : désactivée");
        LoginItem::setLaunchAtLogin(false);
        QVERIFY(!AutostartEntry::isEnabled());
        QVERIFY(!QFileInfo::exists(AutostartEntry::path()));
    }

    // The file exists here, but Hidden=true means the entry is to be treated as deleted, so the
    // mere presence of the file must not count as enabled.
    void hiddenEntryIsOff()
    {
        // The folder may be missing when this test runs first or alone.
        QDir().mkpath(QFileInfo(AutostartEntry::path()).absolutePath());
        QFile f(AutostartEntry::path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nType=Application\nExec=orvanta\nHidden=true\n");
        f.close();
        QVERIFY(!AutostartEntry::isEnabled());
    }

    // The path is put in double quotes, and the characters special inside them get a backslash:
    // or"van$ta becomes or\"van\$ta.
    void execIsQuoted()
    {
        QString error;
        QVERIFY(AutostartEntry::setEnabled(true, QStringLiteral("/opt/My Apps/or\"van$ta"), &error));
        QFile f(AutostartEntry::path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("Exec=\"/opt/My Apps/or\\\"van\\$ta\""));
    }

    void failureIsLogged()
    {
        // A file where the folder should be.
        const QString folder = QFileInfo(AutostartEntry::path()).absolutePath();
        // The folder has to go before a file can take its name; the next line makes sure that its
        // parent exists.
        QDir(folder).removeRecursively();
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The text after the colon comes from the system and can vary, so only the start is
        // matched.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Échec du réglage d'ouverture de session : ")));
        LoginItem::setLaunchAtLogin(true);
        QVERIFY(!AutostartEntry::isEnabled());
        // Without this the later tests could not create the folder.
        QFile::remove(folder);
    }

    // Runs the real shell command, with a small script in place of the program.
    void relaunchChildStartsTheProgramAgain()
    {
        // The child shell waits 0.6 s, then execs its $0: here a script that leaves a mark.
        QTemporaryDir dir;
        const QString mark = dir.filePath(QStringLiteral("started"));
        // The apostrophe and the space would break the command if the path were pasted into its
        // text; passed as $0 it is not parsed by the shell.
        const QString program = dir.filePath(QStringLiteral("it's me.sh"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(mark).toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QStringList args = Relaunch::shellArguments(program);
        QCOMPARE(args.size(), 3);
        QCOMPARE(args[1], QStringLiteral("sleep 0.6; exec \"$0\""));
        QVERIFY(QProcess::startDetached(QStringLiteral("/bin/sh"), args));
        // The shell is still in its 0.6 s sleep, so a mark found now would mean that it started
        // the program without waiting.
        QVERIFY(!QFileInfo::exists(mark));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(mark), 10000);
    }

    // Inside an AppImage the running file lies in a temporary mount, so the path of the image
    // itself has to be started again.
    void relaunchPrefersTheAppImage()
    {
        qputenv("APPIMAGE", "/home/u/Orvanta.AppImage");
        QCOMPARE(Relaunch::programPath(), QStringLiteral("/home/u/Orvanta.AppImage"));
        // Cleared before the second check, which expects the plain path of this program.
        qunsetenv("APPIMAGE");
        QCOMPARE(Relaunch::programPath(), QCoreApplication::applicationFilePath());
    }

    // An empty override stands for an unset variable. The rows cover the automatic choice and the
    // forced ones, including forced backends that can't work here.
    void backendChoice_data()
    {
        QTest::addColumn<QByteArray>("override");
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<QString>("expected");
        // The X11 backend needs an X server, so the expected name depends on whether the tests
        // have a display.
        const bool x = qEnvironmentVariableIsSet("DISPLAY");
        QTest::newRow("forced none") << QByteArray("none") << QByteArray("x11") << false << QStringLiteral("none");
        QTest::newRow("X11 session") << QByteArray() << QByteArray("x11") << false
                                     << (x ? QStringLiteral("x11") : QStringLiteral("none"));
        // The override wins over a session that says Wayland in both variables.
        QTest::newRow("forced x11") << QByteArray("x11") << QByteArray("wayland") << true
                                    << (x ? QStringLiteral("x11") : QStringLiteral("none"));
        // No portal on the test's private bus: nothing works, the commands are offered.
        QTest::newRow("Wayland without portal")
            << QByteArray() << QByteArray("wayland") << true << QStringLiteral("none");
        // Forcing a backend doesn't make it available: without a portal the result is still
        // "none".
        QTest::newRow("forced portal, none there")
            << QByteArray("portal") << QByteArray("x11") << false << QStringLiteral("none");
    }

    void backendChoice()
    {
        QFETCH(QByteArray, override);
        QFETCH(QByteArray, sessionType);
        QFETCH(bool, wayland);
        QFETCH(QString, expected);
        // Kept because the test replaces it, while the machine running the tests may have a real
        // value.
        const QByteArray oldWayland = qgetenv("WAYLAND_DISPLAY");
        // Unset and not set to an empty text, so that the loader sees what a user without an
        // override has.
        override.isEmpty() ? qunsetenv("ORVANTA_SHORTCUTS") : qputenv("ORVANTA_SHORTCUTS", override);
        qputenv("XDG_SESSION_TYPE", sessionType);
        wayland ? qputenv("WAYLAND_DISPLAY", "wayland-0") : qunsetenv("WAYLAND_DISPLAY");
        const auto backend = ShortcutBackendLoader::load();
        QCOMPARE(backend->name(), expected);
        qunsetenv("ORVANTA_SHORTCUTS");
        // Puts back the earlier state, where an empty value stands for unset.
        oldWayland.isEmpty() ? qunsetenv("WAYLAND_DISPLAY") : qputenv("WAYLAND_DISPLAY", oldWayland);
    }

    // Windows through XWayland in a Wayland session that has it, unless the user chose.
    void qtPlatform_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Wayland with XWayland") << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1"} << "xcb";
        QTest::newRow("session type only") << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:0"} << "xcb";
        QTest::newRow("Wayland without XWayland") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << "";
        QTest::newRow("the user's choice")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1", "QT_QPA_PLATFORM=wayland"} << "";
        QTest::newRow("X11 session") << QStringList{"XDG_SESSION_TYPE=x11", "DISPLAY=:0"} << "";
    }
    void qtPlatform()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, expected);
        QProcessEnvironment env;
        for (const QString &pair : std::as_const(environment))
            env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        QCOMPARE(QtPlatformChoice::platformFor(env), expected);
    }
    // File choosers through the desktop portal in a Wayland session, except under Plasma (its
    // own theme has native dialogs) or when the user chose a theme or the plugin is missing.
    void platformTheme_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("GNOME on Wayland")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "XDG_CURRENT_DESKTOP=GNOME"} << true << "xdgdesktopportal";
        QTest::newRow("Plasma on Wayland")
            << QStringList{"XDG_SESSION_TYPE=wayland", "XDG_CURRENT_DESKTOP=KDE"} << true << "";
        QTest::newRow("the user's theme")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "QT_QPA_PLATFORMTHEME=gtk3"} << true << "";
        QTest::newRow("plugin not installed") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << false << "";
        QTest::newRow("X11 session") << QStringList{"XDG_SESSION_TYPE=x11", "DISPLAY=:0"} << true << "";
    }
    void platformTheme()
    {
        QFETCH(QStringList, environment);
        QFETCH(bool, installed);
        QFETCH(QString, expected);
        QProcessEnvironment env;
        for (const QString &pair : std::as_const(environment))
            env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        QCOMPARE(QtPlatformChoice::platformThemeFor(env, installed), expected);
    }
};

QTEST_GUILESS_MAIN(PlatformServicesTest)
#include "PlatformServicesTest.moc"
