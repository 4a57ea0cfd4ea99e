#pragma once

#include "retrieval/RetrievalNoteSource.h"

#include <QPointer>

class NoteStore;

// The retrieval panel's and tray window's view of the real note store: its pending and
// processing notes, deletion through the same store, and its did-save signal.
class NoteStoreSource : public RetrievalNoteSource
{
    Q_OBJECT

public:
    explicit NoteStoreSource(NoteStore *store, QObject *parent = nullptr);

    Expected<QList<RetrievalNote>, QString> pendingNotes() override;
    Expected<qint64, QString> processingCount() override;
    std::optional<QString> deleteNote(const QUuid &id) override;

private:
    QPointer<NoteStore> m_store;
};
