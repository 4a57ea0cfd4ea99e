#include "speech/ModelDownloader.h"

#include "core/Logging.h"
#include "core/PrivateFiles.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroSignal>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QStorageInfo>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ModelDownloader", text);
}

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
        return tr("The model repository cannot be reached (%1)").arg(reply->errorString());
    default:
        return tr("The model download failed (%1)").arg(reply->errorString());
    }
}

QString megabytes(qint64 bytes)
{
    return QString::number((bytes + 999999) / 1000000);
}

// Aborted from the event loop: aborting inside the reply's own signal would resume the waiting
// coroutine there and end its frame under the running handler.
void stopSoon(QNetworkReply *reply)
{
    QTimer::singleShot(0, reply, &QNetworkReply::abort);
}

} // namespace

void TransferRate::start(qint64 bytesAlready)
{
    m_clock.start();
    m_bytes = bytesAlready;
    m_samples = {{0, m_bytes}};
}

void TransferRate::add(qint64 bytes)
{
    m_bytes += bytes;
    const qint64 now = m_clock.elapsed();
    if (m_samples.isEmpty() || now - m_samples.last().ms >= 200)
        m_samples.append({now, m_bytes});
    while (m_samples.size() > 2 && now - m_samples.at(1).ms > 5000)
        m_samples.removeFirst();
}

void TransferRate::adjust(qint64 bytes)
{
    m_bytes += bytes;
    for (Sample &s : m_samples)
        s.bytes += bytes;
}

double TransferRate::bytesPerSecond() const
{
    if (m_samples.isEmpty() || !m_clock.isValid())
        return 0;
    const qint64 ms = m_clock.elapsed() - m_samples.first().ms;
    if (ms < 500)
        return 0;
    return double(m_bytes - m_samples.first().bytes) * 1000.0 / double(ms);
}

int TransferRate::secondsLeft(qint64 total) const
{
    const double speed = bytesPerSecond();
    if (speed <= 0 || total <= 0)
        return -1;
    return int(std::min<double>(std::ceil(double(std::max<qint64>(0, total - m_bytes)) / speed), 360000));
}

ModelDownloader::ModelDownloader(QObject *parent)
    : QObject(parent)
{
    // Follows redirects, but not from https down to plain http.
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

void ModelDownloader::abort()
{
    m_aborted = true;
    *m_stop = true;
    if (m_reply)
        stopSoon(m_reply);
}

QString ModelDownloader::fileDigest(const QString &path, bool gitBlob, std::shared_ptr<std::atomic_bool> stop)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(gitBlob ? QCryptographicHash::Sha1 : QCryptographicHash::Sha256);
    if (gitBlob)
        hash.addData("blob " + QByteArray::number(f.size()) + '\0');
    QByteArray buffer(4 << 20, Qt::Uninitialized);
    while (true) {
        if (*stop)
            return {};
        const qint64 n = f.read(buffer.data(), buffer.size());
        if (n < 0)
            return {};
        if (n == 0)
            break;
        hash.addData(QByteArrayView(buffer.constData(), n));
    }
    return QString::fromLatin1(hash.result().toHex());
}

int ModelDownloader::stallTimeoutMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ORVANTA_DOWNLOAD_STALL_MS", &ok);
    return ok && ms > 0 && ms < 30000 ? ms : 30000;
}

QUrl ModelDownloader::fileUrl(const QString &endpoint, const ModelSource &source, const QString &file)
{
    QString base = endpoint;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QLatin1Char('/') + source.repository + QStringLiteral("/resolve/") + source.revision +
                QLatin1Char('/') + file);
}

void ModelDownloader::report(bool force)
{
    if (!m_progress || (!force && m_lastReport.isValid() && m_lastReport.elapsed() < 100))
        return;
    m_lastReport.start();
    m_progress({std::min(m_rate.bytes(), m_total), m_total, m_rate.bytesPerSecond(), m_rate.secondsLeft(m_total)});
}

