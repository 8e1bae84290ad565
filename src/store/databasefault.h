#pragma once

#include "store/outcome.h"

#include <QString>

// Why the database at the path could not be written, as the evaluator can act on it: locked by
// another program, a full disk, no permission, a damaged file, a disk error; from SQLite's code of
// the failure and, where that says nothing, from the state of the disk. One sentence that names
// the file, never the driver's English text.
QString DatabaseFailureCause(const Outcome& failure, const QString& databaseFile);
