#include "store/upgrade.h"

#include "core/formulas.h"
#include "core/rounding.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/progress.h"
#include "store/protocolrows.h"
#include "store/sqlvalues.h"

#include <QDateTime>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The columns the upgrade adds, with the group that adds them.
struct AddedColumn
{
    Table table;
    const char* name;
    bool UpgradeSteps::*group;
};

constexpr AddedColumn AddedColumns[] = {
    {Table::AvaliacoesDados, "Estagio", &UpgradeSteps::stageNumbers},
    {Table::Avaliacoes, "FCLimiar1", &UpgradeSteps::threshold1},
    {Table::Avaliacoes, "FCLimiar1Amostra", &UpgradeSteps::threshold1},
    {Table::AvaliacoesDados, "PFCLimiar1", &UpgradeSteps::threshold1},
};

// Adds the group's columns that the file does not have yet.
Outcome AddColumns(DatabaseConnection& connection, bool UpgradeSteps::*group)
{
    for (const AddedColumn& added : AddedColumns) {
        if (added.group != group)
            continue;
        const std::optional<QStringList> present = connection.columnsOf(added.table);
        if (present && present->contains(QLatin1String(added.name), Qt::CaseInsensitive))
            continue;
        if (Outcome ran = Run(connection.db(), AddColumnStatement(added.table, QLatin1String(added.name)));
            !ran)
            return ran;
    }
    return Outcome::success();
}

// Each evaluation's number and the value of its column, in key order.
Outcome Evaluations(const QSqlDatabase& db, const QString& column, QList<std::pair<int, int>>& evaluations)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (Outcome ran =
            Run(query, QStringLiteral("SELECT Avaliacao, %1 FROM AVALIACOES ORDER BY Avaliacao").arg(column));
        !ran)
        return ran;
    while (query.next())
        evaluations.append({query.value(0).toInt(), query.value(1).toInt()});
    return Outcome::success();
}

// A step group: its columns added, then one update of each evaluation (with the value of its
// column), one bar step each; the first failure ends the group.
Outcome RunGroup(DatabaseConnection& connection, ProgressReporter& bar, bool UpgradeSteps::*group,
                 const QString& column, const std::function<Outcome(int, int)>& update)
{
    if (Outcome added = AddColumns(connection, group); !added)
        return added;
    QList<std::pair<int, int>> evaluations;
    if (Outcome read = Evaluations(connection.db(), column, evaluations); !read)
        return read;
    bar.setRange(0, static_cast<int>(evaluations.size()));
    int done = 0;
    for (const auto& [avaliacao, value] : evaluations) {
        if (Outcome updated = update(avaliacao, value); !updated)
            return updated;
        bar.setPosition(++done);
    }
    return Outcome::success();
}

Outcome RenumberStages(const QSqlDatabase& db, int avaliacao, int protocolo)
{
    TProtocolo record;
    record.Protocolo = protocolo;
    // Without its protocol there are no stage end times: the samples keep what they have.
    if (!ReadProtocolo(db, record))
        return Outcome::success();
    return WriteRenumberedStages(db, record, avaliacao);
}

Outcome WriteThreshold1(const QSqlDatabase& db, int avaliacao, int fcLimiar)
{
    const int fcLimiar1 = RoundHalfEven(0.85 * fcLimiar);
    if (Outcome row = Run(db, QStringLiteral("UPDATE AVALIACOES SET FCLimiar1 = ? WHERE Avaliacao = ?"),
                          {fcLimiar1, avaliacao});
        !row)
        return row;
    QSqlQuery samples(db);
    samples.setForwardOnly(true);
    if (Outcome ran =
            Run(samples, QStringLiteral("SELECT rowid, FC FROM AVALIACOESDADOS WHERE Avaliacao = ?"),
                {avaliacao});
        !ran)
        return ran;
    QList<std::pair<qint64, int>> rows;
    while (samples.next())
        rows.append({samples.value(0).toLongLong(), samples.value(1).toInt()});
    QSqlQuery update(db);
    if (Outcome prepared =
            Prepare(update, QStringLiteral("UPDATE AVALIACOESDADOS SET PFCLimiar1 = ? WHERE rowid = ?"));
        !prepared)
        return prepared;
    for (const auto& [rowid, fc] : rows) {
        // With no threshold 1 (FCLimiar 0) the percentage is 0, as for a live sample.
        update.bindValue(0, PFCLimiar1(fc, fcLimiar1));
        update.bindValue(1, rowid);
        if (Outcome ran = Run(update); !ran)
            return ran;
    }
    return Outcome::success();
}

