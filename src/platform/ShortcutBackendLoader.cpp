#include "platform/ShortcutBackendLoader.h"

#include "core/Logging.h"
#include "core/Trace.h"
#include "platform/NullShortcutBackend.h"
#include "platform/PortalShortcutBackend.h"
#ifdef ORVANTA_HAVE_X11
#include "platform/X11ShortcutBackend.h"
#endif

namespace {
std::unique_ptr<ShortcutBackend> x11(QObject *parent, const QString &why)
{
#ifdef ORVANTA_HAVE_X11
    auto backend = std::make_unique<X11ShortcutBackend>(parent);
    if (backend->isFunctional()) {
        qCInfo(lcShortcuts).noquote() << QStringLiteral("Raccourcis globaux : X11 (%1)").arg(why);
        Trace::event("shortcuts.backend",
                     {{QStringLiteral("backend"), QStringLiteral("x11")}, {QStringLiteral("why"), why}});
        return backend;
    }
    qCWarning(lcShortcuts) << "Raccourcis globaux : connexion X impossible";
#else
    Q_UNUSED(parent)
    Q_UNUSED(why)
    qCWarning(lcShortcuts) << "Raccourcis globaux : X11 absent de cette compilation";
#endif
    return nullptr;
}

std::unique_ptr<ShortcutBackend> portal(QObject *parent, const QString &why)
{
    if (!PortalShortcutBackend::isAvailable()) {
        qCWarning(lcShortcuts) << "Raccourcis globaux : le portail GlobalShortcuts ne répond pas";
        return nullptr;
    }
    qCInfo(lcShortcuts).noquote() << QStringLiteral("Raccourcis globaux : portail (%1)").arg(why);
    Trace::event("shortcuts.backend",
                 {{QStringLiteral("backend"), QStringLiteral("portal")}, {QStringLiteral("why"), why}});
    return std::make_unique<PortalShortcutBackend>(QDBusConnection::sessionBus(), parent);
}

std::unique_ptr<ShortcutBackend> none(QObject *parent, const QString &why)
{
    qCWarning(lcShortcuts).noquote()
        << QStringLiteral("Raccourcis globaux : aucun (%1) ; « orvanta dictation toggle » reste possible").arg(why);
    Trace::event("shortcuts.backend",
                 {{QStringLiteral("backend"), QStringLiteral("none")}, {QStringLiteral("why"), why}});
    return std::make_unique<NullShortcutBackend>(parent);
}
} // namespace

namespace ShortcutBackendLoader {

std::unique_ptr<ShortcutBackend> load(QObject *parent)
{
    // Lower-cased, so "X11" and "x11" are the same choice. Unset and empty both fall through to
    // detection, as does an unknown value after its warning.
    const QString forced = qEnvironmentVariable("ORVANTA_SHORTCUTS").toLower();
    if (forced == QLatin1String("none"))
        return none(parent, QStringLiteral("ORVANTA_SHORTCUTS=none"));
    if (forced == QLatin1String("x11")) {
        if (auto b = x11(parent, QStringLiteral("ORVANTA_SHORTCUTS=x11")))
            return b;
        return none(parent, QStringLiteral("X11 demandé mais indisponible"));
    }
    if (forced == QLatin1String("portal")) {
        if (auto b = portal(parent, QStringLiteral("ORVANTA_SHORTCUTS=portal")))
            return b;
        return none(parent, QStringLiteral("portail demandé mais indisponible"));
    }
    if (!forced.isEmpty())
        qCWarning(lcShortcuts).noquote() << QStringLiteral("ORVANTA_SHORTCUTS=%1 inconnu, ignoré").arg(forced);

    // Our windows may run through XWayland, but X grabs there only see XWayland clients' keys.
    const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
                         qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
    if (wayland) {
        if (auto b = portal(parent, QStringLiteral("session Wayland")))
            return b;
        return none(parent, QStringLiteral("session Wayland sans portail GlobalShortcuts"));
    }
    // Reached only without a sign of Wayland; a failed X connection falls through to none.
    if (qEnvironmentVariableIsSet("DISPLAY")) {
        if (auto b = x11(parent, QStringLiteral("session X11")))
            return b;
    }
    return none(parent, QStringLiteral("ni X11 ni Wayland"));
}

} // namespace ShortcutBackendLoader
