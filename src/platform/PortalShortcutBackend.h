#pragma once

#include "platform/ShortcutBackend.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

#include <map>

// Global shortcuts through the desktop portal (org.freedesktop.portal.GlobalShortcuts), for
// Wayland sessions: one session per process, shortcuts bound once (the desktop remembers them and
// lets the user change the keys), Activated = key-down, Deactivated = key-up.
class PortalShortcutBackend : public ShortcutBackend
{
    Q_OBJECT

public:
    explicit PortalShortcutBackend(const QDBusConnection &bus = QDBusConnection::sessionBus(),
                                   QObject *parent = nullptr);

    // Whether a portal with the GlobalShortcuts interface answers on the bus.
    static bool isAvailable(const QDBusConnection &bus = QDBusConnection::sessionBus());

    QString name() const override { return QStringLiteral("portal"); }
    bool isFunctional() const override { return m_functional; }
    bool bind(const QString &id, QKeyCombination combination, const QString &description) override;
    void unbind(const QString &id) override;
    // Binding asks the desktop (and often the user): no short-lived grabs such as Escape.
    bool supportsTransientBindings() const override { return false; }

    // The portal's format for a preferred trigger, such as "CTRL+ALT+s".
    static QString portalTrigger(QKeyCombination combination);

Q_SIGNALS:
    // The session exists and the shortcuts are bound (for tests and the log).
    void ready();

private Q_SLOTS:
    void onActivated(const QDBusObjectPath &session, const QString &id, qulonglong timestamp,
                     const QVariantMap &options);
    void onDeactivated(const QDBusObjectPath &session, const QString &id, qulonglong timestamp,
                       const QVariantMap &options);
    void onResponse(uint response, const QVariantMap &results, const QDBusMessage &message);

private:
    enum class Step { CreatingSession, Listing, Binding, Ready };
    void createSession();
    void listShortcuts();
    void bindShortcuts();
    QString requestPath(const QString &token) const;
    void expectResponse(const QString &token);

    struct Wanted
    {
        QKeyCombination combination;
        QString description;
    };

    QDBusConnection m_bus;
    bool m_functional = true;
    Step m_step = Step::CreatingSession;
    QString m_sessionHandle;
    QString m_pendingRequest;
    std::map<QString, Wanted> m_wanted;
    bool m_bindAgain = false;
    int m_tokenCounter = 0;
};
