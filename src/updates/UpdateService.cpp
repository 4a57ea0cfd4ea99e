#include "updates/UpdateService.h"

#include "core/Logging.h"
#include "core/Settings.h"
#include "updates/UpdateFeedCheck.h"
#include "updates/UpdateInstaller.h"
#include "updates/UpdateSignature.h"

#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QScopeGuard>
#include <QStandardPaths>

#ifndef ORVANTA_UPDATE_FEED_URL
#define ORVANTA_UPDATE_FEED_URL ""
#endif
#ifndef ORVANTA_UPDATE_PUBLIC_KEY
#define ORVANTA_UPDATE_PUBLIC_KEY ""
#endif

namespace {
constexpr auto checkInterval = std::chrono::hours(24);
} // namespace

UpdateService::Config UpdateService::Config::fromBuild()
{
    Config c;
    c.feedUrl = QUrl(QStringLiteral(ORVANTA_UPDATE_FEED_URL));
    c.publicKey = QStringLiteral(ORVANTA_UPDATE_PUBLIC_KEY);
    c.appVersion = buildAppVersion();
    // The AppImage runtime sets this variable to the image's path. When it is empty, an update is
    // opened with the desktop instead of replacing a file.
    c.appImagePath = qEnvironmentVariable("APPIMAGE");
    c.downloadFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/orvanta/updates");
    return c;
}

QString UpdateService::buildAppVersion()
{
    const QString v = QStringLiteral(ORVANTA_VERSION);
    return v.isEmpty() ? QStringLiteral("?") : v;
}

UpdateService::UpdateService(QObject *parent) : UpdateService(Config::fromBuild(), parent) {}

UpdateService::UpdateService(Config config, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_network(std::make_unique<QNetworkAccessManager>())
{
    if (m_config.appVersion.isEmpty())
        m_config.appVersion = QStringLiteral("?");
    m_focus = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    m_dialog = std::make_unique<UpdateDialogModel>(m_config.appVersion);
    connect(m_dialog.get(), &UpdateDialogModel::activateRequested, this, &UpdateService::activateRequested);

    const auto key = UpdateSignature::decodePublicKey(m_config.publicKey);
    const bool versionKnown = SemanticVersion::parse(m_config.appVersion).has_value();
    // Each failed condition leaves m_hasUpdater false for good, since nothing sets it later;
    // libsodium is initialized only once the key and version are usable.
    if (!key)
        qCInfo(lcUpdates) << "Mises à jour désactivées : pas de clé publique valide";
    else if (!versionKnown)
        qCInfo(lcUpdates) << "Mises à jour désactivées : version de l'application inconnue";
    else if (!UpdateSignature::initialize())
        qCWarning(lcUpdates) << "Mises à jour désactivées : libsodium indisponible";
    else {
        m_publicKey = *key;
        m_hasUpdater = true;
    }
    // Built after the key is decoded, because the installer gets its own copy of the
    // configuration. It also borrows the network manager, which is declared before it in the class
    // and therefore destroyed after it.
    m_installer = std::make_unique<UpdateInstaller>(
        m_network.get(), UpdateInstaller::Config{m_config.appImagePath, m_config.downloadFolder, m_publicKey});
    connect(m_installer.get(), &UpdateInstaller::downloadProgress, m_dialog.get(),
            &UpdateDialogModel::setDownloadProgress);
    // The initial value, without waiting for a change.
    setCanCheck(m_hasUpdater && feedUrl().isValid());

    m_schedule.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_schedule, &QTimer::timeout, this, [this] {
        // The first tick came after startSchedule()'s delay; from now on the timer wakes hourly
        // and isCheckDue() decides whether a day has passed.
        m_schedule.setInterval(std::chrono::hours(1));
        if (automaticChecks() && isCheckDue(QDateTime::currentDateTimeUtc()))
            checkInBackground();
    });
}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs their full types.
UpdateService::~UpdateService() = default;

void UpdateService::setFileOpener(std::function<bool(const QString &)> opener)
{
    m_installer->setFileOpener(std::move(opener));
}

