#include "cli/commands/DictationCommand.h"

#include "cli/commands/CommandOutput.h"
#include "cli/commands/CommandParser.h"

int DictationCommand::run(const QStringList &args, const CommandEnvironment &environment)
{
    CommandParser parser(QStringLiteral("dictation"), QStringLiteral("start|stop|toggle"),
                         tr("Starts, stops, or starts or stops a recording in the running application (for a "
                            "desktop shortcut: start on the key's press and stop on its release, or toggle on the "
                            "press)."));
    if (const auto stop = parser.parse(args, 1, 1, tr("dictation takes start, stop or toggle.")))
        return *stop;
    const QString action = parser.arguments().first();
    if (action != QLatin1String("start") && action != QLatin1String("stop") && action != QLatin1String("toggle"))
        return parser.usageError(tr("dictation takes start, stop or toggle."));
    return CommandOutput::applicationAnswer(
        environment.ask({{QStringLiteral("cmd"), QStringLiteral("dictation")}, {QStringLiteral("action"), action}}));
}

int DictationCommand::runToggle(const QStringList &args, const CommandEnvironment &environment)
{
    CommandParser parser(QStringLiteral("toggle-dictation"), QString(),
                         tr("Starts or stops a recording in the running application, as 'orvanta dictation "
                            "toggle'."));
    if (const auto stop = parser.parse(args))
        return *stop;
    return CommandOutput::applicationAnswer(
        environment.ask({{QStringLiteral("cmd"), QStringLiteral("toggle-dictation")}}));
}
