/*
 * Builds the graph descriptions the station draws: the live graph, the threshold graph, a browser
 * column graph and the report's graphs. Each setup begins with StartGraph, which resets at level
 * 1, fills the time axis in horizontal slot 1 and sets the style. It then appends vertical series
 * with AddSerie, so the order of those calls decides the slots. The Columns table gives each code
 * a title, a unit and a scale floor, while ColumnFormat and ColumnColour pick its label format and
 * colour. DrawReportGraph chains SetupReportGraph, a white bitmap and a print drawing in report
 * mode.
 */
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
const TColor Teal = ColorRGB(0, 128, 128);

// One row per column: its name, its unit text and the observedMax preset that the scale top starts
// from before samples raise it.
struct Column
{
    const char* title;
    const char* unit;
    // 100 for the percentage columns and inclination, so their scale reaches at least 100. 0 for
    // VE4 and its difference.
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

// The label format also rounds the scale ends through RoundToFormat. Codes not listed, such as FC,
// inclination and the percentages, fall to whole numbers with "%6.0f".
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

// Only five codes have a colour of their own; every other column is drawn orange.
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

// Precondition: code 0 to 31, the rows of Columns. SetupColumnGraph checks this range first, and
// every report code lies inside it.
QString ColumnUnit(int code)
{
    return QString::fromUtf8(Columns[static_cast<std::size_t>(code)].unit);
}

// The one series of a column's graph, which is titled with the column's name and unit.
void AddColumnSerie(TGrafico& graph, int code, const QString& unit, TColor colour)
{
    const Column& column = Columns[static_cast<std::size_t>(code)];
    const QString title = QString::fromUtf8(column.title);
    AddSerie(graph, static_cast<quint16>(code), title, unit, ColumnFormat(code), column.preset, colour);
    // The graph title joins name and unit with a space, so code 3 gives "Inclinação (%)".
    graph.title = title + u' ' + unit;
}

// The report's graphs are column graphs; only the absolute VO2 has a colour of its own there.
const std::array<quint16, ReportGraphCount> ReportGraphCodes{
    VarVE, VarVE4, VarVO2RelCarga, VarFC, VarVO2Absoluto, VarGastoEnergetico,
};

TColor ReportColour(int code)
{
    return code == VarVO2Absoluto ? Teal : ColumnColour(code);
}

// The ventilation curves as the live and threshold graphs show them.
void AddVE(TGrafico& graph)
{
    AddSerie(graph, VarVE, QStringLiteral("VE (l/min)"), QStringLiteral("VE"), QStringLiteral("%6.1f"), 100,
             Blue);
}

void AddVE4(TGrafico& graph)
{
    AddSerie(graph, VarVE4, QStringLiteral("VE4"), QStringLiteral("VE4"), QStringLiteral("%6.3f"), 10,
             Purple);
}

} // namespace

void StartGraph(TGrafico& graph, const QString& style, const QString& labelFormat, double timePreset)
{
    ResetGraph(1, 0, MaxPontos, graph);
    SetTimeAxis(graph, labelFormat, timePreset);
    // The style is set after the reset, since level 1 clears it.
    graph.style = style;
}

// The preset becomes the time axis' starting largest time, before any sample is read.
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
    // Times are read in seconds and labelled in minutes: TimeLabel divides by 60, so 900 s shows
    // as 15.
    h.labelDivisor = 60;
    h.labelFormat = labelFormat;
    h.observedMax = observedMaxPreset;
}

// Returns the new slot, 1 to 20, or 0 when all 20 are taken, and then the graph is left unchanged.
// Fields not set here keep what the last reset left in the slot.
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
    // The mean heart rate curve follows its acquisition switch only while the heart rate curve
    // itself is on.
    curves.fcMed = curves.fc && settings.aquisicaoFCMed();
    return curves;
}

void SetupLiveGraph(TGrafico& graph, const LiveGraphCurves& curves)
{
    // Style "C1" gives every curve a scale of its own. The if-chain fixes the slot order: VE, VE
    // mean, VE4, FC, FC mean, VO2.
    StartGraph(graph, QStringLiteral("C1"), QStringLiteral("%5.1f"), 900);
    if (curves.ve)
        AddVE(graph);
    if (curves.veMed)
        AddSerie(graph, VarVEMed, QStringLiteral("VE Média Min. (l/min)"), QStringLiteral("VE Méd."),
                 QStringLiteral("%6.1f"), 100, LightBlue);
    if (curves.ve4)
        AddVE4(graph);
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
    // One column per series in use, so with every curve switched off the legend has no columns.
    graph.legendColumns = static_cast<qint16>(graph.vertical.count);
}

void SetupThresholdGraph(TGrafico& graph, bool ve4, bool showFC)
{
    // With FC shown, style "C1" gives each series its own scale; without it, "L" draws the one
    // curve on one scale. VE4 takes VE's place in slot 1, and FC, when shown, is slot 2 with a
    // floor of 200 rather than the live graph's 250.
    StartGraph(graph, showFC ? QStringLiteral("C1") : QStringLiteral("L"), QStringLiteral("%5.1f"), 900);
    if (ve4)
        AddVE4(graph);
    else
        AddVE(graph);
    if (showFC)
        AddSerie(graph, VarFC, QStringLiteral("FC (bpm)"), QStringLiteral("FC"), QStringLiteral("%6.0f"), 200,
                 Red);
}

bool SetupColumnGraph(TGrafico& graph, int code, bool cycleErgometer)
{
    // Columns has rows only for codes 1 to 31, so FCMed (32) and anything outside that range
    // return false before the graph is touched.
    if (code < VarCarga || code > VarPFCLimiar)
        return false;
    QString unit = ColumnUnit(code);
    // Carga has no unit in the table. It is shown in watts on a cycle ergometer and in km/h
    // otherwise.
    if (code == VarCarga)
        unit = cycleErgometer ? QStringLiteral("(W)") : QStringLiteral("(Km/h)");
    StartGraph(graph, QStringLiteral("L"), QStringLiteral("%5.1f"), 900);
    AddColumnSerie(graph, code, unit, ColumnColour(code));
    return true;
}

void SetupReportGraph(TGrafico& graph, int image)
{
    // The image number is clamped to 1..ReportGraphCount before indexing. Image 0 therefore draws
    // the first graph, and any number past the end draws the last.
    const int code = ReportGraphCodes[static_cast<std::size_t>(std::clamp(image, 1, ReportGraphCount) - 1)];
    if (image <= 1) {
        // The first image starts a new graph with style "L", whole-number minute labels and a 600
        // s preset.
        StartGraph(graph, QStringLiteral("L"), QStringLiteral("%5.0f"), 600);
    } else {
        // The series takes the first slot again, which keeps the scales of the graph before.
        ResetGraph(3, 0, MaxPontos, graph);
        // Level 3 clears extremes, points read and drawnOnce but leaves count, hence the explicit
        // zero before AddSerie.
        graph.vertical.count = 0;
    }
    AddColumnSerie(graph, code, ColumnUnit(code), ReportColour(code));
}

QImage DrawReportGraph(TGrafico& graph, const TDados& dados, int image)
{
    SetupReportGraph(graph, image);
    // Each image is drawn on a fresh white bitmap, while the TGrafico carries its scales on to the
    // next image.
    QImage bitmap = WhiteBitmap(ReportGraphSize);
    DrawGraph(bitmap, GraphMode::Report, dados, graph, GraphOutput::Print);
    return bitmap;
}
