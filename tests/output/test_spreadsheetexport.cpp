// The spreadsheet export of evaluations stored in a real database, read back by openpyxl and by
// LibreOffice: the sheet layout, a template's other sheets and chart working on the data, the
// export after a test and its messages.

#include "exportfixture.h"
#include "output/exportaftertest.h"
#include "output/exportsource.h"
#include "output/spreadsheetexport.h"
#include "output/templates.h"
#include "output/xlsxcontent.h"
#include "pdfread.h"
#include "store/loadsamples.h"
#include "support/modalsteps.h"
#include "support/stricttest.h"

#include <QJsonArray>
#include <QPushButton>

namespace {

// Row 1 labels of a new workbook, one per column from A to W. newWorkbook checks each against what
// openpyxl reads back. It also checks that X1 stays empty, so the header ends after these 23
// cells.
const QStringList HeaderLabels{"Avaliação",
                               "Avaliado",
                               "Apelido",
                               "Modalidade",
                               "Posição",
                               "Grupo",
                               "Temporada",
                               "Tipo do Teste",
                               "Tipo do Ergômetro",
                               "Índice de Calibração",
                               "Aquisição da FC",
                               "Data",
                               "Idade",
                               "Sexo",
                               "Peso (Kg)",
                               "Altura (m)",
                               "FC Repouso",
                               "% Gordura",
                               "Indivíduo",
                               "FC Limiar",
                               "VO2 Máximo",
                               "Avaliador",
                               "Observações"};

// The 31 sample titles for a treadmill evaluation, expected in row 5 of a new workbook. TitlesOf
// derives the cycle ergometer's 27 from this list.
const QStringList TreadmillTitles{"Tempo",
                                  "Carga",
                                  "Inclinação",
                                  "Dist. Percorrida na Amostra",
                                  "Dist. Percorrida na Esteira",
                                  "Velocidade",
                                  "Tempo no Km",
                                  "VE",
                                  "Dif. VE",
                                  "VE Média Minuto",
                                  "VE4",
                                  "Dif. VE4",
                                  "FC",
                                  "Dif. FC",
                                  "% FC Máxima do Teste",
                                  "VO2 Relativo pela Carga",
                                  "% VO2 pela FC",
                                  "VO2 Relativo pela % FC",
                                  "VO2 Absoluto",
                                  "Gasto Energético",
                                  "VO2 da Massa Magra",
                                  "VE/VO2",
                                  "VE4/VO2",
                                  "R",
                                  "MET",
                                  "% Glicogênio",
                                  "% Gordura",
                                  "% FC Reserva Teste",
                                  "% FC Máxima Idade",
                                  "% FC Reserva Idade",
                                  "% FC Limiar"};

// Gives the row-5 titles for either ergometer. Both calls after the comma run only for a cycle.
QStringList TitlesOf(bool cycle)
{
    QStringList titles = TreadmillTitles;
    // For a cycle, the inclination title at index 2 becomes a second "Carga". The four entries at
    // indexes 3 to 6 (the two distances, the speed and the time per km) are then removed. That
    // leaves 31 - 4 = 27 titles, which newWorkbook checks against its column count.
    if (cycle)
        titles.replace(2, "Carga"), titles.remove(3, 4);
    return titles;
}

// Gives the row-6 units, aligned one to one with TitlesOf. The list has 2 leading units, then 1
// cycle unit or 5 treadmill ones, then 24 shared ones from VE on: 27 or 31 in all. An empty string
// marks a column whose row-6 cell must not exist at all.
QStringList UnitsOf(bool cycle)
{
    QStringList units{"(min)", cycle ? "(watts)" : "(km/h)"};
    units += cycle ? QStringList{"(kgfm)"} : QStringList{"(%)", "(m)", "(m)", "(m/s)", "(min)"};
    units += {"(l/min)",
              "(l/min)",
              "",
              "",
              "",
              "(bpm)",
              "(bpm)",
              "(%)",
              "(ml.kg.min-1)",
              "(%)",
              "(ml.kg.min-1)",
              "(l.min-1)",
              "(kcal)",
              "(ml.kgmm.min-1)",
              "",
              "",
              "",
              "",
              "(%)",
              "(%)",
              "(%)",
              "(%)",
              "(%)",
              "(%)"};
    return units;
}

// Builds an A1-style reference from a 1-based column and row. Column 31 is AE and column 27 is AA,
// matching the "A to AE or A to AA" comment in newWorkbook.
QString Cell(int column, int row)
{
    return xlsx::ColumnName(column) + QString::number(row);
}

} // namespace

