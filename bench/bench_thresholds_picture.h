/*
 * Renders one test's record into a fixed-size image and writes it to a file. The struct only holds
 * a reference to the record, so the TDados must outlive it, and the caller fills period, title and
 * the marks before calling save. save scans the samples once for the highest VE and load VO2,
 * which set the two vertical scales. It then draws the grid and labels, the load curve and the VE
 * curve, and last the marks, so that they lie on top.
 */
#pragma once

// The picture of one real test for bench_thresholds: ventilation over time (VE, the mean of the
// last three samples, as the station shows it), the exercise's loads underneath, the reference
// thresholds of the gas exchange (dashed grey) and the suggestion (green and red) marked.

#include "core/records.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>

struct ThresholdPicture
{
    const TDados& dados;
    // The sampling period in seconds. Each VE point and each suggestion mark sits half a period
    // before its sample's TempoTotal.
    int period = 0;
    QString title;
    std::array<double, 2> referenceSeconds{-1, -1}; // negative: none
    std::array<int, 2> suggested{0, 0};             // sample numbers, 0: none

    bool save(const QString& path) const
    {
        constexpr int Width = 1000, Height = 480, Left = 60, Right = 20, Top = 40, Bottom = 50;
        QImage image(Width, Height, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 10));
        const int n = dados.NumAmostras;
        // The time axis ends at the last sample's TempoTotal. With no samples it is 1, so the x
        // mapping never divides by zero.
        const double seconds = n > 0 ? dados.Amostras[n].TempoTotal : 1;
        // top starts at 10 so that a flat or empty record still gets a nonzero scale. topLoad
        // stays 0 when no sample has a load VO2, which skips the load curve.
        double top = 10, topLoad = 0;
        for (int k = 1; k <= n; ++k) {
            top = std::max(top, dados.Amostras[k].VE);
            topLoad = std::max(topLoad, dados.Amostras[k].VO2RelCarga);
        }
        // Rounded up to a multiple of 20 so that the gridlines and labels, drawn every 20, end at
        // the frame; a highest VE of 87 gives 100.
        top = std::ceil(top / 20) * 20;
        const QRectF plot(Left, Top, Width - Left - Right, Height - Top - Bottom);
        const auto x = [&](double s) { return plot.left() + s / seconds * plot.width(); };
        // Image y grows downward, so values are measured up from the plot's bottom edge.
        const auto y = [&](double v) { return plot.bottom() - v / top * plot.height(); };

        p.setPen(QColor(220, 220, 220));
        for (double v = 20; v < top; v += 20)
            p.drawLine(QPointF(plot.left(), y(v)), QPointF(plot.right(), y(v)));
        p.setPen(Qt::black);
        p.drawRect(plot);
        for (double v = 0; v <= top; v += 20)
            p.drawText(QRectF(0, y(v) - 8, Left - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(v));
        // Labels every two minutes, up to the last sample's time.
        for (int minute = 0; minute * 60 <= seconds; minute += 2)
            p.drawText(QRectF(x(minute * 60) - 20, plot.bottom() + 4, 40, 16), Qt::AlignCenter,
                       QString::number(minute));
        p.drawText(QRectF(0, Height - 24, Width, 20), Qt::AlignCenter, QStringLiteral("min"));
        p.drawText(QRectF(Left, 4, Width - Left, 30), Qt::AlignLeft | Qt::AlignVCenter, title);

        // The load's VO2, scaled to the lower third, so that warm-up and stages show.
        if (topLoad > 0) {
            QPainterPath load;
            for (int k = 1; k <= n; ++k) {
                // topLoad maps to a third of the plot height, so a sample at half the highest load
                // VO2 sits a sixth of the way up.
                const QPointF at(x(dados.Amostras[k].TempoTotal),
                                 plot.bottom() - dados.Amostras[k].VO2RelCarga / topLoad * plot.height() / 3);
                k == 1 ? load.moveTo(at) : load.lineTo(at);
            }
            p.setPen(QPen(QColor(200, 160, 60), 1.5));
            p.drawPath(load);
        }
        QPainterPath ve;
        for (int k = 1; k <= n; ++k) {
            const QPointF at(x(dados.Amostras[k].TempoTotal - period / 2.0), y(dados.Amostras[k].VE));
            k == 1 ? ve.moveTo(at) : ve.lineTo(at);
        }
        p.setPen(QPen(QColor(0, 0, 160), 2));
        p.drawPath(ve);

        // Draws a full-height line at s seconds with its label. row stacks the labels 14 px apart:
        // rows 0 and 1 hold LV1's reference and suggestion, rows 2 and 3 hold LV2's.
        const auto mark = [&](double s, const QColor& colour, Qt::PenStyle style, const QString& text,
                              int row) {
            p.setPen(QPen(colour, 2, style));
            p.drawLine(QPointF(x(s), plot.top()), QPointF(x(s), plot.bottom()));
            p.drawText(QPointF(x(s) + 4, plot.top() + 14 + 14 * row), text);
        };
        const char* names[2] = {"LV1", "LV2"};
        for (int w = 0; w < 2; ++w) {
            if (referenceSeconds[w] >= 0)
                mark(referenceSeconds[w], QColor(110, 110, 110), Qt::DashLine,
                     QStringLiteral("%1 ref.").arg(QLatin1String(names[w])), 2 * w);
            if (suggested[w] > 0) {
                const TAmostra& a = dados.Amostras[suggested[w]];
                // suggested holds a sample number, so the line goes half a period before that
                // sample's time, as on the VE curve, and the label shows its heart rate.
                mark(a.TempoTotal - period / 2.0, w == 0 ? QColor(0, 150, 0) : QColor(200, 0, 0),
                     Qt::SolidLine, QStringLiteral("%1 %2 bpm").arg(QLatin1String(names[w])).arg(a.FC),
                     2 * w + 1);
            }
        }
        // Painting ends before the image is saved. The save result tells the caller whether the
        // file was written.
        p.end();
        return image.save(path);
    }
};
