#pragma once

#include "core/records.h"

#include <QChar>
#include <QColor>
#include <QString>
#include <array>

// The description of one graph and everything the renderer remembers about it between drawings.
// All sizes are fixed capacities, so drawing never allocates per point. One TGrafico is about
// 6.5 MB: keep it in a std::unique_ptr (std::make_unique<TGrafico>() gives a reset record).

inline constexpr int MaxSeries = 20;          // vertical series, slots 1 to 20
inline constexpr int MaxPontos = MaxAmostras; // points per series, 1 to 17280

// Colours as the station stores them: red in the low byte, blue in the high byte.
using TColor = quint32;
constexpr TColor ColorRGB(int red, int green, int blue)
{
    return static_cast<quint32>(red & 0xFF) | static_cast<quint32>(green & 0xFF) << 8 |
           static_cast<quint32>(blue & 0xFF) << 16;
}
inline constexpr TColor ColorNone = 0x1FFFFFFF;
inline QColor ToQColor(TColor colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

// Which field of a sample a vertical series plots. On the horizontal axis code 1 is the elapsed
// time (TempoTotal).
enum VariableCode : quint16 {
    VarCarga = 1,
    VarCargaKgfm = 2,
    VarInclinacao = 3,
    VarDistanciaPerAmostra = 4,
    VarDistanciaPerEsteira = 5,
    VarVelocidade = 6,
    VarTempoKm = 7,
    VarVE = 8,
    VarDifVE = 9,
    VarVEMed = 10,
    VarVE4 = 11,
    VarDifVE4 = 12,
    VarFC = 13,
    VarDifFC = 14,
    VarPFCMaxima = 15,
    VarVO2RelCarga = 16,
    VarPVO2FC = 17,
    VarVO2RelFC = 18,
    VarVO2Absoluto = 19,
    VarGastoEnergetico = 20,
    VarVO2MassaMagra = 21,
    VarVEVO2 = 22,
    VarVE4VO2 = 23,
    VarR = 24,
    VarMET = 25,
    VarPGlicogenio = 26,
    VarPGordura = 27,
    VarPFCReservaTeste = 28,
    VarPFCMaxIdade = 29,
    VarPFCReservaIdade = 30,
    VarPFCLimiar = 31,
    VarFCMed = 32,
};
inline constexpr quint16 TimeCode = 1;

// The sample's value for a variable code; 0 for a code outside 1 to 32.
double SampleValue(const TAmostra& amostra, int code);

// One curve, or the time axis (horizontal axis, slot 1).
struct TSerie
{
    TSerie() { marks.fill(' '); }

    quint16 code = 0;
    QString title;     // legend text, "VE (l/min)"
    QString shortName; // above the series' own scale in style "C1", "VE"
    double scaleMax = 0;
    double observedMax = 0; // preset by the owner: a floor for the scale
    double scaleMin = 0;
    double observedMin = 9999; // 9999: nothing read yet
    quint8 divisions = 0;      // horizontal series only
    quint16 labelDivisor = 1;  // horizontal labels show value / divisor (60: minutes)
    double valuePerDivision = 0;
    double pixelsPerUnit = 0;
    quint8 scaleKind = 1;  // 1 normal, 2 symmetric about zero
    double halfSpan = 0;   // symmetric kind: half of the scale maximum
    double zeroOffset = 0; // symmetric kind: pixels from the plot's top to the zero line
    qint32 nextSample = 1; // horizontal series: next sample to read
    qint32 drawFrom = 1;   // horizontal series: first point of the next incremental drawing
    qint32 pointCount = 0;
    std::array<double, MaxPontos + 1> values{}; // point k in slot k; slot 0 is not drawn
    std::array<char, MaxPontos + 1> marks;      // blank after a reset; not drawn
    QString valueFormat;                        // vertical labels, "%6.1f"
    QString labelFormat;                        // horizontal labels, "%5.1f"
    TColor colour = ColorNone;
};

// An axis: series slots 1 to count are in use (slot 0 is never used).
struct TEixo
{
    qint32 count = 0;
    std::array<TSerie, MaxSeries + 1> series;
};

// Where the renderer put things, recomputed when a vertical scale grows (and on a full redraw).
// Owners may read it after a drawing: a pointer x is (x - left) / pixels per unit seconds.
struct GraphGeometry
{
    int right = 0;  // bitmap width - 1
    int bottom = 0; // bitmap height - 1
    int left = 0;   // plot's left edge
    int top = 0;
    int plotRight = 0;
    int plotBottom = 0;
    int plotWidth = 0;
    int plotHeight = 0;
    std::array<int, 10> gridY{};  // horizontal grid lines 1 to 9
    std::array<int, 11> labelY{}; // vertical labels: 0 top, 1 to 9 beside the grid lines, 10 bottom
    int labelRight = 0;           // vertical labels end here (left - 2)
    int legendLeft = 0;           // legend box, inclusive
    int legendTop = 0;
    int legendRight = 0;
    int legendBottom = 0;
};

struct TGrafico
{
    TGrafico() = default;
    TGrafico(const TGrafico&) = delete;
    TGrafico& operator=(const TGrafico&) = delete;

    bool inUse = false;
    QString style;           // "L": the first series on one scale; "C1": every series on a scale of its own
    QChar pointSource{u' '}; // 'C': points from the samples
    QChar horizontalQuantity{u' '}; // 'T': elapsed time
    qint16 legendRows = 0;
    qint16 legendColumns = 0;
    TEixo horizontal; // slot 1: the times of the points
    TEixo vertical;   // slots 1 to 20: the plotted quantities
    QString title;    // centred above the plot; empty for none
    bool rescaled = true;
    GraphGeometry geometry;
    std::array<int, 101> labelX{}; // x of each vertical division line, 0 = plot's left edge
    std::array<int, 99> gridX{};   // the same positions, for the grid
    bool fullRedraw = false;       // set by the owner after clearing or resizing the bitmap
    bool drawnOnce = false;
    bool legendShown = false;
};

// Clears a graph in four nested levels; each level also does every higher-numbered one:
// 1 the description (style, legend, title, geometry); 2 every series' set-up and scale;
// 3 what was read (extremes, points read, drawn-once); 4 the points from..to of every series.
// Level 1 with 0 to MaxPontos before describing a new graph; level 3 between graphs that differ
// only in their vertical series.
void ResetGraph(int level, int from, int to, TGrafico& graph);

// Calls f on every series slot of both axes, the unused ones included.
template <typename F> void ForEverySlot(TGrafico& graph, F f)
{
    for (TEixo* axis : {&graph.horizontal, &graph.vertical})
        for (TSerie& serie : axis->series)
            f(serie);
}
