/*
 * Brings an older database up to the current schema. UpgradeFrom picks the step groups for the
 * version and connects. It runs group A, which adds Estagio and renumbers each evaluation's stages
 * from its protocol. It then reconnects and runs group B, which adds the threshold-1 columns and
 * fills them from each evaluation's FCLimiar. Each group adds its columns, opens all tables and
 * walks every evaluation through ForEachEvaluation, each evaluation in its own transaction with
 * one progress step.
 */
#include "store/upgrade.h"

#include "core/formulas.h"
#include "core/rounding.h"
#include "store/datamodule.h"
#include "store/protocolrows.h"
#include "store/sqlvalues.h"

#include <QSqlQuery>

namespace {

// Adds a column of the current schema; the statement fails harmlessly when the column is already
// there.
void AddColumn(const QSqlDatabase& db, Table table, const char* column)
{
    Run(db, AddColumnStatement(table, QLatin1String(column)));
}

// Pairs each evaluation number with the integer in the given column, in evaluation order. A query
// that fails to run gives an empty list.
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

// Each evaluation is updated in its own transaction, one bar step each.
bool ForEachEvaluation(TfrmDM& dm, const QString& column, const std::function<Outcome(int, int)>& update)
{
    const QList<std::pair<int, int>> evaluations = Evaluations(dm.connection().db(), column);
    ProgressReporter& bar = dm.progress();
    bar.setRange(0, static_cast<int>(evaluations.size()));
    bool all = true;
    int done = 0;
    for (const std::pair<int, int>& evaluation : evaluations) {
        const auto work = [&] { return update(evaluation.first, evaluation.second); };
        // The new result is written before all, so every evaluation is still tried after one
        // fails. The function returns false if any evaluation failed, while the ones that
        // succeeded stay committed.
        all = InTransaction(dm.connection().db(), work).ok && all;
        bar.setPosition(++done);
    }
    return all;
}

bool RenumberAllStages(TfrmDM& dm)
{
    AddColumn(dm.connection().db(), Table::AvaliacoesDados, "Estagio");
    if (!dm.OpenAllTables())
        return false;
    // Protocolo is the second value of each pair, so the callback receives the evaluation's
    // protocol number.
    const bool all = ForEachEvaluation(dm, QStringLiteral("Protocolo"), [&](int avaliacao, int protocolo) {
        TProtocolo record;
        record.Protocolo = protocolo;
        // Without its protocol there are no stage end times: the samples keep what they have.
        if (!dm.LoadProtocolo(record))
            return Outcome::success();
        return WriteRenumberedStages(dm.connection().db(), record, avaliacao);
    });
    dm.CloseAllTables();
    return all;
}

Outcome WriteThreshold1(const QSqlDatabase& db, int avaliacao, int fcLimiar)
{
    // For example, FCLimiar 180 gives 0.85 × 180 = 153, stored as FCLimiar1 153.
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
    // All rowids and heart rates are read before any update, so the updates do not run while the
    // select is still stepping over the same table.
    QList<std::pair<qint64, int>> rows;
    while (samples.next())
        rows.append({samples.value(0).toLongLong(), samples.value(1).toInt()});
    QSqlQuery update(db);
    // One prepared update is reused for every sample, with both values rebound each time.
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

bool FillThreshold1(TfrmDM& dm)
{
    QSqlDatabase& db = dm.connection().db();
    // Each column on its own: one that already exists does not keep the others from being added.
    AddColumn(db, Table::Avaliacoes, "FCLimiar1");
    AddColumn(db, Table::Avaliacoes, "FCLimiar1Amostra");
    AddColumn(db, Table::AvaliacoesDados, "PFCLimiar1");
    if (!dm.OpenAllTables())
        return false;
    const bool all = ForEachEvaluation(dm, QStringLiteral("FCLimiar"), [&](int avaliacao, int fcLimiar) {
        return WriteThreshold1(db, avaliacao, fcLimiar);
    });
    dm.CloseAllTables();
    return all;
}

} // namespace

UpgradeSteps UpgradeStepsFrom(int version)
{
    // For example, 7006 gives both groups, 7008 only group B, and 7011 neither.
    return {version <= 7006, version <= 7010};
}

bool UpgradeFrom(TfrmDM& dm, int version)
{
    const UpgradeSteps steps = UpgradeStepsFrom(version);
    ProgressReporter& bar = dm.progress();
    bar.setCaption(QStringLiteral("Atualizando Banco de Dados..."));
    bar.showProgress();
    // A failed connection stops every group, but the tables are still closed and the bar is still
    // hidden below.
    bool ok = dm.connection().connect().ok;
    if (ok && steps.stageNumbers)
        ok = RenumberAllStages(dm);
    // Group A ends with the tables closed and disconnected.
    if (ok && steps.threshold1)
        ok = dm.connection().connect().ok && FillThreshold1(dm);
    // Closes whatever is still open on every path, including when a step returned early.
    dm.CloseAllTables();
    bar.closeProgress();
    return ok;
}
