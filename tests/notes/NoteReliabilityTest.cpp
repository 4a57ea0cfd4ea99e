#include "notes/NoteStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

// Kills and failures of real processes over a real store file.
class NoteReliabilityTest : public QObject
{
    Q_OBJECT

private:
    // The helper finds its store under XDG_DATA_HOME, and storeFile() spells out the same path, so
    // parent and child work on one file without passing its name.
    QTemporaryDir m_home;
    QString dataHome() const { return m_home.filePath(QStringLiteral("data")); }
    QString storeFile() const { return dataHome() + QStringLiteral("/Orvanta/Notes.store"); }

    void startHelper(QProcess &p, const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ORVANTA_HELPER), args);
        QVERIFY(p.waitForStarted());
    }
    std::unique_ptr<NoteStore> openStore()
    {
        auto opened = NoteStore::open(storeFile());
        if (!opened)
            qWarning() << opened.error().description;
        return opened ? std::move(opened).value() : nullptr;
    }

private Q_SLOTS:
    void init() { QDir(dataHome()).removeRecursively(); }

    void killedWhileJobsAreQueued()
    {
        QProcess helper;
        startHelper(helper, {QStringLiteral("queue"), QStringLiteral("3")});
        QVERIFY(helper.waitForReadyRead(20000));
        QCOMPARE(helper.readLine().trimmed(), QByteArray("ready"));
        helper.kill(); // SIGKILL: no handler, no flush, nothing runs on the way out
        QVERIFY(helper.waitForFinished());
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);

        auto store = openStore();
        QVERIFY(store);
        QCOMPARE(NoteStore::processing(store.get())->size(), 3);
        NoteStore::recoverInterruptedNotes(store.get());
        auto reader = openStore();
        auto all = reader->fetch({});
        QCOMPARE(all->size(), 3);
        for (VoiceNote *n : all.value()) {
            QCOMPARE(n->statusRaw(), QStringLiteral("failed"));
            QCOMPARE(n->title(), QStringLiteral("Interrupted dictation"));
        }
    }

    // Another process starts while the first one transcribes: the first one's notes are its
    // own until it is gone.
    void startingBesideALiveProcessLeavesItsNotesAlone()
    {
        QProcess helper;
        startHelper(helper, {QStringLiteral("queue"), QStringLiteral("2")});
        QVERIFY(helper.waitForReadyRead(20000));
        QCOMPARE(helper.readLine().trimmed(), QByteArray("ready"));

        auto store = openStore();
        QVERIFY(store);
        NoteStore::recoverInterruptedNotes(store.get());
        auto processing = NoteStore::processing(store.get());
        QCOMPARE(processing->size(), 2);
        for (VoiceNote *n : processing.value())
            QVERIFY(store->isBeingProcessed(n));

        helper.kill();
        QVERIFY(helper.waitForFinished());
        for (VoiceNote *n : processing.value())
            QVERIFY(!store->isBeingProcessed(n));
        NoteStore::recoverInterruptedNotes(store.get());
        QCOMPARE(NoteStore::processing(store.get())->size(), 0);
        QCOMPARE(store->fetch({NoteStatusRaw::failed, false, std::nullopt})->size(), 2);
    }

    // A real full disk: a 512 KB tmpfs under the store. The save fails and says why, the notes
    // stay in memory, and once there is room again the store writes them by itself.
    void fullDiskKeepsTheNotesAndWritesThemWhenThereIsRoomAgain()
    {
        const QString mount = m_home.filePath(QStringLiteral("small-disk"));
        QVERIFY(QDir().mkpath(mount));
        QProcess mounting;
        mounting.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                 QStringLiteral("size=512k"), QStringLiteral("tmpfs"), mount});
        if (!mounting.waitForFinished(20000) || mounting.exitStatus() != QProcess::NormalExit ||
            mounting.exitCode() != 0)
            QSKIP("needs the right to mount a tmpfs (root)");
        const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {mount}); });

        const QString path = mount + QStringLiteral("/Notes.store");
        std::unique_ptr<NoteStore> store;
        {
            auto opened = NoteStore::open(path);
            QVERIFY(opened);
            store = std::move(opened).value();
        }
        QVERIFY(NoteStore::allPending(store.get())); // the store is read: its files are in place
        QFile filler(mount + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();

        for (int i = 0; i < 20; ++i)
            store->insert(new VoiceNote(QStringLiteral("n%1").arg(i), QStringLiteral("text ").repeated(400),
                                        NoteStatus::Pending, 1));
        auto saved = store->save();
        QVERIFY(!saved);
        QVERIFY2(saved.error().description.contains(QStringLiteral("full")), qPrintable(saved.error().description));
        QVERIFY(store->saveFailure());
        QVERIFY(store->hasChanges());

        QVERIFY(QFile::remove(filler.fileName()));
        QTRY_VERIFY_WITH_TIMEOUT(!store->hasChanges(), 30000);
        QVERIFY(!store->saveFailure());
        store.reset();
        auto reader = NoteStore::open(path);
        QVERIFY(reader);
        QCOMPARE(NoteStore::allPending(reader.value().get())->size(), 20);
    }

    void killedWhileSavingKeepsEveryCommittedNote()
    {
        QProcess helper;
        startHelper(helper, {QStringLiteral("churn")});
        int committed = 0;
        while (committed < 40 && helper.waitForReadyRead(20000)) {
            while (helper.canReadLine())
                committed = helper.readLine().trimmed().toInt();
        }
        helper.kill();
        QVERIFY(helper.waitForFinished());
        // Lines printed after the kill signal are never read, so the file may hold a few more.
        auto store = openStore();
        QVERIFY(store);
        QVERIFY(NoteStore::allPending(store.get())->size() >= committed);
        store.reset();
        sqlite3 *db = nullptr;
        sqlite3_open(storeFile().toUtf8().constData(), &db);
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
        QCOMPARE(sqlite3_step(s), SQLITE_ROW);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))), QByteArray("ok"));
        sqlite3_finalize(s);
        sqlite3_close(db);
    }

    void unopenableStoreEndsStartUpInAnOrderlyWay()
    {
        QDir().mkpath(QFileInfo(storeFile()).absolutePath());
        // 22 characters repeated 300 times make 6,600 bytes, well beyond the 100-byte SQLite
        // header, so the content is rejected for what it says and not for being short.
        const QByteArray junk = QByteArray("not a database at all ").repeated(300);
        {
            QFile f(storeFile());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(junk);
        }
        QProcess helper;
        startHelper(helper, {QStringLiteral("open")});
        QVERIFY(helper.waitForFinished(20000));
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), 1);
        // Empty output shows that start-up ended before the helper's "opened" line; with exit code
        // 1 and NormalExit it was an ordinary exit, not a crash.
        QCOMPARE(helper.readAllStandardOutput(), QByteArray());
        QVERIFY2(
            helper.readAllStandardError().contains("Impossible d'ouvrir la base de notes : file is not a database"),
            "the reason is logged");
        QFile f(storeFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file that could not be opened must be left byte for byte as it was.
        QCOMPARE(f.readAll(), junk);
    }

    // A plain file sits where the store's folder belongs, so the folder cannot be created. The
    // system's wording of the cause is left out of the check.
    void storeFolderThatIsAFileEndsStartUp()
    {
        QDir().mkpath(dataHome());
        QFile blocker(dataHome() + QStringLiteral("/Orvanta"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QProcess helper;
        startHelper(helper, {QStringLiteral("open")});
        QVERIFY(helper.waitForFinished(20000));
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), 1);
        QVERIFY(helper.readAllStandardError().contains("Impossible d'ouvrir la base de notes : "));
    }
};

// The tests need no display, just a QCoreApplication.
QTEST_GUILESS_MAIN(NoteReliabilityTest)
#include "NoteReliabilityTest.moc"
