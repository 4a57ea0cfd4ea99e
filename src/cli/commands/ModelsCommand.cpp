#include "cli/commands/ModelsCommand.h"

#include "cli/ModelDownloadCommand.h"
#include "cli/commands/CommandOutput.h"
#include "cli/commands/CommandParser.h"
#include "core/Settings.h"
#include "speech/ModelInstall.h"
#include "speech/WhisperModel.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
using Out = CommandOutput;

int list(bool json)
{
    const WhisperModel chosen = WhisperModel::current();
    const QList<WhisperModel> models = WhisperModel::allCases();
    if (json) {
        QJsonArray array;
        for (const WhisperModel &m : models) {
            const auto folder = m.installedFolder();
            array.append(QJsonObject{{QStringLiteral("rawValue"), m.rawValue()},
                                     {QStringLiteral("label"), m.label()},
                                     {QStringLiteral("installedFolder"), folder ? QJsonValue(*folder) : QJsonValue()},
                                     {QStringLiteral("selected"), m == chosen}});
        }
        Out::out() << QJsonDocument(array).toJson(QJsonDocument::Indented);
        Out::out().flush();
        return Out::Ok;
    }
    qsizetype rawWidth = 0;
    qsizetype labelWidth = 0;
    for (const WhisperModel &m : models) {
        rawWidth = std::max(rawWidth, m.rawValue().size());
        labelWidth = std::max(labelWidth, m.label().size());
    }
    for (const WhisperModel &m : models) {
        const auto folder = m.installedFolder();
        Out::out() << (m == chosen ? "* " : "  ") << m.rawValue().leftJustified(rawWidth) << "  "
                   << m.label().leftJustified(labelWidth) << "  "
                   << (folder ? *folder : ModelsCommand::tr("not installed")) << "\n";
    }
    Out::out() << ModelsCommand::tr("* chosen model") << "\n";
    Out::out().flush();
    return Out::Ok;
}

std::optional<WhisperModel> modelArgument(const QString &name, int *exitCode)
{
    const auto model = ModelInstall::resolve(name);
    if (!model)
        *exitCode = Out::usageError(ModelsCommand::tr("Unknown speech model: %1 (small or large-v3-turbo)").arg(name));
    return model;
}

int choose(WhisperModel model)
{
    Settings::setWhisperModel(model.rawValue());
    Out::err() << ModelsCommand::tr("orvanta: chosen speech model: %1").arg(model.label()) << "\n";
    if (!model.installedFolder())
        Out::err() << ModelsCommand::tr(
                          "orvanta: it is not installed yet; Orvanta downloads it when it next prepares it.")
                   << "\n";
    Out::err().flush();
    return Out::Ok;
}

int select(const QStringList &args, const CommandEnvironment &)
{
    CommandParser parser(QStringLiteral("models select"), QStringLiteral("MODEL"),
                         ModelsCommand::tr("Chooses the speech model (small or large-v3-turbo, or the raw value)."));
    if (const auto stop = parser.parse(args, 1, 1, ModelsCommand::tr("models select takes a model.")))
        return *stop;
    int code = Out::Usage;
    const auto model = modelArgument(parser.arguments().first(), &code);
    return model ? choose(*model) : code;
}

int import(const QStringList &args, const CommandEnvironment &)
{
    CommandParser parser(
        QStringLiteral("models import"), QStringLiteral("MODEL FILE [--select]"),
        ModelsCommand::tr("Installs a Whisper ggml file or model hub folder you already have as MODEL (small or "
                          "large-v3-turbo, or the raw value) and prints where it went."));
    parser.addOption({QStringLiteral("select"), ModelsCommand::tr("also choose it")});
    if (const auto stop = parser.parse(args, 2, 2, ModelsCommand::tr("models import takes a model and a file.")))
        return *stop;
    int code = Out::Usage;
    const auto model = modelArgument(parser.arguments().at(0), &code);
    if (!model)
        return code;
    auto installed = ModelInstall::install(*model, parser.arguments().at(1));
    if (!installed)
        return Out::failure(installed.error());
    Out::out() << installed->path << "\n";
    Out::out().flush();
    Out::err().flush();
    return parser.isSet(QStringLiteral("select")) ? choose(*model) : Out::Ok;
}

int download(const QStringList &args, const CommandEnvironment &)
{
    CommandParser parser(QStringLiteral("models download"), QStringLiteral("MODEL"),
                         ModelsCommand::tr("Downloads a speech model (small or large-v3-turbo) from the model hub, "
                                           "converts it and prints where it went. Stopped midway, the next run "
                                           "resumes the download."));
    if (const auto stop = parser.parse(args, 1, 1, ModelsCommand::tr("models download takes a model.")))
        return *stop;
    int code = Out::Usage;
    const auto model = modelArgument(parser.arguments().first(), &code);
    return model ? ModelDownloadCommand::run(*model, Out::out(), Out::err()) : code;
}

struct Subcommand
{
    const char *name;
    const char *synopsis;
    const char *summary;
    int (*run)(const QStringList &args, const CommandEnvironment &environment);
};

// A new sub-command is one function above and one row here.
const Subcommand subcommands[] = {
    {"download", "download MODEL",
     QT_TRANSLATE_NOOP("ModelsCommand", "download a speech model from the model hub and convert it"), download},
    {"import", "import MODEL FILE [--select]",
     QT_TRANSLATE_NOOP("ModelsCommand", "install a Whisper ggml file or model hub "
                                        "folder you already have as MODEL"),
     import},
    {"select", "select MODEL", QT_TRANSLATE_NOOP("ModelsCommand", "choose the speech model"), select},
};
} // namespace

int ModelsCommand::run(const QStringList &args, const CommandEnvironment &environment)
{
    CommandParser parser(
        QStringLiteral("models"), QStringLiteral("[--json] | COMMAND"),
        ModelsCommand::tr("Lists the speech models, where they are installed, and the chosen one (*)."));
    parser.addOption({QStringLiteral("json"), ModelsCommand::tr("print JSON")});
    for (const Subcommand &sub : subcommands)
        parser.addSubcommand(QString::fromLatin1(sub.synopsis), ModelsCommand::tr(sub.summary));
    parser.stopAtFirstArgument();
    if (const auto stop = parser.parse(args, 0, args.size()))
        return *stop;
    const QStringList words = parser.arguments();
    if (words.isEmpty())
        return list(parser.isSet(QStringLiteral("json")));
    if (parser.isSet(QStringLiteral("json")))
        return parser.usageError(ModelsCommand::tr("Unexpected argument: %1").arg(words.first()));
    for (const Subcommand &sub : subcommands)
        if (words.first() == QLatin1String(sub.name))
            return sub.run(words.mid(1), environment);
    return parser.usageError(ModelsCommand::tr("Unknown models command: %1").arg(words.first()));
}
