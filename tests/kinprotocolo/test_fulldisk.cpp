// The bench tool's files on a full disk: its settings and a saved traffic log are either written
// whole or left as they were, and the failure is told in Portuguese with the file's name.

#include "kinprotocolo/benchsettings.h"
#include "kinprotocolo/trafficlog.h"
#include "support/files.h"
#include "support/fulldisk.h"
#include "support/stricttest.h"

#include <QDir>
#include <QTest>

using namespace bench;

class TestFullDisk : public StrictTest
{
    Q_OBJECT

private slots:
    void filesAreKept_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("settings") << "kinprotocolo.ini";
        QTest::newRow("traffic log") << "TrafegoDados-05032024-0907.txt";
    }

    void filesAreKept()
    {
        QFETCH(QString, file);
        FullDisk disk;
        QVERIFY(disk.isValid());
        const QString path = disk.filePath(file);
        QVERIFY(WriteFile(path, "[Parametros]\nSerial=/dev/ttyUSB0\nDivisoes=1234\n"));
        const QMap<QString, QByteArray> before = disk.contents();

        QVERIFY(disk.fill());
        bool written = false;
        QString error;
        if (file.endsWith(".ini")) {
            BenchSettings settings;
            settings.divisoes = QStringLiteral("2000");
            written = BenchSettingsFile(path).save(settings);
        } else {
            written = WriteLogLines(path, {QStringLiteral("Função"), QStringLiteral("02 00 01")}, &error);
        }
        disk.release();

        QVERIFY(!written);
        QCOMPARE(disk.contents(), before); // no scratch file left either
        if (!file.endsWith(".ini"))
            QVERIFY2(error.startsWith("Não foi possível gravar o arquivo " + QDir::toNativeSeparators(path) +
                                      ": "),
                     qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestFullDisk)
#include "test_fulldisk.moc"
