// The workbook writer on its own: new workbooks and templates, read back by openpyxl and checked
// part by part with QuaZip.

#include "output/xlsxworkbook.h"
#include "readback.h"
#include "store/backupfixture.h"
#include "support/stricttest.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QXmlStreamReader>

using xlsx::Cell;
using xlsx::Look;

namespace {

// Content given cell by cell.
class TableContent : public xlsx::SheetContent
{
public:
    // The declared size is kept apart from the cells added, so rowCount and columnCount report the
    // shape the writer is told to fill, even where rows or columns get no cell; Sample declares 5
    // columns and never fills D.
    TableContent(int rows, int columns) : m_rows(rows), m_columns(columns) {}
    // The first add for a row creates its list, and cells come back from row() in the order they
    // were added. Nothing sorts them or drops a second cell at the same column.
    void add(int row, const Cell& cell) { m_cells[row].append(cell); }

    int rowCount() const override { return m_rows; }
    int columnCount() const override { return m_columns; }
    // A declared row that never got a cell comes back as an empty list, because value() yields a
    // default QList. That is how row 10 in printAreaFollowsTheContent stays empty.
    void row(int row, QList<Cell>& cells) override { cells = m_cells.value(row); }

private:
    int m_rows;
    int m_columns;
    QMap<int, QList<Cell>> m_cells;
};

// A path relative to the source tree, turned into a real path by SourceFile where it is used.
const QString Esteira = QStringLiteral("resources/templates/Aerion Esteira.xltx");

// Keys come back sorted by name, so comparing keys() of two packages ignores the order of entries
// inside the archives. A later entry with a repeated name replaces the earlier one.
QMap<QString, QByteArray> Entries(const QString& path)
{
    QMap<QString, QByteArray> entries;
    for (const ZipEntry& entry : ReadZip(path))
        entries.insert(entry.name, entry.content);
    return entries;
}

// A part the package lacks reads as an empty string, so contains() on it is false rather than an
// error.
QString Text(const QMap<QString, QByteArray>& entries, const QString& name)
{
    return QString::fromUtf8(entries.value(name));
}

// A shape of every look and kind of value.
TableContent Sample()
{
    // Four rows by five columns. D4 is left without a cell to check that a gap stays empty, and
    // C3's leading and trailing blanks check that text is stored unchanged.
    TableContent content(4, 5);
    content.add(1, Cell::textAt(1, "Título", Look::Heading));
    content.add(1, Cell::textAt(2, "Dist. Percorrida na Amostra", Look::Heading));
    content.add(2, Cell::textAt(1, "MARIA DA CONCEIÇÃO SILVA", Look::BoldCentred));
    content.add(3, Cell::numberAt(1, 12, Look::Centred));
    content.add(3, Cell::numberAt(2, 45.678, Look::CentredDecimal));
    content.add(3, Cell::textAt(3, " com brancos ", Look::Centred));
    content.add(4, Cell::textAt(1, "02:05"));
    content.add(4, Cell::numberAt(2, 1234.5, Look::Decimal));
    content.add(4, Cell::numberAt(3, -0.25, Look::Decimal));
    content.add(4, Cell::numberAt(5, 1e-7));
    return content;
}

} // namespace

// Each private slot is one test, and each `_data` slot feeds the slot of the same name row by row.
// All tests share m_dir, so outputs written under the same name in several data rows overwrite
// each other.
class TestXlsxWriter : public StrictTest
{
    Q_OBJECT

private slots:
    void columnNames_data();
    void columnNames();
    void newWorkbook();
    void templateKeepsEverythingElse();
    void workbookAsTemplateReplacesOnlyTheArea();
    void macroTemplateLosesMacrosAndChain();
    void prefixedTemplate();
    void failureLeavesTheTargetAlone();
    void carelessTemplates_data();
    void carelessTemplates();
    void formulasKeepNoResults();
    void printAreaFollowsTheContent_data();
    void printAreaFollowsTheContent();
    void failuresNameTheFile_data();
    void failuresNameTheFile();

private:
    // Lives as long as the test object, so files written by one test are still there for later
    // ones until the run ends.
    QTemporaryDir m_dir;
};

void TestXlsxWriter::columnNames_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    // Column numbers map to names in bijective base 26. Z is 26 and the next column, 27, rolls
    // over to AA; 31 = 26 + 5 gives AE.
    QTest::newRow("A") << 1 << "A";
    QTest::newRow("Z") << 26 << "Z";
    QTest::newRow("AA") << 27 << "AA";
    QTest::newRow("AE") << 31 << "AE";
    // 52 = 2 × 26 ends in Z rather than rolling over, giving AZ; 53 then gives BA.
    QTest::newRow("AZ") << 52 << "AZ";
    QTest::newRow("BA") << 53 << "BA";
    // 703 = 26 × 26 + 26 + 1 is the first three-letter column.
    QTest::newRow("AAA") << 703 << "AAA";
}

