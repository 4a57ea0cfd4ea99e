#include "speech/ModelDownloader.h"

#include "core/Logging.h"
#include "core/PrivateFiles.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStorageInfo>

#include <cstdio>

namespace {

DownloadError failure(QString message)
{
    return DownloadError{false, std::move(message)};
}

QString networkMessage(QNetworkReply *reply)
{
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return QCoreApplication::translate("ModelDownloader", "The model repository cannot be reached (%1)")
            .arg(reply->errorString());
    default:
        return QCoreApplication::translate("ModelDownloader", "The model download failed (%1)")
            .arg(reply->errorString());
    }
}

// "bytes 100-199/200" → start 100, total 200.
bool parseContentRange(const QByteArray &header, qint64 &start, qint64 &total)
{
    static const QRegularExpression re(QStringLiteral("^bytes (\\d+)-(\\d+)/(\\d+)$"));
    const auto m = re.match(QString::fromLatin1(header.trimmed()));
    if (!m.hasMatch())
        return false;
    start = m.captured(1).toLongLong();
    total = m.captured(3).toLongLong();
    return true;
}

QString sha1Of(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&f);
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

ModelDownloader::ModelDownloader(QObject *parent)
    : QObject(parent)
{
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

void ModelDownloader::abort()
{
    m_aborted = true;
    if (m_reply)
        m_reply->abort();
}

QCoro::Task<Expected<QString, DownloadError>> ModelDownloader::download(Request request,
                                                                        std::function<void(double)> progress)
{
    auto result = co_await attempt(request, progress, true);
    co_return result;
}

QCoro::Task<Expected<QString, DownloadError>>
ModelDownloader::attempt(Request request, std::function<void(double)> progress, bool allowResume)
{
    if (m_aborted)
        co_return DownloadError{true, {}};
    if (!PrivateFiles::makeFolder(request.folder))
        co_return failure(tr("The folder %1 cannot be created").arg(request.folder));
    const QString finalPath = QDir(request.folder).filePath(request.fileName);
    const QString partialPath = finalPath + QStringLiteral(".partial");

    QFile out(partialPath);
    const qint64 existing = allowResume && out.exists() ? out.size() : 0;

    QNetworkRequest netRequest(request.url);
    if (existing > 0)
        netRequest.setRawHeader("Range", "bytes=" + QByteArray::number(existing) + "-");
    netRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    QNetworkReply *reply = m_network.get(netRequest);
    m_reply = reply;
    qint64 offset = 0; // bytes kept from the partial file
    qint64 total = -1; // the whole file's length, as the server tells it
    bool started = false;
    QString writeError;

    auto begin = [&]() -> bool {
        started = true;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 206 && existing > 0) {
            qint64 start = -1;
            if (!parseContentRange(reply->rawHeader("Content-Range"), start, total) || start != existing)
                return false;
            offset = existing;
            if (!out.open(QIODevice::WriteOnly | QIODevice::Append))
                return false;
        } else if (status == 200) {
            total = reply->header(QNetworkRequest::ContentLengthHeader).isValid()
                        ? reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()
                        : -1;
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return false;
        } else {
            return false;
        }
        if (total > 0) {
            const QStorageInfo storage(request.folder);
            if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < total - offset) {
                writeError = tr("Not enough disk space for the speech model (%1 MB needed)")
                                 .arg((total - offset + 999999) / 1000000);
                return false;
            }
        }
        return true;
    };

    connect(reply, &QNetworkReply::readyRead, this, [&, reply] {
        if (!started && !begin()) {
            reply->abort();
            return;
        }
        if (!out.isOpen())
            return;
        const QByteArray chunk = reply->readAll();
        if (out.write(chunk) != chunk.size()) {
            writeError = out.error() == QFileDevice::ResizeError || out.error() == QFileDevice::WriteError
                             ? tr("The speech model cannot be saved: %1 (is the disk full?)").arg(out.errorString())
                             : tr("The speech model cannot be saved: %1").arg(out.errorString());
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [&](qint64 received, qint64 bytesTotal) {
        const qint64 whole = total > 0 ? total : (bytesTotal > 0 ? offset + bytesTotal : -1);
        if (whole > 0 && progress)
            progress(std::clamp(double(offset + received) / double(whole), 0.0, 1.0));
    });

    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    m_reply = nullptr;
    reply->disconnect(this); // the handlers refer to this frame's locals
    reply->deleteLater();
    // Leaves the partial file as it is, for the next attempt to resume.
    out.close();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_aborted)
        co_return DownloadError{true, {}};
    if (!writeError.isEmpty())
        co_return failure(writeError);
    if (status == 416 && existing > 0) // the partial file is not a prefix the server knows
        co_return co_await attempt(request, progress, false);
    if (status >= 400)
        co_return failure(tr("The model repository answered with HTTP status %1").arg(status));
    if (reply->error() != QNetworkReply::NoError)
        co_return failure(networkMessage(reply));
    if (!started && status == 200) {
        // An empty body: readyRead never came.
        if (!begin())
            co_return failure(tr("The model download failed"));
        out.close();
    } else if (!started) {
        co_return failure(tr("The model repository gave an unexpected answer (HTTP status %1)").arg(status));
    }

    const qint64 size = QFileInfo(partialPath).size();
    if (total >= 0 && size < total)
        co_return failure(tr("The model download stopped early (%1 of %2 bytes)").arg(size).arg(total));
    if ((total >= 0 && size > total) || size == 0) {
        QFile::remove(partialPath);
        co_return failure(tr("The downloaded model file has the wrong size"));
    }
    if (!request.sha1.isEmpty() && sha1Of(partialPath) != request.sha1.toLower()) {
        QFile::remove(partialPath);
        co_return failure(tr("The downloaded model is damaged (checksum mismatch)"));
    }
    // rename(2) replaces an older file in one step.
    if (std::rename(QFile::encodeName(partialPath).constData(), QFile::encodeName(finalPath).constData()) != 0)
        co_return failure(tr("The speech model cannot be moved into place: %1").arg(qt_error_string(errno)));
    co_return request.folder;
}
