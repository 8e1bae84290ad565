#include "graphs/graphscale.h"

#include "core/format.h"
#include "core/rounding.h"

#include <algorithm>
#include <cmath>

namespace {

// Characters of the integer part written without decimals, sign included.
int IntegerWidth(double value)
{
    return static_cast<int>(QString::number(static_cast<qint64>(std::trunc(value))).size());
}

// The vertical "nice" scale of one series from its extremes mn and mx.
void VerticalScale(TGrafico& graph, TSerie& serie, double mn, double mx, QSize size)
{
    mx = RoundHalfEvenWhole(mx * 1000) / 1000;
    mn = RoundHalfEvenWhole(mn * 1000) / 1000;
    serie.observedMax = mx;
    serie.observedMin = mn;

    // Negative values: nearly balanced extremes give a scale symmetric about zero; otherwise
    // the range is shifted up by |mn| for the arithmetic below and shifted back at the end.
    double shift = 0;
    serie.scaleKind = 1;
    if (mn < 0) {
        const qint64 tmx = std::llabs(static_cast<qint64>(std::trunc(mx)));
        const qint64 tmn = std::llabs(static_cast<qint64>(std::trunc(mn)));
        if (std::llabs(tmx - tmn) <= 1) {
            if (std::fabs(mx) < std::fabs(mn))
                mx = std::fabs(mn);
            mn = 0;
            serie.scaleKind = 2;
            mx = 2 * mx;
        } else {
            shift = std::fabs(mn);
            mn = shift;
            mx = mx + 2 * shift;
        }
    }

    // Work in units of the last digit that matters for the size of the values.
    const int digits = std::max(IntegerWidth(mx), IntegerWidth(mn));
    const double k = digits == 1 ? 100 : digits <= 4 ? 10 : 1;
    double a = 0;
    double b = 0;
    if (RoundHalfEvenWhole(mx - mn) == 1) {
        a = mx * k;
        b = mn * k;
    } else {
        a = std::ceil(mx * k);
        b = std::floor(mn * k);
    }
    if (b != 0) {
        // The bottom goes down to a round percentage of the top (0, 5, 10, ... 95 or 99 %).
        const int p = static_cast<int>(std::floor(100 * b / a));
        const int q = p == 100 ? 99 : 10 * (p / 10) + (p % 10 > 4 ? 5 : 0);
        // Kept in 16 bits unsigned as always; a bottom that wraps only lowers the scale.
        auto bottom = static_cast<quint16>(static_cast<qint64>(std::floor(a * q / 100)));
        if (bottom % static_cast<int>(k) != 0)
            while (bottom % 10 != 0)
                --bottom;
        b = bottom;
    }
    while (static_cast<qint64>(RoundHalfEvenWhole(a - b)) % 10 != 0)
        a += 1;

    double max = RoundToFormat(a / k, serie.valueFormat);
    if (max == 0)
        max = 1;
    const double min = RoundToFormat(b / k, serie.valueFormat);
    // A coarse format can round top and bottom together (values 1.9 to 2.0 under "%6.0f"); the
    // scale then spans one unit rather than none.
    if (max == min)
        max = min + 1;
    const double span = max - min;
    double scaleMax = max;
    double scaleMin = min;
    if (shift > 0) {
        scaleMax = span - shift;
        scaleMin = -shift;
    }

    graph.rescaled = scaleMax > serie.scaleMax || scaleMin < serie.scaleMin;
    serie.scaleMax = scaleMax;
    serie.scaleMin = scaleMin;
    if (graph.rescaled)
        ComputeLayout(graph, size);
    serie.valuePerDivision = std::fabs(span) / 10;
    serie.pixelsPerUnit = (graph.geometry.plotHeight - 2) / span;
    if (serie.scaleKind == 2) {
        serie.halfSpan = scaleMax / 2;
        serie.zeroOffset = serie.halfSpan * serie.pixelsPerUnit;
    }
}

// The time span to show for the largest time read.
double TimeSpan(double observedMax, GraphMode mode, GraphOutput output)
{
    const double t = RoundHalfEvenWhole(observedMax);
    switch (mode) {
    case GraphMode::Live:
        if (output == GraphOutput::Print)
            return std::max(observedMax, 900.0);
        if (t <= 900)
            return 900;
        if (t <= 7200)
            return std::ceil(t / 300) * 300;
        return observedMax;
    case GraphMode::Viewer:
        return t <= 900 ? 900 : observedMax;
    case GraphMode::Report:
        return t <= 600 ? 600 : t <= 900 ? 900 : observedMax;
    }
    return observedMax;
}

// The time scale for the span m; true when it grew.
bool HorizontalScale(TGrafico& graph, double m, GraphMode mode)
{
    TSerie& h = graph.horizontal.series[1];
    const double d = std::max<int>(h.labelDivisor, 1);
    const int n = mode == GraphMode::Live ? 15 : std::clamp(RoundHalfEven(m / d), 1, 20);
    // Up to the next tenth of the divisor, so the scale always reaches the last time read.
    const double whole = std::trunc(m / d);
    const double max = d * whole + std::ceil((m / d - whole) * 10) * (d / 10);
    h.observedMax = max;
    h.observedMin = 0;
    const bool grew = max > h.scaleMax;
    h.scaleMax = max;
    h.scaleMin = 0;
    h.divisions = static_cast<quint8>(n);
    h.valuePerDivision = max / n;
    const GraphGeometry& g = graph.geometry;
    h.pixelsPerUnit = (g.plotWidth - 2) / max;
    for (int i = 1; i < n; ++i) {
        const int x = g.left + RoundHalfEven(static_cast<double>(i) * g.plotWidth / n);
        graph.labelX[static_cast<std::size_t>(i)] = x;
        graph.gridX[static_cast<std::size_t>(i)] = x;
    }
    return grew;
}

void RestartPoints(TGrafico& graph, int clearTo)
{
    ForEverySlot(graph, [](TSerie& s) { s.pointCount = 0; });
    ResetGraph(4, 1, clearTo, graph);
}

} // namespace

