#include "cli/commands/CommandEnvironment.h"

#include "cli/SingleInstance.h"

bool CommandEnvironment::applicationIsRunning() const
{
    return SingleInstance::isRunning(socketPath);
}

std::optional<QJsonObject> CommandEnvironment::ask(QJsonObject command, int timeoutMs) const
{
    command.insert(QStringLiteral("language"), language);
    return SingleInstance::request(socketPath, command, timeoutMs);
}
