#pragma once

#include <QProcessEnvironment>
#include <QString>

// Which Qt platform the desktop application runs on. In a Wayland session with XWayland, the
// windows go through XWayland (xcb): xdg-shell lets no client place its windows, and the HUD and
// the panels must sit where they belong. Shortcuts still come through the portal. A platform the
// user chose (QT_QPA_PLATFORM) is kept.
namespace QtPlatformChoice {
// The platform to ask Qt for in that environment, or empty to leave Qt's own choice.
QString platformFor(const QProcessEnvironment &environment);
// The platform theme to ask for, or empty: in a Wayland session outside Plasma (whose own theme
// has native dialogs), the desktop portal's theme, so that file choosers are the desktop's
// portal dialog rather than Qt's drawn one. A theme the user chose is kept; nothing is asked
// for when the theme plugin is not installed.
QString platformThemeFor(const QProcessEnvironment &environment, bool portalThemeInstalled);
// Applies platformFor() and platformThemeFor() to this process; call before the application
// object exists.
void applyToThisProcess();
} // namespace QtPlatformChoice
