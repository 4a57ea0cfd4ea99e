#include "cli/commands/CommandOutput.h"

#include <cstdio>

QTextStream &CommandOutput::out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &CommandOutput::err()
{
    static QTextStream s(stderr);
    return s;
}

int CommandOutput::usageError(const QString &message, const QString &command)
{
    err() << "orvanta: " << message << "\n"
          << (command.isEmpty() ? tr("Try 'orvanta --help'.") : tr("Try 'orvanta %1 --help'.").arg(command)) << "\n";
    err().flush();
    return Usage;
}

int CommandOutput::failure(const QString &message, int code)
{
    err() << "orvanta: " << message << "\n";
    err().flush();
    return code;
}

void CommandOutput::adviseOnDamage()
{
    err() << tr("orvanta: the note store is damaged. 'orvanta notes check' says what is damaged; "
                "'orvanta notes repair' writes a repaired copy beside it and leaves the store as it is.")
          << "\n";
    err().flush();
}

int CommandOutput::storeFailure(const StoreError &error)
{
    const int code = failure(error.description);
    if (error.isDamage())
        adviseOnDamage();
    return code;
}

int CommandOutput::exitCodeOf(const QJsonObject &answer)
{
    const QString code = answer.value(QStringLiteral("code")).toString();
    if (code == QLatin1String("notFound"))
        return NotFound;
    if (code == QLatin1String("audio"))
        return BadAudio;
    if (code == QLatin1String("usage"))
        return Usage;
    if (code == QLatin1String("noModel"))
        return NoModel;
    return Failure;
}

int CommandOutput::applicationAnswer(const std::optional<QJsonObject> &answer)
{
    if (!answer)
        return failure(tr("Orvanta is not running."));
    return answer->value(QStringLiteral("ok")).toBool()
               ? Ok
               : failure(answer->value(QStringLiteral("error")).toString(), exitCodeOf(*answer));
}
