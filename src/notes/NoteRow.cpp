#include "notes/NoteRow.h"

#include "notes/Sqlite.h"

#include <QTimeZone>

namespace NoteRow {

namespace {
QDateTime dateOf(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}
} // namespace

VoiceNote::Fields read(sqlite3_stmt *s)
{
    // Columns 0 and 1 are the rowid and the revision.
    VoiceNote::Fields f;
    f.id = QUuid::fromString(
        QLatin1StringView(reinterpret_cast<const char *>(sqlite3_column_text(s, 2)), sqlite3_column_bytes(s, 2)));
    f.createdAt = dateOf(sqlite3_column_int64(s, 3));
    f.title = Sqlite::columnText(s, 4);
    f.rawText = Sqlite::columnText(s, 5);
    f.formattedText = Sqlite::columnOptionalText(s, 6);
    f.statusRaw = Sqlite::columnText(s, 7);
    if (sqlite3_column_type(s, 8) != SQLITE_NULL)
        f.usedAt = dateOf(sqlite3_column_int64(s, 8));
    f.audioDuration = sqlite3_column_double(s, 9);
    f.languageCode = Sqlite::columnOptionalText(s, 10);
    return f;
}

void bind(sqlite3_stmt *s, const VoiceNote::Fields &f)
{
    Sqlite::bindText(s, 1, f.id.toString(QUuid::WithoutBraces));
    sqlite3_bind_int64(s, 2, f.createdAt.toMSecsSinceEpoch());
    Sqlite::bindText(s, 3, f.title);
    Sqlite::bindText(s, 4, f.rawText);
    Sqlite::bindOptionalText(s, 5, f.formattedText);
    Sqlite::bindText(s, 6, f.statusRaw);
    if (f.usedAt)
        sqlite3_bind_int64(s, 7, f.usedAt->toMSecsSinceEpoch());
    else
        sqlite3_bind_null(s, 7);
    sqlite3_bind_double(s, 8, f.audioDuration);
    Sqlite::bindOptionalText(s, 9, f.languageCode);
}

bool sameValues(const VoiceNote::Fields &a, const VoiceNote::Fields &b)
{
    return a.createdAt == b.createdAt && a.title == b.title && a.rawText == b.rawText &&
           a.formattedText == b.formattedText && a.statusRaw == b.statusRaw && a.usedAt == b.usedAt &&
           a.audioDuration == b.audioDuration && a.languageCode == b.languageCode;
}

} // namespace NoteRow
