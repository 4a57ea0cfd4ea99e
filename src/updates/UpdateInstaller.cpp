/*
 * Streams a release into the download folder, then either swaps it in for the running AppImage or
 * opens it with the desktop. install() does the network part and accepts the file only when its
 * size equals the announced one; installVerified() then checks the signature and does the rest
 * synchronously. The network handlers report trouble through shared flags, which the coroutine
 * reads once the reply has finished. A download that fails or is refused is deleted.
 */
#include "updates/UpdateInstaller.h"

#include "core/Logging.h"
#include "updates/UpdateRequest.h"
#include "updates/UpdateSignature.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

// The texts keep the service's context in the catalogue.
namespace {
// 4 GiB; the qint64 comes first so that the product is computed in 64 bits and does not overflow
// int.
constexpr qint64 maxDownloadBytes = qint64(4) * 1024 * 1024 * 1024;

// Only letters, digits, dots, dashes and underscores reach the file system.
QString safeFileName(const UpdateRelease &release)
{
    // The first character must be a letter or digit, which rules out "..", hidden files and names
    // that look like options.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,100}$"));
    const QString name = release.url.fileName();
    if (allowed.match(name).hasMatch())
        return name;
    // Also reached when the URL path ends in a slash, since fileName() is then empty.
    return QStringLiteral("Orvanta-%1.download").arg(release.version.toString());
}
} // namespace