void TestXlsxWriter::columnNames()
{
    QFETCH(int, column);
    QFETCH(QString, name);
    QCOMPARE(xlsx::ColumnName(column), name);
    // The reverse direction is checked on a full reference, so the trailing row digits must be
    // ignored when the column is read back.
    QCOMPARE(xlsx::ColumnOfReference(QString(name + "123")), column);
}

void TestXlsxWriter::newWorkbook()
{
    const QString path = m_dir.filePath("nova.xlsx");
    TableContent content = Sample();
    // The Outcome converts to true on success; on failure its error holds the message shown by
    // QVERIFY2.
    const Outcome written = xlsx::WriteWorkbook(path, "Avaliação 7", content);
    QVERIFY2(written, qPrintable(written.error));

    const QJsonObject book = ReadWithOpenpyxl(path);
    QCOMPARE(book["sheets"].toArray(), QJsonArray({"Avaliação 7"}));
    const QString sheet = "Avaliação 7";
    // value, number format, bold, rotation, horizontal, type
    QCOMPARE(CellOf(book, sheet, "A1"), QJsonArray({"Título", "General", true, 90, "center", "s"}));
    QCOMPARE(CellOf(book, sheet, "A2"),
             QJsonArray({"MARIA DA CONCEIÇÃO SILVA", "General", true, 0, "center", "s"}));
    QCOMPARE(CellOf(book, sheet, "A3"), QJsonArray({12, "General", false, 0, "center", "n"}));
    QCOMPARE(CellOf(book, sheet, "B3"), QJsonArray({45.678, "#,##0.00", false, 0, "center", "n"}));
    QCOMPARE(CellOf(book, sheet, "C3")[0], QJsonValue(" com brancos "));
    // A cell with no look has no horizontal alignment, and text that looks like a time stays a
    // string of type "s".
    QCOMPARE(CellOf(book, sheet, "A4"), QJsonArray({"02:05", "General", false, 0, QJsonValue(), "s"}));
    QCOMPARE(CellOf(book, sheet, "B4"), QJsonArray({1234.5, "#,##0.00", false, 0, QJsonValue(), "n"}));
    QCOMPARE(CellOf(book, sheet, "C4")[0], QJsonValue(-0.25));
    QCOMPARE(CellOf(book, sheet, "E4")[0], QJsonValue(1e-7));
    // D4 was never given a cell, so openpyxl reports nothing there.
    QVERIFY(CellOf(book, sheet, "D4").isEmpty());

    // Widths follow the longest shown text; turned headings make their row tall, not the column wide.
    const QJsonObject widths = book["sheet"][sheet]["widths"].toObject();
    // The bounds are loose because widths are estimated from text length. Column A's longest shown
    // text is the 24-character name in A2, since the turned "Título" does not count.
    QVERIFY2(widths["A"].toDouble() > 24 && widths["A"].toDouble() < 40,
             qPrintable(QString::number(widths["A"].toDouble())));
    // B's long heading is turned, so the width comes from 1234.5 shown in the Decimal format.
    QVERIFY(widths["B"].toDouble() >= 7.5 && widths["B"].toDouble() < 9); // "1,234.50"
    // A column with no cell gets no width entry at all.
    QVERIFY(!widths.contains("D"));
    const QJsonObject heights = book["sheet"][sheet]["heights"].toObject();
    // The 27-character turned heading in B1 makes row 1 taller than 100 points.
    QVERIFY2(heights["1"].toDouble() > 100, qPrintable(QString::number(heights["1"].toDouble())));

    const QMap<QString, QByteArray> parts = Entries(path);
    // The main-sheet content type must be declared for the workbook part.
    QVERIFY(Text(parts, "[Content_Types].xml")
                .contains("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"));
    // fullCalcOnLoad asks the opening application to recalculate every formula.
    QVERIFY(Text(parts, "xl/workbook.xml").contains("fullCalcOnLoad=\"1\""));
}

