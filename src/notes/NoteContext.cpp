#include "notes/NoteContext.h"

#include "core/Logging.h"
#include "core/PrivateFiles.h"
#include "notes/OwnerLock.h"

#include <QFileInfo>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <chrono>
#include <sqlite3.h>

namespace {

// Each step moves the schema from version (index) to version (index + 1), in its own transaction.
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
    // Lists are answered from memory now. A revision per row lets a context that holds the notes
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

constexpr const char *columns =
    "id, createdAt, title, rawText, formattedText, statusRaw, usedAt, audioDuration, languageCode";
// What every read selects: the row's identity and revision, then the nine properties.
constexpr const char *rowColumns = "rowid, revision, id, createdAt, title, rawText, formattedText, statusRaw, usedAt,"
                                   " audioDuration, languageCode";
// Above this many changed rows one full read is cheaper than reading them one by one.
constexpr qsizetype rowByRowLimit = 256;

StoreError errorOf(sqlite3 *db)
{
    return {QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db)};
}

// A prepared statement kept for the connection's life.
class Statement
{
public:
    Statement() = default;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement() { sqlite3_finalize(m_stmt); }

    bool prepare(sqlite3 *db, const QByteArray &sql)
    {
        return sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) ==
               SQLITE_OK;
    }
    sqlite3_stmt *get() const { return m_stmt; }
    // Resets before use so a failed earlier step never leaks into this one.
    sqlite3_stmt *begin() const
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        return m_stmt;
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

void bindText(sqlite3_stmt *s, int i, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void bindOptionalText(sqlite3_stmt *s, int i, const std::optional<QString> &text)
{
    if (text)
        bindText(s, i, *text);
    else
        sqlite3_bind_null(s, i);
}

QString columnText(sqlite3_stmt *s, int i)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
    return QString::fromUtf8(p, sqlite3_column_bytes(s, i));
}

std::optional<QString> columnOptionalText(sqlite3_stmt *s, int i)
{
    if (sqlite3_column_type(s, i) == SQLITE_NULL)
        return std::nullopt;
    return columnText(s, i);
}

QDateTime dateOf(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

// The nine properties, from column 2 on (after rowid and revision).
VoiceNote::Fields readRow(sqlite3_stmt *s)
{
    VoiceNote::Fields f;
    f.id = QUuid::fromString(
        QLatin1StringView(reinterpret_cast<const char *>(sqlite3_column_text(s, 2)), sqlite3_column_bytes(s, 2)));
    f.createdAt = dateOf(sqlite3_column_int64(s, 3));
    f.title = columnText(s, 4);
    f.rawText = columnText(s, 5);
    f.formattedText = columnOptionalText(s, 6);
    f.statusRaw = columnText(s, 7);
    if (sqlite3_column_type(s, 8) != SQLITE_NULL)
        f.usedAt = dateOf(sqlite3_column_int64(s, 8));
    f.audioDuration = sqlite3_column_double(s, 9);
    f.languageCode = columnOptionalText(s, 10);
    return f;
}

// Binds ?1..?9 in column order.
void bindFields(sqlite3_stmt *s, const VoiceNote::Fields &f)
{
    bindText(s, 1, f.id.toString(QUuid::WithoutBraces));
    sqlite3_bind_int64(s, 2, f.createdAt.toMSecsSinceEpoch());
    bindText(s, 3, f.title);
    bindText(s, 4, f.rawText);
    bindOptionalText(s, 5, f.formattedText);
    bindText(s, 6, f.statusRaw);
    if (f.usedAt)
        sqlite3_bind_int64(s, 7, f.usedAt->toMSecsSinceEpoch());
    else
        sqlite3_bind_null(s, 7);
    sqlite3_bind_double(s, 8, f.audioDuration);
    bindOptionalText(s, 9, f.languageCode);
}

bool sameFields(const VoiceNote::Fields &a, const VoiceNote::Fields &b)
{
    return a.createdAt == b.createdAt && a.title == b.title && a.rawText == b.rawText &&
           a.formattedText == b.formattedText && a.statusRaw == b.statusRaw && a.usedAt == b.usedAt &&
           a.audioDuration == b.audioDuration && a.languageCode == b.languageCode;
}

bool exec(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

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

} // namespace

struct NoteContext::Statements
{
    Statement insert, update, remove, all, byRow, revisions, dataVersion, begin, commit, rollback, ownerOf;

    bool prepare(sqlite3 *db)
    {
        return insert.prepare(db, QByteArray("INSERT INTO notes (") + columns +
                                      ", owner) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)") &&
               update.prepare(db, "UPDATE notes SET createdAt = ?2, title = ?3, rawText = ?4, formattedText = ?5,"
                                  " statusRaw = ?6, usedAt = ?7, audioDuration = ?8, languageCode = ?9, owner = ?10,"
                                  " revision = revision + 1 WHERE id = ?1 RETURNING revision") &&
               remove.prepare(db, "DELETE FROM notes WHERE id = ?1") &&
               all.prepare(db, QByteArray("SELECT ") + rowColumns + " FROM notes") &&
               byRow.prepare(db, QByteArray("SELECT ") + rowColumns + " FROM notes WHERE rowid = ?1") &&
               revisions.prepare(db, "SELECT rowid, revision FROM notes INDEXED BY notes_revision") &&
               dataVersion.prepare(db, "PRAGMA data_version") && begin.prepare(db, "BEGIN IMMEDIATE") &&
               commit.prepare(db, "COMMIT") && rollback.prepare(db, "ROLLBACK") &&
               ownerOf.prepare(db, "SELECT owner FROM notes WHERE id = ?1");
    }
};

// What a save wrote, applied to the notes only once the transaction has committed.
struct NoteContext::Written
{
    QList<qint64> insertedRows;                       // parallel to m_inserted
    QList<std::pair<VoiceNote *, qint64>> changed;    // note and its new revision
    QList<std::pair<VoiceNote *, qint64>> reinserted; // changed notes whose row was gone
};

NoteContext::NoteContext(QString path, sqlite3 *db)
    : m_path(std::move(path))
    , m_db(db)
    , m_retry(new QTimer(this))
{
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, &NoteContext::retrySave);
}

