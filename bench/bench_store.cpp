// Storing one evaluation of 17280 samples: in one transaction (as the station does) against one
// commit per row. Run by hand: build/bench/bench_store [folder for the database file]

#include "benchdatabase.h"
#include "fullevaluation.h"
#include "store/datamodule.h"
#include "store/evaluationrows.h"
#include "store/sqlvalues.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    BenchDatabase database(argc, argv);
    TfrmDM& dm = database.dm();

    // The station's way: the whole evaluation in one transaction (best of five, plus the first).
    QList<double> oneTransaction;
    for (int run = 1; run <= 5; ++run) {
        const auto dados = FullEvaluation(run);
        QElapsedTimer timer;
        timer.start();
        const Outcome stored = dm.StoreEvaluationRows(*dados, FullEvaluationExtras(), EvaluationWrite::Append);
        oneTransaction.append(timer.nsecsElapsed() / 1e9);
        if (!stored) {
            std::fprintf(stderr, "store failed: %s\n", qPrintable(stored.error));
            return 1;
        }
    }

    // One commit per row, as a dataset that commits after every post does: the evaluation's row,
    // then each sample in a transaction of its own.
    const auto dados = FullEvaluation(100);
    QSqlDatabase& db = dm.connection().db();
    QElapsedTimer timer;
    timer.start();
    dados->NumAmostras = 0;
    Outcome perRow =
        InTransaction(db, [&] { return WriteEvaluationRows(db, *dados, FullEvaluationExtras(), EvaluationWrite::Append); });
    dados->NumAmostras = MaxAmostras;
    SampleWriter writer(db);
    if (perRow)
        perRow = writer.prepare();
    for (int k = 1; perRow && k <= MaxAmostras; ++k)
        perRow = InTransaction(db, [&] { return writer.write(dados->Avaliacao, dados->Amostras[k]); });
    const double perRowSeconds = timer.nsecsElapsed() / 1e9;
    if (!perRow) {
        std::fprintf(stderr, "per-row store failed: %s\n", qPrintable(perRow.error));
        return 1;
    }

    // Reading it back: the sample grid and the evaluation buffer.
    timer.start();
    dm.openAvaliacoesDados(1);
    const double gridSeconds = timer.nsecsElapsed() / 1e9;
    const auto loaded = std::make_unique<TDados>();
    timer.start();
    const Outcome read = dm.LoadSamples(1, *loaded);
    const double loadSeconds = timer.nsecsElapsed() / 1e9;
    if (!read || dm.qAvaliacoesDados()->rowCount() != MaxAmostras || loaded->NumAmostras != MaxAmostras) {
        std::fprintf(stderr, "reading back failed\n");
        return 1;
    }

    const double best = *std::min_element(oneTransaction.cbegin(), oneTransaction.cend());
    std::printf("one transaction:   first %.3f s, best of %lld %.3f s\n", oneTransaction.first(),
                static_cast<long long>(oneTransaction.size()), best);
    std::printf("one commit per row: %.3f s\n", perRowSeconds);
    std::printf("ratio (per row / one transaction, first run): %.1f\n",
                perRowSeconds / oneTransaction.first());
    std::printf("reading back: sample grid %.3f s, evaluation buffer %.3f s\n", gridSeconds, loadSeconds);
    return 0;
}
