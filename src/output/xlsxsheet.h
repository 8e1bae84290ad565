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
// new part as UTF-8, in pieces to be written one after the other; `filled` the rows up to the
// content's last one with cells and the columns up to the last one the content or the template
// uses.
//
// A part that is not a well-formed worksheet, or whose rows or cells are numbered outside a sheet
// or twice, is refused with a message naming the sheet (sheetName): its cells could not be kept
// as they are. Overlapping column ranges are put right (the first keeps a column).
Outcome MergeSheet(const QString& text, const QString& part, const QString& sheetName, SheetContent& content,
                   int firstLookFormat, QByteArrayList& merged, SheetArea& filled);

} // namespace xlsx
