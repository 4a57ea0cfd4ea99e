#include "platform/StatusNotifierPresence.h"

#include "PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

namespace {
// A StatusNotifier watcher as a desktop panel runs it, cut down to what tells whether a host
// draws the items: the property and the two signals.
class Watcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)

public:
    bool host = false;
    bool isHostRegistered() const { return host; }

Q_SIGNALS:
    void StatusNotifierHostRegistered();
    void StatusNotifierHostUnregistered();
};
} // namespace

// On a private bus: no watcher at all, a watcher without a host (a bare StatusNotifier service,
// nothing drawing), a host registering and going, the watcher leaving with its panel.
class StatusNotifierPresenceTest : public QObject
{
    Q_OBJECT

    PrivateBus bus;
    int connections = 0;

    QDBusConnection connection()
    {
        return QDBusConnection::connectToBus(bus.address(), QStringLiteral("sni-test-%1").arg(++connections));
    }

    // The panel's side: its own connection owning the watcher's name.
    struct Panel
    {
        QDBusConnection connection;
        Watcher watcher;
        explicit Panel(QDBusConnection c, bool host)
            : connection(std::move(c))
        {
            watcher.host = host;
            connection.registerObject(StatusNotifierPresence::watcherPath, &watcher,
                                      QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSignals);
            connection.registerService(StatusNotifierPresence::watcherService);
        }
        ~Panel()
        {
            connection.unregisterService(StatusNotifierPresence::watcherService);
            connection.unregisterObject(StatusNotifierPresence::watcherPath);
            QDBusConnection::disconnectFromBus(connection.name());
        }
        void setHost(bool registered)
        {
            watcher.host = registered;
            if (registered)
                Q_EMIT watcher.StatusNotifierHostRegistered();
            else
                Q_EMIT watcher.StatusNotifierHostUnregistered();
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        if (bus.start().isEmpty())
            QSKIP("dbus-daemon cannot run here");
    }

    void noWatcherMeansNoTray()
    {
        StatusNotifierPresence presence(connection());
        QSignalSpy changed(&presence, &StatusNotifierPresence::availableChanged);
        QVERIFY(!presence.isKnown());
        QTRY_VERIFY(presence.isKnown());
        QVERIFY(!presence.isAvailable());
        // The first answer is reported, so a caller waiting for it can act.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toBool(), false);
    }

    void watcherWithAndWithoutHost_data()
    {
        QTest::addColumn<bool>("host");
        QTest::newRow("a watcher with a host") << true;
        QTest::newRow("a watcher, nothing drawing") << false;
    }
    void watcherWithAndWithoutHost()
    {
        QFETCH(bool, host);
        Panel panel(connection(), host);
        StatusNotifierPresence presence(connection());
        QTRY_VERIFY(presence.isKnown());
        QCOMPARE(presence.isAvailable(), host);
    }

    // A panel started after the program, a host that goes and comes back, a panel that quits.
    void followsThePanelLive()
    {
        StatusNotifierPresence presence(connection());
        QSignalSpy changed(&presence, &StatusNotifierPresence::availableChanged);
        QTRY_VERIFY(presence.isKnown());
        QVERIFY(!presence.isAvailable());
        {
            Panel panel(connection(), false);
            // The watcher alone: still nothing draws the icon.
            QTest::qWait(200);
            QVERIFY(!presence.isAvailable());
            panel.setHost(true);
            QTRY_VERIFY(presence.isAvailable());
            panel.setHost(false);
            QTRY_VERIFY(!presence.isAvailable());
            panel.setHost(true);
            QTRY_VERIFY(presence.isAvailable());
        }
        // The panel quit: its name left the bus.
        QTRY_VERIFY(!presence.isAvailable());
        const QList<bool> seen = [&] {
            QList<bool> out;
            for (const auto &args : changed)
                out << args.first().toBool();
            return out;
        }();
        QCOMPARE(seen, (QList<bool>{false, true, false, true, false}));
    }

    void noBusMeansNoTray()
    {
        StatusNotifierPresence presence(QDBusConnection(QStringLiteral("not-connected")));
        QTRY_VERIFY(presence.isKnown());
        QVERIFY(!presence.isAvailable());
    }
};

QTEST_GUILESS_MAIN(StatusNotifierPresenceTest)
#include "StatusNotifierPresenceTest.moc"
