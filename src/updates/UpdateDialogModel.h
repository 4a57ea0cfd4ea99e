#pragma once

#include "updates/UpdateFeed.h"

#include <QObject>
#include <QString>

#include <optional>

// What the update dialog shows: whether it is open, the step it is at, the release found with
// its notes, the download's progress and the sentence of the step. The service drives it; the
// dialog's buttons call the service.
class UpdateDialogModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible NOTIFY changed FINAL)
    Q_PROPERTY(Status status READ status NOTIFY changed FINAL)
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY changed FINAL)
    Q_PROPERTY(QString releaseNotes READ releaseNotes NOTIFY changed FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed FINAL)
    Q_PROPERTY(double downloadProgress READ downloadProgress NOTIFY downloadProgressChanged FINAL)

public:
    enum class Status { Idle, Found, UpToDate, Downloading, Installed, Opened, Refused, Failed };
    Q_ENUM(Status)

    explicit UpdateDialogModel(QString appVersion, QObject *parent = nullptr);

    bool visible() const { return m_visible; }
    Status status() const { return m_status; }
    const std::optional<UpdateRelease> &found() const { return m_found; }
    QString availableVersion() const { return m_found ? m_found->displayVersion : QString(); }
    QString releaseNotes() const { return m_found ? m_found->notes : QString(); }
    QString statusText() const;
    double downloadProgress() const { return m_downloadProgress; }

    // Opens, moves or closes the dialog; `activateRequested` comes first when it opens.
    void show(bool visible, Status status);
    // The step without telling the dialog (a quiet installation in the background).
    void setQuietStatus(Status status) { m_status = status; }
    void setFound(std::optional<UpdateRelease> release) { m_found = std::move(release); }
    void setDetail(QString detail) { m_detail = std::move(detail); }
    void setDownloadProgress(double progress);
    // Back to 0 without a signal: the bar is hidden until the next download starts.
    void resetDownloadProgress() { m_downloadProgress = 0; }

Q_SIGNALS:
    void changed();
    void downloadProgressChanged();
    // The application should come to the front (the dialog is about to show).
    void activateRequested();

private:
    QString m_appVersion;
    bool m_visible = false;
    Status m_status = Status::Idle;
    std::optional<UpdateRelease> m_found;
    QString m_detail;
    double m_downloadProgress = 0;
};
