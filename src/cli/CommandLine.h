#pragma once

#include <QCoreApplication>

// The `orvanta` commands for scripts and terminals: transcribe a file; list, show and delete
// notes; list, import and choose speech models. Commands that change notes go through the
// running application when there is one; otherwise they use the same services in this process.
// Each command parses its own arguments (commands/); the exit codes are CommandOutput's.
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    // Whether argv asks for a command rather than the desktop application.
    static bool isCommand(int argc, char **argv);
    static int run(int argc, char **argv);
};
