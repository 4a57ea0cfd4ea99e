#pragma once

#include "core/Expected.h"
#include "notes/Sqlite.h"
#include "notes/StoreError.h"
#include "notes/VoiceNote.h"

#include <QList>

// The rows that a reader of the notes table holds in memory, by rowid, each with the revision it
// read.
class RowReader
{
public:
    virtual ~RowReader() = default;
    virtual qsizetype rowCount() const = 0;
    virtual QList<qint64> rowIds() const = 0;
    // Nothing for a row the reader does not hold.
    virtual std::optional<qint64> revisionOf(qint64 rowid) const = 0;
    // Whether the reader holds the row for a note other than id: SQLite gives the rowid of a
    // deleted last row to the next insert, which starts at the same revision.
    virtual bool holdsOtherNote(qint64 rowid, const QUuid &id) const = 0;
    // A row that is new to the reader or whose revision changed.
    virtual void rowRead(qint64 rowid, qint64 revision, VoiceNote::Fields fields) = 0;
    // A row that is no longer in the table.
    virtual void rowGone(qint64 rowid) = 0;
};

// Keeps a reader up to date with what other connections (the command line, a second process)
// commit to the store file. The first update reads every row; each later one first asks SQLite
// whether another connection committed since, and if so reads again only the rows whose revision
// changed, and tells of the rows that are gone.
class StoreSync
{
public:
    // db holds the current schema and outlives this object.
    bool prepare(sqlite3 *db);

    Expected<Done, StoreError> update(RowReader &reader);

private:
    Expected<Done, StoreError> readAll(RowReader &reader);
    Expected<Done, StoreError> readChanged(RowReader &reader, bool *readEverything);

    sqlite3 *m_db = nullptr;
    Sqlite::Statement m_all, m_byRow, m_revisions, m_lastIds, m_versionQuery;
    bool m_loaded = false;
    qint64 m_dataVersion = 0;
};
