#pragma once

#include "store/outcome.h"
#include "store/schema.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>

class QSqlDatabase;
class QSqlError;

// How values travel between the program and the columns.

// Dates are stored as SQLite's own date text, "yyyy-MM-dd HH:mm:ss".
QString DateToSql(const QDateTime& value);
// Reads the date texts SQLite tools and earlier writers leave ("yyyy-MM-dd", with " " or "T"
// before the time, with or without milliseconds); an invalid date-time for anything else.
QDateTime DateFromSql(const QVariant& value);

// The value as a column of that kind takes it: dates as date text; a null stays null.
QVariant ToColumn(ColumnKind kind, const QVariant& value);
// The value read from a column of that kind: dates as QDateTime; a null stays null.
QVariant FromColumn(ColumnKind kind, const QVariant& value);

// The failure the driver reports, with a general message when it gives no text, and SQLite's code.
Outcome Failure(const QSqlError& error);

// "INSERT INTO table (columns) VALUES (?, …)", one positional value per column.
QString InsertStatement(const QString& table, const QStringList& columns);

// Prepares the statement and binds positional values; a failure carries the driver's text.
Outcome Prepare(QSqlQuery& query, const QString& statement, const QVariantList& values = {});
// Runs a prepared statement; a failure carries the driver's text.
Outcome Run(QSqlQuery& query);
// Prepares and runs one statement with positional values; the query holds its rows.
Outcome Run(QSqlQuery& query, const QString& statement, const QVariantList& values = {});
// Prepares and runs one statement with positional values.
Outcome Run(const QSqlDatabase& db, const QString& statement, const QVariantList& values = {});

// Runs work inside one transaction: commits when it succeeds, rolls everything back when the work
// or the commit fails, and returns the failure.
Outcome InTransaction(QSqlDatabase& db, const std::function<Outcome()>& work);
