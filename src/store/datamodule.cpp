#include "store/datamodule.h"

#include "store/modelrows.h"
#include "store/protocolrows.h"
#include "store/sqlvalues.h"

#include <QSqlQuery>

namespace {

const QString connectError = QStringLiteral("Erro ao ativar sessão do banco de dados!");
const QString disconnectError = QStringLiteral("Erro ao desativar sessão do banco de dados!");

QString KeyColumn(Table table)
{
    return QLatin1String(TableOf(table).columns.front().name);
}

bool IsRegistry(Table table)
{
    return TableOf(table).keyColumns == 1;
}

// The column names and values of a change, checked against the table's columns so that only
// column names of this program ever become part of a statement.
Outcome ColumnValues(Table table, const QVariantMap& values, QStringList& columns, QVariantList& bound)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const ColumnDef* column = FindColumn(TableOf(table), it.key());
        if (!column)
            return Outcome::failure(QStringLiteral("Coluna desconhecida %1 na tabela %2")
                                        .arg(it.key(), QLatin1String(TableOf(table).name)));
        columns.append(it.key());
        bound.append(ToColumn(column->kind, it.value()));
    }
    if (columns.isEmpty())
        return Outcome::failure(QStringLiteral("Nenhuma coluna informada"));
    return Outcome::success();
}

QString Assignments(const QStringList& columns)
{
    QStringList parts;
    for (const QString& column : columns)
        parts.append(column + QStringLiteral(" = ?"));
    return parts.join(QStringLiteral(", "));
}

// The first column of the statement's first row; nothing when it fails, has no row or is null.
std::optional<qint64> FirstValue(const QSqlDatabase& db, const QString& statement,
                                 const QVariantList& values = {})
{
    QSqlQuery query(db);
    if (!Run(query, statement, values) || !query.next() || query.value(0).isNull())
        return std::nullopt;
    return query.value(0).toLongLong();
}

} // namespace

TfrmDM::TfrmDM(const QString& databaseFile, MessageSink errorSink, ProgressReporter* progress,
               QObject* parent)
    : QObject(parent), m_connection(databaseFile), m_errorSink(std::move(errorSink))
{
    setProgress(progress);
    for (const TableDef& table : Tables())
        m_models[static_cast<std::size_t>(table.table)] =
            new TableModel(ModelName(table.table), ModelFields(table.table), this);
    m_opened = OpenAllTables();
}

TfrmDM::~TfrmDM()
{
    CloseAllTables();
}

void TfrmDM::report(const QString& message)
{
    if (m_errorSink)
        m_errorSink(message);
}

void TfrmDM::setProgress(ProgressReporter* progress)
{
    m_progress = progress ? progress : &m_noProgress;
}

bool TfrmDM::OpenAllTables(UpgradeSteps upgrade)
{
    const Outcome opened = openTables(upgrade);
    if (!opened)
        report(opened.error);
    return opened.ok;
}

Outcome TfrmDM::Reopen()
{
    return openTables({});
}

Outcome TfrmDM::closedBy(const QString& message, const Outcome& cause)
{
    m_closedBy = Outcome::failure(message, cause.sqliteCode);
    return m_closedBy;
}

Outcome TfrmDM::openTables(UpgradeSteps upgrade)
{
    if (m_open)
        return Outcome::success();
    if (Outcome connected = m_connection.connect(); !connected)
        return closedBy(connectError, connected);
    // Every table and column is checked before anything is written, so a file that is not this
    // program's database is left exactly as it was. The first check also takes (and drops) the
    // write lock: every table is written to, so a read-only or locked file fails there.
    // The first table that lacks a column the upgrade adds; the upgrade's failure is its failure.
    const TableDef* upgraded = nullptr;
    for (const TableDef& table : Tables()) {
        Outcome cause;
        std::optional<UpgradeSteps> adds;
        if (const std::optional<QStringList> columns = m_connection.columnsOf(table.table, &cause))
            adds = UpgradeStepsFor(table.table, MissingColumns(table, *columns));
        if (adds && table.table == Table::Avaliados)
            cause = m_connection.canWrite();
        if (!adds || !cause) {
            m_connection.disconnect();
            return closedBy(QString::fromUtf8(table.openError), cause);
        }
        if (adds->any() && !upgraded)
            upgraded = &table;
        upgrade |= *adds;
    }
    if (upgrade.any() && !RunUpgrade(m_connection, upgrade, *m_progress)) {
        m_connection.disconnect();
        return closedBy(QString::fromUtf8((upgraded ? *upgraded : TableOf(Table::Avaliacoes)).openError), {});
    }
    if (Outcome ensured = ensureIndividualGroup(); !ensured) {
        m_connection.disconnect();
        return closedBy(QString::fromUtf8(TableOf(Table::Grupos).openError), ensured);
    }
    m_open = true;
    for (const TableDef& table : Tables())
        if (Outcome read = readTable(table.table); !read) {
            CloseAllTables();
            return closedBy(QString::fromUtf8(table.openError), read);
        }
    m_closedBy = Outcome::success();
    return Outcome::success();
}

