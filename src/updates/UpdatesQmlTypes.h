#pragma once

#include "updates/UpdateDialogModel.h"
#include "updates/UpdateService.h"

#include <QUrl>
#include <QtQml/qqml.h>

namespace UpdateDialogView {
// The dialog's QML file, whose root property `updates` takes the service.
QUrl source();
} // namespace UpdateDialogView

// The service and its dialog's model as the dialog sees them; the service's library itself
// needs no QML.
struct UpdateServiceForeign
{
    Q_GADGET
    QML_FOREIGN(UpdateService)
    QML_NAMED_ELEMENT(UpdateService)
    QML_UNCREATABLE("made by the shell")
};

struct UpdateDialogModelForeign
{
    Q_GADGET
    QML_FOREIGN(UpdateDialogModel)
    QML_NAMED_ELEMENT(UpdateDialogModel)
    QML_UNCREATABLE("made by the update service")
};
