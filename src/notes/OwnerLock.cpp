#include "notes/OwnerLock.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
const QString suffix = QStringLiteral(".lock");

bool isToken(const QString &token)
{
    const QUuid id = QUuid::fromString(token);
    return !id.isNull() && id.toString(QUuid::WithoutBraces) == token;
}

// flock() locks belong to one open file description: a second open, even in the holder's own
// process, finds the lock taken.
bool heldByAnyone(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    const bool held = rc != 0 && errno == EWOULDBLOCK;
    if (!held)
        QFile::remove(path); // its process is gone; removed while we hold it
    ::close(fd);
    return held;
}
} // namespace

OwnerLock::OwnerLock(int fd, QString path, QString token)
    : m_fd(fd)
    , m_path(std::move(path))
    , m_token(std::move(token))
{}

OwnerLock::~OwnerLock()
{
    QFile::remove(m_path);
    ::close(m_fd);
}

std::unique_ptr<OwnerLock> OwnerLock::acquire(const QString &folder)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return nullptr;
    for (const QString &name : dir.entryList({QStringLiteral("*") + suffix}, QDir::Files | QDir::Hidden))
        if (isToken(name.chopped(suffix.size())))
            heldByAnyone(dir.filePath(name));
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString path = dir.filePath(token + suffix);
    // Locked under a name no one checks, then renamed: a lock file is never seen unlocked.
    const QString making = dir.filePath(QStringLiteral(".") + token + QStringLiteral(".new"));
    const int fd =
        ::open(QFile::encodeName(making).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::rename(QFile::encodeName(making).constData(), QFile::encodeName(path).constData()) != 0) {
        ::close(fd);
        QFile::remove(making);
        return nullptr;
    }
    return std::unique_ptr<OwnerLock>(new OwnerLock(fd, path, token));
}

bool OwnerLock::isHeld(const QString &folder, const QString &token)
{
    if (!isToken(token))
        return false;
    return heldByAnyone(QDir(folder).filePath(token + suffix));
}
