#include "store/backupdatabase.h"

#include "store/schema.h"
#include "store/sqlvalues.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// A commit of the station or of another program is given this long to end.
constexpr int BusyTimeoutMs = 5000;

// A read-only connection of its own to a database file; never creates the file.
class ReadOnlyConnection
{
public:
    explicit ReadOnlyConnection(const QString& path)
        : m_name(QStringLiteral("aerion-ro-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
        m_db.setDatabaseName(path);
    }
    ~ReadOnlyConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    ReadOnlyConnection(const ReadOnlyConnection&) = delete;
    ReadOnlyConnection& operator=(const ReadOnlyConnection&) = delete;

    Outcome open() { return m_db.open() ? Outcome::success() : Failure(m_db.lastError()); }
    QSqlDatabase& db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

} // namespace

Outcome SnapshotDatabase(const QString& from, const QString& to)
{
    ReadOnlyConnection source(from);
    if (Outcome opened = source.open(); !opened)
        return opened;
    // The target is bound, never spliced into the statement.
    return Run(source.db(), QStringLiteral("VACUUM INTO ?"), {QDir::toNativeSeparators(to)});
}

bool IsSoundDatabase(const QString& path)
{
    ReadOnlyConnection copy(path);
    if (!copy.open())
        return false;
    QSqlQuery check(copy.db());
    if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next() ||
        check.value(0).toString() != QLatin1String("ok"))
        return false;
    for (const TableDef& table : Tables())
        if (!QSqlQuery(copy.db()).exec(
                QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(QLatin1String(table.name))))
            return false;
    return true;
}
