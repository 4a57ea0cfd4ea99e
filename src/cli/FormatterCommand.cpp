#include "cli/FormatterCommand.h"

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

enum Exit { Ok = 0, Failure = 1, Usage = 2, NotFound = 3 };

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

int fail(const QString &message, int code = Failure)
{
    err() << "orvanta: " << message << "\n";
    err().flush();
    return code;
}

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
    out() << FormatterCommand::tr("Formatting: %1")
                 .arg(Settings::formattingEnabled() ? FormatterCommand::tr("on") : FormatterCommand::tr("off"))
          << "\n";
    if (!builtIn) {
        out() << FormatterCommand::tr("Server: another server, %1").arg(Settings::formattingEndpoint()) << "\n";
        out().flush();
        return Ok;
    }
    out() << FormatterCommand::tr("Server: built-in model") << "\n";
    const QString helper = LocalModelServer::helperPath();
    out() << FormatterCommand::tr("Helper: %1").arg(helper.isEmpty() ? FormatterCommand::tr("missing") : helper)
          << "\n";
    const QString path = LocalModelServer::modelPath();
    if (path.isEmpty()) {
        out() << FormatterCommand::tr("Model: not installed (%1, %2 on disk, about %3 of memory while it works; "
                                      "'orvanta formatter download' or 'orvanta formatter import FILE')")
                     .arg(model.displayName, sizeText(model.sizeBytes), sizeText(model.memoryBytes))
              << "\n";
        out().flush();
        return NotFound;
    }
    out() << FormatterCommand::tr("Model: %1 (%2)").arg(path, sizeText(QFileInfo(path).size())) << "\n";
    out().flush();
    return Ok;
}

int import(const QString &file)
{
    const auto installed = LocalModelServer::importModel(file);
    if (!installed)
        return fail(installed.error().message, QFileInfo(file).isFile() ? Failure : NotFound);
    out() << FormatterCommand::tr("Installed %1").arg(installed.value()) << "\n";
    out().flush();
    return Ok;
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
        co_return fail(FormatterCommand::tr("The hub does not list %1 in %2.").arg(model.fileName, model.repository));
    const QString folder = LocalModelServer::modelDirectory();
    const QString target = QDir(folder).filePath(model.fileName);
    if (QFileInfo(target).isFile() && sha256Of(target) == published->first) {
        out() << FormatterCommand::tr("Already installed: %1").arg(target) << "\n";
        out().flush();
        co_return Ok;
    }
    err() << FormatterCommand::tr("Downloading %1 (%2)…").arg(model.displayName, sizeText(published->second)) << "\n";
    err().flush();
    ModelDownloader downloader;
    int shown = -1;
    const ModelDownloader::Request request{
        QUrl(hubBase() + QStringLiteral("/%1/resolve/%2/%3").arg(model.repository, model.revision, model.fileName)),
        folder,
        model.fileName,
        {}};
    const auto result = co_await downloader.download(request, [&shown](double fraction) {
        const int percent = int(fraction * 100);
        if (percent != shown) {
            shown = percent;
            err() << "\r" << percent << " %";
            err().flush();
        }
    });
    err() << "\n";
    err().flush();
    if (!result)
        co_return fail(result.error().message);
    if (sha256Of(target) != published->first) {
        QFile::remove(target);
        co_return fail(FormatterCommand::tr("The downloaded file does not have the SHA-256 the hub lists for it; it "
                                            "was removed."));
    }
    Settings::setValue(SettingsKey::formattingModelFile, target);
    out() << FormatterCommand::tr("Installed %1").arg(target) << "\n";
    out().flush();
    co_return Ok;
}

} // namespace

QString FormatterCommand::usage()
{
    return tr("  orvanta formatter status         the built-in formatter's model and helper\n"
              "  orvanta formatter download       download its model from the publisher\n"
              "  orvanta formatter import FILE    use a GGUF model file of yours\n");
}

int FormatterCommand::run(const QStringList &arguments)
{
    const QString sub = arguments.value(0);
    if (arguments.size() == 1 && sub == u"status")
        return status();
    if (arguments.size() == 1 && sub == u"download")
        return QCoro::waitFor(download());
    if (arguments.size() == 2 && sub == u"import")
        return import(arguments.at(1));
    err() << "orvanta: " << tr("formatter takes status, download or import FILE.") << "\n" << usage();
    err().flush();
    return Usage;
}