QString TimeLabel(const TGrafico& graph, int i)
{
    const TSerie& h = graph.horizontal.series[1];
    const double d = std::max<int>(h.labelDivisor, 1);
    const double value = i == 0 ? h.scaleMin : i >= h.divisions ? h.scaleMax : i * h.valuePerDivision;
    return Trim(Format(h.labelFormat, value / d));
}

QString ValueLabel(const TSerie& serie, int i)
{
    // A symmetric scale counts from its middle: the top shows the half span.
    const double offset = serie.scaleKind == 2 ? serie.halfSpan : 0;
    const double value = i <= 0    ? serie.scaleMax
                         : i >= 10 ? serie.scaleMin
                                   : (10 - i) * serie.valuePerDivision + serie.scaleMin;
    return Format(serie.valueFormat, value - offset);
}

double RoundToFormat(double value, const QString& format)
{
    return ParseNumber(Format(format, value)).value_or(value);
}

void ComputeLayout(TGrafico& graph, QSize size)
{
    GraphGeometry& g = graph.geometry;
    g.right = size.width() - 1;
    g.bottom = size.height() - 1;
    g.left = 42;
    g.plotRight = g.right - 5;
    g.top = graph.title.isEmpty() ? 5 : 23;
    if (graph.style == QLatin1String("C1"))
        g.top += 16;
    if (graph.legendShown) {
        const int rows = graph.legendRows;
        g.plotBottom = g.bottom - (24 + 17 * rows);
        g.legendLeft = 5;
        g.legendTop = g.bottom - (10 + 17 * rows);
        g.legendRight = g.right - 5;
        g.legendBottom = g.bottom - 5;
    } else {
        g.plotBottom = g.bottom - 15;
        g.legendLeft = g.legendTop = g.legendRight = g.legendBottom = 0;
    }
    g.plotWidth = g.plotRight - g.left;
    g.plotHeight = g.plotBottom - g.top;
    g.labelY[0] = g.top;
    for (int i = 1; i <= 9; ++i) {
        g.gridY[static_cast<std::size_t>(i)] = g.top + RoundHalfEven(i * g.plotHeight / 10.0);
        g.labelY[static_cast<std::size_t>(i)] = g.gridY[static_cast<std::size_t>(i)] - 6;
    }
    g.labelY[10] = g.plotBottom - 12;
    g.labelRight = g.left - 2;
    graph.labelX[0] = g.left;
    graph.gridX[0] = g.left;
}