QCoro::Task<Expected<QString, DownloadError>>
ModelDownloader::download(Request request, std::function<void(const DownloadProgress &)> progress)
{
    if (m_aborted)
        co_return DownloadError{true, {}};
    if (!PrivateFiles::makeFolder(request.folder))
        co_return failure(tr("The folder %1 cannot be created").arg(request.folder));
    const QDir folder(request.folder);

    // What is already there counts as done; the rest must fit, with the converted file after it.
    qint64 have = 0;
    for (const HubFile &f : request.source.files) {
        const QFileInfo done(folder.filePath(f.name));
        const QFileInfo partial(folder.filePath(f.name + QStringLiteral(".partial")));
        if (done.isFile() && done.size() == f.size)
            have += f.size;
        else if (partial.isFile())
            have += std::min(partial.size(), f.size);
    }
    m_total = request.source.totalSize();
    const QStorageInfo storage(request.folder);
    const qint64 needed = m_total - have + request.extraSpace;
    if (storage.isValid() && storage.bytesAvailable() >= 0 && needed > storage.bytesAvailable())
        co_return failure(tr("Not enough disk space for the speech model (%1 MB needed, %2 MB free)")
                              .arg(megabytes(needed), QString::number(storage.bytesAvailable() / 1000000)));

    m_progress = std::move(progress);
    m_rate.start(have);
    report(true);
    for (const HubFile &f : request.source.files) {
        const QFileInfo done(folder.filePath(f.name));
        if (done.isFile() && done.size() == f.size)
            continue;
        const QUrl url = fileUrl(request.endpoint, request.source, f.name);
        const auto failed = co_await fetch(url, request.folder, f, true);
        if (failed)
            co_return *failed;
    }
    report(true);
    co_return request.folder;
}

