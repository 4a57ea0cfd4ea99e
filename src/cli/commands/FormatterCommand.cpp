#include "cli/commands/FormatterCommand.h"

#include "cli/ModelDownloadCommand.h"
#include "cli/commands/CommandOutput.h"
#include "cli/commands/CommandParser.h"
#include "core/Settings.h"
#include "formatting/FormattingModels.h"
#include "formatting/LocalModelServer.h"
#include "speech/ModelDownloader.h"

#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTextStream>

#include <memory>

namespace {

using Out = CommandOutput;

QString sizeText(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// The hub the model comes from; tests point it at a loopback server.
QString hubBase()
{
    const QString configured = qEnvironmentVariable("ORVANTA_FORMATTING_HUB");
    return configured.isEmpty() ? QStringLiteral("https://huggingface.co") : configured;
}

QString sha256Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return hash.addData(&file) ? QString::fromLatin1(hash.result().toHex()) : QString();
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

// The SHA-256 and size that the hub lists for the file at the pinned revision.
QCoro::Task<std::optional<std::pair<QString, qint64>>> publishedHash(FormattingModelInfo model)
{
    QNetworkAccessManager network;
    QNetworkRequest request(
        QUrl(hubBase() + QStringLiteral("/api/models/%1/tree/%2").arg(model.repository, model.revision)));
    request.setTransferTimeout(30'000);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    co_await qCoro(reply.get()).waitForFinished();
    if (reply->error() != QNetworkReply::NoError)
        co_return std::nullopt;
    const QJsonArray files = QJsonDocument::fromJson(reply->readAll()).array();
    for (const QJsonValue &value : files) {
        const QJsonObject entry = value.toObject();
        if (entry.value(u"path").toString() != model.fileName)
            continue;
        const QJsonObject lfs = entry.value(u"lfs").toObject();
        const QString oid = lfs.value(u"oid").toString().toLower();
        static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
        if (!hex.match(oid).hasMatch())
            co_return std::nullopt;
        co_return std::pair{oid, qint64(lfs.value(u"size").toDouble(-1))};
    }
    co_return std::nullopt;
}

QCoro::Task<int> download()
{
    const FormattingModelInfo model = FormattingModels::defaultModel();
    const auto published = co_await publishedHash(model);
    if (!published)
        co_return Out::failure(
            FormatterCommand::tr("The hub does not list %1 in %2.").arg(model.fileName, model.repository));
    const QString folder = LocalModelServer::modelDirectory();
    const QString target = QDir(folder).filePath(model.fileName);
    if (QFileInfo(target).isFile() && sha256Of(target) == published->first) {
        Out::out() << FormatterCommand::tr("Already installed: %1").arg(target) << "\n";
        Out::out().flush();
        co_return Out::Ok;
    }
    Out::err() << FormatterCommand::tr("Downloading %1 (%2)…").arg(model.displayName, sizeText(published->second))
               << "\n";
    Out::err().flush();
    ModelDownloader downloader;
    ModelDownloader::Request request;
    request.endpoint = hubBase();
    request.source = ModelSource{
        model.repository, model.revision, {HubFile{model.fileName, published->second, published->first, {}}}};
    request.folder = folder;
    // The downloader checks the SHA-256 the hub lists and removes a file that differs.
    const auto result = co_await downloader.download(request, [](const DownloadProgress &p) {
        Out::err() << "\r"
                   << ModelDownloadCommand::describe(p.bytesReceived, p.bytesTotal, p.bytesPerSecond, p.secondsLeft);
        Out::err().flush();
    });
    Out::err() << "\n";
    Out::err().flush();
    if (!result)
        co_return Out::failure(result.error().message);
    Settings::setFormattingModelFile(target);
    Out::out() << FormatterCommand::tr("Installed %1").arg(target) << "\n";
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
