#pragma once

#include <QCoreApplication>

// The `orvanta` commands for scripts and terminals: transcribe a file; list, show and delete
// notes; list, import and choose speech models. Commands that change notes go through the
// running application when there is one; otherwise they use the same services in this process.
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    enum ExitCode { Ok = 0, Failure = 1, Usage = 2, NotFound = 3, BadAudio = 4, NoModel = 5 };

    // Whether argv asks for a command rather than the desktop application.
    static bool isCommand(int argc, char **argv);
    static int run(int argc, char **argv);
};
