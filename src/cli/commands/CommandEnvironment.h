#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// What each command gets from the command line: where the running application listens, and the
// language of this terminal, which the application answers in whatever its own.
struct CommandEnvironment
{
    QString socketPath;
    // A base code ("en", "fr"), as this process chose its own catalogues.
    QString language;

    // Whether the application runs and listens.
    bool applicationIsRunning() const;
    // Sends the command to the running application with this terminal's language; nothing when
    // none answers within timeoutMs (-1: no limit once connected).
    std::optional<QJsonObject> ask(QJsonObject command, int timeoutMs = 5000) const;
};
