#include "output/xlsxsheet.h"

#include "output/xlsxparts.h"
#include "output/xmlsplice.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace xlsx {

namespace {

// --- How wide things are shown --------------------------------------------------------------
// Widths in pixels of the default font (Calibri 11 at 96 dpi), whose digits are 7 pixels wide:
// the unit of column widths.
constexpr double DigitPixels = 7;
constexpr double CellPaddingPixels = 5;
// A turned text needs the height of one line across the column.
constexpr double TurnedTextPixels = 20;
constexpr double BoldFactor = 1.06;
constexpr double DefaultRowPoints = 15;

double CharPixels(QChar c)
{
    if (c.isDigit())
        return DigitPixels;
    switch (c.unicode()) {
    case ' ':
    case '.':
    case ',':
    case '\'':
    case '|':
    case '!':
        return 3.5;
    case ':':
    case ';':
    case '-':
    case '(':
    case ')':
        return 4;
    case '/':
        return 5;
    case '%':
        return 10.5;
    default:
        break;
    }
    const QChar base = c.decompositionTag() == QChar::NoDecomposition ? c : c.decomposition().at(0);
    if (base.isUpper()) {
        if (QStringLiteral("MW").contains(base))
            return 12.5;
        if (QStringLiteral("IJ").contains(base))
            return 3.5;
        return 8.5;
    }
    if (base.isLower()) {
        if (QStringLiteral("ijl").contains(base))
            return 3;
        if (QStringLiteral("frt").contains(base))
            return 4.5;
        if (QStringLiteral("mw").contains(base))
            return 10.5;
        return 6.5;
    }
    return DigitPixels;
}

double TextPixels(QStringView text, bool bold)
{
    double pixels = 0;
    for (QChar c : text)
        pixels += CharPixels(c);
    return bold ? pixels * BoldFactor : pixels;
}

bool IsBold(Look look)
{
    return look == Look::Heading || look == Look::BoldCentred;
}

bool IsDecimal(Look look)
{
    return look == Look::Decimal || look == Look::CentredDecimal;
}

// "#,##0.00" of the value, measured without writing it out.
double DecimalPixels(double value)
{
    const double rounded = std::round(std::fabs(value) * 100) / 100;
    int digits = 1;
    for (double whole = std::floor(rounded); whole >= 10 && digits < 300; whole /= 10)
        ++digits;
    const bool negative = value < 0 && rounded > 0;
    return digits * DigitPixels + (digits - 1) / 3 * 3.5 + 3.5 + 2 * DigitPixels + (negative ? 4 : 0);
}

// The general format shows at most 11 characters of a number.
double GeneralPixels(QLatin1StringView stored)
{
    double pixels = 0;
    for (char c : stored.left(11))
        pixels += CharPixels(QLatin1Char(c));
    return pixels;
}

// The estimates leave some room: a reader without the default font shows a wider one (such as
// DejaVu Sans where Calibri and its metric twin Carlito are missing). A turned heading gets more,
// as its end would be cut off.
constexpr double Room = 1.1;
constexpr double TurnedRoom = 1.4;

double ColumnWidth(double pixels)
{
    return std::floor((pixels * Room + CellPaddingPixels) / DigitPixels * 256) / 256;
}

double TurnedRowPoints(double pixels)
{
    return std::max(DefaultRowPoints, std::ceil((pixels * TurnedRoom + 8) * 0.75));
}

// --- Texts as the format stores them ------------------------------------------------------------
// Characters XML cannot hold are written as _xHHHH_; an existing "_xHHHH_" is protected the same
// way, so that it reads back as written.
QString StoredText(const QString& text)
{
    static const QRegularExpression escapeLike(QStringLiteral("(_x[0-9A-Fa-f]{4}_)"));
    auto unwritable = [](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; };
    if (std::none_of(text.cbegin(), text.cend(), unwritable) && !text.contains(QLatin1String("_x")))
        return text;
    QString stored = text;
    stored.replace(escapeLike, QStringLiteral("_x005F\\1"));
    QString result;
    for (QChar c : std::as_const(stored))
        result += unwritable(c)
                      ? QStringLiteral("_x") +
                            QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper() + u'_'
                      : QString(c);
    return result;
}

QString NumberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// --- The part as the template has it ------------------------------------------------------------
// A row or cell of the template kept as it is written, from its start tag (which ends at tagEnd)
// to its end. numbered: it says its place itself ("r"); one that does not is given it when kept,
// as what comes before it may change.
struct KeptCell
{
    int column = 0;
    Span span;
    qsizetype tagEnd = 0;
    bool numbered = false;
};

struct KeptRow
{
    int number = 0;
    QXmlStreamAttributes attributes;
    QXmlStreamNamespaceDeclarations namespaces; // declared on the row itself
    Span span;
    qsizetype tagEnd = 0;
    qsizetype endTagStart = 0; // span.end for an empty element
    bool numbered = false;
    QList<KeptCell> cells;
    QList<Span> others; // what the row holds besides cells
};

struct KeptColumns
{
    int min = 0;
    int max = 0;
    QXmlStreamAttributes attributes;
    QXmlStreamNamespaceDeclarations namespaces;
};

struct TemplateSheet
{
    QString prefix;
    Span dimension;
    QList<Span> cols; // each element of column ranges
    Span sheetData;
    QXmlStreamNamespaceDeclarations sheetDataNamespaces;
    QList<KeptColumns> columns;
    QList<KeptRow> rows;
    int lastRow = 0;
    int lastColumn = 0;
};

int NumberAttribute(const QXmlStreamAttributes& attributes, const char* name, int fallback)
{
    bool ok = false;
    const int number = attributes.value(QLatin1String(name)).toInt(&ok);
    return ok ? number : fallback;
}

// What a template's sheet must not hold: the export would drop or misplace cells of it, or write
// them twice.
Outcome SheetFault(const QString& sheetName, const QString& fault)
{
    return Outcome::failure(QStringLiteral("A planilha \"%1\" %2.").arg(sheetName, fault));
}

Outcome ReadRow(const QString& text, QXmlStreamReader& reader, const QString& sheetName, TemplateSheet& sheet)
{
    KeptRow row;
    row.attributes = reader.attributes();
    row.namespaces = reader.namespaceDeclarations();
    const QStringView number = row.attributes.value(QLatin1String("r"));
    row.numbered = row.attributes.hasAttribute(QLatin1String("r"));
    if (row.numbered) {
        bool ok = false;
        row.number = number.toInt(&ok);
        if (!ok || row.number < 1 || row.number > MaxRows)
            return SheetFault(sheetName, QStringLiteral("tem uma linha de número inválido (%1)").arg(number));
    } else {
        // Unnumbered, it follows the row before it.
        row.number = sheet.rows.isEmpty() ? 1 : sheet.rows.last().number + 1;
        if (row.number > MaxRows)
            return SheetFault(sheetName, QStringLiteral("tem linhas além da última linha de uma planilha"));
    }
    row.span.start = TagStart(text, reader);
    row.tagEnd = reader.characterOffset();
    while (reader.readNextStartElement()) {
        const QString reference = reader.attributes().value(QLatin1String("r")).toString();
        const int column = ColumnOfReference(reference);
        const int previous = row.cells.isEmpty() ? 0 : row.cells.last().column;
        KeptCell cell;
        cell.column = column > 0 ? column : previous + 1;
        cell.numbered = column > 0;
        cell.tagEnd = reader.characterOffset();
        const bool cellElement = reader.name() == u"c";
        cell.span = SkipElement(text, reader);
        if (!cellElement) {
            row.others.append(cell.span);
            continue;
        }
        if (column < 0 || cell.column > MaxColumns)
            return SheetFault(sheetName,
                              QStringLiteral("tem uma célula de referência inválida (%1)").arg(reference));
        row.cells.append(cell);
    }
    row.span.end = reader.characterOffset();
    row.endTagStart = row.span.end == row.tagEnd ? row.span.end : TagStart(text, reader);
    // Cells in column order, each column once, as the format asks.
    std::stable_sort(row.cells.begin(), row.cells.end(),
                     [](const KeptCell& a, const KeptCell& b) { return a.column < b.column; });
    for (qsizetype i = 1; i < row.cells.size(); ++i)
        if (row.cells[i].column == row.cells[i - 1].column)
            return SheetFault(sheetName, QStringLiteral("tem a célula %1%2 repetida")
                                             .arg(ColumnName(row.cells[i].column))
                                             .arg(row.number));
    sheet.lastRow = std::max(sheet.lastRow, row.number);
    if (!row.cells.isEmpty())
        sheet.lastColumn = std::max(sheet.lastColumn, row.cells.last().column);
    sheet.rows.append(row);
    return Outcome::success();
}

// The template's column ranges in order, within the sheet's columns and without overlaps (where
// two ranges claim a column, the first keeps it): the format asks for that, and a fitted column
// takes what its range says.
void ReadColumns(const QString& text, QXmlStreamReader& reader, TemplateSheet& sheet)
{
    Span span;
    span.start = TagStart(text, reader);
    while (reader.readNextStartElement()) {
        const QXmlStreamAttributes attributes = reader.attributes();
        const int min = NumberAttribute(attributes, "min", 0);
        const int max = std::min(NumberAttribute(attributes, "max", min), MaxColumns);
        if (reader.name() == u"col" && min > 0 && max >= min)
            sheet.columns.append({min, max, attributes, reader.namespaceDeclarations()});
        reader.skipCurrentElement();
    }
    span.end = reader.characterOffset();
    sheet.cols.append(span);
    std::stable_sort(sheet.columns.begin(), sheet.columns.end(),
                     [](const KeptColumns& a, const KeptColumns& b) { return a.min < b.min; });
    int taken = 0;
    QList<KeptColumns> columns;
    for (KeptColumns kept : std::as_const(sheet.columns)) {
        kept.min = std::max(kept.min, taken + 1);
        if (kept.min > kept.max)
            continue;
        taken = kept.max;
        columns.append(kept);
    }
    sheet.columns = columns;
}

Outcome ReadTemplateSheet(const QString& text, const QString& part, const QString& sheetName,
                          TemplateSheet& sheet)
{
    QXmlStreamReader reader(text);
    if (!reader.readNextStartElement())
        return XmlFailure(part, reader);
    sheet.prefix = reader.prefix().toString();
    while (reader.readNextStartElement()) {
        // The sheet's size and columns come before its cells, each once (the columns may come
        // in several elements).
        const bool once = reader.name() == u"dimension" || reader.name() == u"sheetData";
        const bool beforeCells = once || reader.name() == u"cols";
        if ((once && (reader.name() == u"dimension" ? sheet.dimension : sheet.sheetData).found()) ||
            (beforeCells && sheet.sheetData.found()))
            return SheetFault(sheetName, QStringLiteral("não está organizada como uma planilha deve estar"));
        if (reader.name() == u"dimension") {
            sheet.dimension = SkipElement(text, reader);
        } else if (reader.name() == u"cols") {
            ReadColumns(text, reader, sheet);
        } else if (reader.name() == u"sheetData") {
            sheet.sheetData.start = TagStart(text, reader);
            sheet.sheetDataNamespaces = reader.namespaceDeclarations();
            while (reader.readNextStartElement()) {
                if (reader.name() != u"row")
                    reader.skipCurrentElement();
                else if (Outcome read = ReadRow(text, reader, sheetName, sheet); !read)
                    return read;
            }
            sheet.sheetData.end = reader.characterOffset();
        } else {
            reader.skipCurrentElement();
        }
    }
    if (reader.hasError())
        return XmlFailure(part, reader);
    if (!sheet.sheetData.found())
        return SheetFault(sheetName, QStringLiteral("não tem a parte dos dados"));
    std::stable_sort(sheet.rows.begin(), sheet.rows.end(),
                     [](const KeptRow& a, const KeptRow& b) { return a.number < b.number; });
    for (qsizetype i = 1; i < sheet.rows.size(); ++i)
        if (sheet.rows[i].number == sheet.rows[i - 1].number)
            return SheetFault(sheetName, QStringLiteral("tem a linha %1 repetida").arg(sheet.rows[i].number));
    return Outcome::success();
}

// --- The new cells ------------------------------------------------------------------------------
// The cells are written as UTF-8 straight away: a long evaluation has half a million of them. The
// XML stream writer writes every element and text; a number cell, made only of its reference,
// format number and digits (nothing that needs escaping), is put together directly, which makes
// the whole export several times faster.
class SheetDataWriter
{
public:
    SheetDataWriter(const QString& text, const TemplateSheet& sheet, SheetContent& content,
                    int firstLookFormat)
        : m_text(text), m_sheet(sheet), m_content(content), m_columns(content.columnCount()),
          m_writer(&m_pending), m_widths(m_columns + 1, 0.0), m_cellOpen(ascii("<%1 r=\"", "c")),
          m_valueOpen(ascii("><%1>", "v")), m_cellClose(ascii("</%1>", "v") + ascii("</%1>", "c"))
    {
        for (int c = 1; c <= m_columns; ++c)
            m_names.append(ColumnName(c).toLatin1());
        for (int look = 0; look < LookCount; ++look) {
            const int format = LookFormat(static_cast<Look>(look), firstLookFormat);
            m_formats.append(QString::number(format));
            m_formatAttributes.append(format == 0 ? QByteArray("\"")
                                                  : "\" s=\"" + QByteArray::number(format) + '"');
        }
    }

