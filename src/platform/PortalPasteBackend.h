#pragma once

#include "platform/PasteBackend.h"

#include <QDBusConnection>
#include <QString>

// Pastes through the desktop portal's RemoteDesktop keyboard (Wayland): a session with the
// keyboard device, which the desktop may ask the user to allow once, kept for the next pastes;
// then Ctrl+V as keysyms. The portal says nothing of the focused window, so terminals get Ctrl+V
// too.
class PortalPasteBackend : public PasteBackend
{
    Q_OBJECT

public:
    explicit PortalPasteBackend(const QDBusConnection &bus, QObject *parent = nullptr);
    ~PortalPasteBackend() override;

    // Whether the portal offers a keyboard to remote-control the desktop.
    static bool isAvailable(const QDBusConnection &bus);
    QString name() const override { return QStringLiteral("portal"); }
    QCoro::Task<Outcome> paste() override;

private Q_SLOTS:
    void onSessionClosed();

private:
    QCoro::Task<bool> startSession();
    bool sendKeysym(int keysym, bool pressed);

    QDBusConnection m_bus;
    QString m_session;
    bool m_starting = false;
    int m_requests = 0;
};
