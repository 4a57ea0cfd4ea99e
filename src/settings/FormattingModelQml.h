#pragma once

#include "formatting/FormattingModelInstall.h"

#include <QtQml/qqml.h>

// The built-in formatter's model as the settings and the guide see it (made by the shell).
struct FormattingModelInstallForeign
{
    Q_GADGET
    QML_FOREIGN(FormattingModelInstall)
    QML_NAMED_ELEMENT(FormattingModelInstall)
    QML_UNCREATABLE("made by the application")
};