    // The new sheetData element; the widths the content's columns need are known afterwards.
    QByteArray write()
    {
        m_writer.writeStartElement(tag("sheetData"));
        WriteNamespaces(m_writer, m_sheet.sheetDataNamespaces);
        auto kept = m_sheet.rows.cbegin();
        const int rows = m_content.rowCount();
        m_xml.reserve(qsizetype(rows) * m_columns * 40);
        QList<Cell> cells;
        for (int r = 1; r <= rows; ++r) {
            for (; kept != m_sheet.rows.cend() && kept->number < r; ++kept)
                writeKept(*kept);
            const KeptRow* keptRow = kept != m_sheet.rows.cend() && kept->number == r ? &*kept : nullptr;
            cells.clear();
            m_content.row(r, cells);
            if (!cells.isEmpty() || keptRow)
                writeRow(r, cells, keptRow);
            while (kept != m_sheet.rows.cend() && kept->number == r)
                ++kept;
        }
        for (; kept != m_sheet.rows.cend(); ++kept)
            writeKept(*kept);
        m_writer.writeEndElement();
        flush();
        return m_xml;
    }

    // Fitted widths of the content's columns, 0 for a column without content.
    const QList<double>& widths() const { return m_widths; }
    // The last row and column the content put a cell in.
    int lastFilledRow() const { return m_lastFilledRow; }
    int lastFilledColumn() const { return m_lastFilledColumn; }

private:
    QString tag(const char* name) const { return Qualified(m_sheet.prefix, QLatin1String(name)); }
    QByteArray ascii(const char* pattern, const char* name) const
    {
        return QString::fromLatin1(pattern).arg(tag(name)).toUtf8();
    }

