#pragma once

#include "notes/StoreError.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <sqlite3.h>

// The few SQLite calls the store makes everywhere, in Qt's types.
namespace Sqlite {

// What the connection's last call failed with.
StoreError errorOf(sqlite3 *db);
// Runs statements that return no rows.
bool exec(sqlite3 *db, const char *sql);

void bindText(sqlite3_stmt *s, int i, const QString &text);
// NULL when absent.
void bindOptionalText(sqlite3_stmt *s, int i, const std::optional<QString> &text);
QString columnText(sqlite3_stmt *s, int i);
// Absent when NULL.
std::optional<QString> columnOptionalText(sqlite3_stmt *s, int i);

// A prepared statement kept for the connection's life.
class Statement
{
public:
    Statement() = default;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement() { sqlite3_finalize(m_stmt); }

    bool prepare(sqlite3 *db, const QByteArray &sql)
    {
        return sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) ==
               SQLITE_OK;
    }
    sqlite3_stmt *get() const { return m_stmt; }
    // Resets before use so a failed earlier step never leaks into this one.
    sqlite3_stmt *begin() const
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        return m_stmt;
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace Sqlite
