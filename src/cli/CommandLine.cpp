#include "cli/CommandLine.h"

#include "cli/SingleInstance.h"
#include "cli/commands/CommandEnvironment.h"
#include "cli/commands/CommandOutput.h"
#include "cli/commands/DictationCommand.h"
#include "cli/commands/FormatterCommand.h"
#include "cli/commands/ModelsCommand.h"
#include "cli/commands/NotesCommand.h"
#include "cli/commands/PanelCommand.h"
#include "cli/commands/TranscribeCommand.h"
#include "core/AppLanguage.h"
#include "core/Translations.h"

#include <QLoggingCategory>
#include <QRegularExpression>

namespace {
QString usage()
{
    QString text = CommandLine::tr(
        "Usage:\n"
        "  orvanta                          start the desktop application\n"
        "  orvanta transcribe FILE [--json] [--download]\n"
        "                                   transcribe a WAV, FLAC, Ogg or MP3 file (first 120 s) into a note;\n"
        "                                   --download fetches the chosen speech model first when it is\n"
        "                                   not installed (progress on stderr)\n"
        "  orvanta notes [--json]           list the waiting notes, newest first\n"
        "  orvanta notes show ID|--latest   print a note's text, nothing else\n"
        "  orvanta notes delete ID          delete a note\n"
        "  orvanta models [--json]          list the speech models, where they are installed, the chosen one (*)\n"
        "  orvanta models download MODEL    download a speech model from the model hub and convert it\n"
        "  orvanta models import MODEL FILE [--select]\n"
        "                                   install a Whisper ggml file or model hub folder you already have as MODEL\n"
        "                                   (small or large-v3-turbo, or the raw value); --select also chooses it\n"
        "  orvanta models select MODEL      choose the speech model\n"
        "  orvanta dictation start|stop|toggle\n"
        "                                   start, stop, or start or stop a recording in the running\n"
        "                                   application (for a desktop shortcut: start on the key's\n"
        "                                   press and stop on its release, or toggle on the press)\n"
        "  orvanta panel                    open or close the panel of waiting notes\n"
        "  orvanta --help | --version\n"
        "\n"
        "Exit codes: 0 done, 1 failed, 2 wrong usage, 3 no such note, 4 unusable audio file,\n"
        "5 speech model not installed.\n");
    text += QLatin1Char('\n') + CommandLine::tr("The built-in formatter:\n") + FormatterCommand::usage();
    text += QLatin1Char('\n') +
            CommandLine::tr("Looking after the notes:\n"
                            "  orvanta notes --all [--json]     every note with its status: failed ones, "
                            "and those still processing\n"
                            "  orvanta notes check              check the note store (SQLite's integrity "
                            "check)\n"
                            "  orvanta notes repair             write a repaired copy beside a damaged "
                            "store; the store stays as it is.\n");
    text += QLatin1Char('\n') + CommandLine::tr("Each command has its own help: orvanta COMMAND --help.");
    // Whatever a catalogue does with the last line, the text ends with exactly one line break.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text + QLatin1Char('\n');
}

struct Command
{
    const char *name;
    int (*run)(const QStringList &args, const CommandEnvironment &environment);
};

const Command commands[] = {
    {"transcribe", TranscribeCommand::run},
    {"notes", NotesCommand::run},
    {"models", ModelsCommand::run},
    {"dictation", DictationCommand::run},
    {"toggle-dictation", DictationCommand::runToggle},
    {"panel", PanelCommand::run},
    {"formatter", FormatterCommand::run},
};

const Command *findCommand(const QString &name)
{
    for (const Command &command : commands)
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

// The options Qt's GUI reads from the command line; any other starting with '-' is the command
// line's, so that a mistyped one is refused rather than starting the desktop application.
bool isQtOption(const QByteArray &arg)
{
    static const QByteArrayList names{"platform",      "platformpluginpath",
                                      "platformtheme", "plugin",
                                      "qmljsdebugger", "qwindowgeometry",
                                      "geometry",      "qwindowicon",
                                      "icon",          "qwindowtitle",
                                      "title",         "reverse",
                                      "session",       "display",
                                      "name",          "visual",
                                      "style",         "stylesheet",
                                      "widgetcount",   "fontengine",
                                      "dialogs",       "nograb",
                                      "dograb",        "sync",
                                      "testability",   "qwindowscreen",
                                      "seatId"};
    QByteArray name = arg.mid(arg.startsWith("--") ? 2 : 1);
    name = name.left(name.indexOf('=') < 0 ? name.size() : name.indexOf('='));
    return names.contains(name);
}
} // namespace

bool CommandLine::isCommand(int argc, char **argv)
{
    if (argc < 2)
        return false;
    const QByteArray first(argv[1]);
    return !first.startsWith('-') || !isQtOption(first);
}

int CommandLine::run(int argc, char **argv)
{
    // The log is for the desktop application; a command speaks through its output and errors.
    // QT_LOGGING_RULES still turns it on.
    QLoggingCategory::setFilterRules(QStringLiteral("com.orvanta.app.*=false"));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Orvanta"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANTA_VERSION));
    // The same catalogues as the desktop application would choose here: the terminal's language
    // unless an interface language is chosen. The running application answers in it too.
    const QString language = AppLanguage::localizationToLoad();
    Translations::install(app, language);
    const CommandEnvironment environment{SingleInstance::defaultSocketPath(),
                                         language.section(QRegularExpression(QStringLiteral("[-_]")), 0, 0).toLower()};
    const QStringList args = app.arguments().mid(1);
    const QString name = args.value(0);

    if (name == QLatin1String("--help") || name == QLatin1String("-h") ||
        (name == QLatin1String("help") && args.size() == 1)) {
        CommandOutput::out() << usage();
        CommandOutput::out().flush();
        return CommandOutput::Ok;
    }
    if (name == QLatin1String("--version")) {
        CommandOutput::out() << "orvanta " << QCoreApplication::applicationVersion() << "\n";
        CommandOutput::out().flush();
        return CommandOutput::Ok;
    }
    // "orvanta help notes" is "orvanta notes --help".
    if (name == QLatin1String("help")) {
        if (const Command *command = findCommand(args.at(1)); command && args.size() == 2)
            return command->run({QStringLiteral("--help")}, environment);
        return CommandOutput::usageError(tr("Unknown command: %1").arg(args.mid(1).join(QLatin1Char(' '))));
    }
    if (const Command *command = findCommand(name))
        return command->run(args.mid(1), environment);
    if (name.startsWith(QLatin1Char('-')))
        return CommandOutput::usageError(tr("Unknown option: %1").arg(name));
    return CommandOutput::usageError(tr("Unknown command: %1").arg(name));
}