void TestXlsxWriter::templateKeepsEverythingElse()
{
    // Sheet 1 is "Entrada de dados". The content covers rows 1–10 and columns A–AE, while the
    // template's own cells reach to AG and row 17287.
    const QString templatePath = SourceFile(Esteira);
    const QString path = m_dir.filePath("modelo.xlsx");
    TableContent content(10, 31);
    content.add(3, Cell::textAt(2, "ANA", Look::Centred));
    content.add(8, Cell::textAt(1, "00:10"));
    content.add(8, Cell::numberAt(8, 31.5, Look::Decimal));
    content.add(9, Cell::textAt(1, "00:20"));
    content.add(9, Cell::numberAt(8, 33.25, Look::Decimal));
    const Outcome written = xlsx::WriteFromTemplate(templatePath, 1, path, content);
    QVERIFY2(written, qPrintable(written.error));

    const QMap<QString, QByteArray> before = Entries(templatePath);
    const QMap<QString, QByteArray> after = Entries(path);
    // No part may be added or dropped when writing from the template.
    QCOMPARE(after.keys(), before.keys());
    // The summary sheet's formulas lose their stored (empty) results.
    const QStringList changed{"[Content_Types].xml", "xl/workbook.xml", "xl/styles.xml",
                              "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"};
    // Every part outside the changed list must come out byte for byte as it went in; the failing
    // part's name is reported.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!changed.contains(it.key()))
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    // The template content type is swapped for the workbook one, so the result opens as a workbook
    // and not as a new copy of a template.
    QVERIFY(!Text(after, "[Content_Types].xml").contains("template"));
    QVERIFY(Text(after, "[Content_Types].xml").contains("spreadsheetml.sheet.main+xml"));
    // Every character of a changed part outside the changes is the template's.
    QCOMPARE(Text(after, "xl/workbook.xml")
                 .remove("<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">'Entrada de "
                         "dados'!$A$1:$AG$9</definedName>"),
             Text(before, "xl/workbook.xml"));
    // Together with the comparison above, this passes only if the template's workbook.xml already
    // sets fullCalcOnLoad.
    QVERIFY(Text(after, "xl/workbook.xml").contains("fullCalcOnLoad=\"1\""));
    const QString sheetBefore = Text(before, "xl/worksheets/sheet1.xml");
    const QString sheetAfter = Text(after, "xl/worksheets/sheet1.xml");
    // The sheet part may differ only from <dimension> up to </sheetData>; the text before and
    // after must be the template's own.
    QCOMPARE(sheetAfter.left(sheetAfter.indexOf("<dimension")),
             sheetBefore.left(sheetBefore.indexOf("<dimension")));
    QCOMPARE(sheetAfter.mid(sheetAfter.indexOf("</sheetData>")),
             sheetBefore.mid(sheetBefore.indexOf("</sheetData>")));

    const QJsonObject book = ReadWithOpenpyxl(path);
    QCOMPARE(book["sheets"].toArray(), QJsonArray({"Entrada de dados", "Gráfico"}));
    // The template's defined name DadosVE survives untouched.
    QCOMPARE(book["names"]["DadosVE"].toString(), "'Entrada de dados'!$H$8:$H$17287");
    const QString data = "Entrada de dados";
    QCOMPARE(CellOf(book, data, "B3"), QJsonArray({"ANA", "General", false, 0, "center", "s"}));
    QCOMPARE(CellOf(book, data, "H9")[0], QJsonValue(33.25));
    // Look::Decimal shows as the "#,##0.00" number format.
    QCOMPARE(CellOf(book, data, "H9")[1], QJsonValue("#,##0.00"));
    // The template's own cells beside the area: heading, shared formulas and their format.
    QCOMPARE(CellOf(book, data, "AG5"), QJsonArray({"Tempo", "General", true, 0, "center", "s"}));
    QVERIFY(CellOf(book, data, "AG8")[0].toString().startsWith("=IF($A8=\"\",NA(),"));
    // AG9's formula refers to $A9, its own row, so the shared formula from the template still
    // reaches rows the content filled.
    QVERIFY(CellOf(book, data, "AG9")[0].toString().startsWith("=IF($A9=\"\",NA(),"));
    // A template cell far past the content area keeps its own number format.
    QCOMPARE(CellOf(book, data, "AG17287")[1], QJsonValue("0.00"));
    // The template's width for AG survives even though the content area stops at AE.
    QCOMPARE(book["sheet"][data]["widths"]["AG"].toDouble(), 10.0);
    // The chart on the second sheet keeps both series and their references to the data sheet.
    QCOMPARE(book["sheet"]["Gráfico"]["charts"].toArray(),
             QJsonArray({QJsonArray(
                 {QJsonArray({"'Entrada de dados'!$AG$8:$AG$17287", "'Entrada de dados'!$H$8:$H$17287"}),
                  QJsonArray({"'Entrada de dados'!$AG$8:$AG$17287", "'Entrada de dados'!$M$8:$M$17287"})})}));
}

