/*
 * Chooses xcb as Qt's platform when the environment shows both a Wayland session and an X display,
 * and puts that choice into QT_QPA_PLATFORM. Deciding depends only on the environment passed in;
 * only applying it changes the process.
 */
#include "platform/QtPlatformChoice.h"

#include "core/Logging.h"

namespace QtPlatformChoice {

QString platformFor(const QProcessEnvironment &environment)
{
    // An empty value counts as unset and does not stop the choice below.
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        return {};
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
                         environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland");
    // DISPLAY in a Wayland session is XWayland's.
    if (wayland && !environment.value(QStringLiteral("DISPLAY")).isEmpty())
        return QStringLiteral("xcb");
    return {};
}

void applyToThisProcess()
{
    const QString platform = platformFor(QProcessEnvironment::systemEnvironment());
    if (platform.isEmpty())
        return;
    qputenv("QT_QPA_PLATFORM", platform.toUtf8());
    qCInfo(lcApp).noquote() << QStringLiteral("Fenêtres par XWayland (QT_QPA_PLATFORM=%1)").arg(platform);
}

} // namespace QtPlatformChoice