Outcome TfrmDM::ensureIndividualGroup()
{
    QSqlQuery count(m_connection.db());
    if (Outcome counted = Run(count, QStringLiteral("SELECT COUNT(*) FROM GRUPOS WHERE Grupo = 0")); !counted)
        return counted;
    if (count.next() && count.value(0).toLongLong() > 0)
        return Outcome::success();
    return InTransaction(m_connection.db(), [&] {
        return Run(m_connection.db(), QStringLiteral("INSERT INTO GRUPOS (Grupo, Nome) VALUES (?, ?)"),
                   {0, QStringLiteral("INDIVIDUAL")});
    });
}

Outcome TfrmDM::readTable(Table table)
{
    TableModel* target = model(table);
    int parent = 0;
    if (table == Table::ProtocolosEstagios)
        parent = m_estagiosProtocolo;
    else if (table == Table::AvaliacoesDados)
        parent = m_dadosAvaliacao;
    QList<QVariantList> rows;
    if (Outcome read = ReadModelRows(m_connection.db(), table, parent, target->fields(), rows); !read)
        return read;
    if (table == Table::Avaliacoes)
        rows = FilterRows(target->objectName(), target->fields(), std::move(rows), m_criteria);
    target->setRows(std::move(rows));
    return Outcome::success();
}

bool TfrmDM::CloseAllTables()
{
    for (TableModel* m : m_models)
        m->clear();
    m_open = false;
    if (m_connection.disconnect())
        return true;
    report(disconnectError);
    return false;
}

bool TfrmDM::refresh(Table table)
{
    return m_open && readTable(table).ok;
}

bool TfrmDM::openProtocolosEstagios(int protocolo)
{
    m_estagiosProtocolo = protocolo;
    return refresh(Table::ProtocolosEstagios);
}

bool TfrmDM::openAvaliacoesDados(int avaliacao)
{
    m_dadosAvaliacao = avaliacao;
    return refresh(Table::AvaliacoesDados);
}

void TfrmDM::refreshAfterChange(Table table)
{
    refresh(table);
    switch (table) {
    case Table::Protocolos:
        refresh(Table::ProtocolosEstagios);
        refresh(Table::Avaliacoes);
        break;
    case Table::Avaliados:
    case Table::Grupos:
        refresh(Table::Avaliacoes);
        break;
    case Table::Avaliadores:
        refresh(Table::Avaliacoes);
        refresh(Table::Laboratorio);
        break;
    case Table::Avaliacoes:
        refresh(Table::AvaliacoesDados);
        break;
    case Table::ProtocolosEstagios:
    case Table::AvaliacoesDados:
    case Table::Laboratorio:
        break;
    }
}

Outcome TfrmDM::notOpen() const
{
    // The cause of the failure that closed the tables goes with it.
    return Outcome::failure(QStringLiteral("O banco de dados não está aberto"), m_closedBy.sqliteCode);
}

Outcome TfrmDM::commit(std::initializer_list<Table> changed, const std::function<Outcome()>& work)
{
    if (!m_open)
        return notOpen();
    Outcome outcome = InTransaction(m_connection.db(), work);
    // Re-read even after a rollback, so that the grids show what is stored.
    for (const Table table : changed)
        refreshAfterChange(table);
    return outcome;
}

