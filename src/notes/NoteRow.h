#pragma once

#include "notes/VoiceNote.h"

#include <sqlite3.h>

// How a VoiceNote's nine properties sit in a row of the notes table.
namespace NoteRow {

// The nine properties in schema order, which is also the order of bind()'s parameters.
inline constexpr const char *columns =
    "id, createdAt, title, rawText, formattedText, statusRaw, usedAt, audioDuration, languageCode";
// What every read selects: the row's identity and revision, then the nine properties.
inline constexpr const char *readColumns = "rowid, revision, id, createdAt, title, rawText, formattedText, statusRaw,"
                                           " usedAt, audioDuration, languageCode";

// The properties of a row selected with readColumns.
VoiceNote::Fields read(sqlite3_stmt *s);
// Binds ?1..?9 in column order; dates are milliseconds since the epoch, absent values NULL.
void bind(sqlite3_stmt *s, const VoiceNote::Fields &fields);
// Whether two rows of the same note hold the same values.
bool sameValues(const VoiceNote::Fields &a, const VoiceNote::Fields &b);

} // namespace NoteRow