void TestXlsxWriter::workbookAsTemplateReplacesOnlyTheArea()
{
    const QString first = m_dir.filePath("primeira.xlsx");
    // Each cell holds r × 100 + c, so its value tells where it sat; row 3, column 7 holds 307.
    TableContent wide(12, 40);
    for (int r = 1; r <= 12; ++r)
        for (int c = 1; c <= 40; ++c)
            wide.add(r, Cell::numberAt(c, r * 100 + c));
    QVERIFY(xlsx::WriteWorkbook(first, "Dados", wide));

    const QString second = m_dir.filePath("segunda.xlsx");
    // Only rows 1–5 and columns A–AE are rewritten; everything outside must stay from the first
    // workbook.
    TableContent area(5, 31);
    area.add(2, Cell::textAt(3, "novo"));
    const Outcome written = xlsx::WriteFromTemplate(first, 1, second, area);
    QVERIFY2(written, qPrintable(written.error));

    const QJsonObject book = ReadWithOpenpyxl(second);
    const QJsonObject cells = book["sheet"]["Dados"]["cells"].toObject();
    QCOMPARE(cells["C2"][0], QJsonValue("novo"));
    // Every cell of the area other than C2 must be gone, since the new content did not fill it.
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 31; ++c)
            if (r != 2 || c != 3)
                QVERIFY2(!cells.contains(xlsx::ColumnName(c) + QString::number(r)),
                         qPrintable(QString::number(r)));
    // AF1 is column 32, just past the area, so it keeps 1 × 100 + 32 = 132.
    QCOMPARE(cells["AF1"][0], QJsonValue(132));
    // AN5 is column 40 inside the area's rows, so it keeps 5 × 100 + 40 = 540.
    QCOMPARE(cells["AN5"][0], QJsonValue(540));
    // Row 6 is just below the area, so A6 keeps 601.
    QCOMPARE(cells["A6"][0], QJsonValue(601));
    QCOMPARE(cells["AN12"][0], QJsonValue(1240));
    // The sheet still reaches row 12 and column 40, the first workbook's extent.
    QCOMPARE(book["sheet"]["Dados"]["max_row"].toInt(), 12);
    QCOMPARE(book["sheet"]["Dados"]["max_column"].toInt(), 40);
}

void TestXlsxWriter::macroTemplateLosesMacrosAndChain()
{
    // The shipped template made into a macro-enabled one with a calculation chain.
    QList<ZipEntry> entries = ReadZip(SourceFile(Esteira));
    for (ZipEntry& entry : entries) {
        QString text = QString::fromUtf8(entry.content);
        // The content type is made macro-enabled, and a bin default plus a calcChain override are
        // put in front of the existing xml default.
        if (entry.name == "[Content_Types].xml")
            text.replace("spreadsheetml.template.main+xml", "ms-excel.template.macroEnabled.main+xml")
                .replace("<Default Extension=\"xml\"",
                         "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/>"
                         "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/"
                         "vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/><Default "
                         "Extension=\"xml\"");
        else if (entry.name == "xl/_rels/workbook.xml.rels")
            text.replace(
                "</Relationships>",
                "<Relationship Id=\"rId90\" Type=\"http://schemas.microsoft.com/office/2006/relationships/"
                "vbaProject\" Target=\"vbaProject.bin\"/><Relationship Id=\"rId91\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain\" "
                "Target=\"calcChain.xml\"/></Relationships>");
        else
            continue;
        // Only the two rewritten parts get new bytes; the continue above leaves every other entry
        // as read.
        entry.content = text.toUtf8();
    }
    // Only the presence of these parts matters; the checks below require both to be gone.
    entries.append(ZipEntry{"xl/vbaProject.bin", QByteArray("\xD0\xCF\x11\xE0 macros", 10)});
    entries.append(ZipEntry{"xl/calcChain.xml",
                            "<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/"
                            "2006/main\"><c r=\"AG8\" i=\"1\"/></calcChain>"});
    const QString macroTemplate = m_dir.filePath("COM MACROS.XLTM");
    MakeZip(macroTemplate, entries);

    const QString path = m_dir.filePath("sem-macros.xlsx");
    TableContent content(3, 31);
    content.add(3, Cell::textAt(2, "ANA"));
    const Outcome written = xlsx::WriteFromTemplate(macroTemplate, 1, path, content);
    QVERIFY2(written, qPrintable(written.error));

    const QMap<QString, QByteArray> parts = Entries(path);
    // Both parts are dropped from the package.
    QVERIFY(!parts.contains("xl/vbaProject.bin"));
    QVERIFY(!parts.contains("xl/calcChain.xml"));
    // Their content types and the macro-enabled main type are gone too.
    const QString types = Text(parts, "[Content_Types].xml");
    QVERIFY(!types.contains("vbaProject"));
    QVERIFY(!types.contains("macroEnabled"));
    QVERIFY(!types.contains("calcChain"));
    const QString relationships = Text(parts, "xl/_rels/workbook.xml.rels");
    // Their relationships are removed, while the workbook's other relationships, such as styles,
    // remain.
    QVERIFY(!relationships.contains("rId90"));
    QVERIFY(!relationships.contains("rId91"));
    QVERIFY(relationships.contains("styles.xml"));
    const QJsonObject book = ReadWithOpenpyxl(path);
    QCOMPARE(CellOf(book, "Entrada de dados", "B3")[0], QJsonValue("ANA"));
}

