#include "notes/NoteContext.h"

#include "app/Logging.h"

#include <QFileInfo>
#include <QTimeZone>

#include <sqlite3.h>

#include <algorithm>
#include <array>

namespace {

// Each step moves the schema from version (index) to version (index + 1), in its own transaction.
const std::array<const char *, 2> migrations = {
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
    // Every list filters on the status and sorts newest first.
    "CREATE INDEX notes_status_created ON notes (statusRaw, createdAt)",
};

constexpr const char *columns = "id, createdAt, title, rawText, formattedText, statusRaw, usedAt, audioDuration, languageCode";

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
        return sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr)
            == SQLITE_OK;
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

VoiceNote::Fields readRow(sqlite3_stmt *s)
{
    VoiceNote::Fields f;
    f.id = QUuid::fromString(columnText(s, 0));
    f.createdAt = dateOf(sqlite3_column_int64(s, 1));
    f.title = columnText(s, 2);
    f.rawText = columnText(s, 3);
    f.formattedText = columnOptionalText(s, 4);
    f.statusRaw = columnText(s, 5);
    if (sqlite3_column_type(s, 6) != SQLITE_NULL)
        f.usedAt = dateOf(sqlite3_column_int64(s, 6));
    f.audioDuration = sqlite3_column_double(s, 7);
    f.languageCode = columnOptionalText(s, 8);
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
    return a.createdAt == b.createdAt && a.title == b.title && a.rawText == b.rawText
        && a.formattedText == b.formattedText && a.statusRaw == b.statusRaw && a.usedAt == b.usedAt
        && a.audioDuration == b.audioDuration && a.languageCode == b.languageCode;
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
    Statement insert, update, remove, byId, begin, commit, rollback;
    // [filtered][newestFirst]; ?1 status (when filtered), ?2 limit (-1: none).
    Statement fetch[2][2];

    bool prepare(sqlite3 *db)
    {
        bool ok = insert.prepare(db, QByteArray("INSERT INTO notes (") + columns
                                         + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)")
            && update.prepare(db, "UPDATE notes SET createdAt = ?2, title = ?3, rawText = ?4, formattedText = ?5,"
                                  " statusRaw = ?6, usedAt = ?7, audioDuration = ?8, languageCode = ?9 WHERE id = ?1")
            && remove.prepare(db, "DELETE FROM notes WHERE id = ?1")
            && byId.prepare(db, QByteArray("SELECT ") + columns + " FROM notes WHERE id = ?1")
            && begin.prepare(db, "BEGIN IMMEDIATE") && commit.prepare(db, "COMMIT")
            && rollback.prepare(db, "ROLLBACK");
        for (int filtered = 0; filtered < 2 && ok; ++filtered) {
            for (int ordered = 0; ordered < 2 && ok; ++ordered) {
                QByteArray sql = QByteArray("SELECT ") + columns + " FROM notes";
                sql += filtered ? " WHERE statusRaw = ?1" : " WHERE ?1 IS NULL";
                if (ordered)
                    sql += " ORDER BY createdAt DESC, rowid DESC"; // ties: the later insert first
                sql += " LIMIT ?2";
                ok = fetch[filtered][ordered].prepare(db, sql);
            }
        }
        return ok;
    }
};

NoteContext::NoteContext(QString path, sqlite3 *db) : m_path(std::move(path)), m_db(db) {}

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
    if (!exec(db, "PRAGMA journal_mode = WAL"))
        return errorOf(db);
    // FULL: a committed transaction survives a power cut, not only a crash.
    if (!exec(db, "PRAGMA synchronous = FULL"))
        return errorOf(db);

    bool ok = false;
    int version = userVersion(db, &ok);
    if (!ok)
        return errorOf(db);
    if (version > schemaVersion())
        return StoreError{QStringLiteral("the notes were written by a newer version of Orvanta (schema %1, this one knows %2)")
                              .arg(version)
                              .arg(schemaVersion())};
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
}

