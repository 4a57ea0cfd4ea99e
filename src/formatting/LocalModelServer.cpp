#include "formatting/LocalModelServer.h"

#include "core/Logging.h"
#include "core/Settings.h"
#include "formatting/FormattingModels.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

#ifndef ORVANTA_LLAMA_SERVER_PATH
#define ORVANTA_LLAMA_SERVER_PATH ""
#endif

using namespace std::chrono_literals;

namespace {

bool isExecutable(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isExecutable();
}

// A free loopback port; the server binds it a moment later (if someone takes it meanwhile the
// server ends, and the next note starts it on another one).
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

QByteArray randomKey()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return bytes.toHex();
}

} // namespace

LocalModelServer::LocalModelServer(QObject *parent)
    : QObject(parent)
{
    m_network.setProxy(QNetworkProxy::NoProxy);
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_idle.setSingleShot(true);
    m_idle.setInterval(defaultIdleTimeout);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (isRunning())
            qCInfo(lcFormatting, "Serveur de mise en forme arrêté après inactivité");
        stop();
    });
}

LocalModelServer::~LocalModelServer()
{
    stop();
}

QString LocalModelServer::helperPath()
{
    const QString configured = qEnvironmentVariable("ORVANTA_LLAMA_SERVER");
    if (!configured.isEmpty())
        return isExecutable(configured) ? configured : QString();
    if (QCoreApplication::instance()) {
        const QString installed =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../lib/orvanta/llama/llama-server"));
        if (isExecutable(installed))
            return QFileInfo(installed).canonicalFilePath();
    }
    const QString built = QString::fromUtf8(ORVANTA_LLAMA_SERVER_PATH);
    return isExecutable(built) ? built : QString();
}

QString LocalModelServer::modelDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/orvanta/formatting");
}

QString LocalModelServer::modelPath()
{
    const QString chosen = Settings::formattingModelFile();
    const QString path =
        chosen.isEmpty() ? QDir(modelDirectory()).filePath(FormattingModels::defaultModel().fileName) : chosen;
    return QFileInfo(path).isFile() ? path : QString();
}

Expected<QString, LocalModelServer::ImportError> LocalModelServer::importModel(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return ImportError{tr("File not found: %1").arg(file)};
    {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly) || in.read(4) != "GGUF")
            return ImportError{tr("%1 is not a GGUF model file.").arg(file)};
    }
    const QString folder = modelDirectory();
    if (!QDir().mkpath(folder))
        return ImportError{tr("Cannot create %1.").arg(folder)};
    const QString target = QDir(folder).filePath(QFileInfo(file).fileName());
    if (QFileInfo(target).canonicalFilePath() != QFileInfo(file).canonicalFilePath()) {
        // Copied beside its place, then renamed: a half-copied file is never taken for a model.
        const QString partial = target + QStringLiteral(".partial");
        QFile::remove(partial);
        if (!QFile::copy(file, partial) || (QFile::exists(target) && !QFile::remove(target)) ||
            !QFile::rename(partial, target)) {
            QFile::remove(partial);
            return ImportError{tr("Cannot copy %1 to %2.").arg(file, folder)};
        }
    }
    Settings::setFormattingModelFile(target);
    return target;
}

void LocalModelServer::setIdleTimeout(std::chrono::milliseconds timeout)
{
    m_idle.setInterval(timeout);
}

