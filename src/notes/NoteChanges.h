#pragma once

#include <QList>
#include <QSet>

class VoiceNote;

// What the store's next save writes: the notes inserted, changed and deleted since the last one.
class NoteChanges
{
public:
    void inserted(VoiceNote *note) { m_inserted.append(note); }
    // True when the note had only been inserted, so no save needs to hear of it.
    bool removed(VoiceNote *note);
    void changed(VoiceNote *note);
    // Another connection deleted the note's row. True when the note has unsaved changes: the
    // next save inserts it again, so nothing is lost.
    bool rowGone(VoiceNote *note);

    bool isEmpty() const { return m_inserted.isEmpty() && m_changed.isEmpty() && m_deleted.isEmpty(); }
    bool isRemoved(VoiceNote *note) const { return m_deleted.contains(note); }
    // Inserted or changed and not saved yet.
    bool isUnsaved(VoiceNote *note) const { return m_inserted.contains(note) || m_changed.contains(note); }
    bool isChanged(VoiceNote *note) const { return m_changed.contains(note); }

    // Inserts in the order they were made.
    const QList<VoiceNote *> &inserts() const { return m_inserted; }
    const QSet<VoiceNote *> &updates() const { return m_changed; }
    const QList<VoiceNote *> &deletes() const { return m_deleted; }
    void clear();

private:
    QList<VoiceNote *> m_inserted;
    QSet<VoiceNote *> m_changed;
    QList<VoiceNote *> m_deleted;
};
