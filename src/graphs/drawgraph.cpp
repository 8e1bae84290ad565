#include "graphs/drawgraph.h"

#include "core/rounding.h"
#include "graphs/graphscale.h"
#include "ui/fonts.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Font sizes of the design are points on a 96 dpi screen: 7 pt is 9 px, 8 pt 11 px, 10 pt 13 px.
QFont LabelFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(9);
    return font;
}

// The layout's size: a bitmap with a device pixel ratio above 1 (the printed report's graphs) is
// painted at that many device pixels per pixel of the layout.
QSize LogicalSize(const QImage& image)
{
    return image.deviceIndependentSize().toSize();
}

// The least blank between two time labels, in pixels.
constexpr int LabelGap = 3;

bool IsWholeMinute(double seconds)
{
    return std::fmod(seconds, 60.0) == 0.0;
}

// Pixel-exact drawing on the bitmap: rectangles and lines in inclusive pixel coordinates, text
// placed by the top of its cell, and the dotted grid pattern (one black pixel, three white ones)
// running on from one grid line to the next.
class Canvas
{
public:
    explicit Canvas(QImage& image) : painter_(&image)
    {
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
    }

    void fill(int x1, int y1, int x2, int y2, const QColor& colour)
    {
        if (x2 >= x1 && y2 >= y1)
            painter_.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), colour);
    }
    void frame(int x1, int y1, int x2, int y2, const QColor& colour)
    {
        fill(x1, y1, x2, y1, colour);
        fill(x1, y2, x2, y2, colour);
        fill(x1, y1, x1, y2, colour);
        fill(x2, y1, x2, y2, colour);
    }

    void dottedHorizontal(int x1, int x2, int y)
    {
        fill(x1, y, x2, y, Qt::white);
        for (int x = x1; x <= x2; ++x)
            if (stipple_++ % 4 == 0)
                fill(x, y, x, y, Qt::black);
    }
    void dottedVertical(int x, int y1, int y2)
    {
        fill(x, y1, x, y2, Qt::white);
        for (int y = y1; y <= y2; ++y)
            if (stipple_++ % 4 == 0)
                fill(x, y, x, y, Qt::black);
    }

    void setFont(const QFont& font, const QColor& colour)
    {
        painter_.setFont(font);
        painter_.setPen(colour);
        metrics_.emplace(font);
    }
    int width(const QString& text) const { return metrics_->horizontalAdvance(text); }
    void text(int x, int y, const QString& text) { painter_.drawText(x, y + metrics_->ascent(), text); }
    void textRightAligned(int right, int y, const QString& text) { this->text(right - width(text), y, text); }

    // The legend's filled square over the pixels x1 to x2 - 1 and y1 to y2 - 1.
    void square(double x1, double y1, double x2, double y2, const QColor& colour)
    {
        painter_.setRenderHint(QPainter::Antialiasing, true);
        painter_.fillRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)), colour);
        painter_.setRenderHint(QPainter::Antialiasing, false);
    }
    // One anti-aliased curve as a polyline from its first point, whole coordinates at pixel
    // centres and the last point included. The points are collected in a buffer reserved once for
    // the largest curve, so drawing allocates nothing per point.
    void beginCurve(QPointF first)
    {
        curve_.clear();
        curve_.reserve(MaxPontos + 2);
        curve_.push_back(first + QPointF(0.5, 0.5));
    }
    void lineTo(QPointF point) { curve_.push_back(point + QPointF(0.5, 0.5)); }
    void endCurve(const QColor& colour)
    {
        if (curve_.size() < 2)
            return;
        QPen pen(colour, 1);
        pen.setCapStyle(Qt::SquareCap);
        painter_.setPen(pen);
        painter_.setRenderHint(QPainter::Antialiasing, true);
        if (painter_.device()->devicePixelRatio() > 1) {
            // A pen wider than a device pixel strokes a long polyline as one outline, which takes
            // seconds at print resolution; the same curve as separate segments draws at once.
            segments_.clear();
            segments_.reserve(MaxPontos + 1);
            for (std::size_t i = 1; i < curve_.size(); ++i)
                segments_.emplace_back(curve_[i - 1], curve_[i]);
            painter_.drawLines(segments_.data(), static_cast<int>(segments_.size()));
        } else {
            painter_.drawPolyline(curve_.data(), static_cast<int>(curve_.size()));
        }
        painter_.setRenderHint(QPainter::Antialiasing, false);
    }

private:
    QPainter painter_;
    std::optional<QFontMetrics> metrics_;
    int stipple_ = 0;
    static thread_local std::vector<QPointF> curve_;
    static thread_local std::vector<QLineF> segments_;
};

thread_local std::vector<QPointF> Canvas::curve_;
thread_local std::vector<QLineF> Canvas::segments_;

