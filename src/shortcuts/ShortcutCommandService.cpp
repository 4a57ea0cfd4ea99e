/*
 * Offers the dictation and panel commands on the D-Bus session bus and passes them to
 * GlobalShortcuts as if keys had been pressed. registerOnSessionBus must succeed before callers
 * can rely on the service name; the slots do nothing without a shortcut service.
 */
#include "shortcuts/ShortcutCommandService.h"

#include "core/Logging.h"
#include "shortcuts/GlobalShortcuts.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

ShortcutCommandService::ShortcutCommandService(GlobalShortcuts *shortcuts, QObject *parent)
    : QObject(parent)
    , m_shortcuts(shortcuts)
{}

bool ShortcutCommandService::registerOnSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCWarning(lcShortcuts) << "Bus de session indisponible : « orvanta dictation toggle » inactif";
        return false;
    }
    // Exported before the name is claimed below, so a caller that sees the name appear finds the
    // object in place.
    if (!bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots)) {
        qCWarning(lcShortcuts) << "Impossible d'exporter" << objectPath << "sur le bus de session";
        return false;
    }
    // The single-instance guard may already own the name on this same connection.
    const auto owner = bus.interface()->serviceOwner(serviceName);
    // An invalid reply means that nobody owns the name. It is requested then, or when the owner is
    // not this connection's unique name.
    if (!owner.isValid() || owner.value() != bus.baseService()) {
        if (!bus.registerService(serviceName)) {
            qCWarning(lcShortcuts) << "Nom" << serviceName << "déjà pris sur le bus de session";
            return false;
        }
    }
    return true;
}

void ShortcutCommandService::StartDictation()
{
    if (m_shortcuts)
        m_shortcuts->start(GlobalShortcuts::dictation);
}

void ShortcutCommandService::StopDictation()
{
    if (m_shortcuts)
        m_shortcuts->stop(GlobalShortcuts::dictation);
}

void ShortcutCommandService::ToggleDictation()
{
    if (m_shortcuts)
        m_shortcuts->toggle(GlobalShortcuts::dictation);
}

void ShortcutCommandService::TogglePanel()
{
    if (m_shortcuts)
        m_shortcuts->tap(GlobalShortcuts::openPanel);
}
