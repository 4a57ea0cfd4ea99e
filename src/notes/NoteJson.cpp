/*
 * Turns one note into a flat JSON object; the two helpers fix the form of dates and absent texts,
 * so each key is present whatever the note holds.
 */
#include "notes/NoteJson.h"

#include "notes/VoiceNote.h"

namespace {
// 12:30 at UTC+2 is written as 10:30:00.000Z, whatever zone the value was in.
QJsonValue dateValue(const QDateTime &when)
{
    return when.toUTC().toString(Qt::ISODateWithMs);
}

QJsonValue optionalText(const std::optional<QString> &text)
{
    // An empty string stays a string; only a missing one becomes null.
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}
} // namespace

namespace NoteJson {
QJsonObject toJson(const VoiceNote &note)
{
    return {
        {QStringLiteral("id"), note.id().toString(QUuid::WithoutBraces)},
        {QStringLiteral("createdAt"), dateValue(note.createdAt())},
        {QStringLiteral("title"), note.title()},
        {QStringLiteral("rawText"), note.rawText()},
        {QStringLiteral("formattedText"), optionalText(note.formattedText())},
        {QStringLiteral("statusRaw"), note.statusRaw()},
        {QStringLiteral("usedAt"), note.usedAt() ? dateValue(*note.usedAt()) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("audioDuration"), note.audioDuration()},
        {QStringLiteral("languageCode"), optionalText(note.languageCode())},
        {QStringLiteral("displayText"), note.displayText()},
    };
}
} // namespace NoteJson
