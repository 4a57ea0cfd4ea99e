/*
 * Sends each shortcut command to the service as a separate process would, through dbus-send on the
 * session bus, and checks which handlers run in this process. The service object forwards the
 * calls to a shortcut service whose backend is marked as not functional, so the commands are shown
 * to work without key grabs. The test's own event loop must keep running to answer each call.
 */
#include "shortcuts/ShortcutCommandService.h"

#include "FakeShortcutBackend.h"
#include "shortcuts/GlobalShortcuts.h"

#include <QDBusConnection>
#include <QProcess>
#include <QTest>

// The toggle reaches the running instance over D-Bus from another process, as a desktop shortcut
// bound to dbus-send would.
class ShortcutCommandServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A skip here, before the first test, skips the whole class rather than failing it when
        // there is no bus.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs the session bus of scripts/test");
    }

    void toggleCommandPressesThenReleases()
    {
        auto backend = std::make_unique<FakeShortcutBackend>();
        backend->functional = false;
        GlobalShortcuts shortcuts(std::move(backend));
        ShortcutCommandService service(&shortcuts);
        QVERIFY(service.registerOnSessionBus());
        QObject owner;
        QStringList seen;
        shortcuts.onKeyDown(GlobalShortcuts::dictation, &owner, [&] { seen << QStringLiteral("down"); });
        shortcuts.onKeyUp(GlobalShortcuts::dictation, &owner, [&] { seen << QStringLiteral("up"); });
        shortcuts.onKeyDown(GlobalShortcuts::openPanel, &owner, [&] { seen << QStringLiteral("panel"); });

        // Toggle twice; then a hold as sway's press and release bindings make it; then the panel.
        for (const char *method :
             {"ToggleDictation", "ToggleDictation", "StartDictation", "StopDictation", "TogglePanel"}) {
            QProcess command;
            command.start(QStringLiteral("dbus-send"),
                          {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                           QStringLiteral("--dest=") + ShortcutCommandService::serviceName,
                           ShortcutCommandService::objectPath,
                           ShortcutCommandService::interfaceName + u'.' + QLatin1String(method)});
            QVERIFY(command.waitForStarted());
            // This polls while running the event loop. A blocking wait for the process would
            // deadlock until its timeout: dbus-send waits for a reply that only this thread's loop
            // can deliver.
            QTRY_VERIFY_WITH_TIMEOUT(command.state() == QProcess::NotRunning, 20000);
            QCOMPARE(command.exitCode(), 0);
        }
        // Two toggles give down and up, start and stop give the second pair, and the panel command
        // adds its key-down.
        QCOMPARE(seen, (QStringList{QStringLiteral("down"), QStringLiteral("up"), QStringLiteral("down"),
                                    QStringLiteral("up"), QStringLiteral("panel")}));
        // The session bus connection is shared by the process and outlives the local service, so
        // the name and object path are given back by hand.
        QDBusConnection::sessionBus().unregisterService(ShortcutCommandService::serviceName);
        QDBusConnection::sessionBus().unregisterObject(ShortcutCommandService::objectPath);
    }
};

QTEST_GUILESS_MAIN(ShortcutCommandServiceTest)
#include "ShortcutCommandServiceTest.moc"
