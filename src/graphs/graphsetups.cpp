#include "graphs/graphsetups.h"

#include "graphs/drawgraph.h"
#include "store/settings.h"

#include <algorithm>
#include <array>

namespace {

const TColor Blue = ColorRGB(0, 0, 160);
const TColor LightBlue = ColorRGB(0, 128, 255);
const TColor Purple = ColorRGB(128, 0, 128);
const TColor Red = ColorRGB(255, 0, 0);
const TColor Green = ColorRGB(0, 128, 0);
const TColor Orange = ColorRGB(255, 128, 0);

// Resets everything and sets the time axis; every owner starts here.
void StartGraph(TGrafico& graph, const QString& style, const QString& labelFormat, double timePreset)
{
    ResetGraph(1, 0, MaxPontos, graph);
    SetTimeAxis(graph, labelFormat, timePreset);
    graph.style = style;
}

struct Column
{
    const char* title;
    const char* unit;
    double preset;
};

// The sample columns the browser graphs, by variable code (index 0 unused).
const std::array<Column, 32> Columns{{
    {"", "", 0},
    {"Carga", "", 1}, // unit by ergometer
    {"Carga", "(kgfm)", 1},
    {"Inclinação", "(%)", 100},
    {"Distância Percorrida na Amostra", "(m)", 1},
    {"Distância Percorrida na Esteira", "(m)", 1},
    {"Velocidade", "(m/s)", 1},
    {"Tempo no KM", "(min)", 1},
    {"VE", " (l/min)", 1},
    {"Diferença VE", "(l/min)", 1},
    {"VE Média Minuto", "", 1},
    {"VE4", "", 0},
    {"Diferença VE4", "", 0},
    {"FC", "(bpm)", 1},
    {"Diferença FC", "(bpm)", 1},
    {"% FC Máxima do Teste", "(%)", 100},
    {"VO2 Relativo pela Carga", "(ml.kg.min-1)", 1},
    {"% VO2 pela FC", "(%)", 100},
    {"VO2 Relativo pela % de FC", "(ml.kg.min-1)", 1},
    {"VO2 Absoluto", "(l.min-1)", 1},
    {"Gasto Energético", "(kcal)", 1},
    {"VO2 da Massa Magra", "(ml.kgmm.min-1)", 1},
    {"VE/VO2", "", 1},
    {"VE4/VO2", "", 1},
    {"R", "", 1},
    {"MET", "", 1},
    {"% Glicogênio", "(%)", 100},
    {"% Gordura", "(%)", 100},
    {"% FC Reserva Teste", "(%)", 100},
    {"% FC Máxima Idade", "(%)", 100},
    {"% FC Reserva Idade", "(%)", 100},
    {"% FC Limiar", "(%)", 100},
}};

QString ColumnFormat(int code)
{
    switch (code) {
    case VarCarga:
    case VarCargaKgfm:
    case VarVE:
    case VarDifVE:
    case VarVEMed:
    case VarVO2RelCarga:
    case VarVO2RelFC:
    case VarMET:
        return QStringLiteral("%6.1f");
    case VarDistanciaPerAmostra:
    case VarDistanciaPerEsteira:
    case VarVelocidade:
    case VarTempoKm:
    case VarVO2Absoluto:
    case VarGastoEnergetico:
    case VarVO2MassaMagra:
    case VarVEVO2:
    case VarVE4VO2:
    case VarR:
        return QStringLiteral("%6.2f");
    case VarVE4:
    case VarDifVE4:
        return QStringLiteral("%6.3f");
    default:
        return QStringLiteral("%6.0f");
    }
}

TColor ColumnColour(int code)
{
    switch (code) {
    case VarVE:
        return Blue;
    case VarVEMed:
        return LightBlue;
    case VarVE4:
        return Purple;
    case VarFC:
        return Red;
    case VarVO2RelCarga:
        return Green;
    default:
        return Orange;
    }
}

struct ReportGraph
{
    quint16 code;
    const char* title;
    const char* unit;
    const char* format;
    double preset;
    TColor colour;
};

const std::array<ReportGraph, ReportGraphCount> ReportGraphs{{
    {VarVE, "VE", " (l/min)", "%6.1f", 1, ColorRGB(0, 0, 160)},
    {VarVE4, "VE4", "", "%6.3f", 0, ColorRGB(128, 0, 128)},
    {VarVO2RelCarga, "VO2 Relativo pela Carga", "(ml.kg.min-1)", "%6.1f", 1, ColorRGB(0, 128, 0)},
    {VarFC, "FC", "(bpm)", "%6.0f", 1, ColorRGB(255, 0, 0)},
    {VarVO2Absoluto, "VO2 Absoluto", "(l.min-1)", "%6.2f", 1, ColorRGB(0, 128, 128)},
    {VarGastoEnergetico, "Gasto Energético", "(kcal)", "%6.2f", 1, ColorRGB(255, 128, 0)},
}};

} // namespace

void SetTimeAxis(TGrafico& graph, const QString& labelFormat, double observedMaxPreset)
{
    graph.inUse = true;
    graph.pointSource = u'C';
    graph.horizontalQuantity = u'T';
    graph.horizontal.count = 1;
    TSerie& h = graph.horizontal.series[1];
    h.code = TimeCode;
    h.title = QStringLiteral("Tempo");
    h.shortName = QStringLiteral("min");
    h.labelDivisor = 60;
    h.labelFormat = labelFormat;
    h.observedMax = observedMaxPreset;
}