// Read from the settings on every call, so a changed address counts from the next check. A refused
// setting falls back to the configured URL; if that is refused too, the result is an invalid QUrl,
// which callers test for.
QUrl UpdateService::feedUrl() const
{
    const QUrl fromSettings(Settings::updateFeedURL(), QUrl::StrictMode);
    if (!Settings::updateFeedURL().isEmpty()) {
        if (isAllowedUpdateUrl(fromSettings))
            return fromSettings;
        qCInfo(lcUpdates) << "Adresse du flux ignorée (réglage updateFeedURL) :" << Settings::updateFeedURL();
    }
    return isAllowedUpdateUrl(m_config.feedUrl) ? m_config.feedUrl : QUrl();
}

bool UpdateService::automaticChecks() const
{
    return m_hasUpdater && Settings::updatesAutomaticChecks();
}

void UpdateService::setAutomaticChecks(bool on)
{
    if (!m_hasUpdater || automaticChecks() == on)
        return;
    Settings::setUpdatesAutomaticChecks(on);
    Q_EMIT automaticChecksChanged();
}

bool UpdateService::automaticDownloads() const
{
    return m_hasUpdater && Settings::updatesAutomaticDownloads();
}

void UpdateService::setAutomaticDownloads(bool on)
{
    if (!m_hasUpdater || automaticDownloads() == on)
        return;
    Settings::setUpdatesAutomaticDownloads(on);
    Q_EMIT automaticDownloadsChanged();
}

QDateTime UpdateService::lastCheck() const
{
    return Settings::updatesLastCheck();
}

bool UpdateService::isCheckDue(const QDateTime &now) const
{
    const QDateTime last = lastCheck();
    if (!last.isValid())
        return true;
    // A last check in the future means the clock was set back: check rather than wait for it.
    if (last > now.addSecs(5 * 60))
        return true;
    // The limit is 86,400,000 ms. After a check at 10:00, 09:59 the next day gives 86,340,000 and
    // is not due, while 10:00 is. A last check up to five minutes ahead gives a negative span and
    // is not due either.
    return last.msecsTo(now) >= std::chrono::milliseconds(checkInterval).count();
}

void UpdateService::startSchedule(std::chrono::milliseconds firstDelay)
{
    m_schedule.start(firstDelay);
}

QString UpdateService::skippedVersion() const
{
    return Settings::updatesSkippedVersion();
}

void UpdateService::setCanCheck(bool can)
{
    if (m_canCheckForUpdates == can)
        return;
    m_canCheckForUpdates = can;
    Q_EMIT canCheckForUpdatesChanged();
}

void UpdateService::setPendingVersion(std::optional<QString> version)
{
    if (m_pendingVersion == version)
        return;
    m_pendingVersion = std::move(version);
    Q_EMIT pendingVersionChanged();
}

// The application comes forward even when no check can start, for instance because one is already
// running.
void UpdateService::checkForUpdates()
{
    Q_EMIT activateRequested();
    if (!m_canCheckForUpdates)
        return;
    // QCoro tasks start at once and run on after the returned object is dropped, so the check
    // finishes by itself.
    runCheck(Trigger::User);
}

void UpdateService::checkInBackground()
{
    if (!m_canCheckForUpdates)
        return;
    runCheck(Trigger::Scheduled);
}

QCoro::Task<void> UpdateService::runCheck(Trigger trigger)
{
    QPointer<UpdateService> self(this);
    const QUrl url = feedUrl();
    if (!url.isValid())
        co_return;
    m_busy = true;
    setCanCheck(false);

    const auto feed = co_await UpdateFeedCheck::fetch(m_network.get(), url, m_config.maxFeedBytes);
    if (!self)
        co_return;

    auto done = qScopeGuard([this] {
        m_busy = false;
        setCanCheck(m_hasUpdater && feedUrl().isValid());
        Q_EMIT checkFinished();
    });

    if (!feed) {
        qCInfo(lcUpdates).noquote() << QStringLiteral("Vérification interrompue : %1").arg(feed.error());
        co_return;
    }

    Settings::setUpdatesLastCheck(QDateTime::currentDateTimeUtc());
    Q_EMIT lastCheckChanged();
    if (feed->skippedEntries > 0)
        qCInfo(lcUpdates) << "Entrées du flux ignorées :" << feed->skippedEntries;

    // A skipped version is passed over by the schedule only; the user's own check shows it.
    const auto skipped =
        trigger == Trigger::Scheduled ? SemanticVersion::parse(skippedVersion()) : std::optional<SemanticVersion>();
    const UpdateRelease *best =
        UpdateFeedCheck::newest(feed.value(), SemanticVersion::parse(m_config.appVersion), skipped);

    if (!best) {
        qCDebug(lcUpdates) << "Pas de mise à jour";
        if (trigger == Trigger::User) {
            m_dialog->setFound(std::nullopt);
            m_dialog->show(true, Status::UpToDate);
        }
        co_return;
    }
    qCInfo(lcUpdates).noquote()
        << QStringLiteral("Mise à jour trouvée : %1 (%2)").arg(best->displayVersion, best->versionString);
    announce(*best, trigger);
}