NoteContext::~NoteContext()
{
    m_stmts.reset();
    sqlite3_close_v2(m_db);
}

int NoteContext::schemaVersion()
{
    return int(migrations.size());
}

Expected<std::unique_ptr<NoteContext>, StoreError> NoteContext::open(const QString &path)
{
    sqlite3 *db = nullptr;
    const QByteArray file = QFileInfo(path).absoluteFilePath().toUtf8();
    // Created private before SQLite opens it: its journal and shared memory take its mode.
    PrivateFiles::createFile(path);
    const int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The context owns the handle from here on, even when opening failed.
    std::unique_ptr<NoteContext> context(new NoteContext(path, db));
    if (rc != SQLITE_OK)
        return db ? errorOf(db) : StoreError{QStringLiteral("out of memory"), rc};
    sqlite3_extended_result_codes(db, 1);
    // Another process (the command line beside the application) may hold the write lock briefly.
    sqlite3_busy_timeout(db, 5000);

    // Reading the schema first: a file that is not a store fails here, before anything is written.
    if (!exec(db, "SELECT count(*) FROM sqlite_schema"))
        return errorOf(db);
    // A store of a newer version is refused before anything changes it, even its journal mode.
    bool ok = false;
    int version = userVersion(db, &ok);
    if (!ok)
        return errorOf(db);
    if (version > schemaVersion())
        return StoreError{tr("the notes were written by a newer version of Orvanta (schema %1, this one knows %2)")
                              .arg(version)
                              .arg(schemaVersion())};
    if (!exec(db, "PRAGMA journal_mode = WAL"))
        return errorOf(db);
    // FULL: a committed transaction survives a power cut, not only a crash.
    if (!exec(db, "PRAGMA synchronous = FULL"))
        return errorOf(db);
    while (version < schemaVersion()) {
        if (!exec(db, "BEGIN IMMEDIATE"))
            return errorOf(db);
        // Another process may have migrated while we waited for the lock.
        version = userVersion(db, &ok);
        if (!ok) {
            StoreError e = errorOf(db);
            exec(db, "ROLLBACK");
            return e;
        }
        if (version >= schemaVersion()) {
            exec(db, "COMMIT");
            break;
        }
        const QByteArray bump = "PRAGMA user_version = " + QByteArray::number(version + 1);
        if (!exec(db, migrations[size_t(version)]) || !exec(db, bump.constData()) || !exec(db, "COMMIT")) {
            StoreError e = errorOf(db);
            exec(db, "ROLLBACK");
            return e;
        }
        ++version;
    }

    context->m_stmts = std::make_unique<Statements>();
    if (!context->m_stmts->prepare(db))
        return errorOf(db);
    if (sqlite3_db_readonly(db, "main") == 1)
        qCWarning(lcStorage).noquote() << "Base de notes en lecture seule :" << path;
    return context;
}