void TestXlsxWriter::prefixedTemplate()
{
    // A template whose sheet and styles name the main namespace by a prefix, as some writers do.
    const QString plain = m_dir.filePath("simples.xlsx");
    TableContent first(2, 40);
    // Column 35 is AI, past the 31 columns rewritten later, so it checks that the template's own
    // cell survives the prefixed format.
    first.add(1, Cell::numberAt(35, 7));
    QVERIFY(xlsx::WriteWorkbook(plain, "Entrada de dados", first));
    QList<ZipEntry> entries = ReadZip(plain);
    // Matches the opening or closing of any tag whose name is plain letters followed by a blank,
    // slash or closing bracket. `<?xml` and tags that already carry a prefix do not match.
    static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z]+[ />])"));
    for (ZipEntry& entry : entries)
        if (entry.name == "xl/worksheets/sheet1.xml" || entry.name == "xl/styles.xml") {
            QString text = QString::fromUtf8(entry.content);
            // The backreferences keep the slash and the name, so `<row ` becomes `<x:row ` and
            // `</row>` becomes `</x:row>`. The default namespace declaration then becomes the
            // declaration of x.
            text.replace(tag, "<\\1x:\\2").replace("xmlns=", "xmlns:x=");
            entry.content = text.toUtf8();
        }
    const QString prefixed = m_dir.filePath("prefixado.xltx");
    MakeZip(prefixed, entries);

    const QString path = m_dir.filePath("prefixado.xlsx");
    TableContent content(3, 31);
    content.add(1, Cell::textAt(1, "VE", Look::Heading));
    content.add(3, Cell::numberAt(2, 2.5, Look::Decimal));
    const Outcome written = xlsx::WriteFromTemplate(prefixed, 1, path, content);
    QVERIFY2(written, qPrintable(written.error));
    const QJsonObject book = ReadWithOpenpyxl(path);
    // The styles are read through the prefix too: the heading keeps its bold, rotation and
    // centring.
    QCOMPARE(CellOf(book, "Entrada de dados", "A1"), QJsonArray({"VE", "General", true, 90, "center", "s"}));
    QCOMPARE(CellOf(book, "Entrada de dados", "B3"),
             QJsonArray({2.5, "#,##0.00", false, 0, QJsonValue(), "n"}));
    QCOMPARE(CellOf(book, "Entrada de dados", "AI1")[0], QJsonValue(7));
}

void TestXlsxWriter::failureLeavesTheTargetAlone()
{
    // A directory of its own, so the file listing at the end sees only this test's files.
    const QTemporaryDir dir;
    const QString target = dir.filePath("existente.xlsx");
    // The target exists beforehand, so an untouched target proves a failed write leaves it alone.
    QVERIFY(WriteFile(target, "a workbook written before"));
    const QString notAWorkbook = dir.filePath("texto.xltx");
    QVERIFY(WriteFile(notAWorkbook, "just text"));
    TableContent content = Sample();
    // A plain text file given as a template must fail.
    QVERIFY(!xlsx::WriteFromTemplate(notAWorkbook, 1, target, content));
    QCOMPARE(ReadFile(target), QByteArray("a workbook written before"));
    // The shipped template has two sheets, so sheet 3 does not exist and the write must fail.
    QVERIFY(!xlsx::WriteFromTemplate(SourceFile(Esteira), 3, target, content));
    QCOMPARE(ReadFile(target), QByteArray("a workbook written before"));
    // The target's folder does not exist, and the failure must say why.
    const Outcome noFolder = xlsx::WriteWorkbook(dir.filePath("falta/pasta.xlsx"), "X", content);
    QVERIFY(!noFolder);
    QVERIFY(!noFolder.error.isEmpty());
    // Only the file written before is left; no partial or temporary .xlsx remains beside it. The
    // .xltx text file is outside the filter.
    QCOMPARE(QDir(dir.path()).entryList({"*.xlsx"}), QStringList{"existente.xlsx"});
}

