#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

// A waiting note as the retrieval panel and the tray window see it: a copy of the stored
// record, so the views never hold on to the store's own objects.
struct RetrievalNote
{
    QUuid id;
    QDateTime createdAt;
    QString title;
    QString rawText;
    QString formattedText; // empty when the note was not formatted
    double audioDuration = 0; // seconds
    QString languageCode;  // empty when unknown

    // What every list shows, searches and copies.
    QString displayText() const { return formattedText.isEmpty() ? rawText : formattedText; }
    bool operator==(const RetrievalNote &) const = default;
};
