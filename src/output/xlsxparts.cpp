/*
 * Edits the parts of a workbook built from a template, working on their text so that what is not
 * changed stays as it was. Each function reads a part with QXmlStreamReader only to find where
 * elements and tags sit. It queues replacements and insertions in a TextEdits and applies them
 * once at the end. On a parse error or a failure the text is returned unchanged. The edits drop
 * entries tied to removed parts, make the workbook recalculate on opening, strip formula cells'
 * stored results, and add the font and cell formats the content's looks need.
 */
#include "output/xlsxparts.h"

#include "output/xmlsplice.h"

#include <QStringList>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace xlsx {

namespace {

// Default entries with this content type are removed from the content types part.
const QString VbaContentType = QStringLiteral("application/vnd.ms-office.vbaProject");

// Elements that follow calcPr in a workbook part, in the order the format gives them.
const QStringList AfterCalcPr{"oleSize",        "customWorkbookViews", "pivotCaches",
                              "smartTagPr",     "smartTagTypes",       "webPublishing",
                              "fileRecoveryPr", "webPublishObjects",   "extLst"};

QString StartTag(const QString& text, const QXmlStreamReader& reader)
{
    // The reader stands just past the start tag it has read; this is that tag's text.
    const qsizetype start = TagStart(text, reader);
    return text.mid(start, reader.characterOffset() - start);
}

void ReplaceStartTag(TextEdits& edits, const QString& text, const QXmlStreamReader& reader,
                     const QString& tag)
{
    edits.replace(TagStart(text, reader), reader.characterOffset(), tag);
}

bool IsEmptyElement(const QString& text, const QXmlStreamReader& reader)
{
    // True for a self-closing tag; at the end of such an element the offset is still just past
    // "/>", so this works there too.
    return QStringView(text).left(reader.characterOffset()).endsWith(u"/>");
}

// A child list of the styles part (fonts, cellXfs): where its start tag is, how many children of
// the given name it has, and where its end tag starts.
struct ChildList
{
    // Offsets are -1 until found; endTagStart stays -1 also for a self-closing list, which has no
    // end tag.
    QString startTag;
    qsizetype startTagStart = -1;
    qsizetype startTagEnd = -1;
    qsizetype endTagStart = -1;
    int children = 0;
};

// The first font: its text and whether it is bold already.
struct FirstFont
{
    // start to end covers the whole first font; startTagEnd is where a new child can go.
    qsizetype start = -1;
    qsizetype startTagEnd = -1;
    qsizetype end = -1;
    bool empty = false;
    bool bold = false;
};

void WriteLookFormat(QXmlStreamWriter& writer, const QString& prefix, int font, bool decimal, bool rotated)
{
    writer.writeStartElement(Qualified(prefix, QStringLiteral("xf")));
    // 4 is the built-in number format "#,##0.00"; 0 is General.
    writer.writeAttribute(QStringLiteral("numFmtId"), decimal ? QStringLiteral("4") : QStringLiteral("0"));
    writer.writeAttribute(QStringLiteral("fontId"), QString::number(font));
    writer.writeAttribute(QStringLiteral("fillId"), QStringLiteral("0"));
    writer.writeAttribute(QStringLiteral("borderId"), QStringLiteral("0"));
    writer.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
    if (decimal)
        writer.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
    if (font != 0)
        writer.writeAttribute(QStringLiteral("applyFont"), QStringLiteral("1"));
    writer.writeAttribute(QStringLiteral("applyAlignment"), QStringLiteral("1"));
    // The following attributes go onto alignment, the empty element just started.
    writer.writeEmptyElement(Qualified(prefix, QStringLiteral("alignment")));
    writer.writeAttribute(QStringLiteral("horizontal"), QStringLiteral("center"));
    if (rotated)
        writer.writeAttribute(QStringLiteral("textRotation"), QStringLiteral("90"));
    // Ends the xf; the alignment element was closed by the next call.
    writer.writeEndElement();
}

// The cell formats of Look::Heading to Look::Decimal, in that order.
QString LookFormats(const QString& prefix, int boldFont)
{
    // No document start is written, so the string holds only the xf fragments to be inserted.
    QString xml;
    QXmlStreamWriter writer(&xml);
    WriteLookFormat(writer, prefix, boldFont, false, true);  // Heading
    WriteLookFormat(writer, prefix, boldFont, false, false); // BoldCentred
    WriteLookFormat(writer, prefix, 0, false, false);        // Centred
    WriteLookFormat(writer, prefix, 0, true, false);         // CentredDecimal
    // Decimal: the number format alone.
    writer.writeStartElement(Qualified(prefix, QStringLiteral("xf")));
    writer.writeAttribute(QStringLiteral("numFmtId"), QStringLiteral("4"));
    writer.writeAttribute(QStringLiteral("fontId"), QStringLiteral("0"));
    writer.writeAttribute(QStringLiteral("fillId"), QStringLiteral("0"));
    writer.writeAttribute(QStringLiteral("borderId"), QStringLiteral("0"));
    writer.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
    writer.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
    writer.writeEndElement(); // the writer ends an element only when told
    return xml;
}

// "'Entrada de dados'!$A$1:$AG$307": a reference that holds in any sheet name.
QString AreaReference(const QString& sheetName, const SheetArea& area)
{
    // Quotes in the name are doubled: a sheet "It's" with 10 rows and 3 columns gives
    // "'It''s'!$A$1:$C$10".
    return QStringLiteral("'%1'!$A$1:$%2$%3")
        .arg(QString(sheetName).replace(u'\'', QStringLiteral("''")), ColumnName(area.lastColumn))
        .arg(area.lastRow);
}

QString PrintAreaName(const QString& prefix, const PrintArea& printArea)
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(Qualified(prefix, QStringLiteral("definedName")));
    writer.writeAttribute(QStringLiteral("name"), QStringLiteral("_xlnm.Print_Area"));
    // localSheetId ties the name to the sheet's position in the workbook; writeCharacters escapes
    // the reference.
    writer.writeAttribute(QStringLiteral("localSheetId"), QString::number(printArea.sheetIndex));
    writer.writeCharacters(AreaReference(printArea.sheetName, printArea.area));
    writer.writeEndElement();
    return xml;
}

} // namespace