// The shipped treadmill template with its data sheet's text changed (every occurrence of `from`).
QString ChangedTemplate(const QString& path, const QString& from, const QString& to)
{
    // Only the data sheet's part is changed. Nothing checks that `from` occurs, so an absent
    // `from` passes the template through unchanged.
    QList<ZipEntry> entries = ReadZip(SourceFile(Esteira));
    for (ZipEntry& entry : entries)
        if (entry.name == "xl/worksheets/sheet1.xml")
            entry.content = QString::fromUtf8(entry.content).replace(from, to).toUtf8();
    MakeZip(path, entries);
    return path;
}

// Every XML part of the package reads to its end without an error.
bool EveryPartWellFormed(const QString& path)
{
    // Only XML and relationship parts are parsed; binary parts are skipped.
    for (const ZipEntry& entry : ReadZip(path)) {
        if (!entry.name.endsWith(".xml") && !entry.name.endsWith(".rels"))
            continue;
        QXmlStreamReader reader(entry.content);
        while (!reader.atEnd())
            reader.readNext();
        // Stops at the first broken part, logging its name and the reader's message.
        if (reader.hasError()) {
            qWarning().noquote() << entry.name << reader.errorString();
            return false;
        }
    }
    return true;
}

// Every row and cell of the sheet says its place, rows and each row's cells in increasing order,
// as the format asks.
bool CellsSayTheirPlacesInOrder(const QString& sheet)
{
    QXmlStreamReader reader(sheet);
    // The last row number and last column seen; the column starts over at each new row.
    int row = 0;
    int column = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QString r = reader.attributes().value(QLatin1String("r")).toString();
        if (reader.name() == u"row") {
            // A row without r reads as 0 and fails, as does a row that does not go past the one
            // before it.
            if (r.toInt() <= row)
                return false;
            row = r.toInt();
            column = 0;
        } else if (reader.name() == u"c") {
            // Each cell's column must be greater than the previous cell's in the same row.
            if (xlsx::ColumnOfReference(r) <= column) {
                qWarning().noquote() << "cell" << r << "in row" << row;
                return false;
            }
            column = xlsx::ColumnOfReference(r);
        }
    }
    // A document that fails to parse fails the check as well.
    return !reader.hasError();
}

void TestXlsxWriter::carelessTemplates_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("refusal"); // part of the message; none: put right and written
    QTest::addColumn<QString>("cell");    // put right: where openpyxl finds
    QTest::addColumn<QJsonValue>("value");

    // Most rows add rows just before </sheetData>, that is, after the template's last row.
    const QString end = "</sheetData>";
    // Overlapping ranges gave a column two style attributes: not XML any more.
    QTest::newRow("overlapping column ranges")
        << "<cols><col width=\"10\" customWidth=\"1\" min=\"33\" max=\"33\"/></cols>"
        << "<cols><col min=\"1\" max=\"5\" width=\"9\" customWidth=\"1\" style=\"1\"/><col min=\"3\" "
           "max=\"40\" "
           "width=\"12\" customWidth=\"1\" style=\"1\"/></cols>"
        << QString() << "AG5" << QJsonValue("Tempo");
    // A cell that does not say its place follows the one before it: kept beside the new cells, it
    // must say where it was.
    QTest::newRow("cell without its place") << end << "<row r=\"3\"><c r=\"AE3\"/><c><v>6</v></c></row>" + end
                                            << QString() << "AF3" << QJsonValue(6);
    // Cells listed in decreasing column order are put right; AH20000 keeps its 2.
    QTest::newRow("cells out of order")
        << end << "<row r=\"20000\"><c r=\"AH20000\"><v>2</v></c><c r=\"AF20000\"><v>1</v></c></row>" + end
        << QString() << "AH20000" << QJsonValue(2);
    // A seven-letter column is past any sheet's last one (and overflowed the column number).
    QTest::newRow("column past XFD") << end
                                     << "<row r=\"20000\"><c r=\"AAAAAAA20000\"><v>1</v></c></row>" + end
                                     << "referência inválida (AAAAAAA20000)" << QString() << QJsonValue();
    // The largest int as a row number is refused by the number itself.
    QTest::newRow("row number past the last")
        << end << "<row r=\"2147483647\"/><row><c><v>1</v></c></row>" + end << "número inválido (2147483647)"
        << QString() << QJsonValue();
    // 1048576 is a sheet's last row, so the row without r after it would go past the end.
    QTest::newRow("row after the last") << end << "<row r=\"1048576\"/><row><c><v>1</v></c></row>" + end
                                        << "além da última linha" << QString() << QJsonValue();
    // Row numbers must not repeat; rows 20000 and above lie past every template row.
    QTest::newRow("row twice") << end << "<row r=\"20000\"/><row r=\"20000\"/>" + end
                               << "linha 20000 repetida" << QString() << QJsonValue();
    // The same cell twice in a row is refused and named.
    QTest::newRow("cell twice") << end << "<row r=\"20000\"><c r=\"AF20000\"/><c r=\"AF20000\"/></row>" + end
                                << "célula AF20000 repetida" << QString() << QJsonValue();
    // A document type declaration put in front of the worksheet element is refused.
    QTest::newRow("document type") << "<worksheet "
                                   << "<!DOCTYPE worksheet [<!ENTITY e \"x\">]><worksheet "
                                   << "tipo de documento" << QString() << QJsonValue();
}

