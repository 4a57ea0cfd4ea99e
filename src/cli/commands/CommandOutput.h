#pragma once

#include "core/Expected.h"
#include "notes/StoreError.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QTextStream>

#include <optional>

// What every command prints the same way: its output and errors, the usage error with its hint,
// a store's failure with what to do about damage, and the exit code of a running application's
// refusal. Texts in the command line's translation context.
class CommandOutput
{
    Q_DECLARE_TR_FUNCTIONS(CommandOutput)

public:
    enum ExitCode { Ok = 0, Failure = 1, Usage = 2, NotFound = 3, BadAudio = 4, NoModel = 5 };

    static QTextStream &out();
    static QTextStream &err();

    // "orvanta: <message>" and the hint towards the help of `command` ("notes show"; empty: the
    // program's); exit code 2.
    static int usageError(const QString &message, const QString &command = {});
    static int failure(const QString &message, int code = Failure);
    static int storeFailure(const StoreError &error);
    // What a person can do about a damaged store, said after the error itself.
    static void adviseOnDamage();
    // The exit code for a running application's answer {"ok": false, "code": …}.
    static int exitCodeOf(const QJsonObject &answer);
    // The exit code of a command the running application carries out: its refusal said, or
    // that it does not run.
    static int applicationAnswer(const std::optional<QJsonObject> &answer);
};
