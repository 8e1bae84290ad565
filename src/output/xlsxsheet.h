#pragma once

#include "output/xlsxcontent.h"
#include "store/outcome.h"

#include <QByteArrayList>
#include <QString>

namespace xlsx {

// The worksheet part with the content in its rows 1 to rowCount() and columns 1 to columnCount():
// whatever the part held there is replaced, the cells, rows and columns outside are kept as
// written (formulas, styles, heights, widths), and every element other than the dimension, the
// column widths and the cells stays as it was. The content's cells take the look formats starting
// at firstLookFormat (see EditStyles); texts are written as inline strings. `merged` receives the
// new part as UTF-8, in pieces to be written one after the other.
Outcome MergeSheet(const QString& text, const QString& part, SheetContent& content, int firstLookFormat,
                   QByteArrayList& merged);

} // namespace xlsx
