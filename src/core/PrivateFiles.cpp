#include "core/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFiles {

namespace {

constexpr mode_t othersBits = S_IRWXG | S_IRWXO;

// Under an open folder, by name: a link swapped in meanwhile is never followed.
void tightenAt(int parent, const char *name, int depth)
{
    struct stat st
    {
    };
    if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (S_ISREG(st.st_mode)) {
        if (st.st_mode & othersBits)
            ::fchmodat(parent, name, st.st_mode & S_IRWXU, 0);
        return;
    }
    if (!S_ISDIR(st.st_mode) || depth > 8)
        return;
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    if (st.st_mode & othersBits)
        ::fchmod(fd, S_IRWXU);
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            tightenAt(::dirfd(dir), entry->d_name, depth + 1);
    }
    ::closedir(dir);
}

} // namespace

bool makeFolder(const QString &path)
{
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    QString made;
    for (const QString &part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        made += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(made);
        if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st
    {
    };
    const QByteArray native = QFile::encodeName(absolute);
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if ((st.st_mode & othersBits) && ::chmod(native.constData(), S_IRWXU) != 0)
        return false;
    return true;
}

bool createFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno == EEXIST;
}

void tighten(const QString &folder)
{
    tightenAt(AT_FDCWD, QFile::encodeName(folder).constData(), 0);
}

QStringList orvantaFolders()
{
    return {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Orvanta"),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Orvanta")};
}

void tightenOrvantaFolders()
{
    for (const QString &folder : orvantaFolders())
        tighten(folder);
}

} // namespace PrivateFiles
