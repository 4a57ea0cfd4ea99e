#pragma once

#include "retrieval/RetrievalNoteSource.h"

#include <QPointer>

class NoteContext;

// The retrieval panel's and tray window's view of the real note store: its main context's
// pending and processing notes, deletion through the same context, and its did-save signal.
class NoteStoreSource : public RetrievalNoteSource
{
    Q_OBJECT

public:
    explicit NoteStoreSource(NoteContext *context, QObject *parent = nullptr);

    Expected<QList<RetrievalNote>, QString> pendingNotes() override;
    Expected<qint64, QString> processingCount() override;
    std::optional<QString> deleteNote(const QUuid &id) override;

private:
    QPointer<NoteContext> m_context;
};
