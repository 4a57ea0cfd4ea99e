#include "hud/SceneGraphBackend.h"

#include "app/Logging.h"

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
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface))
        return {};
    const auto *name = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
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

QString chooseForThisMachine()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return QStringLiteral("default");
    const QString renderer = openGLRenderer();
    if (renderer.isEmpty() || isSoftwareRasterizer(renderer)) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        qCInfo(lcApp).noquote() << QStringLiteral("Rendu logiciel des fenêtres (OpenGL : %1)")
                                         .arg(renderer.isEmpty() ? QStringLiteral("indisponible") : renderer);
        return QStringLiteral("software");
    }
    return QStringLiteral("default");
}

} // namespace SceneGraphBackend