StoreError NoteContext::lastError() const
{
    return errorOf(m_db);
}

void NoteContext::insert(VoiceNote *note)
{
    if (!note || note->m_context == this)
        return;
    note->setParent(this);
    note->m_context = this;
    m_notes.insert(note->id(), note);
    m_inserted.append(note);
    m_orderDirty = true;
}

void NoteContext::remove(VoiceNote *note)
{
    if (!note || note->m_context != this || m_deleted.contains(note))
        return;
    note->m_deleted = true;
    if (m_inserted.removeOne(note)) {
        // Never written: forgetting it is enough.
        m_notes.remove(note->id());
        m_orderDirty = true;
        note->m_context = nullptr;
        note->deleteLater();
        return;
    }
    m_changed.remove(note);
    m_deleted.append(note);
}

void NoteContext::noteChanged(VoiceNote *note)
{
    if (!m_inserted.contains(note) && !m_deleted.contains(note))
        m_changed.insert(note);
}

bool NoteContext::hasChanges() const
{
    return !m_inserted.isEmpty() || !m_changed.isEmpty() || !m_deleted.isEmpty();
}

QString NoteContext::ownersFolder() const
{
    return m_path + QStringLiteral("-owners");
}

void NoteContext::bindOwner(sqlite3_stmt *s, const VoiceNote *note)
{
    if (note->status() == NoteStatus::Processing) {
        m_processingHere.insert(note->id());
        if (!m_owner)
            m_owner = OwnerLock::acquire(ownersFolder());
        // Without a lock (a folder that cannot be written), the note counts as nobody's.
        if (m_owner) {
            bindText(s, 10, m_owner->token());
            return;
        }
    }
    sqlite3_bind_null(s, 10);
}

bool NoteContext::isBeingProcessed(const VoiceNote *note)
{
    if (!note || note->m_context != this || note->status() != NoteStatus::Processing)
        return false;
    // Made or changed here (written or not): this process's own, lock or no lock.
    if (m_processingHere.contains(note->id()) || m_inserted.contains(note) ||
        m_changed.contains(const_cast<VoiceNote *>(note)))
        return true;
    sqlite3_stmt *s = m_stmts->ownerOf.begin();
    bindText(s, 1, note->id().toString(QUuid::WithoutBraces));
    QString owner;
    if (sqlite3_step(s) == SQLITE_ROW)
        owner = columnText(s, 0);
    sqlite3_reset(s);
    if (owner.isEmpty())
        return false;
    if (m_owner && owner == m_owner->token())
        return true;
    return OwnerLock::isHeld(ownersFolder(), owner);
}

Expected<Done, StoreError> NoteContext::writeChanges(Written &written)
{
    for (VoiceNote *note : std::as_const(m_inserted)) {
        sqlite3_stmt *s = m_stmts->insert.begin();
        bindFields(s, note->fields());
        bindOwner(s, note);
        if (sqlite3_step(s) != SQLITE_DONE)
            return lastError();
        written.insertedRows.append(sqlite3_last_insert_rowid(m_db));
    }
    for (VoiceNote *note : std::as_const(m_changed)) {
        sqlite3_stmt *s = m_stmts->update.begin();
        bindFields(s, note->fields());
        bindOwner(s, note);
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            written.changed.append({note, sqlite3_column_int64(s, 0)});
            rc = sqlite3_step(s);
        } else if (rc == SQLITE_DONE) {
            // Another connection deleted the row after we last read it: our changes still win.
            sqlite3_stmt *i = m_stmts->insert.begin();
            bindFields(i, note->fields());
            bindOwner(i, note);
            if (sqlite3_step(i) != SQLITE_DONE)
                return lastError();
            written.reinserted.append({note, sqlite3_last_insert_rowid(m_db)});
        }
        if (rc != SQLITE_DONE)
            return lastError();
    }
    for (VoiceNote *note : std::as_const(m_deleted)) {
        sqlite3_stmt *s = m_stmts->remove.begin();
        bindText(s, 1, note->id().toString(QUuid::WithoutBraces));
        if (sqlite3_step(s) != SQLITE_DONE)
            return lastError();
    }
    return Done{};
}

