#pragma once

#include "updates/UpdateFeed.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// Checks our own signed update feed, announces found releases gently, and installs a download
// only when its Ed25519 signature verifies. Main thread; one instance for the application's life.
//
// The "updater" exists only when the build (or the test) configured a usable feed URL and public
// key; without it nothing can be checked and both automatic switches read as off.
class UpdateService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString pendingVersion READ pendingVersion NOTIFY pendingVersionChanged)
    Q_PROPERTY(bool hasPendingVersion READ hasPendingVersion NOTIFY pendingVersionChanged)
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(bool hasUpdater READ hasUpdater CONSTANT) // fixed by the configuration at construction
    Q_PROPERTY(bool automaticChecks READ automaticChecks WRITE setAutomaticChecks NOTIFY automaticChecksChanged)
    Q_PROPERTY(bool automaticDownloads READ automaticDownloads WRITE setAutomaticDownloads NOTIFY
                   automaticDownloadsChanged)
    Q_PROPERTY(QDateTime lastCheck READ lastCheck NOTIFY lastCheckChanged)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    // The service's own dialog.
    Q_PROPERTY(bool dialogVisible READ dialogVisible NOTIFY dialogChanged)
    Q_PROPERTY(Status status READ status NOTIFY dialogChanged)
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY dialogChanged)
    Q_PROPERTY(QString releaseNotes READ releaseNotes NOTIFY dialogChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY dialogChanged)
    Q_PROPERTY(double downloadProgress READ downloadProgress NOTIFY downloadProgressChanged)

public:
    enum class Status { Idle, Found, UpToDate, Downloading, Installed, Opened, Refused, Failed };
    Q_ENUM(Status)

    struct Config
    {
        QUrl feedUrl;           // used when the setting "updateFeedURL" is empty
        QString publicKey;      // base64 Ed25519 public key
        QString appVersion;
        qint64 maxFeedBytes = 1024 * 1024;
        // Where an AppImage runs from; empty when the program was not started as one.
        QString appImagePath;
        QString downloadFolder;

        // ORVANTA_UPDATE_FEED_URL, ORVANTA_UPDATE_PUBLIC_KEY and ORVANTA_VERSION of the build; $APPIMAGE.
        static Config fromBuild();
    };

    explicit UpdateService(QObject *parent = nullptr);
    explicit UpdateService(Config config, QObject *parent = nullptr);
    ~UpdateService() override;

    QString pendingVersion() const { return m_pendingVersion.value_or(QString()); }
    bool hasPendingVersion() const { return m_pendingVersion.has_value(); }
    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    bool hasUpdater() const { return m_hasUpdater; }

    // Stored under "updates/automaticChecks" and "updates/automaticDownloads".
    bool automaticChecks() const;
    void setAutomaticChecks(bool on);
    bool automaticDownloads() const;
    void setAutomaticDownloads(bool on);
    // "updates/lastCheck"; invalid when never checked (or the stored value is unreadable).
    QDateTime lastCheck() const;

    QString appVersion() const { return m_config.appVersion; }
    static QString buildAppVersion();

    bool dialogVisible() const { return m_dialogVisible; }
    Status status() const { return m_status; }
    QString availableVersion() const { return m_found ? m_found->displayVersion : QString(); }
    QString releaseNotes() const { return m_found ? m_found->notes : QString(); }
    QString statusText() const;
    double downloadProgress() const { return m_downloadProgress; }

    // User-initiated check: brings the application forward; the dialog shows the outcome.
    Q_INVOKABLE void checkForUpdates();
    // Scheduled check (the daily timer): a found release is shown only while the user looks at
    // the application; otherwise it waits in pendingVersion.
    Q_INVOKABLE void checkInBackground();
    // The dialog's buttons.
    Q_INVOKABLE void install();
    Q_INVOKABLE void later();
    Q_INVOKABLE void skipThisVersion();
    // The user looked at the waiting update (the tray's banner); clears pendingVersion.
    Q_INVOKABLE void userAttended();

    // Whether a scheduled check is due at `now` given the stored last check.
    bool isCheckDue(const QDateTime &now) const;
    // Starts the daily schedule (first look after `firstDelay`, then every hour).
    void startSchedule(std::chrono::milliseconds firstDelay = std::chrono::minutes(1));

    // Whether the user is looking at the application (the application is active by default).
    void setImmediateFocus(std::function<bool()> focus) { m_focus = std::move(focus); }
    // How a verified download that is not an AppImage is handed to the desktop.
    void setFileOpener(std::function<bool(const QString &)> opener) { m_openFile = std::move(opener); }

    // The feed URL in use now: the setting when it holds a valid URL, else the build's.
    QUrl feedUrl() const;

Q_SIGNALS:
    void pendingVersionChanged();
    void canCheckForUpdatesChanged();
    void automaticChecksChanged();
    void automaticDownloadsChanged();
    void lastCheckChanged();
    void dialogChanged();
    void downloadProgressChanged();
    // The application should come to the front (the dialog is about to show).
    void activateRequested();
    // A check finished, whatever its outcome (for tests and the settings window's "Last checked").
    void checkFinished();
    // An installation attempt finished; the status says how.
    void installFinished();
    // The user asked to restart into the installed version.
    void relaunchRequested();

private:
    enum class Trigger { User, Scheduled };
    QCoro::Task<void> runCheck(Trigger trigger);
    QCoro::Task<void> runInstall(UpdateRelease release, bool showResult);
    void setCanCheck(bool can);
    void setPendingVersion(std::optional<QString> version);
    void setDialog(bool visible, Status status);
    void finishSession();
    void announce(const UpdateRelease &release, Trigger trigger);
    Status installVerified(const QString &downloaded, const UpdateRelease &release);
    QString skippedVersion() const;

    Config m_config;
    bool m_hasUpdater = false;
    QByteArray m_publicKey;
    bool m_busy = false;
    bool m_canCheckForUpdates = false;
    std::optional<QString> m_pendingVersion;
    std::optional<UpdateRelease> m_found;
    bool m_dialogVisible = false;
    Status m_status = Status::Idle;
    QString m_detail;
    double m_downloadProgress = 0;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QTimer m_schedule;
    std::function<bool()> m_focus;
    std::function<bool(const QString &)> m_openFile;
};
