#include "platform/QtPlatformChoice.h"

#include "core/Logging.h"
#include "core/Trace.h"

#include <QFileInfo>
#include <QLibraryInfo>

namespace QtPlatformChoice {

namespace {
bool isWaylandSession(const QProcessEnvironment &environment)
{
    return !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
           environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland");
}
} // namespace

QString platformThemeFor(const QProcessEnvironment &environment, bool portalThemeInstalled)
{
    if (!portalThemeInstalled || !environment.value(QStringLiteral("QT_QPA_PLATFORMTHEME")).isEmpty() ||
        !isWaylandSession(environment))
        return {};
    const QStringList desktops = environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).split(u':');
    if (desktops.contains(QStringLiteral("KDE"), Qt::CaseInsensitive))
        return {};
    return QStringLiteral("xdgdesktopportal");
}

QString platformFor(const QProcessEnvironment &environment)
{
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        return {};
    const bool wayland = isWaylandSession(environment);
    // DISPLAY in a Wayland session is XWayland's.
    if (wayland && !environment.value(QStringLiteral("DISPLAY")).isEmpty())
        return QStringLiteral("xcb");
    return {};
}

void applyToThisProcess()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt's plugin folder, as the library was built (before any application object exists).
    const bool portalTheme = QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                               QStringLiteral("/platformthemes/libqxdgdesktopportal.so"));
    const QString theme = platformThemeFor(environment, portalTheme);
    if (!theme.isEmpty()) {
        qputenv("QT_QPA_PLATFORMTHEME", theme.toUtf8());
        qCInfo(lcApp).noquote()
            << QStringLiteral("Dialogues de fichiers par le portail (QT_QPA_PLATFORMTHEME=%1)").arg(theme);
    }
    const QString platform = platformFor(environment);
    if (platform.isEmpty())
        return;
    qputenv("QT_QPA_PLATFORM", platform.toUtf8());
    qCInfo(lcApp).noquote() << QStringLiteral("Fenêtres par XWayland (QT_QPA_PLATFORM=%1)").arg(platform);
    Trace::event("windows.xwayland", {{QStringLiteral("platform"), platform}});
}

} // namespace QtPlatformChoice
