/*
 * Serves the notes of a NoteContext to callers as plain copies and deletes them by id. The context
 * is held weakly, so once it is destroyed the calls return an error text. Successful saves of the
 * context are passed on as didSave.
 */
#include "retrieval/NoteStoreSource.h"

#include "notes/NoteStore.h"

NoteStoreSource::NoteStoreSource(NoteContext *context, QObject *parent) : RetrievalNoteSource(parent), m_context(context)
{
    // A signal joined to a signal: the context's didSave is emitted again as this object's own.
    if (context)
        connect(context, &NoteContext::didSave, this, &RetrievalNoteSource::didSave);
}

Expected<QList<RetrievalNote>, QString> NoteStoreSource::pendingNotes()
{
    if (!m_context)
        return tr("The note store is closed.");
    auto fetched = NoteStore::allPending(m_context);
    if (!fetched)
        return fetched.error().description;
    QList<RetrievalNote> out;
    out.reserve(fetched.value().size());
    // The fields are copied one by one; an absent formatted text or language becomes an empty
    // string, which RetrievalNote reads as none.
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
    if (!m_context)
        return tr("The note store is closed.");
    auto fetched = NoteStore::processing(m_context);
    if (!fetched)
        return fetched.error().description;
    return qint64(fetched.value().size());
}

// Here a returned string means failure and nullopt success. An id with no note skips the removal,
// still saves, and reports only a save error.
std::optional<QString> NoteStoreSource::deleteNote(const QUuid &id)
{
    if (!m_context)
        return tr("The note store is closed.");
    auto found = m_context->find(id);
    if (!found)
        return found.error().description;
    if (found.value())
        m_context->remove(found.value());
    auto saved = m_context->save();
    if (!saved)
        return saved.error().description;
    return std::nullopt;
}
