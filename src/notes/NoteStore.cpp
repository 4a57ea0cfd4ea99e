#include "notes/NoteStore.h"

#include "core/Logging.h"
#include "core/PrivateFiles.h"
#include "notes/NoteOwners.h"
#include "notes/NoteRow.h"
#include "notes/Sqlite.h"
#include "notes/StoreSchema.h"
#include "notes/StoreSync.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

struct NoteStore::Statements
{
    Sqlite::Statement insert, update, remove, begin, commit, rollback;

    bool prepare(sqlite3 *db)
    {
        return insert.prepare(db, QByteArray("INSERT INTO notes (") + NoteRow::columns +
                                      ", owner) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)") &&
               update.prepare(db, "UPDATE notes SET createdAt = ?2, title = ?3, rawText = ?4, formattedText = ?5,"
                                  " statusRaw = ?6, usedAt = ?7, audioDuration = ?8, languageCode = ?9, owner = ?10,"
                                  " revision = revision + 1 WHERE id = ?1 RETURNING revision") &&
               remove.prepare(db, "DELETE FROM notes WHERE id = ?1") && begin.prepare(db, "BEGIN IMMEDIATE") &&
               commit.prepare(db, "COMMIT") && rollback.prepare(db, "ROLLBACK");
    }
};

// The store's rows as StoreSync sees them.
class NoteStore::Rows : public RowReader
{
public:
    explicit Rows(NoteStore &store)
        : m_store(store)
    {}

    qsizetype rowCount() const override { return m_store.m_byRow.size(); }
    QList<qint64> rowIds() const override { return m_store.m_byRow.keys(); }
    std::optional<qint64> revisionOf(qint64 rowid) const override
    {
        const VoiceNote *note = m_store.m_byRow.value(rowid);
        return note ? std::optional<qint64>(note->m_revision) : std::nullopt;
    }
    bool holdsOtherNote(qint64 rowid, const QUuid &id) const override
    {
        const VoiceNote *note = m_store.m_byRow.value(rowid);
        return note && note->id() != id;
    }
    void rowRead(qint64 rowid, qint64 revision, VoiceNote::Fields fields) override
    {
        m_store.rowRead(rowid, revision, std::move(fields));
    }
    void rowGone(qint64 rowid) override
    {
        if (VoiceNote *note = m_store.m_byRow.value(rowid))
            m_store.forgetRemoved(note);
    }

private:
    NoteStore &m_store;
};

// What a save wrote, applied to the notes only once the transaction has committed.
struct NoteStore::Written
{
    QList<qint64> insertedRows;                       // parallel to the inserts
    QList<std::pair<VoiceNote *, qint64>> changed;    // note and its new revision
    QList<std::pair<VoiceNote *, qint64>> reinserted; // changed notes whose row was gone
};

NoteStore::NoteStore(QString path, sqlite3 *db)
    : m_path(std::move(path))
    , m_db(db)
    , m_sync(std::make_unique<StoreSync>())
    , m_owners(std::make_unique<NoteOwners>(m_path))
{
    connect(&m_retry, &SaveRetry::retryDue, this, &NoteStore::retrySave);
    connect(&m_retry, &SaveRetry::failureChanged, this, &NoteStore::saveFailureChanged);
}

NoteStore::~NoteStore()
{
    // Statements first: the connection closes only once none is left.
    m_stmts.reset();
    m_sync.reset();
    m_owners.reset();
    sqlite3_close_v2(m_db);
}

int NoteStore::schemaVersion()
{
    return StoreSchema::version();
}

Expected<std::unique_ptr<NoteStore>, StoreError> NoteStore::open(const QString &path)
{
    sqlite3 *db = nullptr;
    const QByteArray file = QFileInfo(path).absoluteFilePath().toUtf8();
    // Created private before SQLite opens it: its journal and shared memory take its mode.
    PrivateFiles::createFile(path);
    const int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The store owns the handle from here on, even when opening failed.
    std::unique_ptr<NoteStore> store(new NoteStore(path, db));
    if (rc != SQLITE_OK)
        return Sqlite::errorOf(db);
    sqlite3_extended_result_codes(db, 1);
    // Another process (the command line beside the application) may hold the write lock briefly.
    sqlite3_busy_timeout(db, 5000);
    if (auto prepared = StoreSchema::prepare(db); !prepared)
        return prepared.error();

    store->m_stmts = std::make_unique<Statements>();
    if (!store->m_stmts->prepare(db) || !store->m_sync->prepare(db) || !store->m_owners->prepare(db))
        return Sqlite::errorOf(db);
    if (sqlite3_db_readonly(db, "main") == 1)
        qCWarning(lcStorage).noquote() << "Base de notes en lecture seule :" << path;
    return store;
}

