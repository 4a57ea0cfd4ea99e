#include "notes/NoteOwners.h"

#include "notes/OwnerLock.h"

NoteOwners::NoteOwners(QString storePath)
    : m_folder(storePath + QStringLiteral("-owners"))
{}

NoteOwners::~NoteOwners() = default;

bool NoteOwners::prepare(sqlite3 *db)
{
    return m_ownerOf.prepare(db, "SELECT owner FROM notes WHERE id = ?1");
}

void NoteOwners::bind(sqlite3_stmt *s, int index, const VoiceNote &note)
{
    if (note.status() == NoteStatus::Processing) {
        m_processingHere.insert(note.id());
        if (!m_lock)
            m_lock = OwnerLock::acquire(m_folder);
        if (m_lock) {
            Sqlite::bindText(s, index, m_lock->token());
            return;
        }
    }
    sqlite3_bind_null(s, index);
}

bool NoteOwners::hasLiveOwner(const QUuid &id)
{
    sqlite3_stmt *s = m_ownerOf.begin();
    Sqlite::bindText(s, 1, id.toString(QUuid::WithoutBraces));
    QString owner;
    if (sqlite3_step(s) == SQLITE_ROW)
        owner = Sqlite::columnText(s, 0);
    sqlite3_reset(s);
    if (owner.isEmpty())
        return false;
    if (m_lock && owner == m_lock->token())
        return true;
    return OwnerLock::isHeld(m_folder, owner);
}