    // Moves what the XML writer wrote so far into the part, ending a start tag still open.
    void flush()
    {
        m_writer.writeCharacters(QString());
        m_xml += m_pending.toUtf8();
        m_pending.clear();
    }

    // A row or cell of the template as it is written, given its place when it did not say it.
    void writeKept(Span span, qsizetype tagEnd, bool numbered, const QString& reference)
    {
        flush();
        if (!numbered) {
            m_xml +=
                WithAttribute(m_text.mid(span.start, tagEnd - span.start), QStringLiteral("r"), reference)
                    .toUtf8();
            span.start = tagEnd;
        }
        writeRawText(span.start, span.end);
    }
    void writeKept(const KeptRow& row)
    {
        const QString rowText = QString::number(row.number);
        if (row.cells.isEmpty() && row.others.isEmpty()) {
            writeKept(row.span, row.tagEnd, row.numbered, rowText);
            return;
        }
        // Its cells in column order, each saying its place.
        writeKept({row.span.start, row.tagEnd}, row.tagEnd, row.numbered, rowText);
        writeKeptCells(row, rowText, 0);
        writeRawText(row.endTagStart, row.span.end);
    }

    // The row's cells past `afterColumn` and what else it holds, as the template has them.
    void writeKeptCells(const KeptRow& row, const QString& rowText, int afterColumn)
    {
        for (const KeptCell& cell : row.cells)
            if (cell.column > afterColumn)
                writeKept(cell.span, cell.tagEnd, cell.numbered, ColumnName(cell.column) + rowText);
        for (const Span& other : row.others)
            writeRawText(other.start, other.end);
    }

