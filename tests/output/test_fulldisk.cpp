// Exports and reports written onto a full disk: the failure is reported and a file of that name
// stays as it was, never replaced by an empty or cut one.

#include "exportfixture.h"
#include "output/exportsource.h"
#include "output/reportdocument.h"
#include "output/reportprint.h"
#include "output/spreadsheetexport.h"
#include "output/textexport.h"
#include "support/fulldisk.h"
#include "support/stricttest.h"

class TestFullDisk : public StrictTest
{
    Q_OBJECT

private slots:
    void existingFileIsKept_data();
    void existingFileIsKept();
};

void TestFullDisk::existingFileIsKept_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("room");
    QTest::addColumn<QString>("named"); // how the error names the file; empty for no message
    QTest::newRow("text export") << "text"
                                 << "Aerion70-Avaliação1.csv" << qint64(0) << "o arquivo";
    QTest::newRow("workbook") << "workbook"
                              << "Aerion70-Avaliação1.xlsx" << qint64(0) << "a planilha";
    // Some room: the printer starts the file and is cut off halfway without noticing.
    QTest::newRow("report as PDF") << "pdf"
                                   << "Avaliação 1.pdf" << qint64(8192) << QString();
}

void TestFullDisk::existingFileIsKept()
{
    QFETCH(QString, output);
    QFETCH(QString, file);
    QFETCH(qint64, room);
    QFETCH(QString, named);
    ExportStation station;
    QVERIFY(station.dm->InsertRow(Table::Protocolos,
                                  {{"Protocolo", 1}, {"Nome", "RAMPA"}, {"TipoErgometro", "E"}}));
    station.addEvaluation(1, 40, false);
    FullDisk disk;
    QVERIFY(disk.isValid());
    const QString path = disk.filePath(file);
    QVERIFY(WriteFile(path, "an older export of that name"));
    const QMap<QString, QByteArray> before = disk.contents();

    ExportSource source;
    QVERIFY(ReadExportSource(*station.dm, 1, source));
    QString error;
    const std::unique_ptr<ReportDocument> report = PrepareReport(*station.dm, 1, station.progress, error);
    QVERIFY2(report, qPrintable(error));

    QVERIFY(disk.fill(room));
    Outcome written;
    if (output == "text") {
        ExportChoice all{};
        all.fill(true);
        written = WriteTextExport(source, all, path, station.progress);
    } else if (output == "workbook") {
        written = ExportarPlanilha(*station.dm, 1, {}, path, QStringLiteral("Exportando para Excel..."));
    } else {
        written.ok = report->writePdf(path);
    }
    disk.release();

    QVERIFY(!written);
    QCOMPARE(disk.contents(), before);
    if (!named.isEmpty())
        QVERIFY2(written.error.startsWith("Não foi possível gravar " + named + u' ' +
                                          QDir::toNativeSeparators(path)),
                 qPrintable(written.error));
}

QTEST_MAIN(TestFullDisk)
#include "test_fulldisk.moc"
