#include "cli/SingleInstance.h"

#include "cli/AudioFile.h"
#include "cli/RequestLanguage.h"
#include "core/Logging.h"
#include "dictation/NotePipeline.h"
#include "notes/NoteJson.h"
#include "notes/NoteStore.h"
#include "speech/WhisperModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Refuses anyone but the user running the application, whatever the socket's permissions.
bool peerIsSameUser(const QLocalSocket *socket)
{
    struct ucred cred
    {
    };
    socklen_t len = sizeof(cred);
    // The kernel supplies the uid the peer had when it connected, so it does not depend on
    // anything the peer sends. A failed query counts as a refusal.
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == getuid();
}

QJsonObject failure(const QString &code, const QString &message)
{
    // A client should branch on the code, which is a fixed word; the error text is meant for
    // people and may be translated.
    return {{QStringLiteral("ok"), false}, {QStringLiteral("code"), code}, {QStringLiteral("error"), message}};
}

QJsonObject storeFailure(const StoreError &error)
{
    QJsonObject answer = failure(QStringLiteral("store"), error.description);
    // Store errors share one code, so this flag is what lets a client tell damage from other
    // failures.
    answer.insert(QStringLiteral("damaged"), error.isDamage());
    return answer;
}

QJsonObject success(QJsonObject extra = {})
{
    // Inserted last, so it wins over an "ok" already present in extra.
    extra.insert(QStringLiteral("ok"), true);
    return extra;
}
} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : SingleInstance(defaultSocketPath(), parent)
{}

// Takes neither the lock nor the socket; both wait for tryBecomePrimary.
SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
    , m_decoding(std::make_unique<QThreadPool>())
{
    // One file at a time: twenty clients at once queue, rather than holding twenty decodings.
    m_decoding->setMaxThreadCount(1);
}

SingleInstance::~SingleInstance()
{
    // A decoding still running posts to this object: it must end first.
    m_decoding->waitForDone();
}

namespace {
// A directory only this user can enter: ours, not a symbolic link, no access for anyone else.
bool isPrivateDirectory(const QString &dir)
{
    struct stat st
    {
    };
    // lstat does not follow links, so a link to a directory fails S_ISDIR. The mask 077 covers the
    // rights of group and others: mode 0700 leaves 0 and passes, 0750 leaves 050 and fails.
    return !dir.isEmpty() && ::lstat(QFile::encodeName(dir).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// Made with mode 0700 when missing; one left with wider rights by this user is narrowed.
bool makePrivateDirectory(const QString &dir)
{
    const QByteArray path = QFile::encodeName(dir);
    // EEXIST is let through because the name may be our own folder from an earlier run; it can
    // also be a file or a link, which the checks below sort out.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st
    {
    };
    // Must come before chmod, which would follow a symbolic link and change the rights of whatever
    // it points to.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    // Looks again after a possible chmod, so that the answer describes the folder as it now is.
    return isPrivateDirectory(dir);
}
} // namespace

QString SingleInstance::defaultSocketPath()
{
    // The session's runtime folder is read here rather than through QStandardPaths, which warns
    // on the terminal of every command run without one (ssh, cron, su).
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An unset variable fails this test too and leads to the fallbacks. For uid 1000 and a
    // temporary folder of /tmp, the first one is /tmp/orvanta-1000.
    if (!isPrivateDirectory(dir)) {
        dir = QDir(QDir::tempPath()).filePath(QStringLiteral("orvanta-%1").arg(::getuid()));
        if (!makePrivateDirectory(dir)) {
            // Someone else holds that name in the shared folder: fall back to one in the home.
            dir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                      .filePath(QStringLiteral("orvanta/runtime"));
            // Creates the parent only, since mkdir makes a single level; the last folder is left
            // to makePrivateDirectory, which gives it mode 0700.
            QDir().mkpath(QFileInfo(dir).path());
            makePrivateDirectory(dir);
        }
    }
    return QDir(dir).filePath(QStringLiteral("orvanta.socket"));
}

bool SingleInstance::isPrimary() const
{
    // Tests for listening, not for the lock: after a failed listen this is false, although
    // tryBecomePrimary returned true.
    return m_server && m_server->isListening();
}

bool SingleInstance::tryBecomePrimary()
{
    if (isPrimary())
        return true;
    // The lock, not the socket, decides who is primary. It must be held before removeServer below,
    // which would otherwise cut off a primary that is still running.
    m_lock = std::make_unique<QLockFile>(m_socketPath + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0); // stale only when its process is gone
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        // The primary may still be starting: give it a moment to listen.
        QElapsedTimer waited;
        waited.start();
        // The limit is checked between tries only, so the last try may run past 3000 ms. Any JSON
        // object in reply ends the wait, whatever it says.
        while (waited.elapsed() < 3000) {
            if (request(m_socketPath, {{QStringLiteral("cmd"), QStringLiteral("show")}}, 1000))
                return false;
            QThread::msleep(100);
        }
        qCWarning(lcApp).noquote() << "Une autre instance d'Orvanta tourne mais ne répond pas :" << m_socketPath;
        return false;
    }
    // We hold the lock: a socket file left by a crashed primary is stale.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    // Restricts the socket file to this user, and has to be set before listen creates it.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        qCWarning(lcApp).noquote() << "Impossible d'ouvrir la connexion locale :" << m_server->errorString();
        return true; // still the only instance, just unreachable by the command line
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::serveNotes(NoteStore *store, NotePipeline *pipeline)
{
    m_store = store;
    m_pipeline = pipeline;
    // By now the application's catalogues are installed: the clients' languages go ahead of them.
    RequestLanguage::install();
}

void SingleInstance::accept()
{
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Connected before the user check, so that a refused socket is freed as well once abort
        // disconnects it.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket)) {
            qCWarning(lcApp) << "Connexion locale refusée : autre utilisateur";
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A read may bring half a line or several lines. Each complete one is handled in order
            // and the rest stays buffered, so what remains after the loop has no newline yet.
            while (socket->canReadLine()) {
                const QJsonDocument doc = QJsonDocument::fromJson(socket->readLine());
                if (!doc.isObject()) {
                    reply(socket, failure(QStringLiteral("usage"), tr("Malformed request")));
                    continue;
                }
                handle(socket, doc.object());
            }
            // A line longer than any request is not one.
            if (socket->bytesAvailable() > 64 * 1024)
                socket->abort();
        });
    }
}

