#pragma once

#include <QString>

class QHeaderView;
class QPainter;
class QRect;

namespace ui {

// Paints a header section's title as two lines, each centred on the section, their tops
// `firstTop` and `secondTop` pixels below the section's top, in the header's font and text colour.
void PaintTwoLineTitle(QPainter* painter, const QHeaderView& header, const QRect& rect, const QString& first,
                       int firstTop, const QString& second, int secondTop);

} // namespace ui
