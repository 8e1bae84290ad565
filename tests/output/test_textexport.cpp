// The text export on evaluations stored in a real database: separators, the lines written or left
// out, the file's encoding and line ends.

#include "exportfixture.h"
#include "output/exportsource.h"
#include "output/textexport.h"
#include "output/xlsxcontent.h"
#include "support/stricttest.h"

#include <QJsonArray>

namespace {

// All items start false because of the value-initialisation. The listed indexes into ExportItems
// are then set true.
ExportChoice Choose(const QList<int>& items)
{
    ExportChoice choice{};
    for (int item : items)
        choice[item] = true;
    return choice;
}

// Every item is chosen, headings and the other ergometer's items included; the export leaves those
// out by itself.
ExportChoice All()
{
    ExportChoice choice{};
    choice.fill(true);
    return choice;
}

// The 31 treadmill sample titles joined by ';', as the text export writes them.
const QString TreadmillTitles =
    "Tempo;Carga;Inclinação;Dist. Percorrida na Amostra;Dist. Percorrida na Esteira;Velocidade;Tempo no "
    "Km;VE;"
    "Dif. Ve;VE Média Minuto;VE4;Dif. VE4;FC;Dif. FC;% FC Máxima do Teste;VO2 Relativo pela Carga;% VO2 pela "
    "FC;"
    "VO2 Relativo pela % FC;VO2 Absoluto;Gasto Energético;VO2 da Massa Magra;VE/VO2;VE4/VO2;R;MET;% "
    "Glicogênio;"
    "% Gordura;% FC Reserva Teste;% FC Máxima Idade;% FC Reserva Idade;% FC Limiar";
// Units of the 24 columns from VE on. Empty units leave adjacent separators.
const QString CommonUnits =
    "(l/min);(l/min);;;;(bpm);(bpm);(%);(ml.kg.min-1);(%);(ml.kg.min-1);(l.min-1);(kcal);"
    "(ml.kgmm.min-1);;;;;(%);(%);(%);(%);(%);(%)";
// The first sample's values from VE on, with decimal commas. The second sample's line is made from
// this one by turning ",001" into ",002" and FC 101 with Dif. FC -2 into 102 with -1.
const QString CommonValues =
    "8,001;9,001;10,001;11,001;12,001;101;-2;15,001;16,001;17,001;18,001;19,001;20,001;"
    "21,001;22,001;23,001;24,001;25,001;26,001;27,001;28,001;29,001;30,001;31,001";
// The 23 header labels as the text export writes them.
const QString HeaderLabels =
    "Avaliação;Avaliado;Apelido;Modalidade;Posição;Grupo;Temporada;Tipo do Teste;Tipo do Ergômetro;"
    "Índice de Calibração;Aquisição da FC;Data;Idade;Sexo;Peso;Altura;FC Repouso;% Gordura;Indivíduo;FC "
    "Limiar;"
    "VO2 Máximo;Avaliador;Observações";

} // namespace

Q_DECLARE_METATYPE(ExportChoice)

class TestTextExport : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void separators_data();
    void separators();
    void fieldList();
    void lines_data();
    void lines();
    void fileIsUtf8WithCrLf();
    void readBackByOtherPrograms_data();
    void readBackByOtherPrograms();
    void unwritableFileChangesNothing();

private:
    std::unique_ptr<ExportStation> m_station;
};

// Evaluation 1 is a treadmill test with 2 samples and the fixture's default observations.
// Evaluation 2 is a cycle test with two-line observations, 3 has empty observations, and 4 has
// observations holding ';', quotes and a tab.
void TestTextExport::init()
{
    StrictTest::init();
    m_station = std::make_unique<ExportStation>();
    m_station->addEvaluation(1, 2, false);
    m_station->addEvaluation(2, 2, true, "LINHA 1\nLINHA 2");
    m_station->addEvaluation(3, 1, false, "");
    m_station->addEvaluation(4, 1, false, "PA 12;8 \"ok\"\tfim");
}

void TestTextExport::cleanup()
{
    m_station.reset();
}

// A tab is used only when the file ends in lowercase ".txt". Capitals, a later ".csv", no
// extension or a ".txt" folder higher in the path all give ';'.
void TestTextExport::separators_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QChar>("separator");
    QTest::newRow("txt") << "/tmp/a.txt" << QChar(u'\t');
    QTest::newRow("TXT") << "/tmp/a.TXT" << QChar(u';');
    QTest::newRow("csv") << "/tmp/a.csv" << QChar(u';');
    QTest::newRow("txt then csv") << "/tmp/a.txt.csv" << QChar(u';');
    QTest::newRow("none") << "/tmp/a" << QChar(u';');
    QTest::newRow("folder") << "/tmp/b.txt/a.dat" << QChar(u';');
}

