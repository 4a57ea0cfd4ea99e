#pragma once

#include "cli/commands/CommandEnvironment.h"

#include <QCoreApplication>
#include <QStringList>

// `orvanta panel`: the running application opens its panel of waiting notes, or closes it.
class PanelCommand
{
    Q_DECLARE_TR_FUNCTIONS(PanelCommand)

public:
    static int run(const QStringList &args, const CommandEnvironment &environment);
};