// init builds a new ExportStation before each test function and each data row, and cleanup
// destroys it. No database, files, queued answers or progress record carry from one run to the
// next.
class TestSpreadsheetExport : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newWorkbook_data();
    void newWorkbook();
    void templateReadByLibreOffice();
    void newWorkbookReadByLibreOffice();
    void templateSheetInCapitals();
    void templateWithoutTheSheet();
    void templateOfTheOtherErgometer_data();
    void templateOfTheOtherErgometer();
    void userTemplateShowsTheNewResults();
    void shippedTemplatePrintsTheSamplesOnly();
    void afterTestReplacesAndOffersToShow_data();
    void afterTestReplacesAndOffersToShow();
    void carregarAmostras();

private:
    // Gives access to the database (dm), the working folder (root), the template and export
    // folders, the recorded progress calls and message boxes, and the list of files it was asked
    // to open.
    std::unique_ptr<ExportStation> m_station;
};

void TestSpreadsheetExport::init()
{
    // The base class's own per-test set-up runs before the station is built.
    StrictTest::init();
    m_station = std::make_unique<ExportStation>();
}

void TestSpreadsheetExport::cleanup()
{
    m_station.reset();
}

// Covers two sample counts on the treadmill and one on the cycle ergometer. The last row is an
// evaluation with no samples, which must still get its header, title and unit rows.
void TestSpreadsheetExport::newWorkbook_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<bool>("cycle");
    QTest::newRow("250 treadmill") << 250 << false;
    QTest::newRow("100 treadmill") << 100 << false;
    QTest::newRow("250 cycle") << 250 << true;
    QTest::newRow("no samples") << 0 << false;
}

