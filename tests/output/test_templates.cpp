// The template listing, the template check and the spreadsheet application's answers.

#include "exportfixture.h"
#include "output/templates.h"
#include "support/stricttest.h"

#include <optional>

// Lets std::optional<QString> be a QTest data column, with an empty optional standing for an
// application that could not be started.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestTemplates : public StrictTest
{
    Q_OBJECT

private slots:
    void listing();
    void check_data();
    void check();
    void unreadableTemplates();
    void applicationWarning_data();
    void applicationWarning();

private:
    // One temporary folder serves every test function of the object. check names each file after
    // its data tag so rows do not overwrite each other.
    QTemporaryDir m_dir;
};

void TestTemplates::listing()
{
    const QString folder = m_dir.filePath("Modelos/");
    QDir().mkpath(folder);
    // Only files ending in .xltx or .xltm, in any letter case, are listed. Hidden files, other
    // extensions, backups and a folder named like a template are left out.
    for (const char* name : {"MODELO.XLTX", "b.xltm", "a.xltx", "c.XlTm", "notas.txt", ".oculto.xltx",
                             "d.xlt", "e.xltx.bak", "f.xlsx"})
        QVERIFY(WriteFile(folder + name, "x"));
    QVERIFY(QDir().mkpath(folder + "pasta.xltx"));
    // The listing is sorted without regard to case, so "MODELO.XLTX" comes last. A folder that
    // does not exist gives an empty list.
    QCOMPARE(ListarModelos(folder), (QStringList{"a.xltx", "b.xltm", "c.XlTm", "MODELO.XLTX"}));
    QVERIFY(ListarModelos(m_dir.filePath("nenhuma/")).isEmpty());
}

// sheet is the expected 1-based position of the data sheet, or 0 when none is named "Entrada de
// dados" ignoring case. Near names such as "Entrada de dados 2" do not count.
void TestTemplates::check_data()
{
    QTest::addColumn<QString>("dataSheet");
    QTest::addColumn<QString>("chartSheet");
    QTest::addColumn<int>("sheet");
    QTest::newRow("as shipped") << "Entrada de dados"
                                << "Gráfico" << 1;
    QTest::newRow("capitals") << "ENTRADA DE DADOS"
                              << "Gráfico" << 1;
    QTest::newRow("second sheet") << "Resumo"
                                  << "entrada de Dados" << 2;
    QTest::newRow("none") << "Dados"
                          << "Gráfico" << 0;
    QTest::newRow("almost") << "Entrada de dados 2"
                            << "Entrada dos dados" << 0;
}

void TestTemplates::check()
{
    QFETCH(QString, dataSheet);
    QFETCH(QString, chartSheet);
    QFETCH(int, sheet);
    const QString path = m_dir.filePath(QString(QTest::currentDataTag()) + ".xltx");
    RenamedTemplate(path, dataSheet, chartSheet);
    // Starting at -1 shows that VerificarModelo set the position, including to 0. The check
    // succeeds even when no data sheet is found.
    int found = -1;
    const Outcome read = VerificarModelo(path, found);
    QVERIFY2(read, qPrintable(read.error));
    QCOMPARE(found, sheet);
}

void TestTemplates::unreadableTemplates()
{
    int sheet = -1;
    // A missing file fails and resets the position to 0. A text file and a zip with no workbook
    // inside both fail too, the text file with an error message.
    QVERIFY(!VerificarModelo(m_dir.filePath("falta.xltx"), sheet));
    QCOMPARE(sheet, 0);
    const QString text = m_dir.filePath("texto.xltx");
    QVERIFY(WriteFile(text, "not a workbook"));
    const Outcome read = VerificarModelo(text, sheet);
    QVERIFY(!read);
    QVERIFY(!read.error.isEmpty());
    const QString emptyZip = m_dir.filePath("vazio.xltx");
    MakeZip(emptyZip, {{"leiame.txt", "x"}});
    QVERIFY(!VerificarModelo(emptyZip, sheet));
}

void TestTemplates::applicationWarning_data()
{
    // Versions 12.0 and above get no warning. Below 12.0, or with no number at all, the
    // application is too old, and no version means it could not be started.
    QTest::addColumn<std::optional<QString>>("version");
    QTest::addColumn<QString>("warning");
    QTest::newRow("cannot start") << std::optional<QString>() << SpreadsheetStartFailure;
    QTest::newRow("16.0") << std::optional<QString>("16.0") << QString();
    QTest::newRow("12.0") << std::optional<QString>("12.0") << QString();
    QTest::newRow("11.0") << std::optional<QString>("11.0") << SpreadsheetVersionTooOld;
    QTest::newRow("9.0") << std::optional<QString>("9.0") << SpreadsheetVersionTooOld;
    QTest::newRow("no number") << std::optional<QString>("Excel") << SpreadsheetVersionTooOld;
}

void TestTemplates::applicationWarning()
{
    QFETCH(std::optional<QString>, version);
    QFETCH(QString, warning);
    QCOMPARE(SpreadsheetWarning(version), warning);
    // The built-in writer is always there and current.
    QCOMPARE(SpreadsheetWarning(SpreadsheetVersion()), QString());
}

QTEST_GUILESS_MAIN(TestTemplates)
#include "test_templates.moc"
