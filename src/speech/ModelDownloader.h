#pragma once

#include "core/Expected.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkReply;

struct DownloadError
{
    bool cancelled = false;
    QString message; // user-facing
};

// Fetches one model file into <models>/<folder>/<file>: written to <file>.partial, resumed with
// a Range request when a partial file is there, checked (length against the server's, SHA-1
// when one is known), then renamed into place in one step. abort() stops it and keeps the
// partial file for the next attempt.
class ModelDownloader : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QUrl url;
        QString folder; // destination folder, created if needed
        QString fileName;
        QString sha1; // lower-case hex, or empty
    };

    explicit ModelDownloader(QObject *parent = nullptr);

    // progress: fraction 0 to 1, on the main thread. Returns the folder.
    QCoro::Task<Expected<QString, DownloadError>> download(Request request, std::function<void(double)> progress);

public Q_SLOTS:
    void abort();

private:
    QCoro::Task<Expected<QString, DownloadError>> attempt(Request request, std::function<void(double)> progress,
                                                          bool allowResume);

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    bool m_aborted = false;
};