void TestSpreadsheetExport::newWorkbook()
{
    QFETCH(int, samples);
    QFETCH(bool, cycle);
    m_station->addEvaluation(12, samples, cycle);
    const QString path = m_station->root.filePath("nova.xlsx");
    // The empty template argument means a new workbook with a single sheet named after the
    // evaluation. The caption given here must be the first progress call.
    const Outcome written = ExportarPlanilha(*m_station->dm, 12, {}, path, "Exportando... (1 de 1)");
    QVERIFY2(written, qPrintable(written.error));

    const QJsonObject book = ReadWithOpenpyxl(path);
    QCOMPARE(book["sheets"].toArray(), QJsonArray({"Avaliação 12"}));
    const QString sheet = "Avaliação 12";
    const QJsonObject data = book["sheet"][sheet].toObject();
    const QJsonObject cells = data["cells"].toObject();
    // Each header cell is read back as an array of value, number format, further style fields,
    // horizontal alignment and openpyxl's data type, where "s" is text.
    for (int c = 1; c <= HeaderLabels.size(); ++c)
        QCOMPARE(CellOf(book, sheet, Cell(c, 1)),
                 QJsonArray({HeaderLabels[c - 1], "General", true, 90, "center", "s"}));
    QVERIFY(!cells.contains("X1"));
    // Row 3 values from the fixture's evaluation. The calibration index comes back as text with a
    // decimal comma, while weight, height, fat and VO2 max stay numbers.
    const QJsonArray values{12,
                            "ANA PAULA",
                            "ANINHA",
                            "FUTEBOL",
                            "ZAGUEIRA",
                            "SUB-20",
                            "2024",
                            "SUBMÁXIMO",
                            cycle ? "CICLO" : "ESTEIRA",
                            "0,027000",
                            "AUTOMÁTICA",
                            "14/03/2024",
                            23,
                            "F",
                            61.5,
                            1.68,
                            62,
                            18.25,
                            "ATIVO/ATLETA",
                            171,
                            48.375,
                            "MARTA REIS",
                            "SEM QUEIXAS"};
    for (int c = 1; c <= values.size(); ++c) {
        const QJsonArray cell = CellOf(book, sheet, Cell(c, 3));
        QCOMPARE(cell[0], values[c - 1]);
        // Only column U (21), the VO2 max of 48.375, carries the two-decimal format. Every other
        // row-3 cell is General, and every one is centred.
        QCOMPARE(cell[1].toString(), c == 21 ? "#,##0.00" : "General");
        QCOMPARE(cell[4].toString(), "center");
    }

    const QStringList titles = TitlesOf(cycle);
    const QStringList units = UnitsOf(cycle);
    // The QCOMPARE guards the helpers: if TitlesOf and UnitsOf ever disagree with the expected 27
    // or 31, the loop below would index past their end.
    const int columns = cycle ? 27 : 31;
    QCOMPARE(titles.size(), columns);
    for (int c = 1; c <= columns; ++c) {
        QCOMPARE(CellOf(book, sheet, Cell(c, 5)),
                 QJsonArray({titles[c - 1], "General", true, 90, "center", "s"}));
        if (units[c - 1].isEmpty())
            QVERIFY(!cells.contains(Cell(c, 6)));
        else
            QCOMPARE(CellOf(book, sheet, Cell(c, 6)),
                     QJsonArray({units[c - 1], "General", true, 0, "center", "s"}));
    }

    // One row per sample from row 8; nothing after the last; A to AE or A to AA.
    QCOMPARE(data["max_row"].toInt(), samples ? 7 + samples : 6);
    // For example, 250 samples end at row 257. With no samples the sheet ends at the unit row 6
    // and still spans the 31 treadmill title columns. Row 7 is left empty between the units and
    // the first sample.
    QCOMPARE(data["max_column"].toInt(), samples ? columns : 31);
    // Sample k is in row 7 + k, and its time is 10·k seconds as text: sample 1 in A8 reads
    // "00:10". Each row fills exactly up to the last title column and no further.
    for (int k = 1; k <= samples; ++k) {
        const int row = 7 + k;
        QCOMPARE(cells[Cell(1, row)][0].toString(), TempoText(10 * k));
        QVERIFY(cells.contains(Cell(columns, row)));
        QVERIFY(!cells.contains(Cell(columns + 1, row)));
    }
    if (samples) {
        // VE is column H (8) on the treadmill and column D (4) on the cycle, because four columns
        // fall away before it. FC sits five columns after VE, past Dif. VE, the minute average,
        // VE4 and Dif. VE4: column M on the treadmill.
        const int ve = cycle ? 4 : 8;
        const int fc = ve + 5;
        // Times are written as text and loads as numbers. Column C holds the cycle's kgfm load or
        // the treadmill's inclination, both shown with two decimals.
        QCOMPARE(CellOf(book, sheet, "A8"), QJsonArray({"00:10", "General", false, 0, QJsonValue(), "s"}));
        QCOMPARE(CellOf(book, sheet, "B8"), QJsonArray({1.001, "General", false, 0, QJsonValue(), "n"}));
        QCOMPARE(CellOf(book, sheet, "C8"),
                 QJsonArray({cycle ? 2.001 : 3.001, "#,##0.00", false, 0, QJsonValue(), "n"}));
        // The fixture puts VE at 8 + k/1000, so sample 100 in row 107 reads 8.1. Every data row
        // here has at least 100 samples.
        QCOMPARE(CellOf(book, sheet, Cell(ve, 8 + 99))[0], QJsonValue(8.1));
        // The last sample's FC is 100 + samples % 100: 150 for 250 samples and 100 for 100. The
        // first sample's Dif. FC is -2.
        QCOMPARE(CellOf(book, sheet, Cell(fc, 7 + samples))[0], QJsonValue(100 + samples % 100));
        QCOMPARE(CellOf(book, sheet, Cell(fc + 1, 8))[0], QJsonValue(-2));
        // The last column holds 31 + k/1000, so 250 samples end with 31.25, shown with two
        // decimals.
        QCOMPARE(CellOf(book, sheet, Cell(columns, 7 + samples)),
                 QJsonArray({31 + samples / 1000.0, "#,##0.00", false, 0, QJsonValue(), "n"}));
    }
    // Column widths fitted to what the columns hold.
    const QJsonObject widths = data["widths"].toObject();
    // Widths follow the contents: column B is at least as wide as the 9 characters of "ANA PAULA".
    // Column T, holding 171, is narrower than S, holding "ATIVO/ATLETA".
    QVERIFY(widths["B"].toDouble() >= QString("ANA PAULA").size());
    QVERIFY(widths["T"].toDouble() < widths["S"].toDouble());

    // The progress bar runs from 0 to samples + 25. Steps of 5 up to 20 come before the samples
    // and 20 + samples after them, then the final position. For 250 samples that is range 0-275
    // with positions 270 and 275. The caption comes first and close last.
    const QStringList calls = m_station->progress.calls;
    QCOMPARE(calls.first(), "caption:Exportando... (1 de 1)");
    QVERIFY(calls.contains(QString("range:0-%1").arg(samples + 25)));
    for (int position : {5, 10, 15, 20, 20 + samples, samples + 25})
        QVERIFY2(calls.contains(QString("position:%1").arg(position)), qPrintable(calls.join(' ')));
    QCOMPARE(calls.last(), "close");
}

