#include "notes/NoteChanges.h"

bool NoteChanges::removed(VoiceNote *note)
{
    if (m_inserted.removeOne(note))
        return true;
    m_changed.remove(note);
    m_deleted.append(note);
    return false;
}

void NoteChanges::changed(VoiceNote *note)
{
    if (!m_inserted.contains(note) && !m_deleted.contains(note))
        m_changed.insert(note);
}

bool NoteChanges::rowGone(VoiceNote *note)
{
    if (m_changed.remove(note)) {
        m_inserted.append(note);
        return true;
    }
    m_deleted.removeOne(note);
    return false;
}

void NoteChanges::clear()
{
    m_inserted.clear();
    m_changed.clear();
    m_deleted.clear();
}
