#pragma once

#include "updates/UpdateDialogModel.h"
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
class UpdateInstaller;

// Checks our own signed update feed, announces found releases gently, and installs a download
// only when its Ed25519 signature verifies. Main thread; one instance for the application's life.
// It keeps the schedule, the settings and the order of the steps; the feed check
// (UpdateFeedCheck), the download and installation (UpdateInstaller) and the dialog's state
// (UpdateDialogModel) are its parts.
//
// The "updater" exists only when the build (or the test) configured a usable feed URL and public
// key; without it nothing can be checked and both automatic switches read as off.
class UpdateService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString pendingVersion READ pendingVersion NOTIFY pendingVersionChanged FINAL)
    Q_PROPERTY(bool hasPendingVersion READ hasPendingVersion NOTIFY pendingVersionChanged FINAL)
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged FINAL)
    Q_PROPERTY(bool hasUpdater READ hasUpdater CONSTANT FINAL) // fixed by the configuration at construction
    Q_PROPERTY(bool automaticChecks READ automaticChecks WRITE setAutomaticChecks NOTIFY automaticChecksChanged FINAL)
    Q_PROPERTY(bool automaticDownloads READ automaticDownloads WRITE setAutomaticDownloads NOTIFY
                   automaticDownloadsChanged FINAL)
    Q_PROPERTY(QDateTime lastCheck READ lastCheck NOTIFY lastCheckChanged FINAL)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT FINAL)
    // The service's own dialog.
    Q_PROPERTY(UpdateDialogModel *dialog READ dialog CONSTANT FINAL)

public:
    using Status = UpdateDialogModel::Status;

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

    UpdateDialogModel *dialog() const { return m_dialog.get(); }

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
    void setFileOpener(std::function<bool(const QString &)> opener);

    // The feed URL in use now: the setting when it holds a valid URL, else the build's.
    QUrl feedUrl() const;

Q_SIGNALS:
    void pendingVersionChanged();
    void canCheckForUpdatesChanged();
    void automaticChecksChanged();
    void automaticDownloadsChanged();
    void lastCheckChanged();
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
    void finishSession();
    void announce(const UpdateRelease &release, Trigger trigger);
    QString skippedVersion() const;

    Config m_config;
    bool m_hasUpdater = false;
    QByteArray m_publicKey;
    bool m_busy = false;
    bool m_canCheckForUpdates = false;
    std::optional<QString> m_pendingVersion;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<UpdateDialogModel> m_dialog;
    std::unique_ptr<UpdateInstaller> m_installer;
    QTimer m_schedule;
    std::function<bool()> m_focus;
};
