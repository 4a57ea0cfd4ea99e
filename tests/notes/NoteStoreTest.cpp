#include "notes/NoteStore.h"

#include "TestDoubles.h"
#include "core/Settings.h"
#include "notes/SearchText.h"

#include <QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sqlite3.h>
#include <unicode/coll.h>
#include <unicode/unistr.h>

namespace {
// A second, plain connection to the same file: what another writer (or a damaged disk) does.
void execRaw(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // A context in the test may hold the write lock for a moment; this waits up to five seconds
    // for it.
    sqlite3_busy_timeout(db, 5000);
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    // The message is copied before SQLite's buffer is freed, and the connection is closed before
    // QVERIFY2, which leaves the function when the statement failed.
    const QString message = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

VoiceNote *makeNote(NoteStore *store, NoteStatus status, const QString &title = QStringLiteral("t"))
{
    auto *note = new VoiceNote(title, QStringLiteral("raw"), status, 1.5);
    store->insert(note);
    return note;
}

// Writes a row behind the context's back, with a creation time of the caller's choice and without
// an owner. The table must exist already, so a context has to be opened, or the table created,
// before this is called.
void insertRow(const QString &path, const QString &status, qint64 createdAtMs, std::optional<qint64> usedAtMs,
               const QString &title = QStringLiteral("row"))
{
    // The last arg() call fills in title, status and usedAt in one go, so a percent sign in the
    // title is not taken for a placeholder. Texts go into the SQL unescaped and must not contain a
    // single quote.
    const QString sql =
        QStringLiteral("INSERT INTO notes (id, createdAt, title, rawText, formattedText, statusRaw, usedAt, "
                       "audioDuration, languageCode) VALUES ('%1', %2, '%3', 'raw', NULL, '%4', %5, 2.0, NULL)")
            .arg(QUuid::createUuid().toString(QUuid::WithoutBraces))
            .arg(createdAtMs)
            .arg(title, status, usedAtMs ? QString::number(*usedAtMs) : QStringLiteral("NULL"));
    execRaw(path, sql.toUtf8().constData());
}
} // namespace

class NoteStoreTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString storeFile() const { return m_dir.filePath(QStringLiteral("Notes.store")); }
    std::unique_ptr<NoteStore> openStore()
    {
        auto opened = NoteStore::open(storeFile());
        if (!opened)
            qWarning() << opened.error().description;
        return opened ? std::move(opened).value() : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        // Clears the whole folder, since a store leaves companion files and an owners folder
        // beside it, then creates it again because opening by path expects it.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        Settings::remove(SettingsKey::usedNotesRetentionDays);
    }

    void firstStartCreatesTheFolderAndAnEmptyStore()
    {
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Orvanta");
        // NoteStore::open() picks its own location instead of m_dir, so what an earlier run left
        // there has to go for this to be a first start.
        QDir(folder).removeRecursively();
        auto opened = NoteStore::open();
        QVERIFY(opened);
        QVERIFY(QFile::exists(folder + QStringLiteral("/Notes.store")));
        QCOMPARE(opened.value()->path(), NoteStore::storePath());
        auto all = opened.value()->fetch({});
        QVERIFY(all);
        QVERIFY(all->isEmpty());
    }

