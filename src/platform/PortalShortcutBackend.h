#pragma once

#include "platform/ShortcutBackend.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTimer>
#include <QVariantMap>

#include <map>
#include <set>

// Global shortcuts through the desktop portal (org.freedesktop.portal.GlobalShortcuts), for
// Wayland sessions: one session per process, shortcuts bound once (the desktop remembers them and
// lets the user change the keys), Activated = key-down, Deactivated = key-up.
//
// What real portals do, and what this backend does about it:
// - Plasma 5.27 and 6.0 register only the shortcuts passed in CreateSession's options and ignore
//   BindShortcuts' list; later portals drop that option. The shortcuts go in both places, and
//   BindShortcuts is called only for those the session does not list.
// - Portals from 1.19 on want unsandboxed programs to register their application id first.
// - A held shortcut repeats Activated (about 15 a second on Plasma) and ends with one
//   Deactivated, also when a modifier is lifted first or another shortcut key is pressed.
// - Short-lived grabs (the Escape of a recording) live in a second session created while they are
//   wanted, where CreateSession binds them at once; elsewhere they are not offered.
class PortalShortcutBackend : public ShortcutBackend
{
    Q_OBJECT

public:
    static inline const QString applicationId = QStringLiteral("org.orvanta.Orvanta");
    // How long a release waits for a short-lived shortcut pressed at the same moment: pressing
    // Escape during a hold makes the desktop end the hold first, and that is a cancel.
    static constexpr int releaseGraceMs = 80;

    explicit PortalShortcutBackend(const QDBusConnection &bus = QDBusConnection::sessionBus(),
                                   QObject *parent = nullptr);
    ~PortalShortcutBackend() override;

    // Whether a portal with the GlobalShortcuts interface answers on the bus. Registers the
    // application id first where the portal has a registry.
    static bool isAvailable(const QDBusConnection &bus = QDBusConnection::sessionBus());

    QString name() const override { return QStringLiteral("portal"); }
    bool isFunctional() const override { return m_functional; }
    bool bind(const QString &id, QKeyCombination combination, const QString &description) override;
    bool bindTransient(const QString &id, QKeyCombination combination) override;
    void unbind(const QString &id) override;
    bool supportsTransientBindings() const override { return m_transientSupported; }

    // The portal's format for a preferred trigger, such as "CTRL+ALT+s".
    static QString portalTrigger(QKeyCombination combination);

Q_SIGNALS:
    // The session exists and the shortcuts are bound (for tests and the log).
    void ready();
    // The short-lived session answered: its shortcuts are live (or, when not, no longer offered).
    void transientReady();

private Q_SLOTS:
    void onActivated(const QDBusObjectPath &session, const QString &id, qulonglong timestamp,
                     const QVariantMap &options);
    void onDeactivated(const QDBusObjectPath &session, const QString &id, qulonglong timestamp,
                       const QVariantMap &options);
    void onResponse(uint response, const QVariantMap &results, const QDBusMessage &message);

private:
    enum class Step { Idle, Scheduled, CreatingSession, Listing, Binding, Ready };
    enum class TransientStep { None, Scheduled, Creating, Listing, Ready };
    struct Wanted
    {
        QKeyCombination combination;
        QString description;
    };
    using WantedMap = std::map<QString, Wanted>;

    void scheduleSession();
    void createSession();
    void listShortcuts();
    void bindShortcuts();
    void onSessionListed(const QVariantMap &results, bool afterBinding);
    void createTransientSession();
    void closeTransientSession();
    void onTransientListed(const QVariantMap &results);
    void flushReleases();
    QString nextToken();
    QString requestPath(const QString &token) const;
    static QVariant shortcutList(const WantedMap &wanted);
    static bool registerApplication(const QDBusConnection &bus);

    QDBusConnection m_bus;
    bool m_functional = true;
    Step m_step = Step::Idle;
    QString m_sessionHandle;
    QString m_pendingRequest;
    WantedMap m_wanted;
    bool m_bindAgain = false;
    int m_tokenCounter = 0;

    bool m_transientSupported = true;
    TransientStep m_transientStep = TransientStep::None;
    QString m_transientHandle;
    QString m_transientRequest;
    WantedMap m_transient;
    // The portal's id of each short-lived shortcut -> the id it was bound under here.
    std::map<QString, QString> m_transientIds;

    // Releases held back for releaseGraceMs while short-lived shortcuts are bound.
    std::vector<QString> m_heldReleases;
    QTimer m_releaseTimer;
};
