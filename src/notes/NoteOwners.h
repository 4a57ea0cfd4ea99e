#pragma once

#include "notes/Sqlite.h"
#include "notes/VoiceNote.h"

#include <QSet>
#include <QString>
#include <QUuid>

#include <memory>

class OwnerLock;

// Which process works on a "processing" note. A store that writes one takes an OwnerLock in the
// folder beside its file (Notes.store-owners) and marks the row with the lock's token; the lock
// lives as long as the process, so a token whose lock nobody holds belongs to a job that is gone.
class NoteOwners
{
public:
    explicit NoteOwners(QString storePath);
    NoteOwners(const NoteOwners &) = delete;
    NoteOwners &operator=(const NoteOwners &) = delete;
    ~NoteOwners();

    bool prepare(sqlite3 *db);

    // Binds parameter index of a note about to be written: this process's token for a processing
    // note (the lock is taken on the first), NULL for any other, or when no lock can be taken (a
    // folder that cannot be written), since then nobody could tell that the job is alive.
    void bind(sqlite3_stmt *s, int index, const VoiceNote &note);
    // Whether this store wrote the note as processing, lock or no lock.
    bool wroteProcessing(const QUuid &id) const { return m_processingHere.contains(id); }
    // Whether the stored row names an owner that still runs: this process or another.
    bool hasLiveOwner(const QUuid &id);

private:
    QString m_folder;
    Sqlite::Statement m_ownerOf;
    // Taken when this store first writes a processing note, held until it is destroyed.
    std::unique_ptr<OwnerLock> m_lock;
    QSet<QUuid> m_processingHere;
};