void NoteContext::setSaveFailure(std::optional<StoreError> failure)
{
    if (!failure) {
        m_retry->stop();
        m_failedRetries = 0;
    } else if (!m_retry->isActive()) {
        using namespace std::chrono_literals;
        m_retry->start(std::min<std::chrono::milliseconds>(1000ms * (1 << std::min(m_failedRetries, 5)), 30s));
    }
    const bool same = failure.has_value() == m_saveFailure.has_value() &&
                      (!failure || failure->description == m_saveFailure->description);
    m_saveFailure = std::move(failure);
    if (!same)
        Q_EMIT saveFailureChanged();
}

void NoteContext::retrySave()
{
    const int retries = ++m_failedRetries;
    if (save())
        qCInfo(lcStorage).noquote()
            << QStringLiteral("Base de notes enregistrée après %1 nouvel(s) essai(s)").arg(retries);
}

Expected<Done, StoreError> NoteContext::save()
{
    if (!hasChanges()) {
        // What had failed is no longer to be written (an unsaved note deleted, for instance).
        if (m_saveFailure)
            setSaveFailure(std::nullopt);
        return Done{};
    }
    auto result = commit();
    setSaveFailure(result ? std::nullopt : std::optional<StoreError>(result.error()));
    return result;
}

Expected<Done, StoreError> NoteContext::commit()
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

    for (qsizetype i = 0; i < m_inserted.size(); ++i) {
        VoiceNote *note = m_inserted.at(i);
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
    m_orderDirty = m_orderDirty || !m_inserted.isEmpty() || !m_deleted.isEmpty() || !written.reinserted.isEmpty();
    m_inserted.clear();
    m_changed.clear();
    for (VoiceNote *note : std::as_const(m_deleted)) {
        m_notes.remove(note->id());
        m_byRow.remove(note->m_rowid);
        note->m_rowid = 0;
        note->m_context = nullptr;
        note->deleteLater();
    }
    m_deleted.clear();
    Q_EMIT didSave();
    return Done{};
}

void NoteContext::registerRow(qint64 rowid, qint64 revision, VoiceNote::Fields fields)
{
    VoiceNote *note = m_byRow.value(rowid);
    if (!note || note->id() != fields.id) {
        if (note)
            forgetRemoved(note); // the row id was reused for another note
        note = m_notes.value(fields.id);
    }
    if (!note) {
        note = new VoiceNote(std::move(fields), this);
        note->m_context = this;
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
    if (m_changed.contains(note) || note->m_deleted || sameFields(note->fields(), fields))
        return;
    if (note->createdAt() != fields.createdAt)
        m_orderDirty = true;
    note->refresh(std::move(fields));
}

void NoteContext::forgetRemoved(VoiceNote *note)
{
    m_byRow.remove(note->m_rowid);
    note->m_rowid = 0;
    m_orderDirty = true;
    if (m_changed.remove(note)) {
        // Changed here and not saved yet: the next save writes it again, nothing is lost.
        m_inserted.append(note);
        return;
    }
    m_deleted.removeOne(note);
    m_notes.remove(note->id());
    note->m_deleted = true;
    note->m_context = nullptr;
    note->deleteLater();
}

Expected<Done, StoreError> NoteContext::loadAll()
{
    sqlite3_stmt *s = m_stmts->all.begin();
    // Rows can only have gone when some were known before.
    const bool knewRows = !m_byRow.isEmpty();
    QSet<qint64> seen;
    if (knewRows)
        seen.reserve(m_byRow.size());
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const qint64 rowid = sqlite3_column_int64(s, 0);
        if (knewRows)
            seen.insert(rowid);
        registerRow(rowid, sqlite3_column_int64(s, 1), readRow(s));
    }
    if (rc != SQLITE_DONE) {
        StoreError e = lastError();
        sqlite3_reset(s);
        return e;
    }
    sqlite3_reset(s);
    if (knewRows && seen.size() != m_byRow.size()) {
        const QList<VoiceNote *> known = m_byRow.values();
        for (VoiceNote *note : known)
            if (!seen.contains(note->m_rowid))
                forgetRemoved(note);
    }
    return Done{};
}

