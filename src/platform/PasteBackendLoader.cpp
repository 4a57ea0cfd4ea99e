#include "platform/PasteBackendLoader.h"

#include "core/Logging.h"
#include "platform/NullPasteBackend.h"
#include "platform/PortalPasteBackend.h"
#ifdef ORVANTA_HAVE_XTEST
#include "platform/X11PasteBackend.h"
#endif

namespace {
std::unique_ptr<PasteBackend> x11(QObject *parent)
{
#ifdef ORVANTA_HAVE_XTEST
    auto backend = std::make_unique<X11PasteBackend>(parent);
    if (backend->isFunctional())
        return backend;
    qCWarning(lcPanel) << "Collage : pas de connexion X avec XTest";
#else
    Q_UNUSED(parent)
    qCWarning(lcPanel) << "Collage : XTest absent de cette compilation";
#endif
    return nullptr;
}

std::unique_ptr<PasteBackend> portal(QObject *parent)
{
    if (!PortalPasteBackend::isAvailable(QDBusConnection::sessionBus())) {
        qCWarning(lcPanel) << "Collage : le portail n'offre pas de clavier (RemoteDesktop)";
        return nullptr;
    }
    return std::make_unique<PortalPasteBackend>(QDBusConnection::sessionBus(), parent);
}

std::unique_ptr<PasteBackend> chosen(QObject *parent)
{
    const QString forced = qEnvironmentVariable("ORVANTA_PASTE").toLower();
    if (forced == QLatin1String("x11"))
        return x11(parent);
    if (forced == QLatin1String("portal"))
        return portal(parent);
    if (forced == QLatin1String("none"))
        return nullptr;
    if (!forced.isEmpty())
        qCWarning(lcPanel).noquote() << QStringLiteral("ORVANTA_PASTE=%1 inconnu, ignoré").arg(forced);
    // XTest under Wayland would only reach XWayland's windows.
    const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
                         qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
    if (wayland)
        return portal(parent);
    if (qEnvironmentVariableIsSet("DISPLAY"))
        return x11(parent);
    return nullptr;
}
} // namespace

namespace PasteBackendLoader {

std::unique_ptr<PasteBackend> load(QObject *parent)
{
    std::unique_ptr<PasteBackend> backend = chosen(parent);
    if (!backend)
        backend = std::make_unique<NullPasteBackend>(parent);
    qCInfo(lcPanel).noquote() << QStringLiteral("Collage après copie : %1").arg(backend->name());
    return backend;
}

} // namespace PasteBackendLoader