StoreError NoteStore::lastError() const
{
    return Sqlite::errorOf(m_db);
}

void NoteStore::insert(VoiceNote *note)
{
    if (!note || note->m_store == this)
        return;
    note->setParent(this);
    note->m_store = this;
    m_notes.insert(note->id(), note);
    m_changes.inserted(note);
    m_orderDirty = true;
}

void NoteStore::remove(VoiceNote *note)
{
    if (!note || note->m_store != this || m_changes.isRemoved(note))
        return;
    note->m_deleted = true;
    if (m_changes.removed(note)) {
        // Never written: forgetting it is enough.
        m_notes.remove(note->id());
        m_orderDirty = true;
        note->m_store = nullptr;
        note->deleteLater();
    }
}

void NoteStore::noteChanged(VoiceNote *note)
{
    m_changes.changed(note);
}

bool NoteStore::hasChanges() const
{
    return !m_changes.isEmpty();
}

bool NoteStore::isBeingProcessed(const VoiceNote *note)
{
    if (!note || note->m_store != this || note->status() != NoteStatus::Processing)
        return false;
    // Made or changed here (written or not): this process's own, lock or no lock.
    if (m_owners->wroteProcessing(note->id()) || m_changes.isUnsaved(const_cast<VoiceNote *>(note)))
        return true;
    return m_owners->hasLiveOwner(note->id());
}

void NoteStore::bindNote(sqlite3_stmt *s, const VoiceNote *note)
{
    NoteRow::bind(s, note->fields());
    m_owners->bind(s, 10, *note);
}

Expected<Done, StoreError> NoteStore::writeChanges(Written &written)
{
    for (VoiceNote *note : m_changes.inserts()) {
        sqlite3_stmt *s = m_stmts->insert.begin();
        bindNote(s, note);
        if (sqlite3_step(s) != SQLITE_DONE)
            return lastError();
        written.insertedRows.append(sqlite3_last_insert_rowid(m_db));
    }
    for (VoiceNote *note : m_changes.updates()) {
        sqlite3_stmt *s = m_stmts->update.begin();
        bindNote(s, note);
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            written.changed.append({note, sqlite3_column_int64(s, 0)});
            rc = sqlite3_step(s);
        } else if (rc == SQLITE_DONE) {
            // Another connection deleted the row after we last read it: our changes still win.
            sqlite3_stmt *i = m_stmts->insert.begin();
            bindNote(i, note);
            if (sqlite3_step(i) != SQLITE_DONE)
                return lastError();
            written.reinserted.append({note, sqlite3_last_insert_rowid(m_db)});
        }
        if (rc != SQLITE_DONE)
            return lastError();
    }
    for (VoiceNote *note : m_changes.deletes()) {
        sqlite3_stmt *s = m_stmts->remove.begin();
        Sqlite::bindText(s, 1, note->id().toString(QUuid::WithoutBraces));
        if (sqlite3_step(s) != SQLITE_DONE)
            return lastError();
    }
    return Done{};
}

void NoteStore::retrySave(int attempt)
{
    if (save())
        qCInfo(lcStorage).noquote()
            << QStringLiteral("Base de notes enregistrée après %1 nouvel(s) essai(s)").arg(attempt);
}

Expected<Done, StoreError> NoteStore::save()
{
    if (!hasChanges()) {
        // What had failed is no longer to be written (an unsaved note deleted, for instance).
        if (m_retry.failure())
            m_retry.record(std::nullopt);
        return Done{};
    }
    auto result = commit();
    m_retry.record(result ? std::nullopt : std::optional<StoreError>(result.error()));
    return result;
}