    void writeRawText(qsizetype start, qsizetype end)
    {
        flush();
        m_xml += QStringView(m_text).mid(start, end - start).toUtf8();
    }

    void writeRow(int r, const QList<Cell>& cells, const KeptRow* keptRow)
    {
        const QString rowText = QString::number(r);
        double turnedPixels = 0;
        for (const Cell& cell : cells)
            if (cell.look == Look::Heading && cell.kind == Cell::Kind::Text)
                turnedPixels = std::max(turnedPixels, TextPixels(cell.text, true));

        m_writer.writeStartElement(tag("row"));
        m_writer.writeAttribute(QStringLiteral("r"), rowText);
        if (keptRow) {
            WriteNamespaces(m_writer, keptRow->namespaces);
            for (const QXmlStreamAttribute& attribute : keptRow->attributes) {
                const QStringView name = attribute.qualifiedName();
                if (name == u"r" || name == u"spans" ||
                    (turnedPixels > 0 && (name == u"ht" || name == u"customHeight")))
                    continue;
                m_writer.writeAttribute(name.toString(), attribute.value().toString());
            }
        }
        if (turnedPixels > 0) {
            // Not marked as set by hand: an application that fits rows when it opens a file (LibreOffice)
            // fits them to its own font.
            m_writer.writeAttribute(QStringLiteral("ht"), NumberText(TurnedRowPoints(turnedPixels)));
        }
        const QByteArray rowBytes = rowText.toLatin1();
        for (const Cell& cell : cells)
            if (cell.column >= 1 && cell.column <= m_columns) {
                m_lastFilledRow = r;
                m_lastFilledColumn = std::max(m_lastFilledColumn, cell.column);
                if (cell.kind == Cell::Kind::Text)
                    writeText(cell, rowText);
                else
                    writeNumber(cell, rowBytes);
            }
        if (keptRow)
            writeKeptCells(*keptRow, rowText, m_columns);
        m_writer.writeEndElement();
    }