void TestTextExport::separators()
{
    QFETCH(QString, file);
    QFETCH(QChar, separator);
    QCOMPARE(TextSeparator(file), separator);
}

void TestTextExport::fieldList()
{
    const QStringList items = ExportItems();
    QCOMPARE(items.size(), ExportItemCount);
    QCOMPARE(items[0], "--------------------- Avaliação ---------------------");
    QCOMPARE(items[10], "Índice de Calibração");
    QCOMPARE(items[15], "Peso");
    QCOMPARE(items[24], "----------------------- Dados -----------------------");
    QCOMPARE(items[26], "Carga (watts / km/h)");
    QCOMPARE(items[27], "Carga (kgfm)");
    QCOMPARE(items[34], "Dif. VE");
    QCOMPARE(items[56], "% FC Limiar");
    QCOMPARE(LoadItemText(true), "Carga (watts)");
    QCOMPARE(LoadItemText(false), "Carga (km/h)");
    // Item 27 (load in kgfm) is for the cycle only, and items 28 to 32 for the treadmill only.
    // Every other item is enabled for both ergometers.
    for (int item = 0; item < ExportItemCount; ++item) {
        const bool treadmillOnly = item >= 28 && item <= 32;
        QCOMPARE(ExportItemEnabled(item, true), !treadmillOnly);
        QCOMPARE(ExportItemEnabled(item, false), item != 27);
    }
}

void TestTextExport::lines_data()
{
    QTest::addColumn<int>("avaliacao");
    QTest::addColumn<ExportChoice>("choice");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("only the observations")
        << 1 << Choose({23}) << "a.csv" << QStringList{"Observações", "", "SEM QUEIXAS"};
    // A value holding the separator, a quote or a line break is quoted, its quotes doubled.
    QTest::newRow("observations on two lines")
        << 2 << Choose({1, 23}) << "a.csv"
        << QStringList{"Avaliação;Observações", "", "2;\"LINHA 1\nLINHA 2\""};
    QTest::newRow("separator and quotes")
        << 4 << Choose({1, 23}) << "a.csv"
        << QStringList{"Avaliação;Observações", "", "4;\"PA 12;8 \"\"ok\"\"\tfim\""};
    QTest::newRow("tab and quotes") << 4 << Choose({1, 23}) << "a.txt"
                                    << QStringList{"Avaliação\tObservações", "",
                                                   "4\t\"PA 12;8 \"\"ok\"\"\tfim\""};
    // The observations are followed by nothing: an empty one leaves no separator behind.
    QTest::newRow("empty observations")
        << 3 << Choose({1, 23}) << "a.csv" << QStringList{"Avaliação;Observações", "", "3"};
    QTest::newRow("only empty observations")
        << 3 << Choose({23}) << "a.csv" << QStringList{"Observações", ""};
    // The header section always has a second line, empty here, with one separator between each
    // pair of items.
    QTest::newRow("three header items") << 1 << Choose({1, 2, 13}) << "a.csv"
                                        << QStringList{"Avaliação;Avaliado;Idade", ";;", "1;ANA PAULA;23"};
    // Items 0 and 24 are headings and write no column, leaving only the date.
    QTest::newRow("headings export nothing")
        << 1 << Choose({0, 24, 12}) << "a.csv" << QStringList{"Data", "", "14/03/2024"};
    QTest::newRow("samples only") << 1 << Choose({25, 38}) << "a.csv"
                                  << QStringList{"Tempo;FC", "(min);(bpm)", "00:10;101", "00:20;102"};
    // When both sections are chosen, an empty line separates the header's three lines from the
    // samples.
    QTest::newRow("both sections") << 1 << Choose({1, 25}) << "a.csv"
                                   << QStringList{"Avaliação", "",      "1",     "",
                                                  "Tempo",     "(min)", "00:10", "00:20"};
    QTest::newRow("empty units and the last columns")
        << 1 << Choose({37, 50}) << "a.csv"
        << QStringList{"Dif. VE4;MET", ";", "12,001;25,001", "12,002;25,002"};
    // On the treadmill the kgfm item 27 writes nothing and VE stays.
    QTest::newRow("other ergometer's items left out")
        << 1 << Choose({27, 33}) << "a.csv" << QStringList{"VE", "(l/min)", "8,001", "8,002"};
    QTest::newRow("tabs") << 1 << Choose({1, 2, 25, 26}) << "a.txt"
                          << QStringList{
                                 "Avaliação\tAvaliado", "\t",           "1\tANA PAULA", "", "Tempo\tCarga",
                                 "(min)\t(km/h)",       "00:10\t1,001", "00:20\t1,002"};
    QTest::newRow("treadmill, every field")
        << 1 << All() << "a.csv"
        << QStringList{
               HeaderLabels,
               QString(21, u';'),
               "1;ANA PAULA;ANINHA;FUTEBOL;ZAGUEIRA;SUB-20;2024;SUBMÁXIMO;ESTEIRA;0,027000;AUTOMÁTICA;"
               "14/03/2024;23;F;61,5;1,68;62;18,25;ATIVO/ATLETA;171;48,375;1;SEM QUEIXAS",
               "",
               TreadmillTitles,
               "(min);(km/h);(%);(m);(m);(m/s);(min);" + CommonUnits,
               "00:10;1,001;3,001;4,001;5,001;6,001;7,001;" + CommonValues,
               "00:20;1,002;3,002;4,002;5,002;6,002;7,002;" +
                   QString(CommonValues).replace(",001", ",002").replace("101;-2", "102;-1")};
    QTest::newRow("cycle ergometer, every sample field")
        << 2 << Choose({25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,
                        41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56})
        << "a.csv"
        << QStringList{
               QString(TreadmillTitles)
                   .replace("Inclinação;Dist. Percorrida na Amostra;Dist. Percorrida na Esteira;Velocidade;"
                            "Tempo no Km;",
                            "Carga;"),
               "(min);(watts);(kgfm);" + CommonUnits, "00:10;1,001;2,001;" + CommonValues,
               "00:20;1,002;2,002;" +
                   QString(CommonValues).replace(",001", ",002").replace("101;-2", "102;-1")};
}

