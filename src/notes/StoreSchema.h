#pragma once

#include "core/Expected.h"
#include "notes/StoreError.h"

struct sqlite3;

// The notes table's schema, kept in the file's user_version and brought up to date step by step.
namespace StoreSchema {

// The version this program writes.
int version();

// Makes a freshly opened connection ready for the store: a file that is not a store, or one of a
// newer version, is refused before anything is written to it (even its journal mode); then WAL
// with full sync, and each missing migration up to target in a transaction of its own, so that a
// second process opening the same file at the same time migrates nothing twice.
// target is below version() only to make older stores.
Expected<Done, StoreError> prepare(sqlite3 *db, int target = version());

} // namespace StoreSchema
