#include "updates/UpdateService.h"

#include "core/Logging.h"
#include "core/Settings.h"
#include "updates/UpdateSignature.h"

#include <QCoroNetworkReply>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#ifndef ORVANTA_UPDATE_FEED_URL
#define ORVANTA_UPDATE_FEED_URL ""
#endif
#ifndef ORVANTA_UPDATE_PUBLIC_KEY
#define ORVANTA_UPDATE_PUBLIC_KEY ""
#endif

namespace {
const QString keyAutomaticChecks = QStringLiteral("updates/automaticChecks");
const QString keyAutomaticDownloads = QStringLiteral("updates/automaticDownloads");
const QString keyLastCheck = QStringLiteral("updates/lastCheck");
const QString keySkippedVersion = QStringLiteral("updates/skippedVersion");

constexpr qint64 maxDownloadBytes = qint64(4) * 1024 * 1024 * 1024;
constexpr auto checkInterval = std::chrono::hours(24);

std::optional<bool> storedBool(const QString &key)
{
    const QVariant v = Settings::value(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        if (v.toString() == u"true")
            return true;
        if (v.toString() == u"false")
            return false;
    }
    return std::nullopt;
}

struct ReplyDeleter
{
    void operator()(QNetworkReply *r) const { r->deleteLater(); }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

QNetworkRequest updateRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    // Every redirect is checked against the same rule as the original URL.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(30000);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Orvanta/%1").arg(QStringLiteral(ORVANTA_VERSION)));
    return request;
}

void guardRedirects(QNetworkReply *reply)
{
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        if (isAllowedUpdateUrl(target))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
}

// Only letters, digits, dots, dashes and underscores reach the file system.
QString safeFileName(const UpdateRelease &release)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,100}$"));
    const QString name = release.url.fileName();
    if (allowed.match(name).hasMatch())
        return name;
    return QStringLiteral("Orvanta-%1.download").arg(release.version.toString());
}
} // namespace

UpdateService::Config UpdateService::Config::fromBuild()
{
    Config c;
    c.feedUrl = QUrl(QStringLiteral(ORVANTA_UPDATE_FEED_URL));
    c.publicKey = QStringLiteral(ORVANTA_UPDATE_PUBLIC_KEY);
    c.appVersion = buildAppVersion();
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
    m_openFile = [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    const auto key = UpdateSignature::decodePublicKey(m_config.publicKey);
    const bool versionKnown = SemanticVersion::parse(m_config.appVersion).has_value();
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
    // The initial value, without waiting for a change.
    setCanCheck(m_hasUpdater && feedUrl().isValid());

    m_schedule.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_schedule, &QTimer::timeout, this, [this] {
        m_schedule.setInterval(std::chrono::hours(1));
        if (automaticChecks() && isCheckDue(QDateTime::currentDateTimeUtc()))
            checkInBackground();
    });
}

UpdateService::~UpdateService() = default;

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
    return m_hasUpdater && storedBool(keyAutomaticChecks).value_or(true);
}

void UpdateService::setAutomaticChecks(bool on)
{
    if (!m_hasUpdater || automaticChecks() == on)
        return;
    Settings::setValue(keyAutomaticChecks, on);
    Q_EMIT automaticChecksChanged();
}

bool UpdateService::automaticDownloads() const
{
    return m_hasUpdater && storedBool(keyAutomaticDownloads).value_or(false);
}

void UpdateService::setAutomaticDownloads(bool on)
{
    if (!m_hasUpdater || automaticDownloads() == on)
        return;
    Settings::setValue(keyAutomaticDownloads, on);
    Q_EMIT automaticDownloadsChanged();
}

QDateTime UpdateService::lastCheck() const
{
    const QVariant v = Settings::value(keyLastCheck);
    if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QDateTime)
        return {};
    const QDateTime t = v.typeId() == QMetaType::QDateTime ? v.toDateTime()
                                                           : QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    return t.isValid() ? t : QDateTime();
}