// A name beside the database that no file has yet.
QString CopyName(const QString& file)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = file + u'.' + stamp + QStringLiteral(".bak");
    for (int n = 2; QFile::exists(name); ++n)
        name = file + u'.' + stamp + u'-' + QString::number(n) + QStringLiteral(".bak");
    return name;
}

Outcome Statement(const QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    return query.exec(statement) ? Outcome::success() : Failure(query.lastError());
}

Outcome UpgradeKeepingACopy(DatabaseConnection& connection, UpgradeSteps steps, ProgressReporter& bar)
{
    const QSqlDatabase& db = connection.db();
    // The write lock comes first, so the copy is of the file exactly as the upgrade finds it.
    if (Outcome locked = Statement(db, QStringLiteral("BEGIN IMMEDIATE")); !locked)
        return locked;
    const QString copy = CopyName(connection.file());
    Outcome outcome =
        QFile::copy(connection.file(), copy)
            ? Outcome::success()
            : Outcome::failure(QStringLiteral("Não foi possível copiar %1").arg(connection.file()));
    if (outcome && steps.stageNumbers)
        outcome =
            RunGroup(connection, bar, &UpgradeSteps::stageNumbers, QStringLiteral("Protocolo"),
                     [&](int avaliacao, int protocolo) { return RenumberStages(db, avaliacao, protocolo); });
    if (outcome && steps.threshold1)
        outcome =
            RunGroup(connection, bar, &UpgradeSteps::threshold1, QStringLiteral("FCLimiar"),
                     [&](int avaliacao, int fcLimiar) { return WriteThreshold1(db, avaliacao, fcLimiar); });
    if (outcome)
        outcome = Statement(db, QStringLiteral("COMMIT"));
    if (!outcome) {
        Statement(db, QStringLiteral("ROLLBACK"));
        QFile::remove(copy);
    }
    return outcome;
}

} // namespace

UpgradeSteps& UpgradeSteps::operator|=(const UpgradeSteps& other)
{
    stageNumbers = stageNumbers || other.stageNumbers;
    threshold1 = threshold1 || other.threshold1;
    return *this;
}

UpgradeSteps UpgradeStepsFrom(int version)
{
    return {version <= 7006, version <= 7010};
}

std::optional<UpgradeSteps> UpgradeStepsFor(Table table, const QStringList& missingColumns)
{
    UpgradeSteps steps;
    for (const QString& column : missingColumns) {
        const auto added =
            std::find_if(std::begin(AddedColumns), std::end(AddedColumns), [&](const AddedColumn& a) {
                return a.table == table && column == QLatin1String(a.name);
            });
        if (added == std::end(AddedColumns))
            return std::nullopt;
        steps.*(added->group) = true;
    }
    return steps;
}

Outcome RunUpgrade(DatabaseConnection& connection, UpgradeSteps steps, ProgressReporter& bar)
{
    bar.setCaption(QStringLiteral("Atualizando Banco de Dados..."));
    bar.showProgress();
    const Outcome outcome = UpgradeKeepingACopy(connection, steps, bar);
    bar.closeProgress();
    return outcome;
}

bool UpgradeFrom(TfrmDM& dm, int version)
{
    const bool ok = dm.OpenAllTables(UpgradeStepsFrom(version));
    dm.CloseAllTables();
    return ok;
}
