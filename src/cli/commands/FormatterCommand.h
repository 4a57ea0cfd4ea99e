#pragma once

#include <QCoreApplication>
#include <QStringList>

struct CommandEnvironment;

// `orvanta formatter status|download|import FILE`: the built-in formatter's model, from the
// terminal. The download comes from the model's publisher on the hub (progress on stderr, resumed
// after an interruption) and is checked against the SHA-256 the hub lists for that revision.
class FormatterCommand
{
    Q_DECLARE_TR_FUNCTIONS(FormatterCommand)

public:
    // `args` follow the word "formatter"; returns the process exit code.
    static int run(const QStringList &args, const CommandEnvironment &environment);
    static QString usage();
};