    void writeText(const Cell& cell, const QString& rowText)
    {
        m_writer.writeStartElement(tag("c"));
        m_writer.writeAttribute(QStringLiteral("r"), QString::fromLatin1(m_names[cell.column - 1]) + rowText);
        if (cell.look != Look::Plain)
            m_writer.writeAttribute(QStringLiteral("s"), m_formats[static_cast<int>(cell.look)]);
        m_writer.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
        m_writer.writeStartElement(tag("is"));
        m_writer.writeStartElement(tag("t"));
        if (cell.text != cell.text.trimmed())
            m_writer.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        m_writer.writeCharacters(StoredText(cell.text));
        m_writer.writeEndElement();
        m_writer.writeEndElement();
        m_writer.writeEndElement();
        fit(cell.column,
            cell.look == Look::Heading ? TurnedTextPixels : TextPixels(cell.text, IsBold(cell.look)));
    }

    void writeNumber(const Cell& cell, const QByteArray& rowBytes)
    {
        if (!std::isfinite(cell.number))
            return;
        char digits[32];
        const std::to_chars_result shortest =
            std::to_chars(std::begin(digits), std::end(digits), cell.number);
        const QLatin1StringView stored(digits, shortest.ptr - digits);
        if (!m_pending.isEmpty())
            flush();
        m_xml += m_cellOpen;
        m_xml += m_names[cell.column - 1];
        m_xml += rowBytes;
        m_xml += m_formatAttributes[static_cast<int>(cell.look)];
        m_xml += m_valueOpen;
        m_xml.append(digits, stored.size());
        m_xml += m_cellClose;
        double pixels = IsDecimal(cell.look) ? DecimalPixels(cell.number) : GeneralPixels(stored);
        fit(cell.column, IsBold(cell.look) ? pixels * BoldFactor : pixels);
    }

    void fit(int column, double pixels)
    {
        double& width = m_widths[column];
        width = std::max(width, ColumnWidth(pixels));
    }

