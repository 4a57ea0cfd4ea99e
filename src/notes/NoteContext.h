#pragma once

#include "core/Expected.h"
#include "notes/NoteChanges.h"
#include "notes/SaveRetry.h"
#include "notes/StoreError.h"
#include "notes/VoiceNote.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>

#include <memory>
#include <optional>

class NoteOwners;
class StoreSync;
struct sqlite3;
struct sqlite3_stmt;

// What to fetch: an optional statusRaw equality, an optional newest-first order and limit.
struct NoteFetch
{
    std::optional<QString> statusRaw;
    bool newestFirst = false;
    std::optional<int> limit;
};

// The store's main context, a unit of work over one SQLite connection (main thread only).
// Inserts, changes and deletes stay pending until save() commits them all in one transaction;
// a failed save rolls back and keeps them for the next one. Fetches see the pending state.
//
// The first fetch reads every note into the context; later fetches are answered from memory.
// Before each one the context asks SQLite whether another connection (the command line, a
// second process) committed since; if so it re-reads only the rows whose revision changed and
// forgets the rows that are gone. Lists are newest first; notes created at the same
// millisecond come in reverse insertion order (the later insert first).
class NoteContext : public QObject
{
    Q_OBJECT

public:
    ~NoteContext() override;

    // Opens (creating when absent) the store file and brings its schema up to date.
    static Expected<std::unique_ptr<NoteContext>, StoreError> open(const QString &path);

    QString path() const { return m_path; }
    // The schema version this program writes.
    static int schemaVersion();

    // The context takes the note over.
    void insert(VoiceNote *note);
    // The note object stays valid until the save that deletes it has succeeded.
    void remove(VoiceNote *note);
    bool hasChanges() const;
    // A failed save keeps its changes and is tried again by itself, after 1 s, then less and less
    // often (up to every 30 s), until one works: a full disk that has room again, a store made
    // writable again. Any other save in between (the next change) tries too.
    Expected<Done, StoreError> save();
    // Why the changes are not on disk, while a save has failed and none has worked since.
    std::optional<StoreError> saveFailure() const { return m_retry.failure(); }

    // The notes belong to the context and die with it. One that another connection deleted is
    // marked isDeleted() by the fetch that notices and freed once the event loop turns: across a
    // wait, hold a QPointer.
    Expected<QList<VoiceNote *>, StoreError> fetch(const NoteFetch &request);
    // nullptr when no note has that id.
    Expected<VoiceNote *, StoreError> find(const QUuid &id);

    // A "processing" note whose job runs in a live process: this one, or another that wrote it
    // and still holds its owner lock. Any other processing note was left by a process that is
    // gone (or could not take a lock) and can be marked failed or deleted.
    bool isBeingProcessed(const VoiceNote *note);

Q_SIGNALS:
    // After every successful save that wrote something.
    void didSave();
    // saveFailure() appeared, changed its reason or went away.
    void saveFailureChanged();

private:
    friend class VoiceNote;
    struct Statements;
    NoteContext(QString path, sqlite3 *db);
    void noteChanged(VoiceNote *note);
    StoreError lastError() const;

    // What StoreSync keeps up to date: m_byRow.
    class Rows;
    void rowRead(qint64 rowid, qint64 revision, VoiceNote::Fields fields);
    // A row that another connection deleted.
    void forgetRemoved(VoiceNote *note);
    Expected<Done, StoreError> sync();

    void ensureOrdered();
    struct Written;
    // The nine properties and the owner, ?1..?10.
    void bindNote(sqlite3_stmt *s, const VoiceNote *note);
    Expected<Done, StoreError> writeChanges(Written &written);
    Expected<Done, StoreError> commit();
    void retrySave(int attempt);

    QString m_path;
    sqlite3 *m_db = nullptr;
    std::unique_ptr<Statements> m_stmts;
    std::unique_ptr<StoreSync> m_sync;
    std::unique_ptr<NoteOwners> m_owners;
    NoteChanges m_changes;
    SaveRetry m_retry;
    // Every stored note (once loaded) and every unsaved insert, one object per id.
    QHash<QUuid, VoiceNote *> m_notes;
    QHash<qint64, VoiceNote *> m_byRow;
    // m_notes newest first; rebuilt after the set of notes or a creation date changed.
    QList<VoiceNote *> m_ordered;
    bool m_orderDirty = true;
};
