#pragma once

#include "core/Expected.h"
#include "speech/ModelDownloaderResponse.h"
#include "speech/ModelSource.h"

#include <QByteArray>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;

struct DownloadError
{
    bool cancelled = false;
    QString message; // user-facing
};

// Where a transfer stands, for the views and the command line.
struct DownloadProgress
{
    qint64 bytesReceived = 0; // of all the files, including what an earlier attempt kept
    qint64 bytesTotal = 0;
    double bytesPerSecond = 0; // over the last few seconds
    int secondsLeft = -1;      // -1 while unknown
};

// Speed over a sliding window of a few seconds, and the time left at that speed.
class TransferRate
{
public:
    void start(qint64 bytesAlready);
    // Bytes that came over the network.
    void add(qint64 bytes);
    // Bytes found or dropped on disk: they move the count, not the speed.
    void adjust(qint64 bytes);
    qint64 bytes() const { return m_bytes; }
    double bytesPerSecond() const;
    int secondsLeft(qint64 total) const;

private:
    struct Sample
    {
        qint64 ms;
        qint64 bytes;
    };
    QElapsedTimer m_clock;
    QList<Sample> m_samples;
    qint64 m_bytes = 0;
};

// Fetches a model's files from the hub into one folder: each file written to <file>.partial,
// resumed with a Range request when a partial file is there, checked (length, then SHA-256 or git
// blob id), then renamed into place in one step. A transfer that sends nothing for 30 s ends with
// an error and keeps its partial file; abort() does the same with a cancellation.
class ModelDownloader : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QString endpoint; // the hub's address
        ModelSource source;
        QString folder;        // created if needed
        qint64 extraSpace = 0; // needed on the same disk once the files are in (the converted file)
    };

    explicit ModelDownloader(QObject *parent = nullptr);

    // progress: on the main thread, at most about ten times a second, and once at the end.
    // Returns the folder.
    QCoro::Task<Expected<QString, DownloadError>> download(Request request,
                                                           std::function<void(const DownloadProgress &)> progress);

    static QUrl fileUrl(const QString &endpoint, const ModelSource &source, const QString &file);
    // No byte for this long ends a transfer: 30 s; ORVANTA_DOWNLOAD_STALL_MS shortens it for tests.
    static int stallTimeoutMs();
    // The file's SHA-256, or its git blob id (SHA-1 of "blob <size>\0" and the bytes); empty when
    // it cannot be read or stop was set. Any thread.
    static QString fileDigest(const QString &path, bool gitBlob, std::shared_ptr<std::atomic_bool> stop);

public Q_SLOTS:
    void abort();

private:
    // Each gives nothing when it succeeded.
    QCoro::Task<std::optional<DownloadError>> fetch(QUrl url, QString folder, HubFile file, bool allowResume);
    QCoro::Task<std::optional<DownloadError>> verify(QString path, HubFile file);
    void report(bool force);

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    bool m_aborted = false;
    std::shared_ptr<std::atomic_bool> m_stop = std::make_shared<std::atomic_bool>(false);
    std::function<void(const DownloadProgress &)> m_progress;
    TransferRate m_rate;
    qint64 m_total = 0;
    QElapsedTimer m_lastReport;
};
