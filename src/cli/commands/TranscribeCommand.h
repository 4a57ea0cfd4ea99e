#pragma once

#include "cli/commands/CommandEnvironment.h"

#include <QCoreApplication>
#include <QStringList>

// `orvanta transcribe FILE [--json] [--download]`: an audio file's first 120 s into a note,
// printed; by the running application when there is one, else by the same services here.
class TranscribeCommand
{
    Q_DECLARE_TR_FUNCTIONS(TranscribeCommand)

public:
    static int run(const QStringList &args, const CommandEnvironment &environment);
};