Outcome EditContentTypes(QString& text, const QString& workbookPart, const QSet<QString>& removedParts)
{
    // Used in failure messages.
    const QString part = QStringLiteral("[Content_Types].xml");
    TextEdits edits;
    bool workbookDeclared = false;
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        // The VBA default is dropped whole.
        if (reader.name() == u"Default" && attributes.value(QLatin1String("ContentType")) == VbaContentType) {
            const Span span = SkipElement(text, reader);
            edits.replace(span.start, span.end, QString());
        } else if (reader.name() == u"Override") {
            // "/xl/Workbook.xml" becomes "xl/workbook.xml", so removedParts must hold lower-case
            // names without the leading slash.
            const QString name =
                QUrl::fromPercentEncoding(attributes.value(QLatin1String("PartName")).toUtf8())
                    .mid(1)
                    .toLower();
            if (removedParts.contains(name)) {
                const Span span = SkipElement(text, reader);
                edits.replace(span.start, span.end, QString());
            } else if (name == workbookPart.toLower()) {
                // Only the ContentType attribute of the workbook's override is changed; the rest
                // of its tag stays.
                ReplaceStartTag(edits, text, reader,
                                WithAttribute(StartTag(text, reader), QStringLiteral("ContentType"),
                                              WorkbookContentType));
                workbookDeclared = true;
            }
        }
    }
    if (reader.hasError())
        return XmlFailure(part, reader);
    // A content types part with no override for the workbook fails, and the text is left as it
    // was.
    if (!workbookDeclared)
        return Outcome::failure(QStringLiteral("A parte %1 não declara a pasta de trabalho.").arg(part));
    text = edits.apply(text);
    return Outcome::success();
}

