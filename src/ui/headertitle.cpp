/*
 * Draws a header section's two centred title lines; saving and restoring the painter keeps the
 * caller's pen unchanged.
 */
#include "ui/headertitle.h"

#include <QHeaderView>
#include <QPainter>

namespace ui {

void PaintTwoLineTitle(QPainter* painter, const QHeaderView& header, const QRect& rect, const QString& first,
                       int firstTop, const QString& second, int secondTop)
{
    painter->save();
    painter->setPen(header.palette().color(QPalette::ButtonText));
    const QFontMetrics metrics(header.font());
    const auto line = [&](const QString& text, int top) {
        const int x = rect.left() + (rect.width() - metrics.horizontalAdvance(text)) / 2;
        // drawText takes a baseline, so the ascent is added to turn the requested top into one.
        painter->drawText(x, rect.top() + top + metrics.ascent(), text);
    };
    line(first, firstTop);
    line(second, secondTop);
    painter->restore();
}

} // namespace ui