void UpdateService::announce(const UpdateRelease &release, Trigger trigger)
{
    if (trigger == Trigger::Scheduled && automaticDownloads() && !m_config.appImagePath.isEmpty()) {
        // Installed quietly in place; it takes effect at the next start.
        m_dialog->setFound(release);
        runInstall(release, false);
        return;
    }
    // Focus matters only for scheduled checks, since a user who asked is already waiting for the
    // dialog.
    const bool showNow = trigger == Trigger::User || m_focus();
    if (!showNow) {
        // Gentle reminder: the tray window's banner shows it until the user looks.
        setPendingVersion(release.displayVersion);
        return;
    }
    // The dialog is describing a running download, so its release and progress are left alone.
    if (m_dialog->status() == Status::Downloading)
        return;
    m_dialog->setFound(release);
    m_dialog->resetDownloadProgress();
    m_dialog->show(true, Status::Found);
    userAttended();
}

void UpdateService::userAttended()
{
    setPendingVersion(std::nullopt);
}

void UpdateService::finishSession()
{
    m_dialog->show(false, Status::Idle);
    setPendingVersion(std::nullopt);
}

void UpdateService::later()
{
    finishSession();
}

void UpdateService::skipThisVersion()
{
    if (m_dialog->found())
        Settings::setUpdatesSkippedVersion(m_dialog->found()->versionString);
    finishSession();
}

void UpdateService::install()
{
    // The same action serves two steps: once an update is installed, it asks for the restart
    // instead of downloading again.
    if (m_dialog->status() == Status::Installed) {
        Q_EMIT relaunchRequested();
        return;
    }
    if (!m_dialog->found() || m_dialog->status() == Status::Downloading)
        return;
    runInstall(*m_dialog->found(), true);
}

// The release is copied because the dialog's found release may change while the download runs.
// showResult is false for quiet installs, which leave the dialog closed.
QCoro::Task<void> UpdateService::runInstall(UpdateRelease release, bool showResult)
{
    QPointer<UpdateService> self(this);
    // Uses this without a check, so it may be called only before the wait or after self has been
    // tested. A quiet install ends as Idle whatever its outcome; a visible one shows the given
    // status.
    const auto finish = [this, showResult](Status status) {
        m_busy = false;
        setCanCheck(m_hasUpdater && feedUrl().isValid());
        if (showResult)
            m_dialog->show(true, status);
        else
            m_dialog->setQuietStatus(Status::Idle);
        Q_EMIT installFinished();
    };

    // Asked before anything is downloaded, since the installer does not check the limit itself.
    if (const auto refusal = UpdateInstaller::refusal(release)) {
        m_dialog->setDetail(*refusal);
        finish(Status::Failed);
        co_return;
    }
    m_busy = true;
    setCanCheck(false);
    m_dialog->setDownloadProgress(0);
    if (showResult)
        m_dialog->show(true, Status::Downloading);
    else
        m_dialog->setQuietStatus(Status::Downloading);

    const UpdateInstaller::Outcome outcome = co_await m_installer->install(release);
    if (!self)
        co_return;
    // The outcome goes through finish(), which tells the dialog; setting the status first would
    // leave the dialog showing the download with no button.
    switch (outcome.result) {
    case UpdateInstaller::Result::Installed:
        finish(Status::Installed);
        break;
    case UpdateInstaller::Result::Opened:
        finish(Status::Opened);
        break;
    case UpdateInstaller::Result::Refused:
        finish(Status::Refused);
        break;
    case UpdateInstaller::Result::Failed:
        // Set before finish() shows the dialog, so the reason is there when it appears.
        m_dialog->setDetail(outcome.detail);
        finish(Status::Failed);
        break;
    }
}