// Templates the station reads carelessly made broken workbooks while the export said it worked:
// they are put right, or refused with a message naming the template, and nothing is written.
void TestXlsxWriter::carelessTemplates()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, refusal);
    QFETCH(QString, cell);
    QFETCH(QJsonValue, value);
    // Every data row writes the changed template to the same path, replacing the previous row's.
    const QString templatePath = ChangedTemplate(m_dir.filePath("descuidado.xltx"), from, to);
    const QString path = m_dir.filePath("descuidado.xlsx");
    // The older export must survive every refusal unchanged.
    QVERIFY(WriteFile(path, "an older export"));
    TableContent content(9, 31);
    content.add(3, Cell::textAt(2, "ANA", Look::Centred));
    // Column 23 is W, a new cell in row 3 beside the template's own cells in the "cell without its
    // place" row.
    content.add(3, Cell::numberAt(23, 1, Look::Centred));
    content.add(8, Cell::textAt(1, "00:10"));
    content.add(8, Cell::numberAt(4, 2.5)); // a fitted column inside both overlapping ranges
    const Outcome written = xlsx::WriteFromTemplate(templatePath, 1, path, content);
    if (!refusal.isEmpty()) {
        QVERIFY(!written);
        // The message opens with the template's path in native separators, then the reason.
        QVERIFY2(written.error.startsWith("O modelo " + QDir::toNativeSeparators(templatePath) +
                                          " não pôde ser usado: "),
                 qPrintable(written.error));
        QVERIFY2(written.error.contains(refusal), qPrintable(written.error));
        QCOMPARE(ReadFile(path), QByteArray("an older export"));
        return;
    }
    QVERIFY2(written, qPrintable(written.error));
    // A template that was put right must yield well-formed parts and a data sheet whose rows and
    // cells are in order.
    QVERIFY(EveryPartWellFormed(path));
    QVERIFY(CellsSayTheirPlacesInOrder(Text(Entries(path), "xl/worksheets/sheet1.xml")));
    const QJsonObject book = ReadWithOpenpyxl(path);
    QCOMPARE(CellOf(book, "Entrada de dados", "B3")[0], QJsonValue("ANA"));
    QCOMPARE(CellOf(book, "Entrada de dados", cell)[0], value);
}

// Formula results stored in the template (LibreOffice keeps them) are left out of every sheet,
// so that no application shows the template's old results; the calculation chain as well.
void TestXlsxWriter::formulasKeepNoResults()
{
    const QString templatePath = SourceFile("tests/output/data/Resumo LibreOffice.xltx");
    const QMap<QString, QByteArray> before = Entries(templatePath);
    // Checks that the template really stores an old formula result, so its absence below means
    // something.
    QVERIFY(Text(before, "xl/worksheets/sheet2.xml").contains("<v>MODELO ANTIGO</v>"));
    const QString path = m_dir.filePath("resumo.xlsx");
    TableContent content(9, 31);
    content.add(8, Cell::numberAt(8, 31.5));
    QVERIFY(xlsx::WriteFromTemplate(templatePath, 1, path, content));
    const QMap<QString, QByteArray> after = Entries(path);
    const QString summary = Text(after, "xl/worksheets/sheet2.xml");
    static const QRegularExpression formulaCell(
        QStringLiteral("<c [^>]*>(<f[^>]*>[^<]*</f>|<f[^>]*/>)(<v>[^<]*</v>)?</c>"));
    int formulas = 0;
    for (const QRegularExpressionMatch& match : formulaCell.globalMatch(summary)) {
        ++formulas;
        QVERIFY2(match.captured(2).isEmpty(), qPrintable(match.captured(0)));
        // A type attribute such as t="str" would belong to a stored result, so none may stay.
        QVERIFY2(!match.captured(0).contains(" t=\""), qPrintable(match.captured(0)));
    }
    // All five formula cells of the summary sheet are found, so the checks above ran on each of
    // them.
    QCOMPARE(formulas, 5);
    QVERIFY(!summary.contains("MODELO ANTIGO"));
    QVERIFY(!after.contains("xl/calcChain.xml"));
    QVERIFY(EveryPartWellFormed(path));
    const QJsonObject book = ReadWithOpenpyxl(path);
    // The formula itself is kept even though its result is gone.
    QCOMPARE(CellOf(book, "Resumo", "B2")[0], QJsonValue("=MAX('Entrada de dados'!H8:H17287)"));
}

