#include "platform/StatusNotifierPresence.h"

#include "core/Logging.h"
#include "core/Trace.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTimer>

StatusNotifierPresence::StatusNotifierPresence(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    if (!m_bus.isConnected()) {
        // No session bus at all: no tray either, and nothing will change that.
        QTimer::singleShot(0, this, [this] { settle(false); });
        return;
    }
    auto *watcher = new QDBusServiceWatcher(watcherService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &StatusNotifierPresence::check);
    const QString interface = watcherService;
    for (const char *signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        m_bus.connect(watcherService, watcherPath, interface, QString::fromLatin1(signal), this, SLOT(check()));
    check();
}

void StatusNotifierPresence::check()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call.setArguments({watcherService, QStringLiteral("IsStatusNotifierHostRegistered")});
    const quint64 id = ++m_checks;
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 3000), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, id](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        if (id != m_checks)
            return;
        const QDBusPendingReply<QDBusVariant> reply = *w;
        // No watcher, or one that does not answer: no tray.
        settle(!reply.isError() && reply.value().variant().toBool());
    });
}

void StatusNotifierPresence::settle(bool available)
{
    const bool first = !m_known;
    m_known = true;
    if (!first && available == m_available)
        return;
    m_available = available;
    qCInfo(lcApp).noquote() << (available ? QStringLiteral("Zone de notification présente")
                                          : QStringLiteral("Aucune zone de notification : la fenêtre reste ouverte"));
    Trace::event("tray.presence", {{QStringLiteral("available"), available}});
    Q_EMIT availableChanged(available);
}
