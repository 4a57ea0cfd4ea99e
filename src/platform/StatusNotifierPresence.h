#pragma once

#include <QDBusConnection>
#include <QObject>

// Whether the desktop shows tray icons: a StatusNotifier watcher on the session bus with a host
// registered (a panel that draws the items). GNOME without its AppIndicator extension and plain
// window managers have neither, and a tray icon there is invisible. Followed live: the watcher
// and its hosts may come and go (a panel that starts after the program, or restarts).
class StatusNotifierPresence : public QObject
{
    Q_OBJECT

public:
    static inline const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
    static inline const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

    explicit StatusNotifierPresence(const QDBusConnection &bus = QDBusConnection::sessionBus(),
                                    QObject *parent = nullptr);

    // False until the bus has answered the first time, and whenever no host is registered.
    bool isAvailable() const { return m_available; }
    // Whether the bus has answered at least once (before that, nothing is known either way).
    bool isKnown() const { return m_known; }

Q_SIGNALS:
    // The first answer, then every change.
    void availableChanged(bool available);

private Q_SLOTS:
    void check();

private:
    void settle(bool available);

    QDBusConnection m_bus;
    bool m_available = false;
    bool m_known = false;
    // Answers to older checks that arrive after a newer one was sent are ignored.
    quint64 m_checks = 0;
};
