/*
 * Serves notes from memory: the renderer fills the public fields directly, and changed() emits
 * didSave by hand because assigning them notifies nobody. Deleting reports no error and removes
 * nothing.
 */
#pragma once

#include "retrieval/RetrievalNoteSource.h"

// The sample notes the screenshots show, in the interface language.
class ScreenshotNotes : public RetrievalNoteSource
{
public:
    QList<RetrievalNote> notes;
    qint64 processing = 0;

    Expected<QList<RetrievalNote>, QString> pendingNotes() override { return notes; }
    Expected<qint64, QString> processingCount() override { return processing; }
    std::optional<QString> deleteNote(const QUuid &) override { return std::nullopt; }
    void changed() { Q_EMIT didSave(); }

    static QList<RetrievalNote> samples(const QString &lang);
};