bool LocalModelServer::start()
{
    const QString helper = helperPath();
    const QString model = modelPath();
    if (helper.isEmpty() || model.isEmpty())
        return false;
    m_port = freeLoopbackPort();
    if (m_port == 0)
        return false;
    m_key = randomKey();

    // The key goes through a private file, not the command line that every user can read.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    m_keyFile = QDir(runtime.isEmpty() ? QDir::tempPath() : runtime)
                    .filePath(QStringLiteral("orvanta-formatting-%1.key").arg(QCoreApplication::applicationPid()));
    {
        QFile file(m_keyFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || file.write(m_key + '\n') < 0) {
            qCWarning(lcFormatting, "Serveur de mise en forme : clé impossible à écrire (%s)",
                      qUtf8Printable(file.errorString()));
            QFile::remove(m_keyFile);
            return false;
        }
    }

    const int threads = std::clamp(QThread::idealThreadCount() / 2, 1, 4);
    const QStringList arguments{
        QStringLiteral("--model"),        model,
        QStringLiteral("--host"),         QStringLiteral("127.0.0.1"),
        QStringLiteral("--port"),         QString::number(m_port),
        QStringLiteral("--api-key-file"), m_keyFile,
        QStringLiteral("--alias"),        modelAlias,
        QStringLiteral("--threads"),      QString::number(threads),
        QStringLiteral("--ctx-size"),     QStringLiteral("4096"),
        QStringLiteral("--parallel"),     QStringLiteral("1"),
        QStringLiteral("--no-webui"),     QStringLiteral("--log-disable"),
    };
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(helper);
    m_process->setArguments(arguments);
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    // Ends with the application, even when it is killed.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    QProcess *process = m_process.get();
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
        if (process != m_process.get())
            return;
        m_ready = false;
        QFile::remove(m_keyFile);
        if (!m_stopping)
            qCWarning(lcFormatting, "Serveur de mise en forme arrêté (%s %d) : relancé à la prochaine note",
                      status == QProcess::CrashExit ? "signal" : "code", code);
        Q_EMIT runningChanged();
    });
    m_ready = false;
    m_loadedModel = model;
    m_process->start();
    if (!m_process->waitForStarted(5000)) {
        qCWarning(lcFormatting, "Serveur de mise en forme impossible à lancer : %s",
                  qUtf8Printable(m_process->errorString()));
        QFile::remove(m_keyFile);
        m_process.reset();
        return false;
    }
    qCInfo(lcFormatting, "Serveur de mise en forme démarré sur 127.0.0.1:%u", unsigned(m_port));
    Q_EMIT runningChanged();
    return true;
}

void LocalModelServer::stop()
{
    m_idle.stop();
    if (!m_process)
        return;
    m_stopping = true;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
    m_process.reset();
    m_stopping = false;
    m_ready = false;
    QFile::remove(m_keyFile);
    Q_EMIT runningChanged();
}

QCoro::Task<bool> LocalModelServer::healthy(std::chrono::milliseconds timeout)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/health").arg(m_port)));
    request.setRawHeader("Authorization", "Bearer " + m_key);
    request.setTransferTimeout(int(std::max<qint64>(1, timeout.count())));
    std::unique_ptr<QNetworkReply> reply(m_network.get(request));
    co_await qCoro(reply.get()).waitForFinished();
    co_return reply->error() == QNetworkReply::NoError &&
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

QCoro::Task<std::optional<LocalModelServer::Endpoint>> LocalModelServer::ready(QDeadlineTimer deadline)
{
    // A model chosen since the start is loaded by a new server.
    if (isRunning() && m_loadedModel != modelPath())
        stop();
    if (!isRunning() && !start())
        co_return std::nullopt;
    m_idle.start();
    QPointer<QProcess> process(m_process.get());
    while (!m_ready) {
        if (deadline.hasExpired() || !process || process->state() == QProcess::NotRunning)
            co_return std::nullopt;
        const std::chrono::milliseconds left(deadline.isForever() ? 2000 : deadline.remainingTime());
        const bool up = co_await healthy(std::min<std::chrono::milliseconds>(left, 2000ms));
        if (!process || process != m_process.get())
            co_return std::nullopt;
        if (up) {
            m_ready = true;
            QFile::remove(m_keyFile); // read at start; the key now lives in the two processes only
            break;
        }
        const std::chrono::milliseconds rest(deadline.isForever() ? 100 : deadline.remainingTime());
        co_await QCoro::sleepFor(std::clamp<std::chrono::milliseconds>(rest, 1ms, 100ms));
    }
    m_idle.start();
    co_return Endpoint{QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(m_port)), modelAlias, m_key};
}
