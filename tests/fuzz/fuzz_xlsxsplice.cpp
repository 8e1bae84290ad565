// The changes the spreadsheet export splices into a template's parts, each against any part text:
// the first byte chooses the change ('0' the data sheet, '1' the styles, '2' the workbook, '3' the
// content types, '4' the workbook's relationships, '5' another sheet's formulas), the rest is the
// part. A change that accepts a well-formed part must give a well-formed one back, holding what it
// promises: the sheet's cells in order with the new ones in place, the workbook's calculation and
// print area, no stored formula results.

#include "output/xlsxparts.h"
#include "output/xlsxsheet.h"
#include "output/xmlsplice.h"
#include "xlsxfuzzing.h"

#include <QSet>

namespace {

// No formula with a stored value; after the merge, every row and cell saying its place, in
// increasing order, and the content's B3 once.
void CheckSheet(const QString& text, bool merged)
{
    QXmlStreamReader reader(text);
    QStringList path;
    int lastRow = 0;
    int lastColumn = 0;
    int nameCells = 0;
    bool formula = false;
    bool value = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path.append(reader.name().toString());
            const QXmlStreamAttributes attributes = reader.attributes();
            if (merged && path.size() == 3 && path[1] == u"sheetData" && path[2] == u"row") {
                FUZZ_CHECK(attributes.hasAttribute(QLatin1String("r")));
                const int row = attributes.value(QLatin1String("r")).toInt();
                FUZZ_CHECK(row > lastRow);
                lastRow = row;
                lastColumn = 0;
            } else if (path.size() == 4 && path[1] == u"sheetData" && path[3] == u"c") {
                const QStringView reference = attributes.value(QLatin1String("r"));
                const int column = xlsx::ColumnOfReference(reference);
                FUZZ_CHECK(!merged || column > lastColumn);
                lastColumn = column;
                nameCells += reference == u"B3";
                formula = false;
                value = false;
            } else if (path.size() == 5 && path[3] == u"c") {
                formula = formula || path[4] == u"f";
                value = value || path[4] == u"v";
            }
        } else if (reader.isEndElement()) {
            if (path.size() == 4 && path[3] == u"c")
                FUZZ_CHECK(!(formula && value));
            path.removeLast();
        }
    }
    FUZZ_CHECK(!reader.hasError());
    FUZZ_CHECK(!merged || nameCells == 1);
}

void CheckWorkbook(const QString& text)
{
    QXmlStreamReader reader(text);
    int calcPr = 0;
    int printAreas = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == u"calcPr") {
            ++calcPr;
            FUZZ_CHECK(reader.attributes().value(QLatin1String("fullCalcOnLoad")) == u"1");
            FUZZ_CHECK(!reader.attributes().hasAttribute(QLatin1String("calcMode")));
        }
        if (reader.name() == u"definedName" &&
            reader.attributes()
                    .value(QLatin1String("name"))
                    .compare(QLatin1String("_xlnm.Print_Area"), Qt::CaseInsensitive) == 0 &&
            reader.attributes().value(QLatin1String("localSheetId")) == u"0")
            ++printAreas;
    }
    FUZZ_CHECK(!reader.hasError());
    FUZZ_CHECK(calcPr >= 1);
    FUZZ_CHECK(printAreas >= 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int change = data[0] % 6;
    xlsx::XmlText xml;
    const QString part = QStringLiteral("xl/parte.xml");
    if (!xlsx::XmlText::decode(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)), part,
                               xml))
        return 0;
    const bool wellFormed = WellFormed(xml.text);
    QString text = xml.text;
    Outcome done = Outcome::success();
    switch (change) {
    case 0: {
        FuzzContent content;
        QByteArrayList pieces;
        xlsx::SheetArea filled;
        done = xlsx::RemoveCachedValues(text, part);
        if (done)
            done =
                xlsx::MergeSheet(text, part, QStringLiteral("Entrada de dados"), content, 3, pieces, filled);
        if (done) {
            text = QString::fromUtf8(pieces.join());
            FUZZ_CHECK(filled.lastRow == content.rowCount() && filled.lastColumn >= content.columnCount());
        }
        break;
    }
    case 1: {
        int first = 0;
        done = xlsx::EditStyles(text, part, first);
        FUZZ_CHECK(!done || first >= 1);
        break;
    }
    case 2:
        done = xlsx::EditWorkbook(text, part, {0, QStringLiteral("Entrada de 'dados'"), {300, 33}});
        break;
    case 3:
        done =
            xlsx::EditContentTypes(text, QStringLiteral("xl/workbook.xml"),
                                   {QStringLiteral("xl/vbaproject.bin"), QStringLiteral("xl/calcchain.xml")});
        break;
    case 4:
        done = xlsx::EditRelationships(text, part, {QStringLiteral("rId1"), QStringLiteral("rId9")});
        break;
    default:
        done = xlsx::RemoveCachedValues(text, part);
        break;
    }
    if (!done) {
        FUZZ_CHECK(!done.error.isEmpty());
        return 0;
    }
    if (!wellFormed)
        return 0;
    FUZZ_CHECK(WellFormed(text));
    if (change == 0 || change == 5)
        CheckSheet(text, change == 0);
    if (change == 2)
        CheckWorkbook(text);
    return 0;
}
