#pragma once

#include <QString>

// The result of a database operation: success, or the reason it failed (the driver's text or the
// station's own message). Nothing is shown here; the window that asked decides.
struct Outcome
{
    bool ok = true;
    QString error;

    static Outcome success() { return {}; }
    static Outcome failure(const QString& error) { return {false, error}; }
    explicit operator bool() const { return ok; }
};
