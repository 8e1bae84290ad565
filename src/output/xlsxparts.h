#pragma once

#include "output/xlsxcontent.h"
#include "store/outcome.h"

#include <QSet>
#include <QString>

class QXmlStreamWriter;

// The changes a template's package parts need to become a workbook holding our sheet. Each takes
// a part's text and gives it back with only those changes; everything else is kept as written.
namespace xlsx {

inline const QString WorkbookContentType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");

// [Content_Types].xml: the workbook part declared as a workbook (a template or a macro-enabled
// workbook no longer), the removed parts and the macro content type gone.
Outcome EditContentTypes(QString& text, const QString& workbookPart, const QSet<QString>& removedParts);

// The print area a sheet gets: the sheet by its place in the workbook (0 for the first) and
// name, and where it holds something.
struct PrintArea
{
    int sheetIndex = 0;
    QString sheetName;
    SheetArea area;
};

// The workbook part: calculation automatic and a full recalculation when the file is opened, so
// formulas and charts show the new data; and the sheet's print area over rows 1 to
// area.lastRow and columns 1 to area.lastColumn, unless the part gives that sheet one of its own
// (a template's helper cells filled far below the data would print hundreds of pages).
Outcome EditWorkbook(QString& text, const QString& part, const PrintArea& printArea);

// A worksheet part without the values its formula cells had when it was saved (and their
// types), so that every application works them out anew: some show stored results as they are.
Outcome RemoveCachedValues(QString& text, const QString& part);

// A relationships part without the relationships that point to removed parts.
Outcome EditRelationships(QString& text, const QString& part, const QSet<QString>& removedParts);

// The styles part with a bold copy of the default font and one cell format per look appended;
// firstLookFormat receives the index of the format of Look::Heading (the others follow in order).
Outcome EditStyles(QString& text, const QString& part, int& firstLookFormat);

// The index of a look's cell format (0, the default format, for Look::Plain).
inline int LookFormat(Look look, int firstLookFormat)
{
    return look == Look::Plain ? 0 : firstLookFormat + static_cast<int>(look) - 1;
}

} // namespace xlsx
