#include "formatting/FormattingModelInstall.h"

#include "core/Logging.h"
#include "core/Settings.h"
#include "formatting/LocalModelServer.h"

#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

FormattingModelInstall::FormattingModelInstall(FormattingModelInfo model, QObject *parent)
    : QObject(parent)
    , m_model(std::move(model))
{}

bool FormattingModelInstall::installed() const
{
    return !LocalModelServer::modelPath().isEmpty();
}

QString FormattingModelInstall::installedName() const
{
    const QString path = LocalModelServer::modelPath();
    return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

qint64 FormattingModelInstall::installedSize() const
{
    const QString path = LocalModelServer::modelPath();
    return path.isEmpty() ? 0 : QFileInfo(path).size();
}

QString FormattingModelInstall::statusText() const
{
    const auto size = [](qint64 bytes) {
        return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
    };
    if (installed())
        return tr("Model: %1 (%2)").arg(installedName(), size(installedSize()));
    return tr("%1 is not installed: %2 on disk, about %3 of memory while it formats.")
        .arg(m_model.displayName, size(m_model.sizeBytes), size(m_model.memoryBytes));
}

double FormattingModelInstall::progress() const
{
    return m_progress.bytesTotal > 0 ? double(m_progress.bytesReceived) / double(m_progress.bytesTotal) : 0;
}

QString FormattingModelInstall::targetPath() const
{
    return QDir(LocalModelServer::modelDirectory()).filePath(m_model.fileName);
}

QCoro::Task<std::optional<std::pair<QString, qint64>>> FormattingModelInstall::publishedFile()
{
    QNetworkAccessManager network;
    network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkRequest request(QUrl(Settings::modelRepositoryURL() +
                                 QStringLiteral("/api/models/%1/tree/%2").arg(m_model.repository, m_model.revision)));
    request.setTransferTimeout(30'000);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    co_await qCoro(reply.get()).waitForFinished();
    if (reply->error() != QNetworkReply::NoError)
        co_return std::nullopt;
    const QJsonArray files = QJsonDocument::fromJson(reply->readAll()).array();
    for (const QJsonValue &value : files) {
        const QJsonObject entry = value.toObject();
        if (entry.value(u"path").toString() != m_model.fileName)
            continue;
        const QJsonObject lfs = entry.value(u"lfs").toObject();
        const QString oid = lfs.value(u"oid").toString().toLower();
        static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
        const qint64 size = qint64(lfs.value(u"size").toDouble(-1));
        if (!hex.match(oid).hasMatch() || size <= 0)
            co_return std::nullopt;
        co_return std::pair{oid, size};
    }
    co_return std::nullopt;
}

QCoro::Task<Expected<QString, DownloadError>> FormattingModelInstall::install()
{
    if (m_downloader)
        co_return DownloadError{false, tr("The language model is already being downloaded.")};
    ModelDownloader downloader;
    m_downloader = &downloader;
    m_stop = std::make_shared<std::atomic_bool>(false);
    m_message.clear();
    m_progress = {};
    Q_EMIT changed();
    Q_EMIT progressChanged();
    struct Done
    {
        FormattingModelInstall *self;
        ~Done()
        {
            self->m_downloader = nullptr;
            Q_EMIT self->changed();
        }
    } done{this};

    const auto published = co_await publishedFile();
    if (!published)
        co_return DownloadError{false, tr("The hub does not list %1 in %2.").arg(m_model.fileName, m_model.repository)};
    if (*m_stop)
        co_return DownloadError{true, {}};
    const QString target = targetPath();
    const HubFile file{m_model.fileName, published->second, published->first, {}};
    // A file in place is kept only when it is the published one; else it is fetched again.
    if (QFileInfo(target).isFile()) {
        QFuture<QString> digest = QtConcurrent::run(&ModelDownloader::fileDigest, target, false, m_stop);
        const QString got = co_await digest;
        if (*m_stop)
            co_return DownloadError{true, {}};
        if (got != file.sha256)
            QFile::remove(target);
    }
    ModelDownloader::Request request;
    request.endpoint = Settings::modelRepositoryURL();
    request.source = ModelSource{m_model.repository, m_model.revision, {file}};
    request.folder = LocalModelServer::modelDirectory();
    const auto result = co_await downloader.download(request, [this](const DownloadProgress &p) {
        m_progress = p;
        Q_EMIT progressChanged();
    });
    if (!result)
        co_return result.error();
    Settings::setValue(SettingsKey::formattingModelFile, target);
    qCInfo(lcFormatting, "Modèle de mise en forme installé : %s", qUtf8Printable(target));
    Q_EMIT modelInstalled(target);
    co_return target;
}

void FormattingModelInstall::download()
{
    if (!m_downloader)
        runDownload();
}

QCoro::Task<void> FormattingModelInstall::runDownload()
{
    const auto result = co_await install();
    if (!result && !result.error().cancelled)
        m_message = result.error().message;
    Q_EMIT changed();
}

void FormattingModelInstall::cancel()
{
    if (m_downloader) {
        *m_stop = true;
        m_downloader->abort();
    }
}

void FormattingModelInstall::importFile(const QUrl &file)
{
    const auto installed = LocalModelServer::importModel(file.isLocalFile() ? file.toLocalFile() : file.toString());
    m_message = installed ? QString() : installed.error().message;
    if (installed)
        Q_EMIT modelInstalled(installed.value());
    Q_EMIT changed();
}
