/*
 * Gives the address of the update dialog's QML file in the resources.
 */
#include "updates/UpdatesQmlTypes.h"

#include "components/QmlModule.h"

ORVANTA_KEEP_QML_MODULE(Orvanta_Updates)

QUrl UpdateDialogView::source()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Orvanta/Updates/qml/UpdateDialog.qml"));
}
