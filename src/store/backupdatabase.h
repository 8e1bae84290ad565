#pragma once

#include "store/outcome.h"

#include <QString>

// The database side of backups, through connections of their own that only read the file.

// Copies the database at `from` to the new file `to` as one consistent snapshot of what is
// committed (VACUUM INTO): changes another connection has not committed are not in it, and a
// commit under way is waited for.
Outcome SnapshotDatabase(const QString& from, const QString& to);

// Whether the file is a sound database of the station, without changing it: it opens as SQLite,
// passes SQLite's quick check, and has the eight tables (the columns that upgrades add may be
// missing).
bool IsSoundDatabase(const QString& path);