class GraphPainter
{
public:
    GraphPainter(QImage& image, GraphMode mode, TGrafico& graph, ReadOutcome changed)
        : canvas_(image), image_(image), mode_(mode), graph_(graph), g_(graph.geometry),
          h_(graph.horizontal.series[1]), changed_(changed),
          seriesCount_(std::clamp(graph.vertical.count, 0, MaxSeries)),
          c1_(graph.style == QLatin1String("C1"))
    {}

    void draw()
    {
        if (h_.divisions > 0) {
            // A first drawing after a reset draws every part, and in style "C1" the extra
            // scales inside the plot come back whenever the plot is cleared.
            if (!graph_.drawnOnce || (c1_ && changed_.verticalChanged))
                changed_.horizontalChanged = true;
            drawTitle();
            drawPlot();
            drawTimeLabels();
            drawFirstSeriesLabels();
            drawLegend();
            if (h_.pointCount > 0)
                drawCurves();
        }
        graph_.rescaled = false;
        graph_.fullRedraw = false;
        graph_.drawnOnce = true;
    }

private:
    const TSerie& serie(int slot) const { return graph_.vertical.series[static_cast<std::size_t>(slot)]; }
    int divisionX(int i) const { return graph_.labelX[static_cast<std::size_t>(i)]; }
    bool anyChange() const { return changed_.verticalChanged || changed_.horizontalChanged; }

    void drawTitle()
    {
        if (graph_.drawnOnce || graph_.title.isEmpty())
            return;
        canvas_.setFont(ui::ArialPixels(13, true), Qt::black);
        canvas_.text((g_.right - canvas_.width(graph_.title)) / 2, 5, graph_.title);
    }

    void drawPlot()
    {
        if (!anyChange())
            return;
        if (graph_.drawnOnce)
            canvas_.fill(g_.left + 1, g_.top + 1, g_.plotRight - 2, g_.plotBottom - 2, Qt::white);
        else if (mode_ == GraphMode::Report)
            canvas_.frame(0, 0, LogicalSize(image_).width() - 1, LogicalSize(image_).height() - 1, Qt::black);
        if (changed_.verticalChanged)
            canvas_.frame(g_.left, g_.top, g_.plotRight - 1, g_.plotBottom - 1, Qt::black);
        for (int i = 9; i >= 1; --i)
            canvas_.dottedHorizontal(g_.left + 2, g_.plotRight - 2, g_.gridY[static_cast<std::size_t>(i)]);
        if (c1_ && seriesCount_ >= 1)
            canvas_.fill(g_.left, g_.top + 1, g_.left, g_.plotBottom - 2, ToQColor(serie(1).colour));
        for (int i = 1; i < h_.divisions; ++i) {
            if (c1_ && i < seriesCount_)
                canvas_.fill(divisionX(i), g_.top + 1, divisionX(i), g_.plotBottom - 1,
                             ToQColor(serie(i + 1).colour));
            else
                canvas_.dottedVertical(divisionX(i), g_.top + 2, g_.plotBottom - 2);
        }
    }

    // The top and bottom values (and, on a first drawing, the name) of a series drawn on its own
    // division line in style "C1".
    void drawOwnScale(const TSerie& s, int x)
    {
        canvas_.setFont(LabelFont(), ToQColor(s.colour));
        canvas_.textRightAligned(x - 2, g_.top, ValueLabel(s, 0));
        canvas_.textRightAligned(x - 2, g_.plotBottom - 12, ValueLabel(s, 10));
        if (!graph_.drawnOnce) {
            canvas_.setFont(ui::ArialPixels(11, true), ToQColor(s.colour));
            canvas_.textRightAligned(x - 2, g_.top - 16, s.shortName);
        }
        canvas_.setFont(LabelFont(), Qt::black);
    }

    void drawTimeLabels()
    {
        if (!changed_.horizontalChanged)
            return;
        canvas_.fill(1, g_.plotBottom, g_.plotRight - 1, g_.plotBottom + 11, Qt::white);
        canvas_.setFont(LabelFont(), Qt::black);
        const int n = h_.divisions;
        // The last label closes the axis and is always drawn; any other is left out when it would
        // come closer than LabelGap to the label before it or to the last one.
        const QString lastText = TimeLabel(graph_, n);
        const int lastLeft = g_.plotRight - canvas_.width(lastText);
        int previousRight = std::numeric_limits<int>::min() / 2;
        for (int i = 0; i < n; ++i) {
            if (c1_ && i >= 1 && i + 1 <= seriesCount_)
                drawOwnScale(serie(i + 1), divisionX(i));
            const QString text = TimeLabel(graph_, i);
            const int left = divisionX(i) - canvas_.width(text) / 2;
            const int right = left + canvas_.width(text);
            if (left - previousRight < LabelGap || lastLeft - right < LabelGap)
                continue;
            canvas_.text(left, g_.plotBottom, text);
            previousRight = right;
        }
        canvas_.text(lastLeft, g_.plotBottom, lastText);
    }

