// The evaluation browser on a busy laboratory's database: 2000 evaluations of 360 samples and one
// of 17280, stored through the data module. Measures opening the browser, applying a criterion
// and selecting the 17280-sample evaluation (its samples in the grid and in the evaluation buffer).
// Run by hand: build/bench/bench_browser [folder for the database file]

#include "benchdatabase.h"
#include "fullevaluation.h"
#include "review/frmconsulta.h"
#include "store/datamodule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Fill stores Evaluations + 1 evaluations, and only the last one, number 2001, holds MaxAmostras
// samples instead of SamplesEach, so Evaluations + 1 is also the number the selection step looks
// up.
constexpr int Evaluations = 2000;
constexpr int SamplesEach = 360;
// Measure takes the median as runs[Runs / 2], which is the fourth of seven sorted times.
constexpr int Runs = 7;

// Holds the first run, which pays the cold caches, beside the median of all runs.
struct Figure
{
    double first = 0;
    double median = 0;
};

// Milliseconds of each run, after which the pending paint events have run too.
Figure Measure(const std::function<void(int run)>& work, const std::function<void()>& undo = {})
{
    // Each time covers the work and the events it left pending.
    QList<double> runs;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work(run);
        QApplication::processEvents();
        runs.append(timer.nsecsElapsed() / 1e6);
        // Undo runs after the time is recorded, so restoring the state costs nothing in the
        // figure, and every run starts from the same state.
        if (undo)
            undo();
    }
    // The first run is read before sorting, which would otherwise lose its place.
    const double first = runs.first();
    std::sort(runs.begin(), runs.end());
    return {first, runs[Runs / 2]};
}

// Returns false at the first insert or store that fails.
bool Fill(TfrmDM& dm)
{
    // Odd numbers give M and even give F; Altura runs from 1.60 to 1.89, for example p = 45 gives
    // 45 % 30 = 15 and 1.75.
    for (int p = 1; p <= 200; ++p)
        if (!dm.InsertRow(Table::Avaliados, {{"Avaliado", p},
                                             {"Nome", QStringLiteral("ATLETA %1").arg(p)},
                                             {"Apelido", QStringLiteral("A%1").arg(p)},
                                             {"Sexo", p % 2 ? "M" : "F"},
                                             {"Altura", 1.6 + p % 30 / 100.0}}))
            return false;
    // The names cycle through SUB-15 to SUB-19 and the season rises every five groups, for example
    // g = 7 gives SUB-17 and 2011.
    for (int g = 1; g <= 20; ++g)
        if (!dm.InsertRow(Table::Grupos, {{"Grupo", g},
                                          {"Nome", QStringLiteral("SUB-%1").arg(g % 5 + 15)},
                                          {"Temporada", QString::number(2010 + g / 5)}}))
            return false;
    if (!dm.InsertRow(Table::Avaliadores, {{"Avaliador", 1}, {"Nome", "MARTA REIS"}}))
        return false;
    // One buffer serves every evaluation: each pass overwrites its key fields before storing it.
    const auto dados = FullEvaluation(1);
    const QDate first(2012, 1, 2);
    for (int n = 1; n <= Evaluations + 1; ++n) {
        dados->Avaliacao = n;
        // 1 + n % 200 stays within the 200 persons inserted above; n = 200 gives 1.
        dados->Avaliado = 1 + n % 200;
        dados->Grupo = n % 21;
        dados->Idade = static_cast<qint16>(9 + n % 60);
        // Dates advance two days per evaluation, so n = 1 is 2012-01-04.
        dados->Data = first.addDays(n * 2).startOfDay();
        dados->NumAmostras = n == Evaluations + 1 ? MaxAmostras : SamplesEach;
        if (const Outcome stored =
                dm.StoreEvaluationRows(*dados, FullEvaluationExtras(), EvaluationWrite::Append);
            !stored) {
            std::fprintf(stderr, "store failed: %s\n", qPrintable(stored.error));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    BenchDatabase database(argc, argv);
    TfrmDM& dm = database.dm();
    QElapsedTimer filling;
    filling.start();
    if (!Fill(dm))
        return 1;
    std::printf("database of %d evaluations (%d samples each) and one of %d: built in %.1f s\n", Evaluations,
                SamplesEach, MaxAmostras, filling.nsecsElapsed() / 1e9);

    const auto dados = std::make_unique<TDados>();
    StoreServices services;
    services.dm = &dm;
    std::unique_ptr<TfrmConsulta> browser;
    const auto open = [&](int) {
        browser = std::make_unique<TfrmConsulta>(dm, *dados, services, BrowserOutputs{});
        browser->show();
    };
    // The undo destroys the browser, so each run times a construction from nothing.
    const Figure opening = Measure(open, [&] { browser.reset(); });

    // This browser stays open for the criterion and selection measurements.
    open(0);
    QApplication::processEvents();
    Criteria& criteria = dm.slCriterios();
    // Entries are paired with fields by index; run % 3 cycles the three criteria, so runs 0, 3 and
    // 6 set the first one.
    const QStringList entries{QStringLiteral("330"), QStringLiteral("0ATLETA 17"),
                              QStringLiteral("314/03/2020")};
    const QStringList fields{QStringLiteral("qAvaliacoesIdade"), QStringLiteral("qAvaliacoesNomeAvaliado"),
                             QStringLiteral("qAvaliacoesData")};
    // Keeps the row count of the last run, run 6, which set the first criterion.
    int listed = 0;
    const Figure criterion = Measure(
        [&](int run) {
            const int i = run % entries.size();
            criteria.set(fields[i], entries[i]);
            dm.refresh(Table::Avaliacoes);
            listed = dm.qAvaliacoes()->rowCount();
        },
        [&] {
            criteria.clear();
            dm.refresh(Table::Avaliacoes);
        });

    const Figure selecting = Measure(
        [&](int) {
            browser->selectAvaliacao(Evaluations + 1);
            browser->CarregarAmostras();
        },
        [&] { browser->selectAvaliacao(1); });
    // The last undo left evaluation 1 selected, so the long one is selected again to check that
    // both the buffer and the grid hold all its samples.
    browser->selectAvaliacao(Evaluations + 1);
    browser->CarregarAmostras();
    if (dados->NumAmostras != MaxAmostras || dm.qAvaliacoesDados()->rowCount() != MaxAmostras) {
        std::fprintf(stderr, "the long evaluation was not loaded\n");
        return 1;
    }

    std::printf("opening the browser:            first %7.1f ms, median of %d %7.1f ms (target 300)\n",
                opening.first, Runs, opening.median);
    std::printf("applying a criterion:           first %7.1f ms, median of %d %7.1f ms (target 100; last "
                "list %d rows)\n",
                criterion.first, Runs, criterion.median, listed);
    std::printf("selecting the 17280 evaluation: first %7.1f ms, median of %d %7.1f ms (target 200)\n",
                selecting.first, Runs, selecting.median);
    return 0;
}