void TestXlsxWriter::printAreaFollowsTheContent_data()
{
    QTest::addColumn<QString>("source"); // a template; none: a new workbook
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("printArea");
    // The shipped template's helper column AG is filled down to row 17287.
    QTest::newRow("shipped template") << SourceFile(Esteira) << "Entrada de dados"
                                      << "$A$1:$AG$9";
    QTest::newRow("new workbook") << QString() << "Avaliação 7"
                                  << "$A$1:$AE$9";
    // A print area the template gives its sheet is the template maker's.
    const QString own =
        QStringLiteral("<definedNames><definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">"
                       "'Entrada de dados'!$A$1:$C$3</definedName>");
    QList<ZipEntry> entries = ReadZip(SourceFile(Esteira));
    for (ZipEntry& entry : entries)
        if (entry.name == "xl/workbook.xml")
            entry.content = QString::fromUtf8(entry.content).replace("<definedNames>", own).toUtf8();
    // Built once while the data rows are set up, and used only by the last row.
    MakeZip(m_dir.filePath("com-area.xltx"), entries);
    QTest::newRow("template's own") << m_dir.filePath("com-area.xltx") << "Entrada de dados"
                                    << "$A$1:$C$3";
}

void TestXlsxWriter::printAreaFollowsTheContent()
{
    QFETCH(QString, source);
    QFETCH(QString, sheet);
    QFETCH(QString, printArea);
    TableContent content(10, 31); // row 10 closes the area empty
    content.add(1, Cell::textAt(1, "Avaliação", Look::Heading));
    content.add(9, Cell::numberAt(31, 4.5, Look::Decimal));
    const QString path = m_dir.filePath("area.xlsx");
    const Outcome written = source.isEmpty() ? xlsx::WriteWorkbook(path, sheet, content)
                                             : xlsx::WriteFromTemplate(source, 1, path, content);
    QVERIFY2(written, qPrintable(written.error));
    QVERIFY(EveryPartWellFormed(path));
    QCOMPARE(ReadWithOpenpyxl(path)["sheet"][sheet]["print_area"].toString(), printArea);
    // The reference names the sheet as the format asks.
    QVERIFY(
        Text(Entries(path), "xl/workbook.xml").contains("'" + sheet + "'!" + printArea + "</definedName>"));
}

void TestXlsxWriter::failuresNameTheFile_data()
{
    QTest::addColumn<QString>("templateFile"); // none: a new workbook
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    const QString folder = m_dir.filePath("motivos/");
    // Makes a directory named like a workbook, so writing to that name hits a folder.
    QDir().mkpath(folder + "uma pasta.xlsx");
    WriteFile(folder + "texto.xltx", "just text");
    // Messages show paths with the platform's separators, so the expected texts are built the same
    // way.
    auto native = [](const QString& path) { return QDir::toNativeSeparators(path); };
    QTest::newRow("missing folder") << QString() << folder + "falta/a.xlsx"
                                    << "Não foi possível gravar a planilha " +
                                           native(folder + "falta/a.xlsx") + ": a pasta não existe.";
    QTest::newRow("folder of that name")
        << QString() << folder + "uma pasta.xlsx"
        << "Não foi possível gravar a planilha " + native(folder + "uma pasta.xlsx") +
               ": já existe uma pasta com esse nome.";
    QTest::newRow("not a workbook")
        << folder + "texto.xltx" << folder + "b.xlsx"
        << "O modelo " + native(folder + "texto.xltx") +
               " não pôde ser usado: O arquivo não é uma pasta de trabalho do Excel.";
}

// Failures say what happened to which of the evaluator's files, in Portuguese.
void TestXlsxWriter::failuresNameTheFile()
{
    QFETCH(QString, templateFile);
    QFETCH(QString, target);
    QFETCH(QString, message);
    TableContent content = Sample();
    // An empty template path writes a new workbook with sheet "X"; otherwise sheet 1 of the
    // template is used.
    const Outcome written = templateFile.isEmpty()
                                ? xlsx::WriteWorkbook(target, "X", content)
                                : xlsx::WriteFromTemplate(templateFile, 1, target, content);
    QVERIFY(!written);
    // The whole message is compared, so any change in wording or punctuation fails.
    QCOMPARE(written.error, message);
}

// Runs the tests with a core application only, without a GUI.
QTEST_GUILESS_MAIN(TestXlsxWriter)
#include "test_xlsxwriter.moc"
