#pragma once

#include <QObject>
#include <QPointer>

class GlobalShortcuts;

// The D-Bus face of the shortcuts, for desktops where no global shortcut can be grabbed: a desktop
// shortcut bound to `orvanta dictation toggle` (or straight to this method) starts and stops a
// recording.
class ShortcutCommandService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orvanta.Orvanta.Shortcuts")

public:
    static inline const QString serviceName = QStringLiteral("org.orvanta.Orvanta");
    static inline const QString objectPath = QStringLiteral("/org/orvanta/Orvanta/Shortcuts");
    static inline const QString interfaceName = QStringLiteral("org.orvanta.Orvanta.Shortcuts");

    explicit ShortcutCommandService(GlobalShortcuts *shortcuts, QObject *parent = nullptr);

    // Exports the object on the session bus (and takes the service name when it is free).
    bool registerOnSessionBus();

public Q_SLOTS:
    // Start on a key's press and Stop on its release give a true hold (sway, Hyprland); Toggle
    // suits desktops that run a command on the press only (GNOME).
    Q_SCRIPTABLE void StartDictation();
    Q_SCRIPTABLE void StopDictation();
    Q_SCRIPTABLE void ToggleDictation();
    // Opens the retrieval panel, or closes it when it is open.
    Q_SCRIPTABLE void TogglePanel();

private:
    QPointer<GlobalShortcuts> m_shortcuts;
};
