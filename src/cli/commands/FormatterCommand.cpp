#include "cli/commands/FormatterCommand.h"

#include "cli/ModelDownloadCommand.h"
#include "cli/commands/CommandOutput.h"
#include "cli/commands/CommandParser.h"
#include "core/Settings.h"
#include "formatting/FormattingModelInstall.h"
#include "formatting/FormattingModels.h"
#include "formatting/LocalModelServer.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

namespace {

using Out = CommandOutput;

QString sizeText(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

int status()
{
    const FormattingModelInfo model = FormattingModels::defaultModel();
    const bool builtIn = Settings::formattingServer() == Settings::builtInFormattingServer;
    Out::out() << FormatterCommand::tr("Formatting: %1")
                      .arg(Settings::formattingEnabled() ? FormatterCommand::tr("on") : FormatterCommand::tr("off"))
               << "\n";
    if (!builtIn) {
        Out::out() << FormatterCommand::tr("Server: another server, %1").arg(Settings::formattingEndpoint()) << "\n";
        Out::out().flush();
        return Out::Ok;
    }
    Out::out() << FormatterCommand::tr("Server: built-in model") << "\n";
    const QString helper = LocalModelServer::helperPath();
    Out::out() << FormatterCommand::tr("Helper: %1").arg(helper.isEmpty() ? FormatterCommand::tr("missing") : helper)
               << "\n";
    const QString path = LocalModelServer::modelPath();
    if (path.isEmpty()) {
        Out::out() << FormatterCommand::tr("Model: not installed (%1, %2 on disk, about %3 of memory while it works; "
                                           "'orvanta formatter download' or 'orvanta formatter import FILE')")
                          .arg(model.displayName, sizeText(model.sizeBytes), sizeText(model.memoryBytes))
                   << "\n";
        Out::out().flush();
        return Out::NotFound;
    }
    Out::out() << FormatterCommand::tr("Model: %1 (%2)").arg(path, sizeText(QFileInfo(path).size())) << "\n";
    Out::out().flush();
    return Out::Ok;
}

int import(const QString &file)
{
    const auto installed = LocalModelServer::importModel(file);
    if (!installed)
        return Out::failure(installed.error().message, QFileInfo(file).isFile() ? Out::Failure : Out::NotFound);
    Out::out() << FormatterCommand::tr("Installed %1").arg(installed.value()) << "\n";
    Out::out().flush();
    return Out::Ok;
}

QCoro::Task<int> download()
{
    FormattingModelInstall install;
    ModelDownloadCommand::ProgressLine line(Out::err());
    line.show(FormatterCommand::tr("Downloading %1 (%2)…").arg(install.displayName(), sizeText(install.sizeBytes())),
              -1);
    line.finish();
    QObject::connect(&install, &FormattingModelInstall::progressChanged, [&] {
        line.show(ModelDownloadCommand::describe(install.bytesReceived(), install.bytesTotal(),
                                                 install.bytesPerSecond(), install.secondsLeft()),
                  install.progress());
    });
    // The downloader checks the SHA-256 the hub lists and removes a file that differs.
    const auto result = co_await install.install();
    line.finish();
    if (!result)
        co_return Out::failure(result.error().message);
    Out::out() << FormatterCommand::tr("Installed %1").arg(result.value()) << "\n";
    Out::out().flush();
    co_return Out::Ok;
}

} // namespace

QString FormatterCommand::usage()
{
    return tr("  orvanta formatter status         the built-in formatter's model and helper\n"
              "  orvanta formatter download       download its model from the publisher\n"
              "  orvanta formatter import FILE    use a GGUF model file of yours\n");
}

int FormatterCommand::run(const QStringList &args, const CommandEnvironment &)
{
    CommandParser parser(QStringLiteral("formatter"), QStringLiteral("status | download | import FILE"),
                         tr("The built-in formatter's model: what is installed, downloading it from its publisher, "
                            "or using a GGUF file of yours."));
    parser.addSubcommand(QStringLiteral("status"), tr("the built-in formatter's model and helper"));
    parser.addSubcommand(QStringLiteral("download"), tr("download its model from the publisher"));
    parser.addSubcommand(QStringLiteral("import FILE"), tr("use a GGUF model file of yours"));
    parser.stopAtFirstArgument();
    if (const auto stop = parser.parse(args, 1, args.size(), tr("formatter takes status, download or import FILE.")))
        return *stop;
    const QStringList words = parser.arguments();
    const QString sub = words.first();
    CommandParser subParser(QStringLiteral("formatter ") + sub, sub == u"import" ? QStringLiteral("FILE") : QString(),
                            sub == u"import"     ? tr("use a GGUF model file of yours")
                            : sub == u"download" ? tr("download its model from the publisher")
                                                 : tr("the built-in formatter's model and helper"));
    if (sub == u"status" || sub == u"download" || sub == u"import") {
        const qsizetype n = sub == u"import" ? 1 : 0;
        if (const auto stop = subParser.parse(words.mid(1), n, n, tr("formatter import takes a file.")))
            return *stop;
    }
    if (sub == u"status")
        return status();
    if (sub == u"download")
        return QCoro::waitFor(download());
    if (sub == u"import")
        return import(subParser.arguments().first());
    return parser.usageError(tr("Unknown formatter command: %1").arg(sub));
}