Expected<Done, StoreError> NoteStore::commit()
{
    if (sqlite3_step(m_stmts->begin.begin()) != SQLITE_DONE)
        return lastError();
    Written written;
    auto result = writeChanges(written);
    if (result && sqlite3_step(m_stmts->commit.begin()) != SQLITE_DONE)
        result = lastError();
    if (!result) {
        // Nothing of this save reaches the file; the pending changes stay for the next one.
        sqlite3_reset(m_stmts->insert.get());
        sqlite3_reset(m_stmts->update.get());
        sqlite3_reset(m_stmts->remove.get());
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_step(m_stmts->rollback.begin());
        return result;
    }
    sqlite3_reset(m_stmts->commit.get());

    const QList<VoiceNote *> &inserts = m_changes.inserts();
    for (qsizetype i = 0; i < inserts.size(); ++i) {
        VoiceNote *note = inserts.at(i);
        note->m_rowid = written.insertedRows.at(i);
        note->m_revision = 0;
        m_byRow.insert(note->m_rowid, note);
    }
    for (const auto &[note, revision] : std::as_const(written.changed))
        note->m_revision = revision;
    for (const auto &[note, rowid] : std::as_const(written.reinserted)) {
        note->m_rowid = rowid;
        note->m_revision = 0;
        m_byRow.insert(rowid, note);
    }
    m_orderDirty =
        m_orderDirty || !inserts.isEmpty() || !m_changes.deletes().isEmpty() || !written.reinserted.isEmpty();
    for (VoiceNote *note : m_changes.deletes()) {
        m_notes.remove(note->id());
        m_byRow.remove(note->m_rowid);
        note->m_rowid = 0;
        note->m_store = nullptr;
        note->deleteLater();
    }
    m_changes.clear();
    Q_EMIT didSave();
    return Done{};
}

void NoteStore::rowRead(qint64 rowid, qint64 revision, VoiceNote::Fields fields)
{
    VoiceNote *note = m_byRow.value(rowid);
    if (!note || note->id() != fields.id) {
        if (note)
            forgetRemoved(note); // the row id was reused for another note
        note = m_notes.value(fields.id);
    }
    if (!note) {
        note = new VoiceNote(std::move(fields), this);
        note->m_store = this;
        note->m_rowid = rowid;
        note->m_revision = revision;
        m_notes.insert(note->id(), note);
        m_byRow.insert(rowid, note);
        m_orderDirty = true;
        return;
    }
    if (note->m_rowid != rowid) {
        // Written again under a new row (a replace by another connection).
        m_byRow.remove(note->m_rowid);
        note->m_rowid = rowid;
        m_byRow.insert(rowid, note);
        m_orderDirty = true;
    }
    note->m_revision = revision;
    // Our own pending values win over the file; otherwise the file holds another writer's save.
    if (m_changes.isChanged(note) || note->m_deleted || NoteRow::sameValues(note->fields(), fields))
        return;
    if (note->createdAt() != fields.createdAt)
        m_orderDirty = true;
    note->refresh(std::move(fields));
}

void NoteStore::forgetRemoved(VoiceNote *note)
{
    m_byRow.remove(note->m_rowid);
    note->m_rowid = 0;
    m_orderDirty = true;
    if (m_changes.rowGone(note))
        return;
    m_notes.remove(note->id());
    note->m_deleted = true;
    note->m_store = nullptr;
    note->deleteLater();
}

Expected<Done, StoreError> NoteStore::sync()
{
    Rows rows(*this);
    return m_sync->update(rows);
}

void NoteStore::ensureOrdered()
{
    if (!m_orderDirty)
        return;
    struct Key
    {
        qint64 createdAt;
        qint64 order;
        VoiceNote *note;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(m_notes.size()));
    for (VoiceNote *note : std::as_const(m_notes))
        if (note->m_rowid != 0)
            keys.push_back({note->createdAt().toMSecsSinceEpoch(), note->m_rowid, note});
    // Unsaved inserts come after every stored row, in the order they were inserted.
    constexpr qint64 unsaved = qint64(1) << 62;
    const QList<VoiceNote *> &inserts = m_changes.inserts();
    for (qsizetype i = 0; i < inserts.size(); ++i)
        keys.push_back({inserts.at(i)->createdAt().toMSecsSinceEpoch(), unsaved + i, inserts.at(i)});
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        return a.createdAt != b.createdAt ? a.createdAt > b.createdAt : a.order > b.order;
    });
    m_ordered.clear();
    m_ordered.reserve(qsizetype(keys.size()));
    for (const Key &k : keys)
        m_ordered.append(k.note);
    m_orderDirty = false;
}

Expected<QList<VoiceNote *>, StoreError> NoteStore::fetch(const NoteFetch &request)
{
    if (auto synced = sync(); !synced)
        return synced.error();
    ensureOrdered();
    QList<VoiceNote *> result;
    if (request.limit && *request.limit <= 0)
        return result;
    for (VoiceNote *note : std::as_const(m_ordered)) {
        if (note->m_deleted || (request.statusRaw && note->statusRaw() != *request.statusRaw))
            continue;
        result.append(note);
        if (request.limit && result.size() >= *request.limit)
            break;
    }
    return result;
}

Expected<VoiceNote *, StoreError> NoteStore::find(const QUuid &id)
{
    if (auto synced = sync(); !synced)
        return synced.error();
    VoiceNote *note = m_notes.value(id);
    return note && !note->m_deleted ? note : nullptr;
}
