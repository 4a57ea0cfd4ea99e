#pragma once

#include "retrieval/RetrievalNoteSource.h"

// A note store stand-in that the tests fill directly; failures can be switched on.
class FakeNoteSource : public RetrievalNoteSource
{
public:
    QList<RetrievalNote> pending;
    qint64 processing = 0;
    QString fetchError;  // non-empty: pendingNotes() fails
    QString countError;  // non-empty: processingCount() fails
    QString saveError;   // non-empty: deleteNote() deletes but reports a failed save
    int fetches = 0;

    Expected<QList<RetrievalNote>, QString> pendingNotes() override
    {
        ++fetches;
        if (!fetchError.isEmpty())
            return fetchError;
        return pending;
    }
    Expected<qint64, QString> processingCount() override
    {
        if (!countError.isEmpty())
            return countError;
        return processing;
    }
    std::optional<QString> deleteNote(const QUuid &id) override
    {
        pending.removeIf([&](const RetrievalNote &n) { return n.id == id; });
        Q_EMIT didSave();
        if (!saveError.isEmpty())
            return saveError;
        return std::nullopt;
    }
    // What the store does when the pipeline saves: new contents, then the signal.
    void save()
    {
        Q_EMIT didSave();
    }

    static RetrievalNote note(int minutesAgo, QString title, QString raw, QString formatted = {}, QString lang = {})
    {
        RetrievalNote n;
        n.id = QUuid::createUuid();
        n.createdAt = QDateTime(QDate(2025, 3, 1), QTime(12, 0)).addSecs(-60 * minutesAgo);
        n.title = std::move(title);
        n.rawText = std::move(raw);
        n.formattedText = std::move(formatted);
        n.languageCode = std::move(lang);
        n.audioDuration = 7.4;
        return n;
    }
};
