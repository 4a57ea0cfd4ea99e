#include "notes/Sqlite.h"

namespace Sqlite {

StoreError errorOf(sqlite3 *db)
{
    if (!db)
        return {QStringLiteral("out of memory"), SQLITE_NOMEM};
    return {QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db)};
}

bool exec(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void bindText(sqlite3_stmt *s, int i, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void bindOptionalText(sqlite3_stmt *s, int i, const std::optional<QString> &text)
{
    if (text)
        bindText(s, i, *text);
    else
        sqlite3_bind_null(s, i);
}

QString columnText(sqlite3_stmt *s, int i)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
    return QString::fromUtf8(p, sqlite3_column_bytes(s, i));
}

std::optional<QString> columnOptionalText(sqlite3_stmt *s, int i)
{
    if (sqlite3_column_type(s, i) == SQLITE_NULL)
        return std::nullopt;
    return columnText(s, i);
}

} // namespace Sqlite