qint64 TfrmDM::NextKey(Table table)
{
    Q_ASSERT(IsRegistry(table));
    const QString key = KeyColumn(table);
    const QString name = QLatin1String(TableOf(table).name);
    const QSqlDatabase& db = m_connection.db();
    const qint64 next =
        FirstValue(db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(key, name)).value_or(0) + 1;
    if (table != Table::Avaliadores)
        return next;
    // Evaluators are read unsorted: the last one stored gives the number, unless that number is
    // already taken by an evaluator stored earlier.
    const std::optional<qint64> lastKey =
        FirstValue(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid DESC LIMIT 1").arg(key, name));
    if (!lastKey)
        return next;
    const std::optional<qint64> taken =
        FirstValue(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(name, key), {*lastKey + 1});
    return taken.value_or(1) == 0 ? *lastKey + 1 : next;
}

Outcome TfrmDM::InsertRow(Table table, const QVariantMap& values)
{
    Q_ASSERT(IsRegistry(table));
    QStringList columns;
    QVariantList bound;
    if (Outcome checked = ColumnValues(table, values, columns, bound); !checked)
        return checked;
    return commit({table}, [&] {
        return Run(m_connection.db(), InsertStatement(QLatin1String(TableOf(table).name), columns), bound);
    });
}

Outcome TfrmDM::UpdateRow(Table table, const QVariant& key, const QVariantMap& values)
{
    Q_ASSERT(IsRegistry(table));
    QStringList columns;
    QVariantList bound;
    if (Outcome checked = ColumnValues(table, values, columns, bound); !checked)
        return checked;
    bound.append(key);
    return commit({table}, [&] {
        QSqlQuery update(m_connection.db());
        if (Outcome ran =
                Run(update,
                    QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                        .arg(QLatin1String(TableOf(table).name), Assignments(columns), KeyColumn(table)),
                    bound);
            !ran)
            return ran;
        if (update.numRowsAffected() == 0)
            return Outcome::failure(QStringLiteral("Registro não encontrado"));
        return Outcome::success();
    });
}

Outcome TfrmDM::DeleteRow(Table table, const QVariant& key)
{
    Q_ASSERT(IsRegistry(table));
    if (table == Table::Grupos && key.toLongLong() == 0)
        return Outcome::success();
    const QSqlDatabase& db = m_connection.db();
    return commit({table}, [&] {
        if (table == Table::Avaliacoes)
            return DeleteEvaluationRows(db, key.toInt());
        if (table == Table::Protocolos)
            if (Outcome stages = DeleteEstagios(db, key); !stages)
                return stages;
        return Run(db,
                   QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                       .arg(QLatin1String(TableOf(table).name), KeyColumn(table)),
                   {key});
    });
}

bool TfrmDM::UsedByAvaliacoes(Table table, qint64 key)
{
    // The evaluator is kept as the text of its number.
    const bool evaluator = table == Table::Avaliadores;
    const QString column = evaluator ? QStringLiteral("TRIM(Avaliador)") : KeyColumn(table);
    const QVariant value = evaluator ? QVariant(QString::number(key)) : QVariant(key);
    return FirstValue(m_connection.db(),
                      QStringLiteral("SELECT COUNT(*) FROM AVALIACOES WHERE %1 = ?").arg(column), {value})
               .value_or(0) > 0;
}

Outcome TfrmDM::SaveLaboratorio(const QVariantMap& values)
{
    QStringList columns;
    QVariantList bound;
    if (Outcome checked = ColumnValues(Table::Laboratorio, values, columns, bound); !checked)
        return checked;
    const QSqlDatabase& db = m_connection.db();
    return commit({Table::Laboratorio}, [&] {
        // Only the first row in stored order is used.
        QSqlQuery update(db);
        if (Outcome ran = Run(
                update,
                QStringLiteral("UPDATE LABORATORIO SET %1 WHERE rowid = (SELECT MIN(rowid) FROM LABORATORIO)")
                    .arg(Assignments(columns)),
                bound);
            !ran || update.numRowsAffected() > 0)
            return ran;
        return Run(db, InsertStatement(QStringLiteral("LABORATORIO"), columns), bound);
    });
}

bool TfrmDM::LoadProtocolo(TProtocolo& protocolo)
{
    return m_open && ReadProtocolo(m_connection.db(), protocolo);
}

Outcome TfrmDM::SaveProtocolo(const TProtocolo& protocolo, bool isNew)
{
    return commit({Table::Protocolos}, [&] { return WriteProtocolo(m_connection.db(), protocolo, isNew); });
}

Outcome TfrmDM::RenumberStages(const TProtocolo& protocolo, int avaliacao)
{
    return commit({Table::AvaliacoesDados},
                  [&] { return WriteRenumberedStages(m_connection.db(), protocolo, avaliacao); });
}

Outcome TfrmDM::StoreEvaluationRows(const TDados& dados, const EvaluationRowExtras& extras,
                                    EvaluationWrite mode, const std::function<void(int)>& onSample)
{
    return commit({Table::Avaliacoes},
                  [&] { return WriteEvaluationRows(m_connection.db(), dados, extras, mode, onSample); });
}

Outcome TfrmDM::LoadSamples(int avaliacao, TDados& dados)
{
    if (!m_open)
        return notOpen();
    return ReadSamples(m_connection.db(), avaliacao, dados);
}

void TfrmDM::DiscardEvaluation(int avaliacao)
{
    ProgressReporter& bar = progress();
    const auto step = [&bar](int percent) {
        bar.setCaption(QStringLiteral("Recuperando BD... %") + QString::number(percent));
        bar.setPosition(percent);
    };
    bar.setRange(0, 100);
    step(15);
    bar.showProgress();
    m_recovery = true;
    step(25);
    step(45);
    // The sample model follows the discarded evaluation once the tables are open again.
    m_dadosAvaliacao = avaliacao;
    step(55);
    // Nothing is deleted: the failed write was one transaction and left nothing of itself, while
    // rows of this number that are there are an earlier store's (a re-saved evaluation) or another
    // evaluation's, and deleting them would lose a test when the next attempt fails too.
    step(75);
    step(95);
    // Quietly: whatever keeps the tables from opening again is the store's failure to report, and
    // Reopen() brings them back once it is gone.
    CloseAllTables();
    openTables({});
    step(100);
    bar.hold(100);
    bar.closeProgress();
}
