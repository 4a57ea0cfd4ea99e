#include "FakeShortcutBackend.h"

#include "shortcuts/GlobalShortcuts.h"
#include "shortcuts/ShortcutCommandService.h"

#include <QDBusConnection>
#include <QProcess>
#include <QTest>

// `orvanta toggle-dictation`, run as its own process, reaches the running instance over D-Bus.
class ShortcutCommandServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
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

        for (int i = 0; i < 2; ++i) {
            QProcess command;
            command.start(qEnvironmentVariable("ORVANTA_BINARY"), {QStringLiteral("toggle-dictation")});
            QVERIFY(command.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(command.state() == QProcess::NotRunning, 20000);
            QCOMPARE(command.exitCode(), 0);
        }
        QCOMPARE(seen, (QStringList{QStringLiteral("down"), QStringLiteral("up")}));
        QDBusConnection::sessionBus().unregisterService(ShortcutCommandService::serviceName);
        QDBusConnection::sessionBus().unregisterObject(ShortcutCommandService::objectPath);
    }

    void toggleWithoutARunningInstanceFails()
    {
        QProcess command;
        command.start(qEnvironmentVariable("ORVANTA_BINARY"), {QStringLiteral("toggle-dictation")});
        QVERIFY(command.waitForFinished(20000));
        QCOMPARE(command.exitCode(), 1);
    }
};

QTEST_GUILESS_MAIN(ShortcutCommandServiceTest)
#include "ShortcutCommandServiceTest.moc"