UpdateInstaller::UpdateInstaller(QNetworkAccessManager *network, Config config, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_config(std::move(config))
{
    m_openFile = [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
}

// install() does not repeat this check, so a caller has to ask here first. A size of exactly 4 GiB
// still passes.
std::optional<QString> UpdateInstaller::refusal(const UpdateRelease &release)
{
    if (release.size > maxDownloadBytes)
        return QCoreApplication::translate("UpdateService", "the download is too large.");
    return std::nullopt;
}

// The release is taken by value because the coroutine suspends: a reference could dangle by the
// time it resumes.
QCoro::Task<UpdateInstaller::Outcome> UpdateInstaller::install(UpdateRelease release)
{
    // The installer may be destroyed during the wait, so this pointer is tested before any member
    // is used again.
    QPointer<UpdateInstaller> self(this);
    if (!QDir().mkpath(m_config.downloadFolder))
        co_return Outcome{Result::Failed,
                          QCoreApplication::translate("UpdateService", "the download folder cannot be created.")};
    const QString path = QDir(m_config.downloadFolder).filePath(safeFileName(release));
    // Shared between the readyRead handler and the coroutine. Truncate drops whatever an earlier
    // attempt left under the same name.
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        co_return Outcome{Result::Failed,
                          QCoreApplication::translate("UpdateService", "the download cannot be written.")};

    UpdateRequest::ReplyPtr reply(m_network->get(UpdateRequest::make(release.url)));
    UpdateRequest::guardRedirects(reply.get());
    QNetworkReply *raw = reply.get();
    raw->setReadBufferSize(1024 * 1024);
    auto overrun = std::make_shared<bool>(false);
    auto writeFailed = std::make_shared<bool>(false);
    const qint64 expected = release.size;
    connect(raw, &QNetworkReply::readyRead, raw, [raw, file, expected, overrun, writeFailed] {
        const QByteArray chunk = raw->readAll();
        // Tested before writing, so the file never grows past the announced size. With 1000
        // expected and 900 on disk, a chunk of 200 aborts the transfer and the file stays at 900.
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
    // Bound to the installer, unlike the handler above, because it emits the installer's signal;
    // Qt drops the connection when the installer goes.
    connect(raw, &QNetworkReply::downloadProgress, this, [this, expected](qint64 received, qint64) {
        Q_EMIT downloadProgress(std::clamp(double(received) / double(expected), 0.0, 1.0));
    });

    co_await qCoro(raw).waitForFinished();
    if (!self)
        co_return Outcome{Result::Failed, {}};
    // Closing flushes the write buffer, so the size compared next is the one on disk and
    // installVerified() can reopen the path.
    file->close();

    const bool complete =
        !*overrun && !*writeFailed && raw->error() == QNetworkReply::NoError && file->size() == expected;
    if (!complete) {
        // Our own aborts also set a network error, so the flags come before errorString(), which
        // would only speak of a cancelled operation. A reply that ends without error at 900 of
        // 1000 bytes counts as a wrong size too.
        const QString reason =
            *overrun || (raw->error() == QNetworkReply::NoError && file->size() != expected)
                ? QCoreApplication::translate("UpdateService", "the download does not have the announced size.")
            : *writeFailed ? QCoreApplication::translate("UpdateService", "the download cannot be written.")
                           : raw->errorString();
        qCWarning(lcUpdates).noquote() << QStringLiteral("Téléchargement de la mise à jour échoué : %1").arg(reason);
        QFile::remove(path);
        co_return Outcome{Result::Failed, reason};
    }

    const Outcome outcome = installVerified(path, release);
    // An opened download stays, because the program that received its path still needs it. After
    // Installed it is already gone.
    if (outcome.result == Result::Refused || outcome.result == Result::Failed)
        QFile::remove(path);
    co_return outcome;
}

UpdateInstaller::Outcome UpdateInstaller::installVerified(const QString &downloaded, const UpdateRelease &release)
{
    const auto refuse = [] {
        qCWarning(lcUpdates) << "Signature de la mise à jour invalide : rien n'est installé";
        return Outcome{Result::Refused, {}};
    };
    const auto failWith = [](const QString &reason) {
        qCWarning(lcUpdates).noquote() << QStringLiteral("Installation de la mise à jour échouée : %1").arg(reason);
        return Outcome{Result::Failed, reason};
    };

    if (m_config.appImagePath.isEmpty()) {
        // With no AppImage to replace, the download itself is verified and its path handed on.
        if (!UpdateSignature::verifyFile(downloaded, release.signature, m_config.publicKey))
            return refuse();
        if (!m_openFile(downloaded))
            return failWith(QCoreApplication::translate("UpdateService", "no program opens the download."));
        qCInfo(lcUpdates).noquote() << QStringLiteral("Mise à jour ouverte : %1").arg(release.displayVersion);
        return Outcome{Result::Opened, {}};
    }

    // Resolving symbolic links makes the rename replace the real file rather than a link to it. A
    // missing file gives an empty path, which the isFile() test catches.
    const QFileInfo target(QFileInfo(m_config.appImagePath).canonicalFilePath());
    if (!target.isFile())
        return failWith(QCoreApplication::translate("UpdateService", "the running AppImage was not found."));

    // The copy lands beside the AppImage so that the final rename is atomic, and it is that copy,
    // not the download, whose signature is checked before it replaces anything.
    QTemporaryFile staged(target.absolutePath() + QStringLiteral("/.orvanta-update-XXXXXX"));
    QFile source(downloaded);
    if (!staged.open() || !source.open(QIODevice::ReadOnly))
        return failWith(QCoreApplication::translate("UpdateService", "the AppImage's folder is not writable."));
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        // An empty chunk before the end of the file means a read error; without this test the loop
        // would never end.
        if (chunk.isEmpty() || staged.write(chunk) != chunk.size())
            return failWith(QCoreApplication::translate("UpdateService", "the AppImage's folder is not writable."));
    }
    // flush() hands Qt's buffer to the kernel and fsync() forces it to disk. Both come before the
    // rename, so a crash cannot leave the AppImage's name on half-written data.
    if (!staged.flush() || ::fsync(staged.handle()) != 0)
        return failWith(QCoreApplication::translate("UpdateService", "the AppImage's folder is not writable."));
    source.close();
    QFile::remove(downloaded);

    if (!UpdateSignature::verifyFile(staged.fileName(), release.signature, m_config.publicKey))
        return refuse();

    // A temporary file is created for its owner alone, so the old mode is carried over, with owner
    // read and execute added: 0644 becomes 0744.
    const auto permissions = QFile::permissions(target.filePath()) | QFileDevice::ExeOwner | QFileDevice::ReadOwner;
    if (!staged.setPermissions(permissions))
        return failWith(QCoreApplication::translate("UpdateService", "the AppImage's permissions cannot be kept."));
    // std::rename replaces an existing target in one step, whereas QFile::rename refuses to
    // overwrite.
    if (std::rename(QFile::encodeName(staged.fileName()).constData(),
                    QFile::encodeName(target.filePath()).constData()) != 0)
        return failWith(QString::fromLocal8Bit(std::strerror(errno)));
    // Until here each early return let the temporary file delete itself. Now its content is the
    // installed AppImage, so automatic removal is switched off.
    staged.setAutoRemove(false);
    qCInfo(lcUpdates).noquote() << QStringLiteral("Mise à jour installée : %1").arg(release.displayVersion);
    return Outcome{Result::Installed, {}};
}
