#pragma once

#include <QString>

// The result of a database operation: success, or the reason it failed (the driver's text or the
// station's own message). Nothing is shown here; the window that asked decides.
struct Outcome
{
    bool ok = true;
    QString error;
    // SQLite's result code when the failure came from the database (SQLITE_BUSY, SQLITE_FULL, ...),
    // so that its cause can be named (DatabaseFailureCause); 0 otherwise.
    int sqliteCode = 0;

    static Outcome success() { return {}; }
    static Outcome failure(const QString& error, int sqliteCode = 0) { return {false, error, sqliteCode}; }
    explicit operator bool() const { return ok; }
};