    void drawFirstSeriesLabels()
    {
        if (!changed_.verticalChanged || seriesCount_ < 1)
            return;
        const TSerie& s = serie(1);
        const QColor colour = c1_ ? ToQColor(s.colour) : QColor(Qt::black);
        canvas_.fill(1, g_.top, g_.left - 1, g_.plotBottom - 1, Qt::white);
        canvas_.setFont(LabelFont(), colour);
        for (int i = 0; i <= 10; ++i)
            canvas_.textRightAligned(g_.labelRight, g_.labelY[static_cast<std::size_t>(i)], ValueLabel(s, i));
        if (c1_ && !graph_.drawnOnce) {
            canvas_.setFont(ui::ArialPixels(11, true), colour);
            canvas_.text(g_.labelRight - canvas_.width(ValueLabel(s, 0)), g_.top - 16, s.shortName);
        }
    }

    void drawLegend()
    {
        if (!graph_.legendShown)
            return;
        canvas_.setFont(ui::ArialPixels(11, false), Qt::black);
        if (graph_.drawnOnce)
            canvas_.fill(g_.legendLeft + 1, g_.legendTop + 1, g_.legendRight - 1, g_.legendBottom - 1,
                         Qt::white);
        else
            canvas_.frame(g_.legendLeft, g_.legendTop, g_.legendRight, g_.legendBottom, Qt::black);
        const int columns = graph_.legendColumns;
        if (columns < 1)
            return;
        const int cw = (g_.right - 20) / columns;
        for (int k = 1; k <= seriesCount_; ++k) {
            const int row = (k - 1) / columns;
            const int x = ((k - 1) % columns) * cw;
            const int y = g_.legendTop + 17 * row;
            canvas_.square(x + 10, y + 8, x + 15, y + 16, ToQColor(serie(k).colour));
            QString title = serie(k).title;
            while (!title.isEmpty() && canvas_.width(title) > cw - 15)
                title.chop(1);
            canvas_.text(x + 20, y + 5, title);
        }
    }

    void drawCurves()
    {
        const int last = c1_ ? seriesCount_ : std::min(seriesCount_, 1);
        for (int s = 1; s <= last; ++s)
            drawCurve(serie(s));
    }

    double timeX(int point) const
    {
        return g_.left + 1 + (h_.values[static_cast<std::size_t>(point)] - h_.scaleMin) * h_.pixelsPerUnit;
    }

    void drawCurve(const TSerie& s)
    {
        const double y0 = s.scaleKind == 2 ? g_.top + 1 + RoundHalfEven(s.zeroOffset) : g_.plotBottom - 2;
        // The mean of the minute joins its whole-minute points only, so it continues from the last
        // whole minute before the newest point. That start is its own: the curves after it go on
        // from their own last point, as drawing a segment twice would thicken it.
        const bool perMinute = s.code == VarVEMed;
        int e = std::max(h_.drawFrom, 1);
        if (perMinute) {
            e = h_.pointCount - 1;
            while (e > 1 && !IsWholeMinute(h_.values[static_cast<std::size_t>(e)]))
                --e;
            e = std::max(e, 1);
        }
        if (anyChange())
            e = 1;
        // Every point, the one the curve continues from included, is kept inside the frame.
        auto pointAt = [&](int point) {
            const double y = y0 - (s.values[static_cast<std::size_t>(point)] - s.scaleMin) * s.pixelsPerUnit;
            return QPointF(std::clamp<double>(timeX(point), g_.left + 2, g_.plotRight - 2),
                           std::isnan(y) ? g_.plotBottom - 2
                                         : std::clamp<double>(y, g_.top + 1, g_.plotBottom - 2));
        };
        // From the left edge at the first point's height, or on from point e.
        QPointF start = pointAt(e);
        if (e == 1)
            start.setX(g_.left + 1);
        canvas_.beginCurve(start);
        for (int i = e == 1 ? 1 : e + 1; i <= h_.pointCount; ++i)
            if (!perMinute || IsWholeMinute(h_.values[static_cast<std::size_t>(i)]))
                canvas_.lineTo(pointAt(i));
        canvas_.endCurve(ToQColor(s.colour));
    }

    Canvas canvas_;
    QImage& image_;
    GraphMode mode_;
    TGrafico& graph_;
    const GraphGeometry& g_;
    const TSerie& h_;
    ReadOutcome changed_;
    int seriesCount_;
    bool c1_;
};

} // namespace

QImage WhiteBitmap(QSize size)
{
    QImage bitmap(size, QImage::Format_ARGB32);
    bitmap.fill(Qt::white);
    return bitmap;
}

void DrawGraph(QImage& image, GraphMode mode, const TDados& dados, TGrafico& graph, GraphOutput output)
{
    const ReadOutcome changed = ReadGraphSamples(graph, dados, mode, output, LogicalSize(image));
    if (image.isNull())
        return;
    GraphPainter(image, mode, graph, changed).draw();
}
