#include "store/database.h"

#include "store/sqlvalues.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QUrl>
#include <QUuid>

namespace {

// A lock held by another program is given this long to go away before the file counts as locked.
constexpr int BusyTimeoutMs = 1000;

QString NewConnectionName()
{
    return QStringLiteral("aerion-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

Outcome CreateTables(const QString& path)
{
    const QString name = NewConnectionName();
    Outcome outcome;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            outcome = Failure(db.lastError());
        } else {
            outcome = InTransaction(db, [&] {
                for (const TableDef& table : Tables())
                    if (Outcome created = Run(db, CreateTableStatement(table)); !created)
                        return created;
                return Outcome::success();
            });
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return outcome;
}

} // namespace

Outcome CreateDatabaseFile(const QString& path)
{
    const QFileInfo target(path);
    QTemporaryFile scratch(target.absolutePath() + QStringLiteral("/aerion-XXXXXX.new"));
    if (!scratch.open())
        return Outcome::failure(scratch.errorString());
    scratch.close();
    if (Outcome created = CreateTables(scratch.fileName()); !created)
        return created;
    // rename never replaces an existing file, so a database that appeared meanwhile is kept.
    if (!QFile::rename(scratch.fileName(), path))
        return Outcome::failure(QStringLiteral("O arquivo %1 já existe ou não pode ser criado").arg(path));
    scratch.setAutoRemove(false);
    return Outcome::success();
}

DatabaseConnection::DatabaseConnection(QString file) : m_file(std::move(file)), m_name(NewConnectionName())
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    // mode=rw opens an existing file only: the connection itself never creates one.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    m_db.setDatabaseName(
        QUrl::fromLocalFile(QFileInfo(m_file).absoluteFilePath()).toString(QUrl::FullyEncoded) +
        QStringLiteral("?mode=rw"));
}

DatabaseConnection::~DatabaseConnection()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

Outcome DatabaseConnection::connect()
{
    if (m_db.isOpen())
        return Outcome::success();
    if (!QFileInfo::exists(m_file)) {
        const Outcome created = CreateDatabaseFile(m_file);
        if (!created && !QFileInfo::exists(m_file))
            return created;
    }
    if (!m_db.open())
        return Failure(m_db.lastError());
    // 32 MB of page cache: a whole evaluation (about 5 MB) is stored without spilling pages to the
    // file before its commit.
    QSqlQuery(m_db).exec(QStringLiteral("PRAGMA cache_size = -32768"));
    return Outcome::success();
}

bool DatabaseConnection::disconnect()
{
    if (!m_db.isOpen())
        return true;
    const QString before = m_db.lastError().text();
    m_db.close();
    const QSqlError after = m_db.lastError();
    return after.type() != QSqlError::ConnectionError || after.text() == before;
}

std::optional<QStringList> DatabaseConnection::columnsOf(Table table, Outcome* failure)
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(QLatin1String(TableOf(table).name)))) {
        if (failure)
            *failure = Failure(query.lastError());
        return std::nullopt;
    }
    const QSqlRecord record = query.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns.append(record.fieldName(i));
    return columns;
}

Outcome DatabaseConnection::canWrite()
{
    // The write lock shows whether another program holds the file; rewriting the header's
    // user_version with its own value shows whether the file takes writes at all. The change
    // stays in memory and is rolled back, so the file is not touched.
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return Failure(query.lastError());
    const bool writable =
        query.exec(QStringLiteral("PRAGMA user_version")) && query.next() &&
        query.exec(QStringLiteral("PRAGMA user_version = %1").arg(query.value(0).toLongLong()));
    const Outcome outcome = writable ? Outcome::success() : Failure(query.lastError());
    query.exec(QStringLiteral("ROLLBACK"));
    return outcome;
}