void NoteContext::remove(VoiceNote *note)
{
    if (!note || note->m_context != this || m_deleted.contains(note))
        return;
    note->m_deleted = true;
    if (m_inserted.removeOne(note)) {
        // Never written: forgetting it is enough.
        m_notes.remove(note->id());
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

Expected<Done, StoreError> NoteContext::writeChanges()
{
    for (VoiceNote *note : std::as_const(m_inserted)) {
        sqlite3_stmt *s = m_stmts->insert.begin();
        bindFields(s, note->fields());
        if (sqlite3_step(s) != SQLITE_DONE)
            return lastError();
    }
    for (VoiceNote *note : std::as_const(m_changed)) {
        sqlite3_stmt *s = m_stmts->update.begin();
        bindFields(s, note->fields());
        if (sqlite3_step(s) != SQLITE_DONE)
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

Expected<Done, StoreError> NoteContext::save()
{
    if (!hasChanges())
        return Done{};
    if (sqlite3_step(m_stmts->begin.begin()) != SQLITE_DONE)
        return lastError();
    auto written = writeChanges();
    if (written && sqlite3_step(m_stmts->commit.begin()) != SQLITE_DONE)
        written = lastError();
    if (!written) {
        // Nothing of this save reaches the file; the pending changes stay for the next one.
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_step(m_stmts->rollback.begin());
        return written;
    }
    sqlite3_reset(m_stmts->commit.get());
    m_inserted.clear();
    m_changed.clear();
    for (VoiceNote *note : std::as_const(m_deleted)) {
        m_notes.remove(note->id());
        note->m_context = nullptr;
        note->deleteLater();
    }
    m_deleted.clear();
    Q_EMIT didSave();
    return Done{};
}

VoiceNote *NoteContext::registered(VoiceNote::Fields fields)
{
    if (VoiceNote *note = m_notes.value(fields.id)) {
        // Our own pending values win over the file; otherwise the file may hold another writer's save.
        if (!m_changed.contains(note) && !m_deleted.contains(note) && !sameFields(note->fields(), fields))
            note->refresh(std::move(fields));
        return note;
    }
    auto *note = new VoiceNote(std::move(fields), this);
    note->m_context = this;
    m_notes.insert(note->id(), note);
    return note;
}

Expected<QList<VoiceNote *>, StoreError> NoteContext::fetch(const NoteFetch &request)
{
    const bool pendingState = hasChanges();
    const Statement &stmt = m_stmts->fetch[request.statusRaw ? 1 : 0][request.newestFirst ? 1 : 0];
    sqlite3_stmt *s = stmt.begin();
    if (request.statusRaw)
        bindText(s, 1, *request.statusRaw);
    // With pending changes the limit is applied after merging them in.
    sqlite3_bind_int(s, 2, request.limit && !pendingState ? std::max(0, *request.limit) : -1);

    QList<VoiceNote *> result;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        result.append(registered(readRow(s)));
    if (rc != SQLITE_DONE) {
        StoreError e = lastError();
        sqlite3_reset(s);
        return e;
    }
    sqlite3_reset(s);
    if (!pendingState)
        return result;

    const auto matches = [&](const VoiceNote *n) { return !request.statusRaw || n->statusRaw() == *request.statusRaw; };
    result.removeIf([&](VoiceNote *n) { return m_deleted.contains(n) || !matches(n); });
    for (VoiceNote *n : std::as_const(m_inserted))
        if (matches(n))
            result.append(n);
    for (VoiceNote *n : std::as_const(m_changed))
        if (matches(n) && !result.contains(n))
            result.append(n);
    if (request.newestFirst)
        std::stable_sort(result.begin(), result.end(),
                         [](const VoiceNote *a, const VoiceNote *b) { return a->createdAt() > b->createdAt(); });
    if (request.limit && result.size() > *request.limit)
        result.resize(std::max(0, *request.limit));
    return result;
}

Expected<VoiceNote *, StoreError> NoteContext::find(const QUuid &id)
{
    if (VoiceNote *note = m_notes.value(id); note && (m_inserted.contains(note) || m_changed.contains(note)))
        return note;
    sqlite3_stmt *s = m_stmts->byId.begin();
    bindText(s, 1, id.toString(QUuid::WithoutBraces));
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        VoiceNote *note = registered(readRow(s));
        sqlite3_reset(s);
        return m_deleted.contains(note) ? nullptr : note;
    }
    if (rc != SQLITE_DONE) {
        StoreError e = lastError();
        sqlite3_reset(s);
        return e;
    }
    sqlite3_reset(s);
    return static_cast<VoiceNote *>(nullptr);
}
