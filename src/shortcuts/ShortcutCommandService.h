#pragma once

#include <QObject>
#include <QPointer>

class GlobalShortcuts;

// The D-Bus face of the shortcuts, for desktops where no global shortcut can be grabbed: a desktop
// shortcut bound to `orvanta toggle-dictation` (or straight to this method) starts and stops a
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
    Q_SCRIPTABLE void ToggleDictation();

private:
    QPointer<GlobalShortcuts> m_shortcuts;
};
