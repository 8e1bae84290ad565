/*
 * Reads the text of one cell straight from a workbook file by streaming the sheet's XML only as
 * far as that cell. ReadCellText turns the reference into a column and a row, opens the package
 * and finds the sheet's part. It then walks rows and cells, numbering the ones that carry no
 * reference from the one before. Inline texts and formula text results come from the cell itself.
 * A shared-string index is looked up by SharedString, which streams the shared strings part to
 * that item, and StringItem joins an item's texts.
 */
#include "output/xlsxcelltext.h"

#include "output/xlsxcontent.h"
#include "output/xlsxpackage.h"
#include "output/xmlsplice.h"

#include <QXmlStreamReader>

namespace xlsx {

namespace {

// The text of the string item (<si> or <is>) the reader stands on: its text or its runs' texts,
// without the phonetic readings.
QString StringItem(QXmlStreamReader& reader)
{
    // Each readNextStartElement stops at the item's own end tag, so the caller's reader resumes
    // right after the item.
    QString text;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"t") {
            text += reader.readElementText();
        } else if (reader.name() == u"r") {
            // Within a run only its t is kept; its properties are skipped.
            while (reader.readNextStartElement()) {
                if (reader.name() == u"t")
                    text += reader.readElementText();
                else
                    reader.skipCurrentElement();
            }
        } else {
            // Phonetic readings (rPh) and phonetic properties land here and are skipped whole.
            reader.skipCurrentElement();
        }
    }
    return text;
}

// Shared string number `index` of the workbook.
Outcome SharedString(PackageReader& package, const WorkbookParts& workbook, int index, QString& text)
{
    // When the workbook lists more than one shared strings relationship, the last one is used.
    QString part;
    for (const Relationship& relationship : workbook.relationships)
        if (IsKind(relationship, QStringLiteral("sharedStrings")))
            part = relationship.target;
    XmlText xml;
    // With no shared strings part or a negative index the text stays as the caller left it, empty
    // from ReadCellText, and this counts as success.
    if (part.isEmpty() || index < 0)
        return Outcome::success();
    if (Outcome read = package.readXml(part, xml); !read)
        return read;
    QXmlStreamReader reader(xml.text);
    int item = 0;
    // The root sst is entered rather than skipped so that its si children are visited.
    while (reader.readNextStartElement()) {
        if (reader.name() == u"sst")
            continue;
        // item counts every si in order; index 2 matches the third si. An index past the last item
        // ends the loop with the text unchanged.
        if (reader.name() == u"si" && item++ == index) {
            text = StringItem(reader);
            // Stopping here leaves the rest of the part unread.
            break;
        }
        reader.skipCurrentElement();
    }
    if (reader.hasError())
        return XmlFailure(part, reader);
    return Outcome::success();
}

} // namespace

Outcome ReadCellText(const QString& path, int sheet, const QString& reference, QString& text)
{
    // Cleared first so every early success leaves an empty text.
    text.clear();
    const int column = ColumnOfReference(reference);
    bool rowOk = false;
    // The row is what follows the letters. For "AE12" the column is 31, ColumnName(31) is "AE",
    // and mid(2) gives "12". max keeps ColumnName non-empty when the column is 0 or -1; those
    // references fail just below anyway.
    const int row = reference.mid(ColumnName(std::max(column, 1)).size()).toInt(&rowOk);
    if (column < 1 || !rowOk || row < 1)
        return Outcome::failure(QStringLiteral("A célula %1 não existe numa planilha.").arg(reference));

    PackageReader package(path);
    WorkbookParts workbook;
    if (Outcome opened = OpenWorkbook(package, workbook); !opened)
        return opened;
    QString part;
    if (Outcome found = WorksheetPart(workbook, sheet, part); !found)
        return found;
    XmlText xml;
    if (Outcome read = package.readXml(part, xml); !read)
        return read;

    // worksheet > sheetData > row > c; rows and cells without a number follow the one before.
    QXmlStreamReader reader(xml.text);
    // The number of the last row seen; a row without r is the one after it.
    int rowNumber = 0;
    while (reader.readNextStartElement()) {
        // The containers are entered so their children are read.
        if (reader.name() == u"worksheet" || reader.name() == u"sheetData")
            continue;
        // Everything else at these levels (sheet properties, columns, merges) is skipped whole.
        if (reader.name() != u"row") {
            reader.skipCurrentElement();
            continue;
        }
        rowNumber = reader.attributes().hasAttribute(QLatin1String("r"))
                        ? reader.attributes().value(QLatin1String("r")).toInt()
                        : rowNumber + 1;
        // Rows come in ascending order, so a row past the wanted one ends the search with an empty
        // text; earlier rows are skipped.
        if (rowNumber != row) {
            reader.skipCurrentElement();
            if (rowNumber > row)
                break;
            continue;
        }
        // The same numbering for cells: a cell without a usable r, either absent (0) or past XFD
        // (-1), takes the column after the one before.
        int cellColumn = 0;
        while (reader.readNextStartElement()) {
            const QXmlStreamAttributes attributes = reader.attributes();
            const int own = ColumnOfReference(attributes.value(QLatin1String("r")));
            cellColumn = own > 0 ? own : cellColumn + 1;
            if (reader.name() != u"c" || cellColumn != column) {
                reader.skipCurrentElement();
                continue;
            }
            // t tells where the text is; a number, boolean or error cell has a t that matches none
            // of the branches below, so its v is skipped and the text stays empty.
            const QStringView type = attributes.value(QLatin1String("t"));
            while (reader.readNextStartElement()) {
                if (reader.name() == u"is" && type == u"inlineStr") {
                    text = StringItem(reader);
                } else if (reader.name() == u"v" && type == u"str") {
                    text = reader.readElementText();
                } else if (reader.name() == u"v" && type == u"s") {
                    bool ok = false;
                    // Only a shared-string index that parses as a number is looked up; otherwise
                    // the loop goes on and the text stays empty.
                    const int index = reader.readElementText().trimmed().toInt(&ok);
                    if (ok)
                        return SharedString(package, workbook, index, text);
                } else {
                    reader.skipCurrentElement();
                }
            }
            // The cell was found; whatever it held, the search ends with success.
            return Outcome::success();
        }
        // The wanted row lacks the cell.
        break;
    }
    if (reader.hasError())
        return XmlFailure(part, reader);
    return Outcome::success();
}

} // namespace xlsx