Outcome EditWorkbook(QString& text, const QString& part, const PrintArea& printArea)
{
    QXmlStreamReader reader(text);
    QString prefix;
    // 1 is the root, 2 its children, 3 their children.
    int depth = 0;
    // Where things are: calcPr's start tag, the first element that must follow calcPr, the
    // defined names' end tag (or their empty element), the root's end tag.
    Span calcPr;
    qsizetype afterCalcPr = -1;
    Span definedNames;
    bool emptyDefinedNames = false;
    bool printAreaGiven = false;
    qsizetype rootEnd = -1;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement()) {
            // A self-closing definedNames got its end at its start, and its end event must not
            // move it.
            if (depth == 2 && reader.name() == u"definedNames" && !emptyDefinedNames)
                definedNames.end = TagStart(text, reader);
            // Where the root's end tag starts; the last resort for a new calcPr and defined names.
            if (--depth == 0)
                rootEnd = TagStart(text, reader);
            continue;
        }
        if (!reader.isStartElement())
            continue;
        if (++depth == 1) {
            // New elements take the root's prefix so they land in its namespace.
            prefix = reader.prefix().toString();
            continue;
        }
        if (depth == 3 && reader.name() == u"definedName") {
            const QXmlStreamAttributes attributes = reader.attributes();
            // A print area for the same sheet, with the name in any case, means none is added.
            printAreaGiven =
                printAreaGiven ||
                (attributes.value(QLatin1String("name"))
                         .compare(QLatin1String("_xlnm.Print_Area"), Qt::CaseInsensitive) == 0 &&
                 attributes.value(QLatin1String("localSheetId")) == QString::number(printArea.sheetIndex));
        }
        if (depth != 2)
            continue;
        // Only the first definedNames counts.
        if (reader.name() == u"definedNames" && !definedNames.found()) {
            definedNames.start = TagStart(text, reader);
            emptyDefinedNames = IsEmptyElement(text, reader);
            if (emptyDefinedNames)
                definedNames.end = reader.characterOffset();
        } else if (reader.name() == u"calcPr" && !calcPr.found()) {
            // The span covers calcPr's start tag, which is rewritten in place.
            calcPr = {TagStart(text, reader), reader.characterOffset()};
        } else if (afterCalcPr < 0 && AfterCalcPr.contains(reader.name().toString())) {
            afterCalcPr = TagStart(text, reader);
        }
    }
    // A part whose root never ends is a failure too.
    if (reader.hasError() || rootEnd < 0)
        return XmlFailure(part, reader);

    // The defined names come before calcPr, which comes before the elements after it.
    const qsizetype calcPrPlace = calcPr.found() ? calcPr.start : afterCalcPr >= 0 ? afterCalcPr : rootEnd;
    TextEdits edits;
    // A print area is added only for content with at least one row and one column.
    if (!printAreaGiven && printArea.area.lastRow > 0 && printArea.area.lastColumn > 0) {
        const QString name = PrintAreaName(prefix, printArea);
        const QString names = Qualified(prefix, QStringLiteral("definedNames"));
        // Three cases: no definedNames (a new one is inserted), a self-closing one (replaced by
        // one holding the name), or a full one (the name goes before its end tag).
        if (!definedNames.found())
            edits.insert(calcPrPlace, QStringLiteral("<%1>%2</%1>").arg(names, name));
        else if (emptyDefinedNames)
            edits.replace(definedNames.start, definedNames.end,
                          QStringLiteral("<%1>%2</%1>").arg(names, name));
        else
            edits.insert(definedNames.end, name);
    }
    if (calcPr.found()) {
        const QString tag =
            WithoutAttribute(text.mid(calcPr.start, calcPr.end - calcPr.start), QStringLiteral("calcMode"));
        // calcMode is dropped and fullCalcOnLoad set to "1", so the workbook is fully recalculated
        // on opening.
        edits.replace(calcPr.start, calcPr.end, WithAttribute(tag, QStringLiteral("fullCalcOnLoad"), "1"));
    } else {
        // Queued after any new defined names at the same place.
        edits.insert(calcPrPlace,
                     QStringLiteral("<%1 fullCalcOnLoad=\"1\"/>").arg(Qualified(prefix, "calcPr")));
    }
    text = edits.apply(text);
    return Outcome::success();
}

Outcome RemoveCachedValues(QString& text, const QString& part)
{
    TextEdits edits;
    QXmlStreamReader reader(text);
    // For a cell: [0] worksheet, [1] sheetData, [2] row, [3] c, [4] the cell's child.
    QStringList path; // local names from the root down to the current element
    Span cellTag;     // the start tag of the cell being read
    QString cellType;
    bool formula = false;
    QList<Span> values;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path.append(reader.name().toString());
            const bool inCell = path.size() == 5 && path[1] == u"sheetData" && path[3] == u"c";
            // Each cell's state starts afresh.
            if (path.size() == 4 && path[1] == u"sheetData" && path[3] == u"c") {
                cellTag = {TagStart(text, reader), reader.characterOffset()};
                cellType = reader.attributes().value(QLatin1String("t")).toString();
                formula = false;
                values.clear();
            } else if (inCell && path[4] == u"f") {
                formula = true;
            } else if (inCell && path[4] == u"v") {
                // SkipElement reads past the value, so its end event never comes; its name is
                // popped here instead.
                values.append(SkipElement(text, reader));
                path.removeLast();
            }
        } else if (reader.isEndElement()) {
            // Only formula cells lose their values; other cells keep theirs.
            if (path.size() == 4 && path[3] == u"c" && formula) {
                // The type is the stored value's; an inline text is the cell's own.
                if (!cellType.isEmpty() && cellType != u"inlineStr")
                    edits.replace(cellTag.start, cellTag.end,
                                  WithoutAttribute(text.mid(cellTag.start, cellTag.end - cellTag.start),
                                                   QStringLiteral("t")));
                // Every v of the cell is removed; the formula stays.
                for (const Span& value : std::as_const(values))
                    edits.replace(value.start, value.end, QString());
            }
            path.removeLast();
        }
    }
    if (reader.hasError())
        return XmlFailure(part, reader);
    text = edits.apply(text);
    return Outcome::success();
}

