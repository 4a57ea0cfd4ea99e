#pragma once

#include "core/Expected.h"
#include "formatting/FormattingModels.h"
#include "speech/ModelDownloader.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>
#include <utility>

// The built-in formatter's model on this computer: whether it is installed, its download from the
// publisher's hub repository (through the speech models' downloader: progress, resume, cancel, the
// SHA-256 the hub lists), or a GGUF file of the user's. One per application, shared by the
// settings and the guide, living as long as it; the command line makes its own. Main thread.
class FormattingModelInstall : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool installed READ installed NOTIFY changed FINAL)
    Q_PROPERTY(bool downloading READ downloading NOTIFY changed FINAL)
    // The installed file's name, empty when none is.
    Q_PROPERTY(QString installedName READ installedName NOTIFY changed FINAL)
    Q_PROPERTY(qint64 installedSize READ installedSize NOTIFY changed FINAL)
    Q_PROPERTY(QString displayName READ displayName CONSTANT FINAL)
    Q_PROPERTY(qint64 sizeBytes READ sizeBytes CONSTANT FINAL)
    Q_PROPERTY(qint64 memoryBytes READ memoryBytes CONSTANT FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged FINAL)
    // Doubles for QML, which has no 64-bit integer type.
    Q_PROPERTY(double bytesReceived READ bytesReceivedForQml NOTIFY progressChanged FINAL)
    Q_PROPERTY(double bytesTotal READ bytesTotalForQml NOTIFY progressChanged FINAL)
    Q_PROPERTY(double bytesPerSecond READ bytesPerSecond NOTIFY progressChanged FINAL)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY progressChanged FINAL)
    // "Model: NAME (SIZE)", or that the model is not installed with its size on disk and the
    // memory it needs.
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed FINAL)
    // Why the last download or import failed (user-facing), empty otherwise or after a cancel.
    Q_PROPERTY(QString message READ message NOTIFY changed FINAL)

public:
    explicit FormattingModelInstall(FormattingModelInfo model = FormattingModels::defaultModel(),
                                    QObject *parent = nullptr);

    bool installed() const;
    bool downloading() const { return m_downloader != nullptr; }
    QString installedName() const;
    qint64 installedSize() const;
    QString displayName() const { return m_model.displayName; }
    qint64 sizeBytes() const { return m_model.sizeBytes; }
    qint64 memoryBytes() const { return m_model.memoryBytes; }
    double progress() const;
    qint64 bytesReceived() const { return m_progress.bytesReceived; }
    qint64 bytesTotal() const { return m_progress.bytesTotal; }
    double bytesReceivedForQml() const { return double(m_progress.bytesReceived); }
    double bytesTotalForQml() const { return double(m_progress.bytesTotal); }
    double bytesPerSecond() const { return m_progress.bytesPerSecond; }
    int secondsLeft() const { return m_progress.secondsLeft; }
    QString message() const { return m_message; }
    QString statusText() const;

    // Where the download puts the model.
    QString targetPath() const;

    // Downloads the model (resuming what an earlier attempt left) and chooses it. A file already
    // in place that matches the hub's SHA-256 is kept. Gives the installed path.
    QCoro::Task<Expected<QString, DownloadError>> install();

    // The view's buttons: download in the background, stop it (the partial file is kept for the
    // next attempt), use a GGUF file of the user's.
    Q_INVOKABLE void download();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void importFile(const QUrl &file);

Q_SIGNALS:
    void changed();
    void progressChanged();
    // A model was installed or chosen (the formatter's availability changes).
    void modelInstalled(const QString &path);

private:
    QCoro::Task<void> runDownload();
    // The SHA-256 and size the hub lists for the file at the pinned revision.
    QCoro::Task<std::optional<std::pair<QString, qint64>>> publishedFile();

    FormattingModelInfo m_model;
    ModelDownloader *m_downloader = nullptr; // while a download runs
    std::shared_ptr<std::atomic_bool> m_stop = std::make_shared<std::atomic_bool>(false);
    DownloadProgress m_progress;
    QString m_message;
};