bool UpdateService::isCheckDue(const QDateTime &now) const
{
    const QDateTime last = lastCheck();
    if (!last.isValid())
        return true;
    // A last check in the future means the clock was set back: check rather than wait for it.
    if (last > now.addSecs(5 * 60))
        return true;
    return last.msecsTo(now) >= std::chrono::milliseconds(checkInterval).count();
}

void UpdateService::startSchedule(std::chrono::milliseconds firstDelay)
{
    m_schedule.start(firstDelay);
}

QString UpdateService::skippedVersion() const
{
    const QVariant v = Settings::value(keySkippedVersion);
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

QString UpdateService::statusText() const
{
    const QString version = availableVersion();
    switch (m_status) {
    case Status::Idle:
        return {};
    case Status::Found:
        return tr("Orvanta %1 is available. You have %2.").arg(version, appVersion());
    case Status::UpToDate:
        return tr("You're up to date. Orvanta %1 is the newest version.").arg(appVersion());
    case Status::Downloading:
        return tr("Downloading Orvanta %1…").arg(version);
    case Status::Installed:
        return tr("Orvanta %1 is installed. Restart to use it.").arg(version);
    case Status::Opened:
        return tr("The update was opened. Follow its installer to finish.");
    case Status::Refused:
        return tr("The update's signature could not be verified. Nothing was installed.");
    case Status::Failed:
        return tr("The update could not be installed: %1").arg(m_detail);
    }
    return {};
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

void UpdateService::setDialog(bool visible, Status status)
{
    if (m_dialogVisible == visible && m_status == status)
        return;
    const bool opening = visible && !m_dialogVisible;
    m_dialogVisible = visible;
    m_status = status;
    if (opening)
        Q_EMIT activateRequested();
    Q_EMIT dialogChanged();
}

void UpdateService::checkForUpdates()
{
    Q_EMIT activateRequested();
    if (!m_canCheckForUpdates)
        return;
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

    ReplyPtr reply(m_network->get(updateRequest(url)));
    guardRedirects(reply.get());
    const qint64 cap = m_config.maxFeedBytes;
    auto tooLarge = std::make_shared<bool>(false);
    QNetworkReply *raw = reply.get();
    // Refused as soon as the size is known to exceed the cap: a huge feed is never read whole.
    connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, cap, tooLarge] {
        bool ok = false;
        const qint64 length = raw->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (ok && length > cap) {
            *tooLarge = true;
            raw->abort();
        }
    });
    // The network thread reads ahead only this far, so the cap holds whatever the server sends.
    raw->setReadBufferSize(64 * 1024);
    auto body = std::make_shared<QByteArray>();
    connect(raw, &QNetworkReply::readyRead, raw, [raw, cap, tooLarge, body] {
        body->append(raw->readAll());
        if (body->size() > cap) {
            *tooLarge = true;
            raw->abort();
        }
    });

    co_await qCoro(raw).waitForFinished();
    if (!self)
        co_return;

    auto done = qScopeGuard([this] {
        m_busy = false;
        setCanCheck(m_hasUpdater && feedUrl().isValid());
        Q_EMIT checkFinished();
    });

    QString failure;
    std::optional<UpdateFeed> feed;
    if (*tooLarge || body->size() > cap) {
        failure = QStringLiteral("flux trop volumineux (plus de %1 octets)").arg(cap);
    } else if (raw->error() != QNetworkReply::NoError) {
        failure = raw->errorString();
    } else {
        body->append(raw->readAll());
        auto parsed = UpdateFeed::parse(*body);
        if (!parsed.feed)
            failure = parsed.error;
        else
            feed = std::move(parsed.feed);
    }
    if (!feed) {
        qCInfo(lcUpdates).noquote() << QStringLiteral("Vérification interrompue : %1").arg(failure);
        co_return;
    }

    Settings::setValue(keyLastCheck, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    Q_EMIT lastCheckChanged();
    if (feed->skippedEntries > 0)
        qCInfo(lcUpdates) << "Entrées du flux ignorées :" << feed->skippedEntries;

    const auto current = SemanticVersion::parse(m_config.appVersion);
    const auto skipped = SemanticVersion::parse(skippedVersion());
    const UpdateRelease *best = nullptr;
    for (const UpdateRelease &r : feed->releases) {
        if (!current || r.version <= *current)
            continue;
        if (trigger == Trigger::Scheduled && skipped && r.version <= *skipped)
            continue;
        if (!best || r.version > best->version)
            best = &r;
    }

    if (!best) {
        qCDebug(lcUpdates) << "Pas de mise à jour";
        if (trigger == Trigger::User) {
            m_found.reset();
            setDialog(true, Status::UpToDate);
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
        m_found = release;
        runInstall(release, false);
        return;
    }
    const bool showNow = trigger == Trigger::User || m_focus();
    if (!showNow) {
        // Gentle reminder: the tray window's banner shows it until the user looks.
        setPendingVersion(release.displayVersion);
        return;
    }
    if (m_status == Status::Downloading)
        return;
    m_found = release;
    m_downloadProgress = 0;
    setDialog(true, Status::Found);
    userAttended();
}

void UpdateService::userAttended()
{
    setPendingVersion(std::nullopt);
}

void UpdateService::finishSession()
{
    setDialog(false, Status::Idle);
    setPendingVersion(std::nullopt);
}

void UpdateService::later()
{
    finishSession();
}

void UpdateService::skipThisVersion()
{
    if (m_found)
        Settings::setValue(keySkippedVersion, m_found->versionString);
    finishSession();
}

void UpdateService::install()
{
    if (m_status == Status::Installed) {
        Q_EMIT relaunchRequested();
        return;
    }
    if (!m_found || m_status == Status::Downloading)
        return;
    runInstall(*m_found, true);
}

QCoro::Task<void> UpdateService::runInstall(UpdateRelease release, bool showResult)
{
    QPointer<UpdateService> self(this);
    const auto finish = [this, showResult](Status status) {
        m_busy = false;
        setCanCheck(m_hasUpdater && feedUrl().isValid());
        if (showResult)
            setDialog(true, status);
        else
            m_status = Status::Idle;
        Q_EMIT installFinished();
    };
    const auto fail = [&](const QString &reason, Status status = Status::Failed) {
        m_detail = reason;
        finish(status);
    };

    if (release.size > maxDownloadBytes) {
        fail(tr("the download is too large."));
        co_return;
    }
    m_busy = true;
    setCanCheck(false);
    m_downloadProgress = 0;
    Q_EMIT downloadProgressChanged();
    if (showResult)
        setDialog(true, Status::Downloading);
    else
        m_status = Status::Downloading;

    if (!QDir().mkpath(m_config.downloadFolder)) {
        fail(tr("the download folder cannot be created."));
        co_return;
    }
    const QString path = QDir(m_config.downloadFolder).filePath(safeFileName(release));
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fail(tr("the download cannot be written."));
        co_return;
    }

    ReplyPtr reply(m_network->get(updateRequest(release.url)));
    guardRedirects(reply.get());
    QNetworkReply *raw = reply.get();
    raw->setReadBufferSize(1024 * 1024);
    auto overrun = std::make_shared<bool>(false);
    auto writeFailed = std::make_shared<bool>(false);
    const qint64 expected = release.size;
    connect(raw, &QNetworkReply::readyRead, raw, [raw, file, expected, overrun, writeFailed] {
        const QByteArray chunk = raw->readAll();
        if (file->size() + chunk.size() > expected) {
            *overrun = true;
            raw->abort();
            return;
        }
        if (file->write(chunk) != chunk.size()) {
            *writeFailed = true;
            raw->abort();
        }
    });
    connect(raw, &QNetworkReply::downloadProgress, this, [this, expected](qint64 received, qint64) {
        m_downloadProgress = std::clamp(double(received) / double(expected), 0.0, 1.0);
        Q_EMIT downloadProgressChanged();
    });

    co_await qCoro(raw).waitForFinished();
    if (!self)
        co_return;
    file->close();

    const bool complete = !*overrun && !*writeFailed && raw->error() == QNetworkReply::NoError
                          && file->size() == expected;
    if (!complete) {
        const QString reason = *overrun || (raw->error() == QNetworkReply::NoError && file->size() != expected)
                                   ? tr("the download does not have the announced size.")
                               : *writeFailed ? tr("the download cannot be written.")
                                              : raw->errorString();
        qCWarning(lcUpdates).noquote() << QStringLiteral("Téléchargement de la mise à jour échoué : %1").arg(reason);
        QFile::remove(path);
        fail(reason);
        co_return;
    }

    // The outcome goes through finish(), which tells the dialog; setting m_status first would
    // leave the dialog showing the download with no button.
    const Status outcome = installVerified(path, release);
    if (outcome == Status::Refused || outcome == Status::Failed)
        QFile::remove(path);
    finish(outcome);
}

// Verifies and installs; returns Installed, Opened, Refused or Failed.
UpdateService::Status UpdateService::installVerified(const QString &downloaded, const UpdateRelease &release)
{
    const auto refuse = [] {
        qCWarning(lcUpdates) << "Signature de la mise à jour invalide : rien n'est installé";
        return Status::Refused;
    };
    const auto failWith = [this](const QString &reason) {
        qCWarning(lcUpdates).noquote() << QStringLiteral("Installation de la mise à jour échouée : %1").arg(reason);
        m_detail = reason;
        return Status::Failed;
    };

    if (m_config.appImagePath.isEmpty()) {
        if (!UpdateSignature::verifyFile(downloaded, release.signature, m_publicKey))
            return refuse();
        if (!m_openFile(downloaded))
            return failWith(tr("no program opens the download."));
        qCInfo(lcUpdates).noquote() << QStringLiteral("Mise à jour ouverte : %1").arg(release.displayVersion);
        return Status::Opened;
    }

    const QFileInfo target(QFileInfo(m_config.appImagePath).canonicalFilePath());
    if (!target.isFile())
        return failWith(tr("the running AppImage was not found."));

    // The copy lands beside the AppImage so that the final rename is atomic, and it is that copy,
    // not the download, whose signature is checked before it replaces anything.
    QTemporaryFile staged(target.absolutePath() + QStringLiteral("/.orvanta-update-XXXXXX"));
    QFile source(downloaded);
    if (!staged.open() || !source.open(QIODevice::ReadOnly))
        return failWith(tr("the AppImage's folder is not writable."));
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() || staged.write(chunk) != chunk.size())
            return failWith(tr("the AppImage's folder is not writable."));
    }
    if (!staged.flush() || ::fsync(staged.handle()) != 0)
        return failWith(tr("the AppImage's folder is not writable."));
    source.close();
    QFile::remove(downloaded);

    if (!UpdateSignature::verifyFile(staged.fileName(), release.signature, m_publicKey))
        return refuse();

    const auto permissions = QFile::permissions(target.filePath()) | QFileDevice::ExeOwner | QFileDevice::ReadOwner;
    if (!staged.setPermissions(permissions))
        return failWith(tr("the AppImage's permissions cannot be kept."));
    if (std::rename(QFile::encodeName(staged.fileName()).constData(), QFile::encodeName(target.filePath()).constData())
        != 0)
        return failWith(QString::fromLocal8Bit(std::strerror(errno)));
    staged.setAutoRemove(false);
    qCInfo(lcUpdates).noquote() << QStringLiteral("Mise à jour installée : %1").arg(release.displayVersion);
    return Status::Installed;
}