void TestSpreadsheetExport::templateReadByLibreOffice()
{
    // Every LibreOffice check is skipped rather than failed on a machine without it.
    if (LibreOffice().isEmpty())
        QSKIP("LibreOffice (libreoffice-calc-nogui) is not installed");
    m_station->addEvaluation(3, 250, false);
    // Texts that look like the format's escapes come back as typed.
    QVERIFY(m_station->dm->UpdateRow(Table::Avaliados, 1, {{"Apelido", "_x0041_NINHA"}}));
    int sheet = 0;
    // VerificarModelo sets sheet to the 1-based position of the data sheet in the template.
    // ExportarPlanilha takes that position together with the template path.
    QVERIFY(VerificarModelo(m_station->templateFile("Aerion Esteira.xltx"), sheet));
    const QString path = m_station->root.filePath("Aerion70-Avaliação3.xlsx");
    const Outcome written =
        ExportarPlanilha(*m_station->dm, 3, {m_station->templateFile("Aerion Esteira.xltx"), sheet}, path,
                         "Exportando... (1 de 1)");
    QVERIFY2(written, qPrintable(written.error));

    // Kept for a look in LibreOffice Calc when shots are asked for.
    if (const QString shots = qEnvironmentVariable("AERION_SHOTS_DIR"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        QFile::remove(shots + "/Aerion70-Avaliação3.xlsx");
        QVERIFY(QFile::copy(path, shots + "/Aerion70-Avaliação3.xlsx"));
    }
    // Each sheet comes back as rows of CSV fields. Row n of the sheet is index n - 1 and column H
    // is field 7.
    const auto sheets = ReadWithLibreOffice(path, m_station->root.filePath("lo"));
    QVERIFY(sheets);
    QCOMPARE(sheets->keys(), (QStringList{"Entrada de dados", "Gráfico"}));
    const CsvSheet& data = (*sheets)["Entrada de dados"];
    QCOMPARE(data[0].mid(0, 3), (QStringList{"Avaliação", "Avaliado", "Apelido"}));
    QCOMPARE(data[2].mid(0, 3), (QStringList{"3", "ANA PAULA", "_x0041_NINHA"}));
    QCOMPARE(data[4].value(7), "VE");
    // 250 samples in rows 8 to 257, whatever the blocks they were written in.
    for (int k = 1; k <= 250; ++k) {
        QCOMPARE(data[6 + k].value(0), TempoText(10 * k));
        QCOMPARE(data[6 + k].value(7).toDouble(), 8 + k / 1000.0);
        // The template's own column turns the time into minutes for the chart.
        QCOMPARE(data[6 + k].value(32).toDouble(), k / 6.0);
    }
    // Row 258 must be missing or empty in columns A to AE, so no stale template rows follow the
    // last sample.
    QVERIFY(data.size() <= 257 || data[257].mid(0, 31).join("").isEmpty());

    // The template's summary and chart sheet work on the new data.
    const CsvSheet& summary = (*sheets)["Gráfico"];
    // The summary values come from the template's formulas over the new rows. They show the sample
    // count 250, the last VE 8.25 and the VO2 max 48.375.
    QCOMPARE(summary[0].value(0), "Avaliação 3 - ANA PAULA");
    QCOMPARE(summary[1].value(2), "14/03/2024");
    QCOMPARE(summary[2].value(2), "250");
    QCOMPARE(summary[3].value(2).toDouble(), 8.25);
    QCOMPARE(summary[4].value(2), "199");
    QCOMPARE(summary[5].value(2).toDouble(), 48.375);

    const QJsonObject book = ReadWithOpenpyxl(path);
    // The defined name and both chart series keep the template's fixed ranges down to row 17287,
    // in columns M (FC) and H (VE). They are not cut to the 250 rows written. H257 holds the last
    // sample's VE.
    QCOMPARE(book["names"]["DadosFC"].toString(), "'Entrada de dados'!$M$8:$M$17287");
    const QJsonArray chart = book["sheet"]["Gráfico"]["charts"][0].toArray();
    QCOMPARE(chart.size(), 2);
    QCOMPARE(chart[0][1].toString(), "'Entrada de dados'!$H$8:$H$17287"); // VE
    QCOMPARE(chart[1][1].toString(), "'Entrada de dados'!$M$8:$M$17287"); // FC
    QCOMPARE(CellOf(book, "Entrada de dados", "H257")[0], QJsonValue(8.25));
}

void TestSpreadsheetExport::newWorkbookReadByLibreOffice()
{
    if (LibreOffice().isEmpty())
        QSKIP("LibreOffice (libreoffice-calc-nogui) is not installed");
    // A cycle ergometer evaluation with no template, read back through LibreOffice instead of
    // openpyxl.
    m_station->addEvaluation(4, 100, true);
    const QString path = m_station->root.filePath("Aerion70-Avaliação4.xlsx");
    QVERIFY(ExportarPlanilha(*m_station->dm, 4, {}, path, "Exportando... (1 de 1)"));
    const auto sheets = ReadWithLibreOffice(path, m_station->root.filePath("lo"));
    QVERIFY(sheets);
    QCOMPARE(sheets->keys(), QStringList{"Avaliação 4"});
    const CsvSheet& data = (*sheets)["Avaliação 4"];
    // Fields 20 to 22 are columns U to W, the last three header labels.
    QCOMPARE(data[0].mid(20, 3), (QStringList{"VO2 Máximo", "Avaliador", "Observações"}));
    // LibreOffice's CSV keeps the empty unit cells as empty fields, so rows 5 and 6 compare whole
    // against the helper lists.
    QCOMPARE(data[4], TitlesOf(true));
    QCOMPARE(data[5], UnitsOf(true));
    // 100 samples in rows 8 to 107; columns A to AA.
    for (int k = 1; k <= 100; ++k) {
        QCOMPARE(data[6 + k].size(), 27);
        QCOMPARE(data[6 + k][0], TempoText(10 * k));
        QCOMPARE(data[6 + k][26].toDouble(), 31 + k / 1000.0);
    }
    // Row 108 must be missing or empty, so the 100th sample in row 107 is the last.
    QVERIFY(data.size() <= 107 || data[107].join("").isEmpty());
}

void TestSpreadsheetExport::templateSheetInCapitals()
{
    m_station->addEvaluation(5, 20, false);
    // The template's data sheet is named in capitals. The check must still find it, and the export
    // fills it under that name.
    RenamedTemplate(m_station->templateFile("MAIUSCULO.XLTX"), "ENTRADA DE DADOS", "Gráfico");
    // This answers the question about showing the exported workbook, so nothing is opened.
    m_station->messages.answerNext(ui::MessageButton::No);
    // The template is named without its extension and is found in the templates folder. The file
    // is written to the export folder under the evaluation's name.
    QVERIFY(ExportarAposTeste(*m_station->dm, 5, "MAIUSCULO", m_station->paths.templatesFolder,
                              m_station->paths.exportFolder));
    const QJsonObject book = ReadWithOpenpyxl(m_station->paths.exportFolder + "Aerion70-Avaliação5.xlsx");
    QCOMPARE(book["sheets"].toArray(), QJsonArray({"ENTRADA DE DADOS", "Gráfico"}));
    QCOMPARE(CellOf(book, "ENTRADA DE DADOS", "B3")[0], QJsonValue("ANA PAULA"));
    // With 20 samples the last one is in row 27, at 200 seconds, which reads "03:20".
    QCOMPARE(CellOf(book, "ENTRADA DE DADOS", "A27")[0], QJsonValue("03:20"));
}

// A template without the data sheet stops the export with one error message. It happens before any
// file is written and before the progress window opens.
void TestSpreadsheetExport::templateWithoutTheSheet()
{
    m_station->addEvaluation(6, 20, false);
    RenamedTemplate(m_station->templateFile("Sem Dados.xltx"), "Dados", "Gráfico");
    QVERIFY(!ExportarAposTeste(*m_station->dm, 6, "Sem Dados.xltx", m_station->paths.templatesFolder,
                               m_station->paths.exportFolder));
    QCOMPARE(m_station->messages.messages().size(), 1);
    const ui::Message& message = m_station->messages.messages().first();
    QCOMPARE(message.caption, "Aerion");
    QVERIFY(message.icon == ui::MessageIcon::Error);
    QCOMPARE(m_station->messages.takeText(),
             "Não foi possível encontrar a planilha Entrada de dados no Modelo selecionado! A "
             "exportação será cancelada.");
    QVERIFY(QDir(m_station->paths.exportFolder).entryList(QDir::Files).isEmpty());
    QVERIFY(m_station->progress.calls.isEmpty());
}

// In the third row the evaluator answers Yes and picks the blank workbook from the form. In the
// other two the export goes on with the mismatched template.
void TestSpreadsheetExport::templateOfTheOtherErgometer_data()
{
    QTest::addColumn<bool>("cycle");
    QTest::addColumn<QString>("modelo");
    QTest::addColumn<bool>("chooseAnother");
    QTest::newRow("cycle into the treadmill's, going on") << true << "Aerion Esteira" << false;
    QTest::newRow("treadmill into the cycle's, going on") << false << "Aerion Ciclo" << false;
    QTest::newRow("cycle into the treadmill's, another") << true << "Aerion Esteira" << true;
}

// The template chosen at set-up is for the other ergometer: the evaluator is asked, and may choose
// another template (here the blank workbook) from the list or go on with it.
void TestSpreadsheetExport::templateOfTheOtherErgometer()
{
    QFETCH(bool, cycle);
    QFETCH(QString, modelo);
    QFETCH(bool, chooseAnother);
    m_station->addEvaluation(7, 30, cycle);
    // Answers are used in order: the first answers the ergometer question, the second the offer to
    // show the workbook.
    m_station->messages.answerNext(chooseAnother ? ui::MessageButton::Yes : ui::MessageButton::No);
    m_station->messages.answerNext(ui::MessageButton::No); // do not show the workbook
    // The step runs when the modal form frmExportarExcel opens. run.done() counts the steps that
    // ran, so the form must open only when the evaluator chose to pick another template.
    ModalSteps run({[](QWidget* window) {
        QCOMPARE(window->objectName(), "frmExportarExcel");
        Control<QPushButton>(window, "btExportar")->click(); // the blank workbook, chosen first
    }});
    QVERIFY(ExportarAposTeste(*m_station->dm, 7, modelo, m_station->paths.templatesFolder,
                              m_station->paths.exportFolder));
    QCOMPARE(run.done(), chooseAnother ? 1 : 0);
    const ui::Message& question = m_station->messages.messages().first();
    QCOMPARE(question.caption, "Atenção");
    QVERIFY(question.icon == ui::MessageIcon::Question);
    // The text names the template's ergometer first and the evaluation's second. "\r" separates
    // the explanation from the question.
    const QString template_ = cycle ? "esteira" : "cicloergômetro";
    const QString evaluation = cycle ? "cicloergômetro" : "esteira";
    QCOMPARE(question.text,
             QString("O modelo \"%1\" é para avaliações em %2, mas a Avaliação 7 foi feita em %3: "
                     "os dados não ficarão nas colunas que o modelo espera.\rDeseja escolher outro "
                     "modelo?")
                 .arg(modelo, template_, evaluation));
    const QJsonObject book = ReadWithOpenpyxl(m_station->paths.exportFolder + "Aerion70-Avaliação7.xlsx");
    // The first sheet's name tells which workbook was written: "Avaliação 7" for the blank one,
    // "Entrada de dados" for the template.
    QCOMPARE(book["sheets"].toArray().first().toString(), chooseAnother ? "Avaliação 7" : "Entrada de dados");
}

// A template made in LibreOffice keeps its formulas' results; LibreOffice shows stored results as
// they are, so the exported workbook must not carry the template's.
void TestSpreadsheetExport::userTemplateShowsTheNewResults()
{
    if (LibreOffice().isEmpty())
        QSKIP("LibreOffice (libreoffice-calc-nogui) is not installed");
    m_station->addEvaluation(8, 30, false);
    m_station->messages.answerNext(ui::MessageButton::No); // do not show the workbook
    const QString templatePath = m_station->templateFile("Resumo LibreOffice.xltx");
    // The template comes from the test data and is copied into the templates folder, where the
    // export looks for it by name.
    QVERIFY(QFile::copy(SourceFile("tests/output/data/Resumo LibreOffice.xltx"), templatePath));
    QVERIFY(ExportarAposTeste(*m_station->dm, 8, "Resumo LibreOffice", m_station->paths.templatesFolder,
                              m_station->paths.exportFolder));
    const auto sheets = ReadWithLibreOffice(m_station->paths.exportFolder + "Aerion70-Avaliação8.xlsx",
                                            m_station->root.filePath("lo"));
    QVERIFY(sheets);
    const CsvSheet& summary = (*sheets)["Resumo"];
    // The template's own results were 5 samples, VE 100, FC 200, "MODELO ANTIGO".
    QCOMPARE(summary[0].value(1), "30");
    QCOMPARE(summary[1].value(1).toDouble(), 8.03);
    QCOMPARE(summary[2].value(1), "130");
    QCOMPARE(summary[3].value(1), "ANA PAULA");
}

// The shipped templates fill their helper column down to row 17287; printed, a short test gave
// hundreds of pages of #N/A. The data sheet prints its samples only.
void TestSpreadsheetExport::shippedTemplatePrintsTheSamplesOnly()
{
    if (LibreOffice().isEmpty())
        QSKIP("LibreOffice (libreoffice-calc-nogui) is not installed");
    // 300 samples, so the data sheet holds 307 rows in all.
    m_station->addEvaluation(9, 300, false);
    int sheet = 0;
    QVERIFY(VerificarModelo(m_station->templateFile("Aerion Esteira.xltx"), sheet));
    const QString path = m_station->root.filePath("Aerion70-Avaliação9.xlsx");
    QVERIFY(ExportarPlanilha(*m_station->dm, 9, {m_station->templateFile("Aerion Esteira.xltx"), sheet}, path,
                             "Exportando... (1 de 1)"));
    // The workbook is converted to PDF by LibreOffice and the pages counted. The text is checked
    // so that no error value reaches the printout.
    const QString out = ConvertWithLibreOffice(path, "pdf", m_station->root.filePath("lo"));
    QVERIFY(!out.isEmpty());
    const QString pdf = ConvertedFile(out, path, "pdf");
    const int pages = PdfPages(pdf);
    // 307 rows of 33 columns and the chart: a few dozen pages (the whole helper column: over 400).
    QVERIFY2(pages > 1 && pages <= 60, qPrintable(QString::number(pages)));
    QVERIFY(!RunPoppler("pdftotext", {pdf, "-"}).contains("#N/A"));
}

// The blank workbook item and an empty template name both produce the blank workbook. The last row
// makes opening the file fail after a Yes.
void TestSpreadsheetExport::afterTestReplacesAndOffersToShow_data()
{
    QTest::addColumn<QString>("modelo");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("openerWorks");
    QTest::newRow("blank, yes") << BlankWorkbookItem << int(ui::MessageButton::Yes) << true;
    QTest::newRow("template, no") << "Aerion Ciclo.xltx" << int(ui::MessageButton::No) << true;
    QTest::newRow("nothing opens it") << "" << int(ui::MessageButton::Yes) << false;
}

void TestSpreadsheetExport::afterTestReplacesAndOffersToShow()
{
    QFETCH(QString, modelo);
    QFETCH(int, answer);
    QFETCH(bool, openerWorks);
    m_station->addEvaluation(7, 30, true);
    const QString path = m_station->paths.exportFolder + "Aerion70-Avaliação7.xlsx";
    QVERIFY(QDir().mkpath(m_station->paths.exportFolder));
    // An older file already at the export path must be replaced by a real workbook, not make the
    // export fail.
    QVERIFY(WriteFile(path, "an older export"));
    m_station->openerWorks = openerWorks;
    m_station->messages.answerNext(ui::MessageButton(answer));
    QVERIFY(ExportarAposTeste(*m_station->dm, 7, modelo, m_station->paths.templatesFolder,
                              m_station->paths.exportFolder));

    // Any name ending in ".xltx" means the template's data sheet comes first; anything else means
    // the blank workbook's sheet.
    QCOMPARE(ReadWithOpenpyxl(path)["sheets"].toArray().first().toString(),
             modelo.endsWith(".xltx") ? "Entrada de dados" : "Avaliação 7");
    QCOMPARE(m_station->progress.calls.first(), "caption:Exportando para Excel...");
    const QList<ui::Message>& messages = m_station->messages.messages();
    QCOMPARE(messages.first().caption, "Aerion");
    QVERIFY(messages.first().icon == ui::MessageIcon::Question);
    QVERIFY(messages.first().buttons == (ui::MessageButton::Yes | ui::MessageButton::No));
    QCOMPARE(messages.first().text, "Deseja exibir a Planilha exportada?");
    const bool yes = answer == int(ui::MessageButton::Yes);
    // The file is handed to the opener on Yes, whether or not opening works. On No nothing is
    // opened.
    QCOMPARE(m_station->opened, yes ? QStringList{path} : QStringList{});
    // Only a Yes whose opening fails adds a second message, and it ends with the file's path in
    // native separators.
    QCOMPARE(messages.size(), yes && !openerWorks ? 2 : 1);
    if (messages.size() == 2) {
        QCOMPARE(messages[1].caption, "Aerion");
        QCOMPARE(m_station->messages.takeText(), messages[1].text);
        QVERIFY(messages[1].text.startsWith("Não foi possível exibir a Planilha exportada"));
        QVERIFY(messages[1].text.endsWith(QDir::toNativeSeparators(path)));
    }
}

void TestSpreadsheetExport::carregarAmostras()
{
    // Evaluation 8 has 40 samples and evaluation 9 has none.
    m_station->addEvaluation(8, 40, false);
    m_station->addEvaluation(9, 0, false);
    auto dados = std::make_unique<TDados>();
    dados->Avaliacao = 77;
    QVERIFY(m_station->dm->openAvaliacoesDados(8));
    // CarregarAmostras reads the samples of the evaluation last opened with openAvaliacoesDados.
    // It fills NumAmostras and Amostras but leaves the Avaliacao field as it was, 77.
    QVERIFY(CarregarAmostras(*m_station->dm, *dados));
    QCOMPARE(dados->NumAmostras, 40);
    QCOMPARE(dados->Avaliacao, 77);
    TAmostra expected;
    // Amostras is indexed from 1, so index 40 is the last sample. Its pVO2CARGA is expected as the
    // shown value computed from the sample's VO2 by load and the VO2 max of 48.375.
    FillSample(expected, 40);
    expected.pVO2CARGA = *ShownPVO2Carga(expected.VO2RelCarga, 48.375);
    QCOMPARE(dados->Amostras[40], expected);
    QVERIFY(m_station->dm->openAvaliacoesDados(9));
    // Loading an evaluation with no samples into the same TDados sets NumAmostras to 0 and clears
    // the earlier first sample back to a default TAmostra.
    QVERIFY(CarregarAmostras(*m_station->dm, *dados));
    QCOMPARE(dados->NumAmostras, 0);
    QCOMPARE(dados->Amostras[1], TAmostra());
}

QTEST_MAIN(TestSpreadsheetExport)
#include "test_spreadsheetexport.moc"
