#include "components/OrvantaQml.h"

#include "components/Appearance.h"
#include "components/SymbolImageProvider.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickStyle>

namespace OrvantaQml {

QQmlEngine *engine()
{
    static QQmlEngine *shared = [] {
        // The palette is in place before the first window shows.
        Appearance::instance();
        // One look whatever window comes first and whatever the desktop's environment asks for:
        // the surfaces are drawn for the Basic controls, which take the palette as it is.
        QQuickStyle::setStyle(QString::fromLatin1(controlsStyle));
        // Parented to the application so it goes before the windows' scene graphs are torn down.
        auto *e = new QQmlEngine(QCoreApplication::instance());
        e->addImportPath(QStringLiteral("qrc:/qt/qml"));
        e->addImageProvider(QStringLiteral("symbol"), new SymbolImageProvider);
        return e;
    }();
    return shared;
}

} // namespace OrvantaQml
