#pragma once

// Fonts of the station's look. Needs only Qt GUI, so the graph renderer uses it too.

#include <QFont>

namespace ui {

// Arial at a size in pixels: the layouts are given in pixels of a 96 dpi screen.
inline QFont ArialPixels(int pixels, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace ui