Expected<Done, StoreError> NoteContext::sync()
{
    sqlite3_stmt *v = m_stmts->dataVersion.begin();
    if (sqlite3_step(v) != SQLITE_ROW) {
        StoreError e = lastError();
        sqlite3_reset(v);
        return e;
    }
    // Read before the rows: a commit that lands while we read shows up at the next fetch.
    const qint64 version = sqlite3_column_int64(v, 0);
    sqlite3_reset(v);
    if (m_loaded && version == m_dataVersion)
        return Done{};
    if (!m_loaded) {
        auto loaded = loadAll();
        if (loaded) {
            m_loaded = true;
            m_dataVersion = version;
        }
        return loaded;
    }

    // Another connection committed: find the rows that are new, changed or gone.
    QList<qint64> stale;
    QSet<qint64> seen;
    // The second pass, which also collects every row id, runs only when rows disappeared.
    for (int pass = 0; pass < 2; ++pass) {
        sqlite3_stmt *s = m_stmts->revisions.begin();
        stale.clear();
        qsizetype known = 0;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const qint64 rowid = sqlite3_column_int64(s, 0);
            if (pass == 1)
                seen.insert(rowid);
            const VoiceNote *note = m_byRow.value(rowid);
            known += note ? 1 : 0;
            if (!note || note->m_revision != sqlite3_column_int64(s, 1))
                stale.append(rowid);
        }
        if (rc != SQLITE_DONE) {
            StoreError e = lastError();
            sqlite3_reset(s);
            return e;
        }
        sqlite3_reset(s);
        if (stale.size() > rowByRowLimit) {
            auto loaded = loadAll();
            if (loaded)
                m_dataVersion = version;
            return loaded;
        }
        if (known == m_byRow.size())
            break;
        if (pass == 1) {
            const QList<VoiceNote *> notes = m_byRow.values();
            for (VoiceNote *note : notes)
                if (!seen.contains(note->m_rowid))
                    forgetRemoved(note);
        }
    }
    int rc;
    for (const qint64 rowid : std::as_const(stale)) {
        sqlite3_stmt *r = m_stmts->byRow.begin();
        sqlite3_bind_int64(r, 1, rowid);
        rc = sqlite3_step(r);
        if (rc == SQLITE_ROW)
            registerRow(rowid, sqlite3_column_int64(r, 1), readRow(r));
        else if (rc != SQLITE_DONE) {
            StoreError e = lastError();
            sqlite3_reset(r);
            return e;
        }
        // SQLITE_DONE: deleted since the scan; the next fetch sees the new data version.
        sqlite3_reset(r);
    }
    m_dataVersion = version;
    return Done{};
}

void NoteContext::ensureOrdered()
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
    for (qsizetype i = 0; i < m_inserted.size(); ++i)
        keys.push_back({m_inserted.at(i)->createdAt().toMSecsSinceEpoch(), unsaved + i, m_inserted.at(i)});
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        return a.createdAt != b.createdAt ? a.createdAt > b.createdAt : a.order > b.order;
    });
    m_ordered.clear();
    m_ordered.reserve(qsizetype(keys.size()));
    for (const Key &k : keys)
        m_ordered.append(k.note);
    m_orderDirty = false;
}

Expected<QList<VoiceNote *>, StoreError> NoteContext::fetch(const NoteFetch &request)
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

Expected<VoiceNote *, StoreError> NoteContext::find(const QUuid &id)
{
    if (auto synced = sync(); !synced)
        return synced.error();
    VoiceNote *note = m_notes.value(id);
    return note && !note->m_deleted ? note : nullptr;
}
