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

QList<std::pair<int, int>> Evaluations(const QSqlDatabase& db, const QString& column)
{
    QList<std::pair<int, int>> evaluations;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.exec(QStringLiteral("SELECT Avaliacao, %1 FROM AVALIACOES ORDER BY Avaliacao").arg(column));
    while (query.next())
        evaluations.append({query.value(0).toInt(), query.value(1).toInt()});
    return evaluations;
}

// One bar step per evaluation; the first failure ends the group.
Outcome ForEachEvaluation(const QSqlDatabase& db, ProgressReporter& bar, const QString& column,
                          const std::function<Outcome(int, int)>& update)
{
    const QList<std::pair<int, int>> evaluations = Evaluations(db, column);
    bar.setRange(0, static_cast<int>(evaluations.size()));
    int done = 0;
    for (const auto& [avaliacao, value] : evaluations) {
        if (Outcome updated = update(avaliacao, value); !updated)
            return updated;
        bar.setPosition(++done);
    }
    return Outcome::success();
}

Outcome RenumberAllStages(DatabaseConnection& connection, ProgressReporter& bar)
{
    if (Outcome added = AddColumns(connection, &UpgradeSteps::stageNumbers); !added)
        return added;
    const QSqlDatabase& db = connection.db();
    return ForEachEvaluation(db, bar, QStringLiteral("Protocolo"), [&](int avaliacao, int protocolo) {
        TProtocolo record;
        record.Protocolo = protocolo;
        // Without its protocol there are no stage end times: the samples keep what they have.
        if (!ReadProtocolo(db, record))
            return Outcome::success();
        return WriteRenumberedStages(db, record, avaliacao);
    });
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

Outcome FillThreshold1(DatabaseConnection& connection, ProgressReporter& bar)
{
    if (Outcome added = AddColumns(connection, &UpgradeSteps::threshold1); !added)
        return added;
    const QSqlDatabase& db = connection.db();
    return ForEachEvaluation(db, bar, QStringLiteral("FCLimiar"), [&](int avaliacao, int fcLimiar) {
        return WriteThreshold1(db, avaliacao, fcLimiar);
    });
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
        outcome = RenumberAllStages(connection, bar);
    if (outcome && steps.threshold1)
        outcome = FillThreshold1(connection, bar);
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