int AddSerie(TGrafico& graph, quint16 code, const QString& title, const QString& shortName,
             const QString& valueFormat, double observedMaxPreset, TColor colour)
{
    if (graph.vertical.count >= MaxSeries)
        return 0;
    const int slot = ++graph.vertical.count;
    TSerie& s = graph.vertical.series[static_cast<std::size_t>(slot)];
    s.code = code;
    s.title = title;
    s.shortName = shortName;
    s.valueFormat = valueFormat;
    s.observedMax = observedMaxPreset;
    s.colour = colour;
    return slot;
}

LiveGraphCurves LiveGraphCurvesFrom(const StationSettings& settings)
{
    LiveGraphCurves curves;
    curves.ve = settings.graficoVE();
    curves.veMed = settings.graficoVEMed();
    curves.ve4 = settings.graficoVE4();
    curves.fc = settings.graficoFC();
    curves.vo2 = settings.graficoVO2();
    curves.fcMed = curves.fc && settings.aquisicaoFCMed();
    return curves;
}

void SetupLiveGraph(TGrafico& graph, const LiveGraphCurves& curves)
{
    StartGraph(graph, QStringLiteral("C1"), QStringLiteral("%5.1f"), 900);
    if (curves.ve)
        AddSerie(graph, VarVE, QStringLiteral("VE (l/min)"), QStringLiteral("VE"), QStringLiteral("%6.1f"),
                 100, Blue);
    if (curves.veMed)
        AddSerie(graph, VarVEMed, QStringLiteral("VE Média Min. (l/min)"), QStringLiteral("VE Méd."),
                 QStringLiteral("%6.1f"), 100, LightBlue);
    if (curves.ve4)
        AddSerie(graph, VarVE4, QStringLiteral("VE4"), QStringLiteral("VE4"), QStringLiteral("%6.3f"), 10,
                 Purple);
    if (curves.fc) {
        AddSerie(graph, VarFC, QStringLiteral("FC (bpm)"), QStringLiteral("FC"), QStringLiteral("%6.0f"), 250,
                 Red);
        if (curves.fcMed)
            AddSerie(graph, VarFCMed, QStringLiteral("FC Med (bpm)"), QStringLiteral("FC Med"),
                     QStringLiteral("%6.0f"), 200, ColorRGB(72, 72, 255));
    }
    if (curves.vo2)
        AddSerie(graph, VarVO2RelCarga, QStringLiteral("VO2 (ml.kg.min-1)"), QStringLiteral("VO2"),
                 QStringLiteral("%6.1f"), 100, Green);
    // One legend entry per curve: with the mean heart rate there is one more than the switches.
    graph.legendShown = true;
    graph.legendRows = 1;
    graph.legendColumns = static_cast<qint16>(graph.vertical.count);
}

void SetupThresholdGraph(TGrafico& graph, bool ve4, bool showFC)
{
    StartGraph(graph, showFC ? QStringLiteral("C1") : QStringLiteral("L"), QStringLiteral("%5.1f"), 900);
    if (ve4)
        AddSerie(graph, VarVE4, QStringLiteral("VE4"), QStringLiteral("VE4"), QStringLiteral("%6.3f"), 10,
                 Purple);
    else
        AddSerie(graph, VarVE, QStringLiteral("VE (l/min)"), QStringLiteral("VE"), QStringLiteral("%6.1f"),
                 100, Blue);
    if (showFC)
        AddSerie(graph, VarFC, QStringLiteral("FC (bpm)"), QStringLiteral("FC"), QStringLiteral("%6.0f"), 200,
                 Red);
}

bool SetupColumnGraph(TGrafico& graph, int code, bool cycleErgometer)
{
    if (code < VarCarga || code > VarPFCLimiar)
        return false;
    const Column& column = Columns[static_cast<std::size_t>(code)];
    const QString title = QString::fromUtf8(column.title);
    QString unit = QString::fromUtf8(column.unit);
    if (code == VarCarga)
        unit = cycleErgometer ? QStringLiteral("(W)") : QStringLiteral("(Km/h)");
    StartGraph(graph, QStringLiteral("L"), QStringLiteral("%5.1f"), 900);
    AddSerie(graph, static_cast<quint16>(code), title, unit, ColumnFormat(code), column.preset,
             ColumnColour(code));
    graph.title = title + u' ' + unit;
    return true;
}

void SetupReportGraph(TGrafico& graph, int image)
{
    const ReportGraph& r = ReportGraphs[static_cast<std::size_t>(std::clamp(image, 1, ReportGraphCount) - 1)];
    if (image <= 1) {
        StartGraph(graph, QStringLiteral("L"), QStringLiteral("%5.0f"), 600);
        graph.vertical.count = 1;
    } else {
        ResetGraph(3, 0, MaxPontos, graph);
    }
    TSerie& s = graph.vertical.series[1];
    s.code = r.code;
    s.title = QString::fromUtf8(r.title);
    s.shortName = QString::fromUtf8(r.unit);
    s.valueFormat = QString::fromUtf8(r.format);
    s.observedMax = r.preset;
    s.colour = r.colour;
    graph.title = s.title + u' ' + s.shortName;
}

QImage DrawReportGraph(TGrafico& graph, const TDados& dados, int image)
{
    SetupReportGraph(graph, image);
    QImage bitmap(ReportGraphSize, QImage::Format_ARGB32);
    bitmap.fill(Qt::white);
    DrawGraph(bitmap, GraphMode::Report, dados, graph, GraphOutput::Print);
    return bitmap;
}