void TestTextExport::lines()
{
    QFETCH(int, avaliacao);
    QFETCH(ExportChoice, choice);
    QFETCH(QString, file);
    QFETCH(QStringList, lines);
    ExportSource source;
    QVERIFY(ReadExportSource(*m_station->dm, avaliacao, source));
    const QString path = m_station->root.filePath(file);
    const Outcome written = WriteTextExport(source, choice, path, m_station->progress);
    QVERIFY2(written, qPrintable(written.error));
    QString expected;
    // Every line, the last included, must end in CRLF.
    for (const QString& line : lines)
        expected += line + "\r\n";
    QCOMPARE(QString::fromUtf8(ReadFile(path)), expected);
}

void TestTextExport::fileIsUtf8WithCrLf()
{
    ExportSource source;
    QVERIFY(ReadExportSource(*m_station->dm, 1, source));
    const QString path = m_station->root.filePath("Aerion70-Avaliação1.txt");
    QVERIFY(WriteTextExport(source, Choose({1, 25}), path, m_station->progress));
    const QByteArray bytes = ReadFile(path);
    // The file starts with the first label's UTF-8 bytes, so no byte-order mark comes before it.
    QVERIFY(bytes.startsWith("Avalia\xC3\xA7\xC3\xA3o\r\n"));
    QVERIFY(bytes.endsWith("00:20\r\n"));
    // Equal counts of CRLF and LF mean every line break in the file is part of a CRLF.
    QCOMPARE(bytes.count("\r\n"), 8);
    QCOMPARE(bytes.count('\n'), 8);
    QCOMPARE(m_station->progress.calls,
             (QStringList{"caption:Exportando...", "range:0-27", "position:0", "show", "position:10",
                          "position:20", "position:22", "position:27", "close"}));
}

void TestTextExport::readBackByOtherPrograms_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("separator");
    QTest::newRow("semicolons") << "Aerion70-Avaliação5.csv"
                                << ";";
    QTest::newRow("tabs") << "Aerion70-Avaliação5.txt"
                          << "\t";
}

