#pragma once

#include <QString>

#include <memory>

// A lock file that this process holds for as long as it lives. The kernel lets go of it when
// the process ends, however it ends (a crash, SIGKILL), so another process can tell whether the
// holder still runs: a note marked with the holder's token belongs to a live job or to none.
class OwnerLock
{
public:
    OwnerLock(const OwnerLock &) = delete;
    OwnerLock &operator=(const OwnerLock &) = delete;
    ~OwnerLock();

    // A new lock in folder (created when missing); nothing when the folder cannot be written.
    // Lock files left by processes that are gone are removed on the way.
    static std::unique_ptr<OwnerLock> acquire(const QString &folder);
    QString token() const { return m_token; }

    // Whether a live process holds the lock named token in folder. Anything that is not a token
    // of ours (the value comes from the store file) is held by nobody.
    static bool isHeld(const QString &folder, const QString &token);

private:
    OwnerLock(int fd, QString path, QString token);

    int m_fd;
    QString m_path;
    QString m_token;
};
