#pragma once

#include "core/CancellationToken.h"
#include "core/Expected.h"
#include "notes/NoteChanges.h"
#include "notes/SaveRetry.h"
#include "notes/StoreError.h"
#include "notes/VoiceNote.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <chrono>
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

// The note store: one SQLite file, worked on as a unit of work over one connection (main thread
// only), and the store-level operations around VoiceNote (opening, start-up repair, the views'
// queries, the hourly removal of used notes, the integrity check and repair).
//
// Inserts, changes and deletes stay pending until save() commits them all in one transaction;
// a failed save rolls back and keeps them for the next one. Fetches see the pending state.
//
// The first fetch reads every note into the store; later fetches are answered from memory.
// Before each one the store asks SQLite whether another connection (the command line, a
// second process) committed since; if so it re-reads only the rows whose revision changed and
// forgets the rows that are gone. Lists are newest first; notes created at the same
// millisecond come in reverse insertion order (the later insert first).
class NoteStore : public QObject
{
    Q_OBJECT

public:
    ~NoteStore() override;

    // Opens (creating when absent) the store file and brings its schema up to date.
    static Expected<std::unique_ptr<NoteStore>, StoreError> open(const QString &path);

    QString path() const { return m_path; }
    // The schema version this program writes.
    static int schemaVersion();

    // The store takes the note over.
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

    // The notes belong to the store and die with it. One that another connection deleted is
    // marked isDeleted() by the fetch that notices and freed once the event loop turns: across a
    // wait, hold a QPointer.
    Expected<QList<VoiceNote *>, StoreError> fetch(const NoteFetch &request);
    // nullptr when no note has that id.
    Expected<VoiceNote *, StoreError> find(const QUuid &id);

    // A "processing" note whose job runs in a live process: this one, or another that wrote it
    // and still holds its owner lock. Any other processing note was left by a process that is
    // gone (or could not take a lock) and can be marked failed or deleted.
    bool isBeingProcessed(const VoiceNote *note);

    // $XDG_DATA_HOME/Orvanta/Notes.store
    static QString storePath();
    // Creates the folder and opens the store at storePath().
    static Expected<std::unique_ptr<NoteStore>, StoreError> open();
    // As open(), and a store that cannot be opened is logged: "Impossible d'ouvrir la base de
    // notes : " and the reason. The application shows the error before it ends.
    static Expected<std::unique_ptr<NoteStore>, StoreError> openLogged();
    // As openLogged(), but a failure ends the process in an orderly way.
    static std::unique_ptr<NoteStore> makeContainer();

    static void recoverInterruptedNotes(NoteStore *store);
    // Purges once per interval until the token is cancelled or the store is gone.
    static QCoro::Task<> runRetentionLoop(QPointer<NoteStore> store, CancellationToken token,
                                          std::chrono::milliseconds interval = std::chrono::hours(1));
    static void purgeUsedNotes(NoteStore *store, int days);
    // Writes what failed saves left in the store; logs when even that fails.
    static void saveAtQuit(NoteStore *store);

    // SQLite's integrity check of the store file, which is opened read-only: nothing when it is
    // sound, else what is damaged, one problem a line.
    static Expected<QStringList, StoreError> checkIntegrity(const QString &path);
    // A rebuilt copy of a damaged store, written beside it (Notes.store.repaired-<time>) from what
    // can still be read; the store itself is opened read-only and never changed.
    struct RepairedCopy
    {
        QString path;
        int copied = 0;        // notes in the copy
        bool complete = false; // the whole table could be read
    };
    static Expected<RepairedCopy, StoreError> writeRepairedCopy(const QString &path);

    static Expected<QList<VoiceNote *>, StoreError> allPending(NoteStore *store);
    static Expected<QList<VoiceNote *>, StoreError> recentPending(NoteStore *store);
    static Expected<QList<VoiceNote *>, StoreError> processing(NoteStore *store);
    static Expected<QList<VoiceNote *>, StoreError> used(NoteStore *store);
    // The newest note when it was created at or after since; null when there is none or the
    // store cannot be read.
    static VoiceNote *newestSince(NoteStore *store, const QDateTime &since);

Q_SIGNALS:
    // After every successful save that wrote something.
    void didSave();
    // saveFailure() appeared, changed its reason or went away.
    void saveFailureChanged();

private:
    friend class VoiceNote;
    struct Statements;
    NoteStore(QString path, sqlite3 *db);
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
