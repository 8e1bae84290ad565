#pragma once

// What the spreadsheet fuzz targets share: the content they write into a sheet, and the check
// that a part the writer made is well-formed XML.

#include "fuzzing.h"
#include "output/xlsxcontent.h"

#include <QXmlStreamReader>

// A header row of texts that need escaping and a few sample rows, in columns A to AE.
class FuzzContent final : public xlsx::SheetContent
{
public:
    static inline const QString Name = QStringLiteral("ANA \"&<>\" ÇÃ");

    int rowCount() const override { return 10; }
    int columnCount() const override { return 31; }
    void row(int row, QList<xlsx::Cell>& cells) override
    {
        using xlsx::Cell;
        using xlsx::Look;
        if (row == 1)
            cells = {Cell::textAt(1, QStringLiteral("Avaliação"), Look::Heading),
                     Cell::textAt(2, QStringLiteral(" _x0041_ \x01 "), Look::Heading)};
        else if (row == 3)
            cells = {Cell::numberAt(1, 7, Look::Centred), Cell::textAt(2, Name, Look::Centred),
                     Cell::numberAt(21, 48.375, Look::CentredDecimal)};
        else if (row >= 8)
            cells = {Cell::textAt(1, QStringLiteral("00:10")), Cell::numberAt(2, row * 0.5),
                     Cell::numberAt(31, -row, Look::Decimal)};
    }
};

// The whole text read without an error: what every reader of the written file needs.
inline bool WellFormed(const QString& text)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}
