#pragma once

#include "cli/commands/CommandEnvironment.h"

#include <QCoreApplication>
#include <QStringList>

// `orvanta models`: list the speech models, import a ggml file as one, choose one. Each
// sub-command is one function and one row of the table in the source.
class ModelsCommand
{
    Q_DECLARE_TR_FUNCTIONS(ModelsCommand)

public:
    // args: what follows "models".
    static int run(const QStringList &args, const CommandEnvironment &environment);
};
