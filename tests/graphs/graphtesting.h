#pragma once

// Small helpers of the graph tests: sample lists, graphs and pixel questions.

#include "graphs/drawgraph.h"
#include "graphs/graphsetups.h"

#include <QImage>
#include <QRect>
#include <cmath>
#include <functional>
#include <memory>

namespace graphtesting {

// Samples 1 to count, each filled by fill(sample, k).
inline std::unique_ptr<TDados> Samples(int count, const std::function<void(TAmostra&, int)>& fill)
{
    auto dados = std::make_unique<TDados>();
    for (int k = 1; k <= count; ++k)
        fill(dados->Amostras[k], k);
    dados->NumAmostras = count;
    return dados;
}

// A graph with the fixed time axis ("%5.1f", 900 s) and no vertical series yet.
inline std::unique_ptr<TGrafico> Graph(const QString& style, const QString& title = {})
{
    auto graph = std::make_unique<TGrafico>();
    StartGraph(*graph, style, QStringLiteral("%5.1f"), 900);
    graph->title = title;
    return graph;
}

// The test layout: 950 x 423 without title and legend in style "L" gives left 42, top 5,
// plotRight 944, plotBottom 407, a plot 902 wide and 402 high: 1 px per second over 900 s and,
// on a 0 to 100 scale, 4 px per unit.
inline QImage TestImage()
{
    return WhiteBitmap({950, 423});
}

inline bool IsWhite(QRgb pixel)
{
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

// Some pixel of the rectangle is drawn in the colour (or blended from it into white, as text and
// anti-aliased edges are): the pixel's darkening from white points the colour's way.
inline bool HasInk(const QImage& image, const QRect& rect, const QColor& colour)
{
    const double cr = 255 - colour.red(), cg = 255 - colour.green(), cb = 255 - colour.blue();
    const double cn = std::sqrt(cr * cr + cg * cg + cb * cb);
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            const double pr = 255 - qRed(p), pg = 255 - qGreen(p), pb = 255 - qBlue(p);
            const double pn = std::sqrt(pr * pr + pg * pg + pb * pb);
            if (pn > 40 && (pr * cr + pg * cg + pb * cb) / (pn * cn) > 0.99)
                return true;
        }
    return false;
}

inline bool AllWhite(const QImage& image, const QRect& rect)
{
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!IsWhite(image.pixel(x, y)))
                return false;
    return true;
}

// The smallest rectangle holding every pixel that differs between the two pictures.
inline QRect Difference(const QImage& a, const QImage& b)
{
    QRect changed;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed;
}

} // namespace graphtesting
