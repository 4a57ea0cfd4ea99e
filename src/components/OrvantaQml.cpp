#include "components/OrvantaQml.h"

#include "components/LanguageLockModel.h"
#include "components/SymbolImageProvider.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace OrvantaQml {

QQmlEngine *engine()
{
    static QQmlEngine *shared = [] {
        qmlRegisterType<LanguageLockModel>("Orvanta.Native", 1, 0, "LanguageLockModel");
        // Parented to the application so it goes before the windows' scene graphs are torn down.
        auto *e = new QQmlEngine(QCoreApplication::instance());
        e->addImportPath(QStringLiteral("qrc:/qt/qml"));
        e->addImageProvider(QStringLiteral("symbol"), new SymbolImageProvider);
        return e;
    }();
    return shared;
}

} // namespace OrvantaQml
