#include "retrieval/NoteStoreSource.h"

#include "notes/NoteStore.h"

NoteStoreSource::NoteStoreSource(NoteStore *store, QObject *parent)
    : RetrievalNoteSource(parent)
    , m_store(store)
{
    if (store)
        connect(store, &NoteStore::didSave, this, &RetrievalNoteSource::didSave);
}

Expected<QList<RetrievalNote>, QString> NoteStoreSource::pendingNotes()
{
    if (!m_store)
        return tr("The note store is closed.");
    auto fetched = NoteStore::allPending(m_store);
    if (!fetched)
        return fetched.error().description;
    QList<RetrievalNote> out;
    out.reserve(fetched.value().size());
    for (const VoiceNote *n : fetched.value()) {
        RetrievalNote r;
        r.id = n->id();
        r.createdAt = n->createdAt();
        r.title = n->title();
        r.rawText = n->rawText();
        r.formattedText = n->formattedText().value_or(QString());
        r.audioDuration = n->audioDuration();
        r.languageCode = n->languageCode().value_or(QString());
        out.append(std::move(r));
    }
    return out;
}

Expected<qint64, QString> NoteStoreSource::processingCount()
{
    if (!m_store)
        return tr("The note store is closed.");
    auto fetched = NoteStore::processing(m_store);
    if (!fetched)
        return fetched.error().description;
    return qint64(fetched.value().size());
}

std::optional<QString> NoteStoreSource::deleteNote(const QUuid &id)
{
    if (!m_store)
        return tr("The note store is closed.");
    auto found = m_store->find(id);
    if (!found)
        return found.error().description;
    if (found.value())
        m_store->remove(found.value());
    auto saved = m_store->save();
    if (!saved)
        return saved.error().description;
    return std::nullopt;
}