    const QString& m_text;
    const TemplateSheet& m_sheet;
    SheetContent& m_content;
    const int m_columns;
    QByteArray m_xml;  // the part's new sheetData, UTF-8
    QString m_pending; // what the XML writer wrote and flush() has not moved yet
    QXmlStreamWriter m_writer;
    QList<double> m_widths;
    QList<QByteArray> m_names;
    QStringList m_formats;
    QList<QByteArray> m_formatAttributes; // the closing quote of r, then s="n" unless the default
    int m_lastFilledRow = 0;
    int m_lastFilledColumn = 0;
    const QByteArray m_cellOpen;
    const QByteArray m_valueOpen;
    const QByteArray m_cellClose;
};

// --- Column widths ------------------------------------------------------------------------------
struct ColumnsElement
{
    int min = 0;
    int max = 0;
    QXmlStreamAttributes attributes; // the template's, apart from the range and the width
    QXmlStreamNamespaceDeclarations namespaces;
    double width = 0; // fitted; 0 keeps the template's width
};

bool IsWidthAttribute(QStringView name)
{
    return name == u"min" || name == u"max" || name == u"width" || name == u"customWidth" ||
           name == u"bestFit";
}

// The template's column ranges around the fitted columns, and one element per fitted column
// keeping the rest of what the template said about it (its style, for one).
QList<ColumnsElement> MergedColumns(const TemplateSheet& sheet, const QList<double>& widths)
{
    const int content = static_cast<int>(widths.size()) - 1;
    auto fitted = [&](int c) { return c <= content && widths[c] > 0; };
    QMap<int, ColumnsElement> elements;
    for (int c = 1; c <= content; ++c)
        if (fitted(c))
            elements.insert(c, {c, c, {}, {}, widths[c]});
    for (const KeptColumns& kept : sheet.columns) {
        auto keep = [&](int from, int to) {
            if (from <= to)
                elements.insert(from, {from, to, kept.attributes, kept.namespaces, 0});
        };
        int from = kept.min;
        for (int c = kept.min; c <= std::min(kept.max, content); ++c)
            if (fitted(c)) {
                keep(from, c - 1);
                from = c + 1;
                elements[c].namespaces = kept.namespaces;
                for (const QXmlStreamAttribute& attribute : kept.attributes)
                    if (!IsWidthAttribute(attribute.qualifiedName()))
                        elements[c].attributes.append(attribute);
            }
        keep(from, kept.max);
    }
    return elements.values();
}

QString ColsElement(const TemplateSheet& sheet, const QList<ColumnsElement>& columns)
{
    QString xml;
    if (columns.isEmpty())
        return xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(Qualified(sheet.prefix, QStringLiteral("cols")));
    for (const ColumnsElement& column : columns) {
        writer.writeEmptyElement(Qualified(sheet.prefix, QStringLiteral("col")));
        WriteNamespaces(writer, column.namespaces);
        writer.writeAttribute(QStringLiteral("min"), QString::number(column.min));
        writer.writeAttribute(QStringLiteral("max"), QString::number(column.max));
        if (column.width > 0) {
            writer.writeAttribute(QStringLiteral("width"), NumberText(column.width));
            writer.writeAttribute(QStringLiteral("bestFit"), QStringLiteral("1"));
            writer.writeAttribute(QStringLiteral("customWidth"), QStringLiteral("1"));
        }
        for (const QXmlStreamAttribute& attribute : column.attributes) {
            const QStringView name = attribute.qualifiedName();
            if (name != u"min" && name != u"max" && (column.width == 0 || !IsWidthAttribute(name)))
                writer.writeAttribute(name.toString(), attribute.value().toString());
        }
    }
    writer.writeEndElement();
    return xml;
}

} // namespace

Outcome MergeSheet(const QString& text, const QString& part, const QString& sheetName, SheetContent& content,
                   int firstLookFormat, QByteArrayList& merged, SheetArea& filled)
{
    TemplateSheet sheet;
    if (Outcome read = ReadTemplateSheet(text, part, sheetName, sheet); !read)
        return read;
    SheetDataWriter data(text, sheet, content, firstLookFormat);
    const QByteArray sheetData = data.write();
    filled = {data.lastFilledRow(), std::max(data.lastFilledColumn(), sheet.lastColumn)};
    // What comes before the cells, with the new size and the column ranges in one element where
    // the first one was.
    TextEdits head;
    if (sheet.dimension.found()) {
        const int lastRow = std::max({1, content.rowCount(), sheet.lastRow});
        const int lastColumn = std::max({1, content.columnCount(), sheet.lastColumn});
        head.replace(sheet.dimension.start, sheet.dimension.end,
                     QStringLiteral("<%1 ref=\"A1:%2%3\"/>")
                         .arg(Qualified(sheet.prefix, QStringLiteral("dimension")), ColumnName(lastColumn))
                         .arg(lastRow));
    }
    head.insert(sheet.cols.isEmpty() ? sheet.sheetData.start : sheet.cols.first().start,
                ColsElement(sheet, MergedColumns(sheet, data.widths())));
    for (const Span& cols : std::as_const(sheet.cols))
        head.replace(cols.start, cols.end, QString());
    // In pieces: the cells are tens of megabytes, not worth copying once more.
    merged = {head.apply(text.left(sheet.sheetData.start)).toUtf8(), sheetData,
              QStringView(text).mid(sheet.sheetData.end).toUtf8()};
    return Outcome::success();
}

} // namespace xlsx
