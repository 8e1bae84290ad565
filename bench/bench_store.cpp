// Storing one evaluation of 17280 samples: in one transaction (as the station does) against one
// commit per row. Run by hand: build/bench/bench_store [folder for the database file]

#include "benchdatabase.h"
#include "core/records.h"
#include "store/datamodule.h"
#include "store/evaluationrows.h"
#include "store/sqlvalues.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<TDados> FullEvaluation(int avaliacao)
{
    auto dados = std::make_unique<TDados>();
    dados->Avaliacao = avaliacao;
    dados->Avaliado = 1;
    dados->Data = QDateTime::currentDateTime();
    dados->Avaliador = QStringLiteral("1");
    dados->Sexo = u'F';
    dados->Peso = 61.5;
    dados->FCLimiar = 160;
    dados->FCLimiar1 = 136;
    dados->VO2Maximo = 48.2;
    dados->NumAmostras = MaxAmostras;
    for (int k = 1; k <= MaxAmostras; ++k) {
        TAmostra& a = dados->Amostras[k];
        a.SeqAmostra = k;
        a.Estagio = 1 + k / 60;
        a.TempoTotal = 5 * k;
        a.Carga = 8 + 0.5 * a.Estagio;
        a.Inclinacao = 1 + 0.25 * a.Estagio;
        a.VE = 25 + (k % 700) * 0.1;
        a.VE4 = a.VE * a.VE * a.VE * a.VE / 1e7;
        a.FC = static_cast<quint16>(80 + k % 120);
        a.VO2RelCarga = 20 + (k % 500) * 0.05;
        a.PFCMaxima = a.FC / 2.0;
        a.PFCLimiar = a.FC / 1.6;
        a.PFCLimiar1 = a.FC / 1.36;
    }
    return dados;
}

EvaluationRowExtras Extras()
{
    EvaluationRowExtras extras;
    extras.Protocolo = 1;
    extras.TipoTeste = QStringLiteral("MÁXIMO");
    extras.TipoErgometro = QStringLiteral("ESTEIRA");
    extras.AquisicaoFC = QStringLiteral("AUTOMÁTICA");
    extras.Observacao = QStringLiteral("|0.027000");
    extras.UnidCarga = QStringLiteral("km/h");
    return extras;
}

} // namespace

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
        const Outcome stored = dm.StoreEvaluationRows(*dados, Extras(), EvaluationWrite::Append);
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
        InTransaction(db, [&] { return WriteEvaluationRows(db, *dados, Extras(), EvaluationWrite::Append); });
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
