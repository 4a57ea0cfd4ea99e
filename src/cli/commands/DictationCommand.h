#pragma once

#include "cli/commands/CommandEnvironment.h"

#include <QCoreApplication>
#include <QStringList>

// `orvanta dictation start|stop|toggle` (and the older `orvanta toggle-dictation`): what a held
// key does, for desktop shortcuts when the program cannot see the key itself.
class DictationCommand
{
    Q_DECLARE_TR_FUNCTIONS(DictationCommand)

public:
    static int run(const QStringList &args, const CommandEnvironment &environment);
    static int runToggle(const QStringList &args, const CommandEnvironment &environment);
};
