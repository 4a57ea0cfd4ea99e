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
// Applies platformFor() to this process; call before the application object exists.
void applyToThisProcess();
} // namespace QtPlatformChoice
