#include "cli/commands/PanelCommand.h"

#include "cli/commands/CommandOutput.h"
#include "cli/commands/CommandParser.h"

int PanelCommand::run(const QStringList &args, const CommandEnvironment &environment)
{
    CommandParser parser(QStringLiteral("panel"), QString(),
                         tr("Opens the panel of waiting notes in the running application, or closes it when it is "
                            "open."));
    if (const auto stop = parser.parse(args))
        return *stop;
    return CommandOutput::applicationAnswer(environment.ask({{QStringLiteral("cmd"), QStringLiteral("panel")}}));
}