ReadOutcome ReadGraphSamples(TGrafico& graph, const TDados& dados, GraphMode mode, GraphOutput output,
                             QSize size)
{
    ReadOutcome out;
    const bool relayout = graph.fullRedraw;
    TSerie& h = graph.horizontal.series[1];
    TEixo& vertical = graph.vertical;
    const int seriesCount = std::clamp(vertical.count, 0, MaxSeries);
    const int count = std::clamp(dados.NumAmostras, 0, MaxAmostras);

    if (relayout) {
        // The owner cleared or resized the bitmap: lay it out again and let every scale follow.
        ComputeLayout(graph, size);
        graph.drawnOnce = false;
    } else if (seriesCount == 0 && !graph.drawnOnce) {
        // No vertical scale will place the plot (a live graph with every curve switched off).
        ComputeLayout(graph, size);
    }

    // Live mode reads on from where it stopped; when the owner dropped samples it starts over.
    // Every other drawing reads the whole list afresh.
    int start = 1;
    if (mode == GraphMode::Live) {
        start = std::max(h.nextSample, 1);
        if (count < start - 1) {
            RestartPoints(graph, start);
            start = 1;
        }
    } else {
        RestartPoints(graph, 0);
    }
    h.drawFrom = std::max(start - 1, 1);

    // Extremes that grow make every later series recompute its scale too; the picture is redrawn
    // as a whole only when a scale came out different, so a new maximum inside the scale costs
    // no more than any other sample.
    bool extremesGrew = false;
    double hMax = h.observedMax;
    double hMin = h.observedMin;
    for (int s = 1; s <= seriesCount; ++s) {
        TSerie& serie = vertical.series[static_cast<std::size_t>(s)];
        const TSerie& first = vertical.series[1];
        double mx = serie.observedMax;
        double mn = serie.observedMin;
        for (int i = start; i <= count && serie.pointCount < MaxPontos; ++i) {
            const TAmostra& amostra = dados.Amostras[i];
            const double value = SampleValue(amostra, serie.code);
            const int k = ++serie.pointCount;
            serie.values[static_cast<std::size_t>(k)] = value;
            if (k == 1 && (serie.code == VarFC || serie.code == VarFCMed))
                serie.values[0] = value;
            // The mean of the minute is 0 between whole minutes: its range follows the first
            // series' value of the same sample instead.
            const double tested = serie.code == VarVEMed ? first.values[static_cast<std::size_t>(k)] : value;
            if (tested > mx || tested < mn) {
                mx = std::max(mx, tested);
                mn = std::min(mn, tested);
                extremesGrew = true;
            }
            if (s == 1 && h.pointCount < MaxPontos) {
                const double t = amostra.TempoTotal;
                h.values[static_cast<std::size_t>(++h.pointCount)] = t;
                if (t > hMax || t < hMin) {
                    hMax = std::max(hMax, t);
                    hMin = std::min(hMin, t);
                    out.horizontalChanged = true;
                }
            }
        }
        if (mn == 9999)
            mn = 0;
        if (mx == 0 && mn == 0)
            mx = 1;
        if (!graph.drawnOnce)
            extremesGrew = true;
        if (extremesGrew) {
            const double oldMax = serie.scaleMax, oldMin = serie.scaleMin;
            const int oldKind = serie.scaleKind;
            VerticalScale(graph, serie, mn, mx, size);
            if (!graph.drawnOnce || serie.scaleMax != oldMax || serie.scaleMin != oldMin ||
                serie.scaleKind != oldKind)
                out.verticalChanged = true;
        }
    }
    h.nextSample = count + 1;

    h.observedMax = hMax;
    h.observedMin = hMin == 9999 ? 0 : hMin;
    if (out.horizontalChanged || count < 2 || !graph.drawnOnce)
        out.horizontalChanged = HorizontalScale(graph, TimeSpan(h.observedMax, mode, output), mode);
    if (!out.horizontalChanged && graph.rescaled)
        out.horizontalChanged = true;
    // The cleared bitmap gets every part again.
    if (relayout)
        out.verticalChanged = out.horizontalChanged = true;
    return out;
}
