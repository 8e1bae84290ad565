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

// The workbook part: calculation automatic and a full recalculation when the file is opened, so
// formulas and charts show the new data.
Outcome EditWorkbook(QString& text, const QString& part);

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