void SingleInstance::reply(QLocalSocket *socket, const QJsonObject &answer)
{
    if (socket->state() != QLocalSocket::ConnectedState)
        return;
    // Compact JSON escapes line breaks inside strings, so the newline added here is the only one
    // and marks the end of the answer.
    socket->write(QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
    socket->flush();
}

void SingleInstance::handle(QLocalSocket *socket, const QJsonObject &command)
{
    // Every text of the answer in the client's language.
    const QString language = command.value(QStringLiteral("language")).toString();
    const RequestLanguage::Scope scope(language);
    const QString cmd = command.value(QStringLiteral("cmd")).toString();
    if (cmd == QLatin1String("show")) {
        Q_EMIT showRequested();
        reply(socket, success());
        return;
    }
    if (cmd == QLatin1String("toggle-dictation")) {
        Q_EMIT dictationRequested(QStringLiteral("toggle"));
        reply(socket, success());
        return;
    }
    if (cmd == QLatin1String("dictation")) {
        const QString action = command.value(QStringLiteral("action")).toString();
        if (action != QLatin1String("start") && action != QLatin1String("stop") && action != QLatin1String("toggle")) {
            reply(socket, failure(QStringLiteral("usage"), tr("Unknown dictation action: %1").arg(action)));
            return;
        }
        Q_EMIT dictationRequested(action);
        reply(socket, success());
        return;
    }
    if (cmd == QLatin1String("panel")) {
        Q_EMIT panelRequested();
        reply(socket, success());
        return;
    }
    if (cmd != QLatin1String("delete") && cmd != QLatin1String("transcribe")) {
        reply(socket, failure(QStringLiteral("usage"), tr("Unknown command: %1").arg(cmd)));
        return;
    }
    if (!m_store || !m_pipeline) {
        reply(socket, failure(QStringLiteral("notReady"), tr("Orvanta is still starting; try again.")));
        return;
    }

    if (cmd == QLatin1String("delete")) {
        const QUuid id = QUuid::fromString(command.value(QStringLiteral("id")).toString());
        auto found = id.isNull() ? Expected<VoiceNote *, StoreError>(nullptr) : m_store->find(id);
        if (!found) {
            reply(socket, storeFailure(found.error()));
            return;
        }
        VoiceNote *note = found.value();
        if (!note) {
            reply(socket, failure(QStringLiteral("notFound"),
                                  tr("No note has the id %1").arg(command.value(QStringLiteral("id")).toString())));
            return;
        }
        if (m_store->isBeingProcessed(note)) {
            reply(socket, failure(QStringLiteral("busy"), tr("This note is still being transcribed.")));
            return;
        }
        m_store->remove(note);
        if (auto saved = m_store->save(); !saved) {
            qCWarning(lcStorage).noquote()
                << QStringLiteral("Échec d'enregistrement de la base : %1").arg(saved.error().description);
            reply(socket, storeFailure(saved.error()));
            return;
        }
        reply(socket, success());
        return;
    }

    // transcribe: the path comes from the same user, who may read it anyway. It is decoded on the
    // decoding thread, while this one goes on serving the HUD, the panel and other clients.
    const QString path = command.value(QStringLiteral("path")).toString();
    const bool download = command.value(QStringLiteral("download")).toBool();
    QPointer<QLocalSocket> peer(socket);
    m_decoding->start([this, path, download, peer, language] {
        std::shared_ptr<Expected<DecodedAudio, AudioFileError>> audio;
        {
            const RequestLanguage::Scope decodingScope(language);
            audio = std::make_shared<Expected<DecodedAudio, AudioFileError>>(AudioFile::read(path));
        }
        QMetaObject::invokeMethod(
            this,
            [this, audio, download, peer, language] { transcribeDecoded(peer, std::move(*audio), download, language); },
            Qt::QueuedConnection);
    });
}

void SingleInstance::transcribeDecoded(QPointer<QLocalSocket> peer, Expected<DecodedAudio, AudioFileError> audio,
                                       bool download, QString language)
{
    if (!peer)
        return;
    const RequestLanguage::Scope scope(language);
    QLocalSocket *socket = peer;
    if (!audio) {
        reply(socket, failure(QStringLiteral("audio"), audio.error().description));
        return;
    }
    if (!m_store || !m_pipeline) {
        reply(socket, failure(QStringLiteral("notReady"), tr("Orvanta is still starting; try again.")));
        return;
    }
    // A long download starts only when the command asked for it (--download).
    if (!download && !WhisperModel::current().installedFolder()) {
        reply(socket, failure(QStringLiteral("noModel"), tr("The speech model is not installed.")));
        return;
    }
    const bool truncated = audio->truncated;
    const QUuid id = m_pipeline->enqueue(std::move(audio->audio));
    auto *watch = new QObject(this);
    connect(m_pipeline, &NotePipeline::jobFinished, watch,
            [this, peer, id, watch, truncated, language](QUuid finished, NotePipeline::JobOutcome outcome,
                                                         QString message) {
                if (finished != id)
                    return;
                const RequestLanguage::Scope answerScope(language);
                watch->deleteLater();
                if (!peer)
                    return;
                switch (outcome) {
                case NotePipeline::JobOutcome::Saved: {
                    VoiceNote *note = nullptr;
                    if (m_store) {
                        if (auto found = m_store->find(id))
                            note = found.value();
                    }
                    if (!note) {
                        reply(peer, failure(QStringLiteral("store"), tr("The note could not be read back.")));
                        return;
                    }
                    reply(peer, success({{QStringLiteral("note"), NoteJson::toJson(*note)},
                                         {QStringLiteral("truncated"), truncated}}));
                    return;
                }
                case NotePipeline::JobOutcome::NoSpeech:
                    reply(peer, failure(QStringLiteral("noSpeech"), message));
                    return;
                case NotePipeline::JobOutcome::Failed:
                    reply(peer, failure(QStringLiteral("failed"), message));
                    return;
                case NotePipeline::JobOutcome::NotSaved:
                    reply(peer, failure(QStringLiteral("notSaved"),
                                        tr("The note could not be saved: %1. Orvanta keeps it and saves it as soon "
                                           "as it can.")
                                            .arg(message)));
                    return;
                case NotePipeline::JobOutcome::Lost:
                    reply(peer, failure(QStringLiteral("failed"), tr("The note was deleted before it was finished.")));
                    return;
                }
            });
}

bool SingleInstance::isRunning(const QString &socketPath)
{
    // Connects without sending a command. A primary that holds the lock but could not listen
    // counts as not running.
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    return socket.waitForConnected(500);
}

// An empty result covers a failed connection, a timeout and an unreadable answer alike. After a
// timeout the command may still have been carried out, so repeating it is not harmless by default.
std::optional<QJsonObject> SingleInstance::request(const QString &socketPath, const QJsonObject &command, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    // Connecting is quick even for a busy primary; only the answer may take long.
    if (!socket.waitForConnected(timeoutMs < 0 ? 1000 : std::min(timeoutMs, 1000)))
        return std::nullopt;
    socket.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return std::nullopt;
    // Times the wait for the answer only. With 5000 ms, connecting may take 1000, writing 5000 and
    // the answer another 5000, about 11 seconds in all.
    QElapsedTimer elapsed;
    elapsed.start();
    while (!socket.canReadLine()) {
        // With a limit of 5000 and 1200 ms gone, 3800 remain. A negative limit keeps left at -1,
        // which Qt takes as no limit; that is why a used-up limit must be caught before left
        // reaches waitForReadyRead.
        const int left = timeoutMs < 0 ? -1 : int(timeoutMs - elapsed.elapsed());
        if ((timeoutMs >= 0 && left <= 0) || !socket.waitForReadyRead(left))
            return std::nullopt;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(socket.readLine());
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}
