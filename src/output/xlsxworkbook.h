#pragma once

#include "output/xlsxcontent.h"
#include "output/xlsxpackage.h"
#include "store/outcome.h"

#include <QList>
#include <QString>

// Writing workbooks (.xlsx): a new one with one sheet, or one made from a template (.xltx, .xltm
// or another workbook) whose other sheets, formulas, charts and names work on the new data.
namespace xlsx {

// The sheets of a workbook file in the workbook's order.
Outcome ReadSheets(const QString& path, QList<SheetEntry>& sheets);

// A new workbook whose one sheet, named sheetName, holds the content.
Outcome WriteWorkbook(const QString& path, const QString& sheetName, SheetContent& content);

// A workbook made from the template: the content goes into its sheet number `sheet` (1 for the
// first, counting every kind of sheet) as MergeSheet describes, and the workbook recalculates
// everything when it is opened. The result is a workbook without macros: a template's or a
// macro-enabled file's macros are left out, as a plain workbook must. Every part other than the
// package's content types, the workbook, its relationships (when macros or the calculation chain
// are left out), the styles and that sheet is copied exactly as the template stores it.
Outcome WriteFromTemplate(const QString& templatePath, int sheet, const QString& path, SheetContent& content);

} // namespace xlsx
