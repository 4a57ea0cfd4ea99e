#pragma once

#include "cli/commands/CommandEnvironment.h"

#include <QCoreApplication>
#include <QStringList>

// `orvanta notes`: list the waiting notes (or all of them), show or delete one, check the store
// or write a repaired copy of it.
class NotesCommand
{
    Q_DECLARE_TR_FUNCTIONS(NotesCommand)

public:
    // args: what follows "notes".
    static int run(const QStringList &args, const CommandEnvironment &environment);
};
