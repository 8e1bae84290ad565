// graphshots [folder]: draws the live graph, the threshold graph, three viewer graphs, the viewer
// window, the graph settings dialog and the six report graphs of a made-up 20-minute treadmill
// test into PNG files (default: ./graphshots). The settings dialog reads the user's own
// configuration file; nothing is written.

#include "core/formulas.h"
#include "graphs/drawgraph.h"
#include "graphs/frmconfgrafico.h"
#include "graphs/frmvisugrafico.h"
#include "graphs/graphsetups.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextStream>
#include <cmath>
#include <memory>

namespace {

constexpr int Period = 2; // s per sample

// A ramp test: the load rises every two minutes, heart rate and ventilation follow with noise.
std::unique_ptr<TDados> MakeTest(int samples)
{
    auto dados = std::make_unique<TDados>();
    QRandomGenerator random(7);
    auto noise = [&random](double amplitude) { return (random.generateDouble() * 2 - 1) * amplitude; };
    dados->Peso = 70;
    int fc = 75;
    for (int k = 1; k <= samples; ++k) {
        TAmostra& a = dados->Amostras[k];
        const int t = k * Period;
        const double x = t / 1200.0;
        a.SeqAmostra = k;
        a.TempoTotal = t;
        a.Estagio = t / 120 + 1;
        a.Carga = 6 + 1.2 * (t / 120);
        a.Inclinacao = 1;
        a.VEBruto = 12 + 100 * std::pow(x, 2.2) + noise(4);
        a.VE = VEMean(dados->Amostras, k);
        a.VEMed = VEMed(dados->Amostras, k, Period);
        a.VE4 = VE4(a.VE);
        const int previous = fc;
        fc = static_cast<int>(std::lround(75 + 110 * std::pow(x, 1.1) + noise(2)));
        a.FC = static_cast<quint16>(fc);
        a.DifFC = DifFC(fc, previous);
        int sum = 0;
        for (int j = std::max(1, k - 4); j <= k; ++j)
            sum += dados->Amostras[j].FC;
        a.FCMed = static_cast<quint16>(sum / (k - std::max(1, k - 4) + 1));
        a.VO2RelCarga = VO2Treadmill(a.Carga, a.Inclinacao, t);
        a.VO2Absoluto = VO2Absoluto(a.VO2RelCarga, dados->Peso);
        a.GastoEnergetico = GastoEnergetico(a.VO2Absoluto);
        dados->NumAmostras = k;
    }
    return dados;
}

bool Save(const QImage& image, const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    const bool saved = image.save(path, "PNG");
    QTextStream(stdout) << (saved ? "wrote " : "FAILED ") << path << '\n';
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("graphshots"));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    const std::unique_ptr<TDados> test = MakeTest(600);
    auto graph = std::make_unique<TGrafico>();
    bool ok = true;

    // Live: the empty graph at the start, then one drawing per sample as the test runs.
    for (const bool fcMed : {false, true}) {
        LiveGraphCurves curves;
        curves.ve4 = true;
        curves.vo2 = true;
        curves.fcMed = fcMed;
        SetupLiveGraph(*graph, curves);
        auto running = std::make_unique<TDados>();
        QImage live = WhiteBitmap(QSize(800, 450));
        DrawGraph(live, GraphMode::Live, *running, *graph, GraphOutput::Print);
        if (!fcMed)
            ok &= Save(live, folder, QStringLiteral("live-empty.png"));
        for (int k = 1; k <= test->NumAmostras; ++k) {
            running->Amostras[k] = test->Amostras[k];
            running->NumAmostras = k;
            DrawGraph(live, GraphMode::Live, *running, *graph, GraphOutput::Screen);
        }
        ok &= Save(live, folder, fcMed ? QStringLiteral("live-fcmed.png") : QStringLiteral("live.png"));
    }

    // The threshold dialog with the heart-rate curve.
    SetupThresholdGraph(*graph, false, true);
    QImage threshold = WhiteBitmap(QSize(569, 302));
    DrawGraph(threshold, GraphMode::Live, *test, *graph, GraphOutput::Screen);
    ok &= Save(threshold, folder, QStringLiteral("threshold.png"));

    // The viewer: VE, and the heart-rate difference (negative values, symmetric scale).
    for (const int code : {int(VarVE), int(VarDifFC), int(VarVEMed)}) {
        SetupColumnGraph(*graph, code, false);
        QImage viewer = WhiteBitmap(QSize(776, 348));
        DrawGraph(viewer, GraphMode::Viewer, *test, *graph, GraphOutput::Screen);
        ok &= Save(viewer, folder, QStringLiteral("viewer-%1.png").arg(code));
    }

    // The viewer window as the browser shows it, and the graph settings dialog.
    TfrmVisuGrafico viewerWindow;
    SetupColumnGraph(*graph, VarFC, false);
    viewerWindow.show();
    viewerWindow.drawGraph(*graph, *test);
    ok &= Save(viewerWindow.grab().toImage(), folder, QStringLiteral("viewer-window.png"));
    TfrmConfGrafico settings;
    settings.show();
    ok &= Save(settings.grab().toImage(), folder, QStringLiteral("settings-dialog.png"));

    // The report's six graphs, and the page of them as the report lays them out.
    QImage page = WhiteBitmap(QSize(718, 730));
    for (int image = 1; image <= ReportGraphCount; ++image) {
        const QImage report = DrawReportGraph(*graph, *test, image);
        ok &= Save(report, folder, QStringLiteral("report-%1.png").arg(image));
        QPainter(&page).drawImage(image % 2 ? 4 : 364, 7 + 244 * ((image - 1) / 2), report);
    }
    ok &= Save(page, folder, QStringLiteral("report-page.png"));
    return ok ? 0 : 1;
}
