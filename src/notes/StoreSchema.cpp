#include "notes/StoreSchema.h"

#include "notes/Sqlite.h"

#include <QCoreApplication>

#include <array>

namespace StoreSchema {

namespace {

// Each step moves the schema from version (index) to version (index + 1).
const std::array<const char *, 4> migrations = {
    "CREATE TABLE notes ("
    " id TEXT PRIMARY KEY NOT NULL,"
    " createdAt INTEGER NOT NULL,"
    " title TEXT NOT NULL,"
    " rawText TEXT NOT NULL,"
    " formattedText TEXT,"
    " statusRaw TEXT NOT NULL,"
    " usedAt INTEGER,"
    " audioDuration REAL NOT NULL,"
    " languageCode TEXT"
    ")",
    "CREATE INDEX notes_status_created ON notes (statusRaw, createdAt)",
    // Lists are answered from memory now. A revision per row lets a store that holds the notes
    // re-read only the rows another connection changed; the trigger covers writers that do not
    // bump it themselves.
    "DROP INDEX notes_status_created;"
    "ALTER TABLE notes ADD COLUMN revision INTEGER NOT NULL DEFAULT 0;"
    "CREATE INDEX notes_revision ON notes (revision);"
    "CREATE TRIGGER notes_bump_revision AFTER UPDATE ON notes FOR EACH ROW WHEN NEW.revision = OLD.revision"
    " BEGIN UPDATE notes SET revision = OLD.revision + 1 WHERE rowid = NEW.rowid; END",
    // The process that works on a "processing" note: the token of the lock it holds while it
    // lives (NULL for any other status).
    "ALTER TABLE notes ADD COLUMN owner TEXT",
};

int userVersion(sqlite3 *db, bool *ok)
{
    sqlite3_stmt *s = nullptr;
    *ok = false;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr) != SQLITE_OK)
        return 0;
    int version = 0;
    if (sqlite3_step(s) == SQLITE_ROW) {
        version = sqlite3_column_int(s, 0);
        *ok = true;
    }
    sqlite3_finalize(s);
    return version;
}

StoreError rolledBack(sqlite3 *db)
{
    StoreError e = Sqlite::errorOf(db);
    Sqlite::exec(db, "ROLLBACK");
    return e;
}

} // namespace

int version()
{
    return int(migrations.size());
}

Expected<Done, StoreError> prepare(sqlite3 *db, int target)
{
    using Sqlite::errorOf;
    using Sqlite::exec;
    // Reading the schema first: a file that is not a store fails here, before anything is written.
    if (!exec(db, "SELECT count(*) FROM sqlite_schema"))
        return errorOf(db);
    bool ok = false;
    int current = userVersion(db, &ok);
    if (!ok)
        return errorOf(db);
    if (current > version())
        return StoreError{
            QCoreApplication::translate(
                "StoreSchema", "the notes were written by a newer version of Orvanta (schema %1, this one knows %2)")
                .arg(current)
                .arg(version())};
    if (!exec(db, "PRAGMA journal_mode = WAL"))
        return errorOf(db);
    // FULL: a committed transaction survives a power cut, not only a crash.
    if (!exec(db, "PRAGMA synchronous = FULL"))
        return errorOf(db);
    while (current < target) {
        if (!exec(db, "BEGIN IMMEDIATE"))
            return errorOf(db);
        // Another process may have migrated while we waited for the lock.
        current = userVersion(db, &ok);
        if (!ok)
            return rolledBack(db);
        if (current >= target) {
            exec(db, "COMMIT");
            break;
        }
        const QByteArray bump = "PRAGMA user_version = " + QByteArray::number(current + 1);
        if (!exec(db, migrations[size_t(current)]) || !exec(db, bump.constData()) || !exec(db, "COMMIT"))
            return rolledBack(db);
        ++current;
    }
    return Done{};
}

} // namespace StoreSchema
