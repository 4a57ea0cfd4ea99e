#pragma once

#include <QCoreApplication>

#include <functional>
#include <memory>

class Formatting;
class Transcribing;

// The `orvanta` commands for scripts and terminals: transcribe a file; list, show and delete
// notes; list, import and choose speech models. Commands that change notes go through the
// running application when there is one; otherwise they use the same services in this process.
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    enum ExitCode { Ok = 0, Failure = 1, Usage = 2, NotFound = 3, BadAudio = 4, NoModel = 5 };

    // The speech and formatting services for `transcribe` without a running application.
    // An empty factory means the service is not part of this build. A transcriber that is a
    // TranscriptionService is waited for (and its download shown) before the note is made.
    struct Services
    {
        std::function<std::unique_ptr<Transcribing>()> makeTranscriber;
        std::function<std::unique_ptr<Formatting>()> makeFormatter;
    };

    // Whether argv asks for a command rather than the desktop application.
    static bool isCommand(int argc, char **argv);
    static int run(int argc, char **argv, Services services = {});
};
