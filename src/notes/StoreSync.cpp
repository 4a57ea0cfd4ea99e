#include "notes/StoreSync.h"

#include "notes/NoteRow.h"

#include <QSet>

namespace {
// Above this many changed rows one full read is cheaper than reading them one by one.
constexpr qsizetype rowByRowLimit = 256;

StoreError resetAfterError(sqlite3 *db, sqlite3_stmt *s)
{
    StoreError e = Sqlite::errorOf(db);
    sqlite3_reset(s);
    return e;
}
} // namespace

bool StoreSync::prepare(sqlite3 *db)
{
    m_db = db;
    return m_all.prepare(db, QByteArray("SELECT ") + NoteRow::readColumns + " FROM notes") &&
           m_byRow.prepare(db, QByteArray("SELECT ") + NoteRow::readColumns + " FROM notes WHERE rowid = ?1") &&
           m_revisions.prepare(db, "SELECT rowid, revision FROM notes INDEXED BY notes_revision") &&
           m_lastIds.prepare(db, "SELECT rowid, id FROM notes ORDER BY rowid DESC") &&
           m_versionQuery.prepare(db, "PRAGMA data_version");
}

Expected<Done, StoreError> StoreSync::update(RowReader &reader)
{
    sqlite3_stmt *v = m_versionQuery.begin();
    if (sqlite3_step(v) != SQLITE_ROW)
        return resetAfterError(m_db, v);
    // Read before the rows: a commit that lands while we read shows up at the next update.
    const qint64 version = sqlite3_column_int64(v, 0);
    sqlite3_reset(v);
    if (m_loaded && version == m_dataVersion)
        return Done{};
    Expected<Done, StoreError> read = Done{};
    if (!m_loaded) {
        read = readAll(reader);
    } else {
        bool everything = false;
        read = readChanged(reader, &everything);
        if (read && everything)
            read = readAll(reader);
    }
    if (read) {
        m_loaded = true;
        m_dataVersion = version;
    }
    return read;
}

Expected<Done, StoreError> StoreSync::readAll(RowReader &reader)
{
    sqlite3_stmt *s = m_all.begin();
    // Rows can only have gone when some were known before.
    const bool knewRows = reader.rowCount() > 0;
    QSet<qint64> seen;
    if (knewRows)
        seen.reserve(reader.rowCount());
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const qint64 rowid = sqlite3_column_int64(s, 0);
        if (knewRows)
            seen.insert(rowid);
        reader.rowRead(rowid, sqlite3_column_int64(s, 1), NoteRow::read(s));
    }
    if (rc != SQLITE_DONE)
        return resetAfterError(m_db, s);
    sqlite3_reset(s);
    if (knewRows && seen.size() != reader.rowCount()) {
        const QList<qint64> known = reader.rowIds();
        for (const qint64 rowid : known)
            if (!seen.contains(rowid))
                reader.rowGone(rowid);
    }
    return Done{};
}

Expected<Done, StoreError> StoreSync::readChanged(RowReader &reader, bool *readEverything)
{
    // Another connection committed: find the rows that are new, changed or gone.
    // A rowid given again to a new note is above every row that stayed: reading down from the
    // last row, the first one still holding the note the reader holds ends the search.
    QSet<qint64> reused;
    sqlite3_stmt *ids = m_lastIds.begin();
    int idsRc;
    while ((idsRc = sqlite3_step(ids)) == SQLITE_ROW) {
        const auto *id = reinterpret_cast<const char *>(sqlite3_column_text(ids, 1));
        const qint64 rowid = sqlite3_column_int64(ids, 0);
        if (reader.holdsOtherNote(rowid, QUuid::fromString(QLatin1StringView(id, sqlite3_column_bytes(ids, 1)))))
            reused.insert(rowid);
        else if (reader.revisionOf(rowid))
            break;
    }
    if (idsRc != SQLITE_ROW && idsRc != SQLITE_DONE)
        return resetAfterError(m_db, ids);
    sqlite3_reset(ids);
    QList<qint64> stale;
    QSet<qint64> seen;
    // The second pass, which also collects every row id, runs only when rows disappeared.
    for (int pass = 0; pass < 2; ++pass) {
        sqlite3_stmt *s = m_revisions.begin();
        stale.clear();
        qsizetype known = 0;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const qint64 rowid = sqlite3_column_int64(s, 0);
            if (pass == 1)
                seen.insert(rowid);
            const std::optional<qint64> revision = reader.revisionOf(rowid);
            known += revision ? 1 : 0;
            if (!revision || *revision != sqlite3_column_int64(s, 1) || reused.contains(rowid))
                stale.append(rowid);
        }
        if (rc != SQLITE_DONE)
            return resetAfterError(m_db, s);
        sqlite3_reset(s);
        if (stale.size() > rowByRowLimit) {
            *readEverything = true;
            return Done{};
        }
        if (known == reader.rowCount())
            break;
        if (pass == 1) {
            const QList<qint64> rows = reader.rowIds();
            for (const qint64 rowid : rows)
                if (!seen.contains(rowid))
                    reader.rowGone(rowid);
        }
    }
    for (const qint64 rowid : std::as_const(stale)) {
        sqlite3_stmt *r = m_byRow.begin();
        sqlite3_bind_int64(r, 1, rowid);
        const int rc = sqlite3_step(r);
        if (rc == SQLITE_ROW)
            reader.rowRead(rowid, sqlite3_column_int64(r, 1), NoteRow::read(r));
        else if (rc != SQLITE_DONE)
            return resetAfterError(m_db, r);
        // SQLITE_DONE: deleted since the scan; the next update sees the new data version.
        sqlite3_reset(r);
    }
    return Done{};
}