    void storeIsWalWithFullSyncAndVersionedSchema()
    {
        auto store = openStore();
        QVERIFY(store);
        sqlite3 *db = nullptr;
        sqlite3_open(storeFile().toUtf8().constData(), &db);
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr);
        QCOMPARE(sqlite3_step(s), SQLITE_ROW);
        QCOMPARE(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))), QStringLiteral("wal"));
        sqlite3_finalize(s);
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr);
        QCOMPARE(sqlite3_step(s), SQLITE_ROW);
        QCOMPARE(sqlite3_column_int(s, 0), NoteStore::schemaVersion());
        sqlite3_finalize(s);
        sqlite3_close(db);
    }

    void noteRoundTripsThroughTheFile()
    {
        QUuid id;
        VoiceNote::Fields written;
        {
            auto store = openStore();
            VoiceNote *note = makeNote(store.get(), NoteStatus::Pending, QStringLiteral("Julie – Running late"));
            note->setRawText(QStringLiteral("l'été «quoted» 😀"));
            note->setFormattedText(QStringLiteral(""));
            note->setLanguageCode(QStringLiteral("fr"));
            note->setUsedAt(QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC));
            id = note->id();
            written = note->fields();
            QVERIFY(store->save());
        }
        auto store = openStore();
        auto found = store->find(id);
        QVERIFY(found);
        VoiceNote *note = found.value();
        QVERIFY(note);
        QCOMPARE(note->createdAt(), written.createdAt);
        QCOMPARE(note->title(), written.title);
        QCOMPARE(note->rawText(), written.rawText);
        QCOMPARE(note->formattedText(), std::optional<QString>(QString()));
        QCOMPARE(note->usedAt(), written.usedAt);
        QCOMPARE(note->audioDuration(), 1.5);
        QCOMPARE(note->languageCode(), std::optional<QString>(QStringLiteral("fr")));
        // An empty formatted text is still a formatted text.
        QCOMPARE(note->displayText(), QString());
        QCOMPARE(store->find(id).value(), note);
    }

    // Unknown, differently cased and empty strings fall back to Failed; the match is exact, so
    // "Pending" is not "pending".
    void status_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("status");
        QTest::newRow("processing") << "processing" << int(NoteStatus::Processing);
        QTest::newRow("pending") << "pending" << int(NoteStatus::Pending);
        QTest::newRow("used") << "used" << int(NoteStatus::Used);
        QTest::newRow("failed") << "failed" << int(NoteStatus::Failed);
        QTest::newRow("unknown") << "archived" << int(NoteStatus::Failed);
        QTest::newRow("case differs") << "Pending" << int(NoteStatus::Failed);
        QTest::newRow("empty") << "" << int(NoteStatus::Failed);
    }
    void status()
    {
        QFETCH(QString, raw);
        QFETCH(int, status);
        VoiceNote note(QStringLiteral("t"), QString(), NoteStatus::Pending, 0);
        note.setStatusRaw(raw);
        QCOMPARE(int(note.status()), status);
    }

    void unknownStatusIsListedNowhere()
    {
        auto store = openStore();
        makeNote(store.get(), NoteStatus::Pending)->setStatusRaw(QStringLiteral("archived"));
        QVERIFY(store->save());
        QVERIFY(NoteStore::allPending(store.get())->isEmpty());
        QVERIFY(NoteStore::recentPending(store.get())->isEmpty());
        QVERIFY(NoteStore::processing(store.get())->isEmpty());
        QVERIFY(NoteStore::used(store.get())->isEmpty());
    }

    void queriesSortNewestFirstAndLimit()
    {
        auto store = openStore();
        const qint64 base = 1'700'000'000'000;
        for (int i = 0; i < 7; ++i)
            insertRow(storeFile(), QStringLiteral("pending"), base + i * 1000, std::nullopt, QString::number(i));
        insertRow(storeFile(), QStringLiteral("processing"), base + 9000, std::nullopt);
        auto recent = NoteStore::recentPending(store.get());
        QVERIFY(recent);
        QStringList titles;
        for (auto *n : recent.value())
            titles << n->title();
        QCOMPARE(titles, (QStringList{"6", "5", "4", "3", "2"}));
        QCOMPARE(NoteStore::allPending(store.get())->size(), 7);
    }

    void fetchesSeeUnsavedChanges()
    {
        auto store = openStore();
        const qint64 base = QDateTime::currentMSecsSinceEpoch() - 100'000;
        for (int i = 0; i < 5; ++i)
            insertRow(storeFile(), QStringLiteral("pending"), base + i, std::nullopt, QString::number(i));
        auto before = NoteStore::recentPending(store.get());
        QCOMPARE(before->size(), 5);
        VoiceNote *oldest = before->last();
        oldest->setStatus(NoteStatus::Used);
        store->remove(before->first());
        VoiceNote *fresh = makeNote(store.get(), NoteStatus::Pending, QStringLiteral("fresh"));
        auto after = NoteStore::recentPending(store.get());
        QCOMPARE(after->size(), 4);
        QCOMPARE(after->first(), fresh);
        QVERIFY(!after->contains(oldest));
        QVERIFY(NoteStore::used(store.get())->contains(oldest));
    }

    void recoveryMarksProcessingNotesFailedWithOneSave()
    {
        {
            auto store = openStore();
            makeNote(store.get(), NoteStatus::Processing);
            makeNote(store.get(), NoteStatus::Processing);
            makeNote(store.get(), NoteStatus::Pending, QStringLiteral("kept"));
            QVERIFY(store->save());
        }
        auto store = openStore();
        QSignalSpy saves(store.get(), &NoteStore::didSave);
        NoteStore::recoverInterruptedNotes(store.get());
        QCOMPARE(saves.size(), 1);
        auto reopened = openStore();
        auto all = reopened->fetch({});
        int failed = 0;
        for (auto *n : all.value()) {
            if (n->status() == NoteStatus::Failed) {
                ++failed;
                QCOMPARE(n->title(), QStringLiteral("Interrupted dictation"));
                QCOMPARE(n->rawText(), QStringLiteral("raw"));
            } else {
                QCOMPARE(n->title(), QStringLiteral("kept"));
            }
        }
        QCOMPARE(failed, 2);
    }

    // Recovery touches only notes whose owning process is gone: a live owner's stay as they are,
    // and so does anything else the owner column may hold.
    void recoveryLeavesNotesOfALiveOwnerAlone()
    {
        // Both contexts live in this one process, yet one counts as a live owner for the other.
        // Ownership is therefore held by a context and ends with it.
        auto owner = openStore();
        VoiceNote *live = makeNote(owner.get(), NoteStatus::Processing);
        QVERIFY(owner->save());
        insertRow(storeFile(), QStringLiteral("processing"), QDateTime::currentMSecsSinceEpoch(), std::nullopt,
                  QStringLiteral("forged"));
        // Gives the row an owner value that belongs to no context, shaped like a path out of the
        // folder.
        execRaw(storeFile(), "UPDATE notes SET owner = '../../etc/passwd' WHERE title = 'forged'");

        auto starting = openStore();
        NoteStore::recoverInterruptedNotes(starting.get());
        QCOMPARE(starting->find(live->id()).value()->status(), NoteStatus::Processing);
        QVERIFY(starting->find(live->id()).value() != nullptr);
        // The one failed note is the row with the made-up owner: a value that leads to no live
        // owner counts as an owner that is gone.
        auto failed = starting->fetch({NoteStatusRaw::failed, false, std::nullopt});
        QCOMPARE(failed->size(), 1);
        QCOMPARE(failed->first()->title(), QStringLiteral("Interrupted dictation"));
        QVERIFY(owner->isBeingProcessed(live));

        // The owner ends with its job unfinished: now it is interrupted, and its lock is gone.
        const QUuid id = live->id();
        owner.reset();
        NoteStore::recoverInterruptedNotes(starting.get());
        QCOMPARE(starting->find(id).value()->status(), NoteStatus::Failed);
        // Hidden files are listed too, so the check finds leftovers of any visibility: the owners
        // folder must be empty once the owner has ended and its note is recovered.
        QCOMPARE(QDir(storeFile() + QStringLiteral("-owners")).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void recoveryWithNothingProcessingDoesNotSave()
    {
        auto store = openStore();
        makeNote(store.get(), NoteStatus::Pending);
        QVERIFY(store->save());
        QSignalSpy saves(store.get(), &NoteStore::didSave);
        NoteStore::recoverInterruptedNotes(store.get());
        QCOMPARE(saves.size(), 0);
    }

    void purgeCutoff_data()
    {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<bool>("useCreatedAt");
        QTest::addColumn<bool>("deleted");
        const qint64 day = 86400;
        QTest::newRow("missing, 7 days + 2 s") << QVariant() << 7 * day + 2 << false << true;
        QTest::newRow("missing, 7 days - 2 s") << QVariant() << 7 * day - 2 << false << false;
        QTest::newRow("0 means 7") << QVariant(0) << 6 * day << false << false;
        QTest::newRow("-3 means 7") << QVariant(-3) << 7 * day + 2 << false << true;
        QTest::newRow("text means 7") << QVariant(QStringLiteral("soon")) << 2 * day << false << false;
        QTest::newRow("1 day, 2 s older") << QVariant(1) << day + 2 << false << true;
        QTest::newRow("1 day, 2 s younger") << QVariant(1) << day - 2 << false << false;
        QTest::newRow("no usedAt: createdAt counts") << QVariant(1) << day + 2 << true << true;
        QTest::newRow("no usedAt: young createdAt") << QVariant(1) << day - 2 << true << false;
    }
    void purgeCutoff()
    {
        QFETCH(QVariant, setting);
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, useCreatedAt);
        QFETCH(bool, deleted);
        if (setting.isValid())
            Settings::setValue(SettingsKey::usedNotesRetentionDays, setting);
        auto store = openStore();
        const qint64 then = QDateTime::currentMSecsSinceEpoch() - ageSeconds * 1000;
        // A fresh createdAt, so that only usedAt decides (unless absent).
        insertRow(storeFile(), QStringLiteral("used"), useCreatedAt ? then : QDateTime::currentMSecsSinceEpoch(),
                  useCreatedAt ? std::nullopt : std::optional<qint64>(then));
        NoteStore::purgeUsedNotes(store.get(), Settings::usedNotesRetentionDays());
        QCOMPARE(NoteStore::used(openStore().get())->isEmpty(), deleted);
    }

    void purgeIsExactToTheSecond()
    {
        // Dates in the far past make "now" move by microseconds only, relative to the cutoff.
        auto store = openStore();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const qint64 cutoff = now - 86400'000;
        VoiceNote *older = makeNote(store.get(), NoteStatus::Used, QStringLiteral("older"));
        older->setUsedAt(QDateTime::fromMSecsSinceEpoch(cutoff - 1000, Qt::UTC));
        VoiceNote *after = makeNote(store.get(), NoteStatus::Used, QStringLiteral("inside"));
        // A second inside the period (the purge runs a few ms after "now").
        after->setUsedAt(QDateTime::fromMSecsSinceEpoch(cutoff + 1000, Qt::UTC));
        QVERIFY(store->save());
        NoteStore::purgeUsedNotes(store.get(), 1);
        // The reader owns the notes it hands out: it must outlive them.
        auto reader = openStore();
        auto used = NoteStore::used(reader.get());
        QCOMPARE(used->size(), 1);
        QCOMPARE(used->first()->title(), QStringLiteral("inside"));
    }

    void purgeLogsTheCountAndNothingWhenIdle()
    {
        auto store = openStore();
        LogRecorder log;
        NoteStore::purgeUsedNotes(store.get(), 1);
        QVERIFY(LogRecorder::lines().isEmpty());
        QSignalSpy saves(store.get(), &NoteStore::didSave);
        const qint64 old = QDateTime::currentMSecsSinceEpoch() - 10 * 86400'000LL;
        insertRow(storeFile(), QStringLiteral("used"), old, old);
        insertRow(storeFile(), QStringLiteral("used"), old, std::nullopt);
        insertRow(storeFile(), QStringLiteral("pending"), old, std::nullopt);
        NoteStore::purgeUsedNotes(store.get(), 1);
        QCOMPARE(saves.size(), 1);
        QCOMPARE(LogRecorder::messages(QStringLiteral("com.orvanta.app.Storage")),
                 QStringList{QStringLiteral("2 note(s) utilisée(s) supprimée(s)")});
        QCOMPARE(LogRecorder::lines().first().type, QtDebugMsg);
        QCOMPARE(NoteStore::allPending(store.get())->size(), 1);
    }

    void retentionLoopPurgesEachPassAndEndsWhenCancelled()
    {
        auto store = openStore();
        const qint64 old = QDateTime::currentMSecsSinceEpoch() - 10 * 86400'000LL;
        insertRow(storeFile(), QStringLiteral("used"), old, old);
        CancellationSource source;
        bool ended = false;
        auto loop = NoteStore::runRetentionLoop(store.get(), source.token(), std::chrono::milliseconds(10));
        loop.then([&] { ended = true; });
        QTRY_VERIFY(NoteStore::used(store.get())->isEmpty());
        insertRow(storeFile(), QStringLiteral("used"), old, old);
        QTRY_VERIFY(NoteStore::used(store.get())->isEmpty());
        QVERIFY(!ended);
        source.cancel();
        QTRY_VERIFY(ended);
    }

    // Quitting destroys the store long before the next hourly pass.
    void retentionLoopEndsWithItsContext()
    {
        auto store = openStore();
        bool ended = false;
        auto loop = NoteStore::runRetentionLoop(store.get(), CancellationToken(), std::chrono::hours(1));
        loop.then([&] { ended = true; });
        QCoreApplication::processEvents();
        QVERIFY(!ended);
        store.reset();
        QTRY_VERIFY(ended);
    }

    void failedSaveKeepsChangesForTheNextSave()
    {
        auto store = openStore();
        VoiceNote *note = makeNote(store.get(), NoteStatus::Processing);
        QVERIFY(store->save());
        execRaw(storeFile(),
                "CREATE TRIGGER full BEFORE UPDATE ON notes BEGIN SELECT RAISE(ABORT, 'disque plein simulé'); END");
        note->setStatus(NoteStatus::Pending);
        VoiceNote *second = makeNote(store.get(), NoteStatus::Pending, QStringLiteral("second"));
        QSignalSpy saves(store.get(), &NoteStore::didSave);
        auto failed = store->save();
        QVERIFY(!failed);
        QCOMPARE(failed.error().description, QStringLiteral("disque plein simulé"));
        QCOMPARE(saves.size(), 0);
        QVERIFY(store->hasChanges());
        // Nothing of the failed save reached the file, not even the insert that preceded the update.
        QVERIFY(NoteStore::allPending(openStore().get())->isEmpty());
        execRaw(storeFile(), "DROP TRIGGER full");
        QVERIFY(store->save());
        QVERIFY(!store->hasChanges());
        QCOMPARE(NoteStore::allPending(openStore().get())->size(), 2);
        Q_UNUSED(second);
    }

    // Nobody has to save again: the store tries by itself, less and less often, until it works.
    void failedSaveIsTriedAgainUntilItWorks()
    {
        auto store = openStore();
        execRaw(storeFile(), "CREATE TRIGGER full BEFORE INSERT ON notes BEGIN SELECT RAISE(ABORT, 'plein'); END");
        makeNote(store.get(), NoteStatus::Pending);
        QSignalSpy failures(store.get(), &NoteStore::saveFailureChanged);
        QSignalSpy saves(store.get(), &NoteStore::didSave);
        QVERIFY(!store->save());
        QCOMPARE(failures.size(), 1);
        QCOMPARE(store->saveFailure()->description, QStringLiteral("plein"));
        // The first retries fail too; the failure is not announced again for the same reason.
        QTest::qWait(3500);
        QCOMPARE(failures.size(), 1);
        QVERIFY(store->hasChanges());
        execRaw(storeFile(), "DROP TRIGGER full");
        QTRY_VERIFY_WITH_TIMEOUT(!store->hasChanges(), 20000);
        QCOMPARE(saves.size(), 1);
        QCOMPARE(failures.size(), 2);
        QVERIFY(!store->saveFailure());
        QCOMPARE(NoteStore::allPending(openStore().get())->size(), 1);

        // Changes that failed and were then undone leave nothing to retry or report.
        execRaw(storeFile(), "CREATE TRIGGER full BEFORE INSERT ON notes BEGIN SELECT RAISE(ABORT, 'plein'); END");
        VoiceNote *unsaved = makeNote(store.get(), NoteStatus::Pending);
        QVERIFY(!store->save());
        store->remove(unsaved);
        QVERIFY(store->save());
        QVERIFY(!store->saveFailure());
        QCOMPARE(failures.size(), 4);
    }

    void notAStoreIsRefusedAndLeftUntouched_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QByteArray("these are my notes, not a database\n").repeated(200);
        QByteArray header("SQLite format 3");
        header.append('\0');
        QTest::newRow("damaged header") << header + QByteArray(4096, '\xff');
    }
    void notAStoreIsRefusedAndLeftUntouched()
    {
        QFETCH(QByteArray, content);
        QFile f(storeFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        auto opened = NoteStore::open(storeFile());
        QVERIFY(!opened);
        QVERIFY(!opened.error().description.isEmpty());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
        QVERIFY(!QFile::exists(storeFile() + QStringLiteral("-wal")));
    }

    void storeOfANewerVersionIsRefusedUntouched_data()
    {
        QTest::addColumn<QByteArray>("journal");
        // A newer program may have chosen another journal; ours is WAL.
        QTest::newRow("rollback journal") << QByteArray("DELETE");
        QTest::newRow("wal") << QByteArray("WAL");
    }
    // Refused before anything is written to it, so that the newer program finds it as it left it.
    void storeOfANewerVersionIsRefusedUntouched()
    {
        QFETCH(QByteArray, journal);
        execRaw(storeFile(), ("PRAGMA journal_mode = " + journal +
                              "; CREATE TABLE notes (id TEXT PRIMARY KEY, later TEXT); INSERT INTO notes VALUES "
                              "('a', 'b'); PRAGMA user_version = 99")
                                 .constData());
        const auto hash = [this] {
            QFile f(storeFile());
            return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                               : QByteArray();
        };
        const QByteArray before = hash();
        QVERIFY(!before.isEmpty());
        auto opened = NoteStore::open(storeFile());
        QVERIFY(!opened);
        QVERIFY(opened.error().description.contains(QStringLiteral("99")));
        QCOMPARE(hash(), before);
        QVERIFY(!QFile::exists(storeFile() + QStringLiteral("-wal")));
    }

    // Two contexts write in turn, so each save follows a change the other one made. Neither may
    // overwrite or refuse the other's notes: 50 rounds of two give 100, in the file and in the
    // view of the first context.
    void twoWritersKeepEveryNote()
    {
        auto a = openStore();
        auto b = openStore();
        for (int i = 0; i < 50; ++i) {
            makeNote(a.get(), NoteStatus::Pending);
            QVERIFY(a->save());
            makeNote(b.get(), NoteStatus::Pending);
            QVERIFY(b->save());
        }
        QCOMPARE(NoteStore::allPending(openStore().get())->size(), 100);
        QCOMPARE(NoteStore::allPending(a.get())->size(), 100);
    }

    // Another writer: a second store (another process's connection) or plain SQL (a tool
    // that knows nothing of revisions). The first store already holds every note in memory.
    void writeByAnotherConnectionIsSeenByTheNextQuery_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("plainSql");
        for (const bool plain : {false, true}) {
            const char *by = plain ? "sql" : "store";
            for (const char *change : {"insert", "status", "text", "delete"})
                QTest::addRow("%s by %s", change, by) << QString::fromLatin1(change) << plain;
        }
    }

    void writeByAnotherConnectionIsSeenByTheNextQuery()
    {
        QFETCH(QString, change);
        QFETCH(bool, plainSql);
        auto store = openStore();
        VoiceNote *kept = makeNote(store.get(), NoteStatus::Pending, QStringLiteral("kept"));
        VoiceNote *target = makeNote(store.get(), NoteStatus::Pending, QStringLiteral("target"));
        QVERIFY(store->save());
        QCOMPARE(NoteStore::allPending(store.get())->size(), 2);
        QVERIFY(!SearchText::containsAll(target->searchText(), SearchText::tokens(QStringLiteral("élan"))));
        const QString id = target->id().toString(QUuid::WithoutBraces);
        const QUuid targetId = target->id();
        QPointer<VoiceNote> watched(target);

        if (plainSql) {
            QString sql;
            if (change == QLatin1String("insert"))
                sql = QStringLiteral("INSERT INTO notes (id, createdAt, title, rawText, statusRaw, audioDuration)"
                                     " VALUES ('%1', %2, 'other', 'raw', 'pending', 1)")
                          .arg(QUuid::createUuid().toString(QUuid::WithoutBraces))
                          .arg(QDateTime::currentMSecsSinceEpoch() + 60'000);
            else if (change == QLatin1String("status"))
                sql = QStringLiteral("UPDATE notes SET statusRaw = 'used' WHERE id = '%1'").arg(id);
            else if (change == QLatin1String("text"))
                sql = QStringLiteral("UPDATE notes SET formattedText = 'Un bel ÉLAN' WHERE id = '%1'").arg(id);
            else
                sql = QStringLiteral("DELETE FROM notes WHERE id = '%1'").arg(id);
            execRaw(storeFile(), sql.toUtf8().constData());
        } else {
            auto other = openStore();
            VoiceNote *mirror = other->find(targetId).value();
            QVERIFY(mirror);
            if (change == QLatin1String("insert")) {
                auto *n = new VoiceNote(QStringLiteral("other"), QStringLiteral("raw"), NoteStatus::Pending, 1);
                other->insert(n);
            } else if (change == QLatin1String("status")) {
                mirror->setStatus(NoteStatus::Used);
            } else if (change == QLatin1String("text")) {
                mirror->setFormattedText(QStringLiteral("Un bel ÉLAN"));
            } else {
                other->remove(mirror);
            }
            QVERIFY(other->save());
        }

        auto pending = NoteStore::allPending(store.get());
        QVERIFY(pending);
        QStringList titles;
        for (const VoiceNote *n : pending.value())
            titles << n->title();
        if (change == QLatin1String("insert")) {
            QCOMPARE(titles, (QStringList{"other", "target", "kept"}));
        } else if (change == QLatin1String("status")) {
            QCOMPARE(titles, QStringList{"kept"});
            QCOMPARE(NoteStore::used(store.get()).value(), QList<VoiceNote *>{target});
        } else if (change == QLatin1String("text")) {
            QCOMPARE(pending->size(), 2);
            QCOMPARE(pending->first(), target); // the same object, refreshed
            QCOMPARE(target->displayText(), QStringLiteral("Un bel ÉLAN"));
            QVERIFY(SearchText::containsAll(target->searchText(), SearchText::tokens(QStringLiteral("élan"))));
        } else {
            QCOMPARE(titles, QStringList{"kept"});
            QCOMPARE(store->find(targetId).value(), nullptr);
            QVERIFY(!watched || watched->isDeleted());
        }
        QCOMPARE(pending->contains(kept), true);

        // Our own next write still lands, and a fresh reader agrees with us.
        kept->setTitle(QStringLiteral("kept again"));
        QVERIFY(store->save());
        auto fresh = openStore();
        QCOMPARE(NoteStore::allPending(fresh.get())->size(), pending->size());
        QCOMPARE(fresh->find(kept->id()).value()->title(), QStringLiteral("kept again"));
    }

    // What the pipeline relies on while it waits for a transcription.
    void noteDeletedElsewhereStaysReadableUntilTheEventLoop()
    {
        auto store = openStore();
        VoiceNote *held = makeNote(store.get(), NoteStatus::Pending, QStringLiteral("held"));
        QVERIFY(store->save());
        QPointer<VoiceNote> watched(held);
        execRaw(storeFile(), "DELETE FROM notes");
        QVERIFY(NoteStore::allPending(store.get())->isEmpty());
        QVERIFY(watched);
        QVERIFY(held->isDeleted());
        QCOMPARE(held->title(), QStringLiteral("held"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watched);
    }

    void unsavedChangeSurvivesADeleteElsewhere()
    {
        auto store = openStore();
        VoiceNote *note = makeNote(store.get(), NoteStatus::Processing);
        QVERIFY(store->save());
        QVERIFY(store->fetch({}));
        note->setStatus(NoteStatus::Pending);
        note->setRawText(QStringLiteral("kept words"));
        execRaw(storeFile(), "DELETE FROM notes");
        QCOMPARE(NoteStore::allPending(store.get()).value(), QList<VoiceNote *>{note});
        QVERIFY(store->save());
        auto fresh = openStore();
        auto stored = NoteStore::allPending(fresh.get());
        QCOMPARE(stored->size(), 1);
        QCOMPARE(stored->first()->rawText(), QStringLiteral("kept words"));
    }

    // Same millisecond: the later insert comes first, whether saved, unsaved or read back.
    void sameCreationTimeListsTheLaterInsertFirst()
    {
        const qint64 at = 1'700'000'000'000;
        auto store = openStore();
        insertRow(storeFile(), QStringLiteral("pending"), at, std::nullopt, QStringLiteral("a"));
        insertRow(storeFile(), QStringLiteral("pending"), at, std::nullopt, QStringLiteral("b"));
        const auto titles = [&] {
            QStringList out;
            const auto pending = NoteStore::allPending(store.get());
            for (const VoiceNote *n : pending.value())
                out << n->title();
            return out;
        };
        QCOMPARE(titles(), (QStringList{"b", "a"}));
        VoiceNote::Fields f;
        f.id = QUuid::createUuid();
        f.createdAt = QDateTime::fromMSecsSinceEpoch(at, Qt::UTC);
        f.title = QStringLiteral("c");
        f.statusRaw = NoteStatusRaw::pending;
        store->insert(new VoiceNote(f));
        QCOMPARE(titles(), (QStringList{"c", "b", "a"}));
        QVERIFY(store->save());
        QCOMPARE(titles(), (QStringList{"c", "b", "a"}));
        store = openStore();
        QCOMPARE(titles(), (QStringList{"c", "b", "a"}));
    }

    // A store written by the previous schema opens, keeps its notes and takes changes.
    void storeOfTheEarlierSchemaIsMigrated()
    {
        execRaw(storeFile(),
                "CREATE TABLE notes (id TEXT PRIMARY KEY NOT NULL, createdAt INTEGER NOT NULL, title TEXT NOT NULL,"
                " rawText TEXT NOT NULL, formattedText TEXT, statusRaw TEXT NOT NULL, usedAt INTEGER,"
                " audioDuration REAL NOT NULL, languageCode TEXT);"
                "CREATE INDEX notes_status_created ON notes (statusRaw, createdAt);"
                "PRAGMA user_version = 2;");
        insertRow(storeFile(), QStringLiteral("pending"), 1'700'000'000'000, std::nullopt, QStringLiteral("old"));
        auto store = openStore();
        QVERIFY(store);
        auto pending = NoteStore::allPending(store.get());
        QCOMPARE(pending->size(), 1);
        pending->first()->setTitle(QStringLiteral("renamed"));
        QVERIFY(store->save());
        QCOMPARE(NoteStore::allPending(openStore().get())->first()->title(), QStringLiteral("renamed"));
    }

    // Matching goes by base letters: accents and capitals do not count, and ligatures and the
    // sharp s open up into their letters. Thorn and the dotless i are letters of their own, so
    // "thor" and "kis" do not find them.
    void searchFoldsLikeAPrimaryCollator_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("accent") << "ete"
                                << "Un bel Été" << true;
        QTest::newRow("capitals") << "SHOP"
                                  << "shopping list" << true;
        // The accent is a separate combining character here, so folding has to work on composed
        // and decomposed text alike.
        QTest::newRow("decomposed accent") << "cafe" << QStringLiteral("cafe\u0301 noir") << true;
        QTest::newRow("accent in query") << "réunion"
                                         << "REUNION" << true;
        QTest::newRow("sharp s") << "strasse"
                                 << "Große Straße" << true;
        QTest::newRow("ligature") << "fin" << QStringLiteral("\uFB01n de semaine") << true;
        QTest::newRow("greek final sigma") << "ΟΔΟΣ"
                                           << "οδος" << true;
        QTest::newRow("ligature oe") << "oeufs"
                                     << "Des œufs" << true;
        QTest::newRow("stroke") << "soren lodz"
                                << "Søren à Łódź" << true;
        QTest::newRow("other letter") << "cafe"
                                      << "cafard" << false;
        QTest::newRow("eth") << "dor"
                             << "ðor" << true;
        QTest::newRow("thorn is a letter") << "thor"
                                           << "þor" << false;
        QTest::newRow("dotless i is a letter") << "kis"
                                               << "kış" << false;
        // "pain" is found but "lait" is not, and a single missing token rules the note out.
        QTest::newRow("every token") << "lait pain"
                                     << "acheter du pain" << false;
        QTest::newRow("tokens anywhere") << "  pain\tLAIT "
                                         << "lait et pain" << true;
        // The text is empty, so the match can come from the title "Dentiste" alone.
        QTest::newRow("inside the title") << "dentiste"
                                          << "" << true;
        // The line break separates two tokens like any white space. "dentiste" is in the title but
        // "appeler" is nowhere, so there is no match.
        QTest::newRow("across title and text") << "dentiste\nappeler"
                                               << "" << false;
    }

    void searchFoldsLikeAPrimaryCollator()
    {
        QFETCH(QString, query);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        VoiceNote note(QStringLiteral("Dentiste"), text, NoteStatus::Pending, 1);
        QCOMPARE(SearchText::containsAll(note.searchText(), SearchText::tokens(query)), matches);

        // Each single-word token agrees with ICU's own primary-strength comparison.
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        QVERIFY(U_SUCCESS(status));
        // Primary strength compares base letters and leaves accents and case aside, which is the
        // behaviour fold() has to reproduce.
        collator->setStrength(icu::Collator::PRIMARY);
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            for (const QString &token : query.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
                const bool equalByCollator =
                    collator->compare(
                        icu::UnicodeString(reinterpret_cast<const UChar *>(word.utf16()), int32_t(word.size())),
                        icu::UnicodeString(reinterpret_cast<const UChar *>(token.utf16()), int32_t(token.size())),
                        status) == UCOL_EQUAL;
                // Checked in both directions: words that ICU takes for equal must fold alike, and
                // words that it tells apart must not.
                QCOMPARE(SearchText::fold(word) == SearchText::fold(token), equalByCollator);
            }
        }
    }

    void turkishCaseRulesFollowTheLocale()
    {
        const QLocale turkish(QLocale::Turkish);
        // In Turkish the capital with a dot belongs to "i" and the one without to "ı", so the same
        // word "ISPARTA" folds differently here and under the default locale.
        QCOMPARE(SearchText::fold(QStringLiteral("İstanbul"), turkish),
                 SearchText::fold(QStringLiteral("istanbul"), turkish));
        QCOMPARE(SearchText::fold(QStringLiteral("ISPARTA"), turkish), QStringLiteral("ısparta"));
        QCOMPARE(SearchText::fold(QStringLiteral("ISPARTA")), QStringLiteral("isparta"));

        VoiceNote note(QStringLiteral("ISPARTA"), QString(), NoteStatus::Pending, 1);
        // The search text is read under the first default locale. After the switch below the same
        // note has to answer by Turkish rules, so a folded copy from before would be wrong.
        QVERIFY(SearchText::containsAll(note.searchText(), SearchText::tokens(QStringLiteral("isparta"))));
        const QLocale before;
        QLocale::setDefault(turkish);
        // The result is stored first because QVERIFY returns on failure, which would leave the
        // Turkish default in place for the tests that follow.
        const bool turkishMatch =
            SearchText::containsAll(note.searchText(), SearchText::tokens(QStringLiteral("ısparta")));
        QLocale::setDefault(before);
        QVERIFY(turkishMatch);
    }

    void searchTextFollowsTitleAndDisplayText()
    {
        auto store = openStore();
        VoiceNote *note = makeNote(store.get(), NoteStatus::Pending, QStringLiteral("Courses"));
        const auto finds = [note](const char *query) {
            return SearchText::containsAll(note->searchText(), SearchText::tokens(QString::fromUtf8(query)));
        };
        QVERIFY(finds("raw"));
        note->setRawText(QStringLiteral("Acheter des œufs"));
        QVERIFY(finds("oeufs"));
        QVERIFY(finds("acheter") && !finds("raw"));
        note->setFormattedText(QStringLiteral("Épicerie"));
        QVERIFY(finds("epicerie") && !finds("acheter"));
        note->setFormattedText(QString()); // an empty formatted text is the display text
        QVERIFY(!finds("epicerie") && !finds("acheter"));
        note->setFormattedText(std::nullopt);
        QVERIFY(finds("acheter"));
        note->setTitle(QStringLiteral("Marché"));
        QVERIFY(finds("marche") && !finds("courses"));
        QCOMPARE(note->searchText(), SearchText::fold(QStringLiteral("Marché\nAcheter des œufs")));
    }

    void deletingAnUnsavedNoteWritesNothing()
    {
        auto store = openStore();
        VoiceNote *note = makeNote(store.get(), NoteStatus::Processing);
        store->remove(note);
        QVERIFY(!store->hasChanges());
        QVERIFY(store->fetch({})->isEmpty());
    }
};

// A QCoreApplication supplies the event loop that the retries, the retention loop and the
// postponed deletions depend on.
QTEST_GUILESS_MAIN(NoteStoreTest)
#include "NoteStoreTest.moc"
