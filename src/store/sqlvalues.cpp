#include "store/sqlvalues.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace {

QString ErrorText(const QSqlError& error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Erro desconhecido do banco de dados") : text;
}

} // namespace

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
    if (text.size() > 10 && text.at(10) == u' ')
        text[10] = u'T';
    QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dateTime.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            dateTime = date.startOfDay();
    }
    return dateTime;
}

QVariant ToColumn(ColumnKind kind, const QVariant& value)
{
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

Outcome Run(QSqlQuery& query)
{
    if (query.exec())
        return Outcome::success();
    return Outcome::failure(ErrorText(query.lastError()));
}

Outcome Run(const QSqlDatabase& db, const QString& statement, const QVariantList& values)
{
    QSqlQuery query(db);
    if (!query.prepare(statement))
        return Outcome::failure(ErrorText(query.lastError()));
    for (const QVariant& value : values)
        query.addBindValue(value);
    return Run(query);
}

Outcome InTransaction(QSqlDatabase& db, const std::function<Outcome()>& work)
{
    if (!db.transaction())
        return Outcome::failure(ErrorText(db.lastError()));
    Outcome outcome = work();
    if (outcome && !db.commit())
        outcome = Outcome::failure(ErrorText(db.lastError()));
    if (!outcome)
        db.rollback();
    return outcome;
}