// Names, groups and notes as people type them: every label stays over its value when Python's csv
// module and LibreOffice (Brazilian Portuguese, the export's separator) read the file.
void TestTextExport::readBackByOtherPrograms()
{
    QFETCH(QString, file);
    QFETCH(QString, separator);
    const QString name = "SILVA; ANA \"NINA\"";
    const QString group = "SUB;20\t\"A\"";
    const QString observation = "PA 12;8 \"ok\"\nfim\tdo teste;";
    QVERIFY(m_station->dm->UpdateRow(Table::Avaliados, 1, {{"Nome", name}, {"Posicao", "MEIA;ATACANTE"}}));
    QVERIFY(m_station->dm->UpdateRow(Table::Grupos, 1, {{"Nome", group}}));
    m_station->addEvaluation(5, 3, false, observation);
    ExportSource source;
    QVERIFY(ReadExportSource(*m_station->dm, 5, source));
    const QString path = m_station->root.filePath(file);
    QVERIFY(WriteTextExport(source, All(), path, m_station->progress));

    const QJsonArray rows = ReadWithPythonCsv(path, separator);
    // Three header lines, the empty line, titles and units, then the 3 samples: 9 rows. Quoted
    // line breaks inside values do not split rows.
    QCOMPARE(rows.size(), 3 + 1 + 2 + 3);
    const QJsonArray labels = rows[0].toArray();
    const QJsonArray values = rows[2].toArray();
    QCOMPARE(labels.size(), 23);
    QCOMPARE(values.size(), 23);
    // Columns are 0-based: 1 is Avaliado, 4 Posição, 5 Grupo. Each value holding separators,
    // quotes or a tab must come back whole.
    for (const auto& [column, label, value] :
         {std::tuple{1, "Avaliado", name}, std::tuple{4, "Posição", QString("MEIA;ATACANTE")},
          std::tuple{5, "Grupo", group}}) {
        QCOMPARE(labels[column], QJsonValue(QString::fromUtf8(label)));
        QCOMPARE(values[column], QJsonValue(value));
    }
    QCOMPARE(values[22], QJsonValue(observation));
    // Python's csv keeps the weight as the text "61,5".
    QCOMPARE(values[14], QJsonValue("61,5"));
    // Each sample line has as many fields as the title line.
    for (int line = 6; line < 9; ++line)
        QCOMPARE(rows[line].toArray().size(), rows[4].toArray().size());

    if (LibreOffice().isEmpty())
        QSKIP("LibreOffice (libreoffice-calc-nogui) is not installed");
    // Separator, quotes, UTF-8, from line 1, Brazilian Portuguese numbers.
    const QString filter =
        QStringLiteral("Text - txt - csv (StarCalc):%1,34,76,1,,1046").arg(int(separator[0].unicode()));
    const QString out = ConvertWithLibreOffice(path, "xlsx", m_station->root.filePath("lo"), filter);
    QVERIFY(!out.isEmpty());
    const QJsonObject book = ReadWithOpenpyxl(ConvertedFile(out, path, "xlsx"));
    const QString sheet = book["sheets"][0].toString();
    for (int c = 1; c <= 23; ++c)
        QCOMPARE(CellOf(book, sheet, xlsx::ColumnName(c) + "1")[0], labels[c - 1]);
    QCOMPARE(CellOf(book, sheet, "B3")[0], QJsonValue(name));
    QCOMPARE(CellOf(book, sheet, "E3")[0], QJsonValue("MEIA;ATACANTE"));
    QCOMPARE(CellOf(book, sheet, "F3")[0], QJsonValue(group));
    // Read with Brazilian Portuguese numbers, the decimal comma gives the number 61.5. AE9 is the
    // last column of the third sample, 31.003.
    QCOMPARE(CellOf(book, sheet, "O3")[0], QJsonValue(61.5));
    QCOMPARE(CellOf(book, sheet, "W3")[0], QJsonValue(observation));
    QCOMPARE(CellOf(book, sheet, "A5")[0], QJsonValue("Tempo"));
    QCOMPARE(CellOf(book, sheet, "AE9")[0], QJsonValue(31.003));
}

void TestTextExport::unwritableFileChangesNothing()
{
    ExportSource source;
    QVERIFY(ReadExportSource(*m_station->dm, 1, source));
    // The folder "falta" does not exist, so the file cannot be created.
    const Outcome missingFolder =
        WriteTextExport(source, All(), m_station->root.filePath("falta/a.csv"), m_station->progress);
    QVERIFY(!missingFolder);
    QVERIFY(missingFolder.error.contains("a.csv"));
    // The failure names the file, creates no folder, and still closes the progress window.
    QVERIFY(!QFileInfo::exists(m_station->root.filePath("falta")));
    QCOMPARE(m_station->progress.calls.last(), "close");
}

QTEST_MAIN(TestTextExport)
#include "test_textexport.moc"
