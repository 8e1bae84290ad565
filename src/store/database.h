#pragma once

#include "store/outcome.h"
#include "store/schema.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// Creates a new, empty evaluation database at the path with every table of the current schema.
// The file is built under a scratch name and moved into place only when complete, and
// an existing file at the path is never replaced (the creation then fails).
Outcome CreateDatabaseFile(const QString& path);

// One SQLite connection to the evaluation database file. Connecting creates the file when it does
// not exist yet; an existing file is only opened, never created over or written by the checks.
class DatabaseConnection
{
public:
    explicit DatabaseConnection(QString file);
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    const QString& file() const { return m_file; }
    QSqlDatabase& db() { return m_db; }

    Outcome connect();
    // False when the driver reports that the connection could not be closed cleanly.
    bool disconnect();

    // The names of the table's columns as the file has them; nullopt when the table does not exist
    // or cannot be read (so the file is not a database this program can read, or it is locked),
    // with the reason in failure when given.
    std::optional<QStringList> columnsOf(Table table, Outcome* failure = nullptr);
    // The file takes a write lock now: it is neither read-only nor locked by another program.
    // Nothing is written.
    Outcome canWrite();

private:
    QString m_file;
    QString m_name;
    QSqlDatabase m_db;
};
