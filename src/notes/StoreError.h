#pragma once

#include <QString>

#include <variant>

// A failure of the note store, with a description fit for the log and the user.
struct StoreError
{
    QString description;
    int sqliteCode = 0; // extended result code; 0 when the failure is not SQLite's

    // The file is damaged (a page, an index): `orvanta notes check` and `notes repair` help.
    bool isDamage() const { return (sqliteCode & 0xff) == 11; } // SQLITE_CORRUPT
};

// The value of an operation that only succeeds or fails.
using Done = std::monostate;
