/*
 * Converts values between program types and SQLite columns, and wraps Qt's query calls so that
 * each prepare, run and transaction step returns an Outcome carrying the driver's text and
 * SQLite's code. Date columns go through DateFromSql, which accepts typed values and several
 * texts, and DateToSql then writes them in one form. Run builds on Prepare. InTransaction wraps
 * the caller's work between the driver's transaction start and a COMMIT run as a statement.
 */
#include "store/sqlvalues.h"

#include <QSqlDatabase>
#include <QSqlError>

QString DateToSql(const QDateTime& value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime DateFromSql(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    QString text = value.toString().trimmed();
    // Position 10 is the separator after "yyyy-MM-dd". A space there becomes "T", so the ISO
    // parser reads SQLite's "yyyy-MM-dd HH:mm:ss" as "yyyy-MM-ddTHH:mm:ss".
    if (text.size() > 10 && text.at(10) == u' ')
        text[10] = u'T';
    QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Date-only text falls back to the date parser and becomes the start of that day. Text that
    // neither parser takes stays an invalid date-time.
    if (!dateTime.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            dateTime = date.startOfDay();
    }
    return dateTime;
}

QVariant ToColumn(ColumnKind kind, const QVariant& value)
{
    // Non-date columns pass through unchanged. A date value is parsed and rewritten, so any
    // accepted text comes out as "yyyy-MM-dd HH:mm:ss", and text that is not a date becomes null.
    if (value.isNull() || kind != ColumnKind::Date)
        return value;
    const QDateTime dateTime = DateFromSql(value);
    return dateTime.isValid() ? QVariant(DateToSql(dateTime)) : QVariant();
}

QVariant FromColumn(ColumnKind kind, const QVariant& value)
{
    if (value.isNull() || kind != ColumnKind::Date)
        return value;
    const QDateTime dateTime = DateFromSql(value);
    return dateTime.isValid() ? QVariant(dateTime) : QVariant();
}

Outcome Failure(const QSqlError& error)
{
    // A native code that is not numeric gives 0 through QString::toInt.
    const QString text = error.text().trimmed();
    // Qt's SQLite driver gives SQLite's result code as the native code.
    return Outcome::failure(text.isEmpty() ? QStringLiteral("Erro desconhecido do banco de dados") : text,
                            error.nativeErrorCode().toInt());
}

QString InsertStatement(const QString& table, const QStringList& columns)
{
    // For table T and columns A, B this gives "INSERT INTO T (A, B) VALUES (?, ?)". Names are
    // placed as given, without quoting.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")),
             QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}

Outcome Prepare(QSqlQuery& query, const QString& statement, const QVariantList& values)
{
    if (!query.prepare(statement))
        return Failure(query.lastError());
    // Values bind by position in list order, so they must follow the statement's placeholders.
    for (const QVariant& value : values)
        query.addBindValue(value);
    return Outcome::success();
}

Outcome Run(QSqlQuery& query)
{
    if (query.exec())
        return Outcome::success();
    return Failure(query.lastError());
}

Outcome Run(QSqlQuery& query, const QString& statement, const QVariantList& values)
{
    if (Outcome prepared = Prepare(query, statement, values); !prepared)
        return prepared;
    return Run(query);
}

Outcome Run(const QSqlDatabase& db, const QString& statement, const QVariantList& values)
{
    QSqlQuery query(db);
    return Run(query, statement, values);
}

Outcome InTransaction(QSqlDatabase& db, const std::function<Outcome()>& work)
{
    // When the transaction cannot start, work never runs.
    if (!db.transaction())
        return Failure(db.lastError());
    Outcome outcome = work();
    // COMMIT as a statement: a failure then keeps SQLite's code (a lock held by another program, a
    // full disk), which QSqlDatabase::commit() drops.
    if (outcome)
        outcome = Run(db, QStringLiteral("COMMIT"));
    // Reached after a failed work or a failed COMMIT. The returned outcome is that failure, not
    // the result of the rollback.
    if (!outcome)
        db.rollback();
    return outcome;
}
