/*
 * Decides, before the first window, whether Qt Quick draws with its software renderer.
 * chooseForThisMachine() collects the environment variables, the platform name and the device
 * nodes, and decide() turns them into a decision. An OpenGL context is created only when those
 * facts leave the question open.
 */
#include "hud/SceneGraphBackend.h"

#include "core/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace SceneGraphBackend {

QString openGLRenderer()
{
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    // The surface takes the format the context really got, because makeCurrent() needs the two to
    // be compatible.
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface))
        return {};
    const auto *name = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    // The text belongs to the OpenGL implementation, so it is copied while the context is still
    // current.
    QString renderer = name ? QString::fromLatin1(name) : QString();
    context.doneCurrent();
    return renderer;
}

bool isSoftwareRasterizer(const QString &renderer)
{
    static const char *names[] = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"};
    for (const char *n : names) {
        if (renderer.contains(QLatin1String(n), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

Decision decide(const QString &platformName, bool userChoseBackend, bool hasGpuDevice)
{
    // The order of the tests matters: a backend the user chose wins even on a machine without a
    // GPU.
    if (userChoseBackend)
        return Decision::keepDefault;
    if (!hasGpuDevice)
        return Decision::software;
    if (platformName == u"xcb" || platformName == u"offscreen")
        return Decision::askOpenGL;
    return Decision::keepDefault;
}

bool hasGpuDevice(const QString &devRoot)
{
    const QDir dri(devRoot + QStringLiteral("/dri"));
    // QDir::System is needed because device nodes are not regular files and QDir::Files alone
    // would leave them out.
    if (!dri.entryList({QStringLiteral("card*"), QStringLiteral("renderD*")}, QDir::Files | QDir::System).isEmpty())
        return true;
    return QFileInfo::exists(devRoot + QStringLiteral("/nvidiactl"));
}

QString chooseForThisMachine()
{
    // A variable that is set but empty still counts as a choice.
    const bool userChose =
        qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND");
    QString renderer;
    switch (decide(QGuiApplication::platformName(), userChose, hasGpuDevice())) {
    case Decision::keepDefault:
        return QStringLiteral("default");
    case Decision::software:
        renderer = QStringLiteral("pas de processeur graphique");
        break;
    case Decision::askOpenGL:
        renderer = openGLRenderer();
        // An empty name means that no context could be made or named, and leads to the software
        // renderer just as a CPU rasteriser does.
        if (!renderer.isEmpty() && !isSoftwareRasterizer(renderer))
            return QStringLiteral("default");
        if (renderer.isEmpty())
            renderer = QStringLiteral("indisponible");
        break;
    }
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qCInfo(lcApp).noquote() << QStringLiteral("Rendu logiciel des fenêtres (OpenGL : %1)").arg(renderer);
    return QStringLiteral("software");
}

} // namespace SceneGraphBackend
