#pragma once

#include <QKeyCombination>
#include <QString>

// Orvanta's entries among GNOME's custom keyboard shortcuts (GSettings schema
// org.gnome.settings-daemon.plugins.media-keys, key custom-keybindings), for GNOME sessions
// without the GlobalShortcuts portal: a key that runs `orvanta dictation toggle` and one that
// runs `orvanta panel`. The user's other custom shortcuts are left as they are.
namespace GnomeKeybindings {
inline const QString dictationPath =
    QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/orvanta-dictation/");
inline const QString panelPath =
    QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/orvanta-panel/");

// Whether GNOME's keybinding schemas are installed (without them nothing can be written).
bool isAvailable();
// Whether both of Orvanta's entries are in GNOME's list.
bool isInstalled();
// Adds (or updates) the two entries, running `program dictation toggle` and `program panel`.
bool install(const QString &program, QKeyCombination dictation, QKeyCombination panel, QString *error = nullptr);
// Takes Orvanta's entries out of the list and clears their keys.
bool remove(QString *error = nullptr);

// GTK's accelerator text, such as "<Control><Alt>s".
QString accelerator(QKeyCombination combination);
} // namespace GnomeKeybindings
