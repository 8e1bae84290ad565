// Live graph drawing costs: one incremental drawing early in a test and late in a long one (the
// cost must not grow with the test), and one whole drawing of the largest test (17280 samples).
// The live graph shows five curves (VE, VE mean, VE4, FC, VO2) on an 800 x 450 bitmap.
//
// The made-up test has the same shape all along (slow waves with noise), so that both incremental
// windows draw curves of the same steepness, and its first two samples hold the lowest and the
// highest values, so that no scale changes in the windows. Samples come three to a second, so
// that 17280 of them stay below two hours: longer tests widen the time axis every few samples,
// which redraws everything by design.

#include "graphs/drawgraph.h"
#include "graphs/graphsetups.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

std::unique_ptr<TDados> MakeTest()
{
    auto dados = std::make_unique<TDados>();
    for (int k = 1; k <= MaxAmostras; ++k) {
        TAmostra& a = dados->Amostras[k];
        a.TempoTotal = k / 3;
        // -1 in sample 1, +1 in sample 2, waves after them.
        const double slow = k <= 2 ? 2.0 * k - 3 : std::sin(2 * std::numbers::pi * k / 600);
        const double noise = k <= 2 ? 0 : std::sin(k * 0.7);
        a.VE = 60 + 25 * slow + 3 * noise;
        a.VEMed = a.TempoTotal % 60 == 0 ? 60 + 25 * slow : 0;
        a.VE4 = std::pow(a.VE, 4) / 1e7;
        a.FC = static_cast<quint16>(140 + 40 * slow + 2 * noise);
        a.VO2RelCarga = 30 + 15 * slow;
    }
    dados->NumAmostras = MaxAmostras;
    return dados;
}

LiveGraphCurves FiveCurves()
{
    LiveGraphCurves curves;
    curves.ve4 = true;
    curves.vo2 = true;
    return curves;
}

// Mean microseconds of the incremental drawings of samples first to first + count - 1, after the
// samples before them were drawn in one go.
double IncrementalMicroseconds(TDados& dados, TGrafico& graph, int first, int count)
{
    SetupLiveGraph(graph, FiveCurves());
    QImage image = WhiteBitmap({800, 450});
    dados.NumAmostras = first - 1;
    DrawGraph(image, GraphMode::Live, dados, graph, GraphOutput::Screen);
    auto scales = [&graph] {
        std::vector<double> all{graph.horizontal.series[1].scaleMax};
        for (int s = 1; s <= graph.vertical.count; ++s)
            all.insert(all.end(), {graph.vertical.series[s].scaleMin, graph.vertical.series[s].scaleMax});
        return all;
    };
    const std::vector<double> before = scales();
    QElapsedTimer timer;
    timer.start();
    for (int k = first; k < first + count; ++k) {
        dados.NumAmostras = k;
        DrawGraph(image, GraphMode::Live, dados, graph, GraphOutput::Screen);
    }
    const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1000.0 / count;
    if (scales() != before)
        QTextStream(stderr) << "warning: a scale changed during the incremental drawings\n";
    return elapsed;
}

double FullDrawingMilliseconds(TDados& dados, TGrafico& graph)
{
    SetupLiveGraph(graph, FiveCurves());
    QImage image = WhiteBitmap({800, 450});
    dados.NumAmostras = MaxAmostras;
    QElapsedTimer timer;
    timer.start();
    DrawGraph(image, GraphMode::Live, dados, graph, GraphOutput::Screen);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const auto dados = MakeTest();
    auto graph = std::make_unique<TGrafico>();
    QTextStream out(stdout);

    std::vector<double> early, late, full;
    for (int run = 0; run < 7; ++run) {
        early.push_back(IncrementalMicroseconds(*dados, *graph, 100, 90));
        late.push_back(IncrementalMicroseconds(*dados, *graph, 17000, 90));
        full.push_back(FullDrawingMilliseconds(*dados, *graph));
    }
    const double atEarly = Median(early);
    const double atLate = Median(late);
    out << "live graph, five curves, 800 x 450 (median of 7 runs)\n";
    out << "incremental drawing at sample 100:   " << QString::number(atEarly, 'f', 1) << " us\n";
    out << "incremental drawing at sample 17000: " << QString::number(atLate, 'f', 1) << " us\n";
    out << "ratio 17000 / 100:                   " << QString::number(atLate / atEarly, 'f', 2) << '\n';
    out << "whole drawing of 17280 samples:      " << QString::number(Median(full), 'f', 1) << " ms\n";
    return 0;
}
