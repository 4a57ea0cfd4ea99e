#pragma once

#include "core/Expected.h"
#include "retrieval/RetrievalNote.h"

#include <QList>
#include <QObject>

#include <optional>

// What the retrieval model and the tray window need from the note store: the waiting notes,
// the number still being transcribed, deletion, and the store's did-save signal.
class RetrievalNoteSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~RetrievalNoteSource() override = default;

    // Every note with status "pending", newest first; the error is a user-facing description.
    virtual Expected<QList<RetrievalNote>, QString> pendingNotes() = 0;
    // Notes with status "processing".
    virtual Expected<qint64, QString> processingCount() = 0;
    // Deletes the note and saves; returns the save error, if any.
    virtual std::optional<QString> deleteNote(const QUuid &id) = 0;

Q_SIGNALS:
    // A save through the store's main context succeeded.
    void didSave();
};