QCoro::Task<std::optional<DownloadError>> ModelDownloader::fetch(QUrl url, QString folder, HubFile file,
                                                                 bool allowResume)
{
    if (m_aborted)
        co_return DownloadError{true, {}};
    const QString finalPath = QDir(folder).filePath(file.name);
    const QString partialPath = finalPath + QStringLiteral(".partial");

    QFile out(partialPath);
    qint64 existing = allowResume && out.exists() ? out.size() : 0;
    if (existing > 0 && file.size > 0 && existing > file.size) {
        m_rate.adjust(-file.size); // longer than the file: not a prefix of it
        existing = 0;
    }
    if (existing == 0)
        QFile::remove(partialPath);
    if (existing == 0 || existing < file.size || file.size <= 0) { // else only the check is left
        QNetworkRequest netRequest(url);
        if (existing > 0)
            netRequest.setRawHeader("Range", "bytes=" + QByteArray::number(existing) + "-");
        netRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

        QNetworkReply *reply = m_network.get(netRequest);
        m_reply = reply;
        bool started = false;
        bool stalled = false;
        ResponsePlan plan;
        QString writeError;
        bool tooLong = false;
        QTimer stall;
        stall.setSingleShot(true);
        stall.setInterval(stallTimeoutMs());
        connect(&stall, &QTimer::timeout, reply, [&stalled, reply] {
            stalled = true;
            reply->abort();
        });
        stall.start();

        auto begin = [&]() -> bool {
            started = true;
            const QStorageInfo storage(folder);
            plan = planResponse(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                                reply->rawHeader("Content-Range"), reply->rawHeader("Content-Length"), existing,
                                file.size, storage.isValid() ? storage.bytesAvailable() : -1);
            if (plan.kind != ResponsePlan::Kind::write)
                return false;
            const auto mode =
                plan.offset > 0 ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate;
            if (!out.open(mode)) {
                writeError = tr("The speech model cannot be saved: %1").arg(out.errorString());
                return false;
            }
            if (plan.offset == 0 && existing > 0)
                m_rate.adjust(-std::min(existing, file.size)); // the partial file is replaced
            return true;
        };

        connect(reply, &QNetworkReply::readyRead, this, [&, reply] {
            stall.start();
            if (!started && !begin()) {
                stopSoon(reply);
                return;
            }
            if (!out.isOpen()) {
                reply->readAll();
                return;
            }
            const QByteArray chunk = reply->readAll();
            if (out.write(chunk) != chunk.size()) {
                writeError = out.error() == QFileDevice::ResizeError || out.error() == QFileDevice::WriteError
                                 ? tr("The speech model cannot be saved: %1 (is the disk full?)").arg(out.errorString())
                                 : tr("The speech model cannot be saved: %1").arg(out.errorString());
                out.close();
                stopSoon(reply);
                return;
            }
            // More than the file's length is not this file.
            if (out.size() > (plan.total >= 0 ? plan.total : file.size)) {
                tooLong = true;
                writeError = tr("The downloaded model file has the wrong size");
                out.close();
                stopSoon(reply);
                return;
            }
            m_rate.add(chunk.size());
            report(false);
        });

        if (!reply->isFinished())
            co_await qCoro(reply, &QNetworkReply::finished);
        stall.stop();
        m_reply = nullptr;
        reply->disconnect(this); // the handlers refer to this frame's locals
        reply->deleteLater();
        // Leaves the partial file as it is, for the next attempt to resume.
        out.close();

        if (m_aborted)
            co_return DownloadError{true, {}};
        if (!writeError.isEmpty()) {
            if (tooLong)
                QFile::remove(partialPath);
            co_return failure(writeError);
        }
        if (stalled)
            co_return failure(tr("The model repository stopped sending data for %1 s; the download can resume later")
                                  .arg(stallTimeoutMs() / 1000.0));
        // No body came (an empty file, or an error status without one): the headers still decide.
        if (!started && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            begin();
        if (!writeError.isEmpty())
            co_return failure(writeError);
        if (started && plan.kind == ResponsePlan::Kind::restartFromZero) {
            if (!allowResume)
                co_return failure(tr("The model repository gave an unexpected answer (HTTP status %1)")
                                      .arg(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()));
            m_rate.adjust(-std::min(existing, file.size));
            co_return co_await fetch(url, folder, file, false);
        }
        if (started && plan.kind == ResponsePlan::Kind::fail)
            co_return failure(plan.error);
        if (reply->error() != QNetworkReply::NoError)
            co_return failure(networkMessage(reply));
        out.close();
    }

    const qint64 size = QFileInfo(partialPath).size();
    if (size < file.size)
        co_return failure(tr("The model download stopped early (%1 of %2 bytes)").arg(size).arg(file.size));
    if (size > file.size || size == 0) {
        QFile::remove(partialPath);
        co_return failure(tr("The downloaded model file has the wrong size"));
    }
    if (auto damaged = co_await verify(partialPath, file))
        co_return damaged;
    // rename(2) replaces an older file in one step.
    if (std::rename(QFile::encodeName(partialPath).constData(), QFile::encodeName(finalPath).constData()) != 0)
        co_return failure(tr("The speech model cannot be moved into place: %1").arg(qt_error_string(errno)));
    co_return std::nullopt;
}

QCoro::Task<std::optional<DownloadError>> ModelDownloader::verify(QString path, HubFile file)
{
    const bool gitBlob = file.sha256.isEmpty();
    const QString want = (gitBlob ? file.gitOid : file.sha256).toLower();
    if (want.isEmpty())
        co_return std::nullopt;
    // Named, not a temporary of the co_await: GCC 12 destroys such temporaries twice.
    QFuture<QString> digest = QtConcurrent::run(&ModelDownloader::fileDigest, path, gitBlob, m_stop);
    const QString got = co_await digest;
    if (m_aborted)
        co_return DownloadError{true, {}};
    if (got != want) {
        // A damaged file is not worth resuming.
        QFile::remove(path);
        co_return failure(tr("The downloaded file %1 is damaged (checksum mismatch); it was deleted").arg(file.name));
    }
    co_return std::nullopt;
}
