#include "core/PrivateFiles.h"
#include "core/Settings.h"
#include "notes/NoteStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Notes and settings on a fresh home, with the umask most desktops have (022): every folder
// Orvanta makes is its owner's alone (0700), every file in them 0600; and a home an older version
// left open is closed again at start, without touching what a link points to.
namespace {
mode_t modeOf(const QString &path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode;
}

// Every folder and file under Orvanta's folders that is not 0700 or 0600, with its mode.
QStringList openEntries()
{
    QStringList open;
    for (const QString &root : PrivateFiles::orvantaFolders()) {
        if ((modeOf(root) & 07777) != 0700)
            open << QStringLiteral("%1 %2").arg(root).arg(modeOf(root) & 07777, 0, 8);
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const mode_t mode = modeOf(path);
            if (S_ISLNK(mode))
                continue;
            const mode_t expected = S_ISDIR(mode) ? 0700 : 0600;
            if ((mode & 07777) != expected)
                open << QStringLiteral("%1 %2").arg(path).arg(mode & 07777, 0, 8);
        }
    }
    return open;
}
} // namespace

class FileModesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private Q_SLOTS:
    void init()
    {
        // A fresh home for each test: nothing of Orvanta's exists yet.
        QVERIFY(m_home.isValid());
        for (const char *name : {"data", "config"})
            QDir(m_home.filePath(QString::fromLatin1(name))).removeRecursively();
        qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        ::umask(022);
    }

    void filesAreCreatedPrivate()
    {
        {
            auto opened = NoteStore::open();
            QVERIFY2(opened, qPrintable(opened ? QString() : opened.error().description));
            NoteStore *store = opened.value().get();
            store->insert(new VoiceNote(QStringLiteral("t"), QStringLiteral("raw"), NoteStatus::Pending, 1.5));
            QVERIFY(store->save());
            // Open, so that the journal and the shared memory exist.
            for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
                QVERIFY2(QFile::exists(NoteStore::storePath() + suffix), qPrintable(suffix));
            QVERIFY(Settings::setValue(SettingsKey::formattingEnabled, false));
            QVERIFY(Settings::setValue(SettingsKey::spokenLanguages, QStringList{"fr", "en"}));
            QCOMPARE(openEntries(), QStringList());
        }
        auto copy = NoteStore::writeRepairedCopy(NoteStore::storePath());
        QVERIFY2(copy, qPrintable(copy ? QString() : copy.error().description));
        QCOMPARE(copy->copied, 1);
        QCOMPARE(openEntries(), QStringList());
        QVERIFY(QFile::exists(copy->path));
    }

    void openFilesAreTightenedAtStart()
    {
        const QString data = PrivateFiles::orvantaFolders().at(0);
        const QString config = PrivateFiles::orvantaFolders().at(1);
        // As an older version left them.
        const QString outside = m_home.filePath(QStringLiteral("elsewhere.txt"));
        const auto write = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
        };
        QVERIFY(QDir().mkpath(data + QStringLiteral("/Models/small")));
        QVERIFY(QDir().mkpath(config));
        const QStringList files{data + QStringLiteral("/Notes.store"),
                                data + QStringLiteral("/Notes.store-wal"),
                                data + QStringLiteral("/Notes.store-shm"),
                                data + QStringLiteral("/Notes.store.repaired-20260101-120000"),
                                data + QStringLiteral("/Models/small/ggml-small.bin"),
                                config + QStringLiteral("/Orvanta.conf"),
                                outside};
        for (const QString &file : files) {
            QVERIFY(write(file));
            QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
        }
        for (const QString &dir :
             {data, data + QStringLiteral("/Models"), data + QStringLiteral("/Models/small"), config})
            QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0755) == 0);
        QVERIFY(QFile::link(outside, data + QStringLiteral("/link-out")));
        QVERIFY(openEntries().size() >= files.size() - 1 + 4);

        PrivateFiles::tightenOrvantaFolders();
        QCOMPARE(openEntries(), QStringList());
        // A link is not followed: what it points to is not Orvanta's.
        QCOMPARE(modeOf(outside) & 07777, mode_t(0644));
        // The files are still there and readable by their owner.
        QFile store(data + QStringLiteral("/Notes.store"));
        QVERIFY(store.open(QIODevice::ReadOnly));
        QCOMPARE(store.readAll(), QByteArray("x"));
    }

    // A folder the user made for Orvanta's data is made private too, not only those it creates.
    void existingFolderIsMadePrivate()
    {
        const QString data = PrivateFiles::orvantaFolders().at(0);
        QVERIFY(QDir().mkpath(data));
        QVERIFY(::chmod(QFile::encodeName(data).constData(), 0777) == 0);
        QVERIFY(NoteStore::open());
        QCOMPARE(modeOf(data) & 07777, mode_t(0700));
    }
};

QTEST_GUILESS_MAIN(FileModesTest)
#include "FileModesTest.moc"