Outcome EditRelationships(QString& text, const QString& part, const QSet<QString>& removedIds)
{
    TextEdits edits;
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"Relationship" &&
            removedIds.contains(reader.attributes().value(QLatin1String("Id")).toString())) {
            const Span span = SkipElement(text, reader);
            edits.replace(span.start, span.end, QString());
        }
    }
    if (reader.hasError())
        return XmlFailure(part, reader);
    text = edits.apply(text);
    return Outcome::success();
}

// firstLookFormat receives the index the first appended format (Heading) gets, which is the number
// of formats already there.
Outcome EditStyles(QString& text, const QString& part, int& firstLookFormat)
{
    QXmlStreamReader reader(text);
    QString prefix;
    ChildList fonts;
    ChildList formats;
    FirstFont font;
    QStringList path; // local names from the root down to the current element
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path.append(reader.name().toString());
            if (path.size() == 1)
                prefix = reader.prefix().toString();
            // Only fonts and cellXfs directly under the root are lists to edit.
            ChildList* list = path.size() == 2 && path[1] == u"fonts"     ? &fonts
                              : path.size() == 2 && path[1] == u"cellXfs" ? &formats
                                                                          : nullptr;
            if (list) {
                list->startTag = StartTag(text, reader);
                list->startTagStart = TagStart(text, reader);
                list->startTagEnd = reader.characterOffset();
            }
            // Only the first font's place is recorded; children counts every font.
            if (path.size() == 3 && path[1] == u"fonts" && path[2] == u"font" && fonts.children++ == 0) {
                font.start = TagStart(text, reader);
                font.startTagEnd = reader.characterOffset();
                font.empty = IsEmptyElement(text, reader);
            }
            if (path.size() == 3 && path[1] == u"cellXfs" && path[2] == u"xf")
                ++formats.children;
            // A b directly in the first font means it is bold already.
            if (path.size() == 4 && path[1] == u"fonts" && fonts.children == 1 && path[3] == u"b")
                font.bold = true;
        } else if (reader.isEndElement()) {
            if (path.size() == 2 && path[1] == u"fonts")
                fonts.endTagStart = IsEmptyElement(text, reader) ? -1 : TagStart(text, reader);
            if (path.size() == 2 && path[1] == u"cellXfs")
                formats.endTagStart = IsEmptyElement(text, reader) ? -1 : TagStart(text, reader);
            // Only the first font's end is recorded, while it is still the only one counted.
            if (path.size() == 3 && path[1] == u"fonts" && fonts.children == 1)
                font.end = reader.characterOffset();
            path.removeLast();
        }
    }
    if (reader.hasError())
        return XmlFailure(part, reader);
    // Without at least one font and format, each in a list with an end tag, there is nothing to
    // extend.
    if (fonts.children == 0 || formats.children == 0 || fonts.endTagStart < 0 || formats.endTagStart < 0)
        return Outcome::failure(QStringLiteral("A parte %1 não tem fontes ou formatos de célula.").arg(part));

    QString boldFont;
    // The added font is the first font made bold. `<font><sz val="11"/></font>` becomes
    // `<font><b/><sz val="11"/></font>`. A self-closing font becomes `<font><b/></font>`, and a
    // font already bold is copied as it is.
    if (font.bold)
        boldFont = text.mid(font.start, font.end - font.start);
    else if (font.empty)
        boldFont = QStringLiteral("<%1><%2/></%1>").arg(Qualified(prefix, "font"), Qualified(prefix, "b"));
    else
        boldFont = text.mid(font.start, font.startTagEnd - font.start) + u'<' + Qualified(prefix, "b") +
                   QStringLiteral("/>") + text.mid(font.startTagEnd, font.end - font.startTagEnd);

    // The new formats are appended, so the first takes the old count as its index.
    firstLookFormat = formats.children;
    TextEdits edits;
    edits.replace(
        fonts.startTagStart, fonts.startTagEnd,
        WithAttribute(fonts.startTag, QStringLiteral("count"), QString::number(fonts.children + 1)));
    edits.insert(fonts.endTagStart, boldFont);
    edits.replace(formats.startTagStart, formats.startTagEnd,
                  WithAttribute(formats.startTag, QStringLiteral("count"),
                                QString::number(formats.children + LookCount - 1)));
    // The bold font is appended last, so its index is the old font count.
    edits.insert(formats.endTagStart, LookFormats(prefix, fonts.children));
    text = edits.apply(text);
    return Outcome::success();
}

} // namespace xlsx
