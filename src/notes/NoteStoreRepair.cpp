#include "notes/NoteRow.h"
#include "notes/NoteStore.h"
#include "notes/Sqlite.h"

#include <QFile>
#include <QFileInfo>

// The integrity check and the repaired copy: read-only connections to a store that may be damaged.

namespace {
struct Connection
{
    sqlite3 *db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
    StoreError error() const { return Sqlite::errorOf(db); }
};

// Read-only, and without creating a file that is missing.
Expected<Done, StoreError> openReadOnly(const QString &path, Connection &c)
{
    if (!QFileInfo(path).isFile())
        return StoreError{NoteStore::tr("There is no note store at %1").arg(path)};
    const QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    if (sqlite3_open_v2(file.constData(), &c.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return c.error();
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, 5000);
    return Done{};
}
} // namespace

Expected<QStringList, StoreError> NoteStore::checkIntegrity(const QString &path)
{
    Connection c;
    if (auto opened = openReadOnly(path, c); !opened)
        return opened.error();
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(c.db, "PRAGMA integrity_check(100)", -1, &s, nullptr) != SQLITE_OK)
        return c.error();
    QStringList problems;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        problems.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))));
    if (rc != SQLITE_DONE) {
        // Damage bad enough to stop the check is its finding, not a failure to check.
        const StoreError e = c.error();
        sqlite3_finalize(s);
        if (!e.isDamage())
            return e;
        problems.append(e.description);
        return problems;
    }
    sqlite3_finalize(s);
    if (problems == QStringList{QStringLiteral("ok")})
        problems.clear();
    return problems;
}

Expected<NoteStore::RepairedCopy, StoreError> NoteStore::writeRepairedCopy(const QString &path)
{
    Connection from;
    if (auto opened = openReadOnly(path, from); !opened)
        return opened.error();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    RepairedCopy result;
    result.path = path + QStringLiteral(".repaired-") + stamp;
    for (int n = 2; QFileInfo::exists(result.path); ++n)
        result.path = path + QStringLiteral(".repaired-%1-%2").arg(stamp).arg(n);

    // A fresh store of this version, then every row the damaged table still gives, read in the
    // table's own order and never through an index (the part that is most often damaged).
    // Owners are not copied: nothing runs for the copy, so its processing notes are interrupted.
    if (auto fresh = NoteStore::open(result.path); !fresh) {
        QFile::remove(result.path);
        return fresh.error();
    }
    const auto failed = [&](StoreError e) {
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(result.path + suffix);
        return e;
    };
    Connection to;
    const QByteArray target = QFile::encodeName(result.path);
    if (sqlite3_open_v2(target.constData(), &to.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return failed(to.error());
    sqlite3_stmt *read = nullptr;
    sqlite3_stmt *write = nullptr;
    const char *columns = NoteRow::columns;
    if (sqlite3_prepare_v2(from.db, QByteArray("SELECT ").append(columns).append(" FROM notes NOT INDEXED").constData(),
                           -1, &read, nullptr) != SQLITE_OK)
        return failed(from.error());
    if (sqlite3_prepare_v2(to.db,
                           QByteArray("INSERT OR IGNORE INTO notes (")
                               .append(columns)
                               .append(") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)")
                               .constData(),
                           -1, &write, nullptr) != SQLITE_OK) {
        sqlite3_finalize(read);
        return failed(to.error());
    }
    sqlite3_exec(to.db, "BEGIN", nullptr, nullptr, nullptr);
    int rc;
    while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
        for (int i = 0; i < 9; ++i)
            sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
        if (sqlite3_step(write) == SQLITE_DONE)
            ++result.copied;
        sqlite3_reset(write);
    }
    // Rows past a damaged table page are lost; the copy says how many it holds.
    result.complete = rc == SQLITE_DONE;
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    if (sqlite3_exec(to.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed(to.error());
    return result;
}
