/*
 * Checks two text helpers: keeping the digits of a string, and taking a path's file name without
 * its extension.
 */
#include "core/texthelpers.h"
#include "support/stricttest.h"

#include <QTest>

class TestTextHelpers : public StrictTest
{
    Q_OBJECT

private slots:
    void digitsOnly_data();
    void digitsOnly();
    void fileNameNoExt_data();
    void fileNameNoExt();
};

// Only ASCII 0 to 9 are kept, so separators, spaces, a carriage return and the digits of other
// scripts all drop out.
void TestTextHelpers::digitsOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("mixed") << "ab12c3"
                           << "123";
    QTest::newRow("device text") << " 0123:45.6\r"
                                 << "0123456";
    QTest::newRow("other scripts' digits are not 0 to 9") << QString::fromUtf8("\u0661\u0662 7") << "7";
}

void TestTextHelpers::digitsOnly()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(DigitsOnly(text), expected);
}

// Only the last dot of the last path part counts. Dots in folders are ignored, d.e.f gives d.e, a
// name with no dot is kept, and a path ending in a slash gives an empty name.
void TestTextHelpers::fileNameNoExt_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "/home/ana/Modelos/Relatorio.xltx"
                           << "Relatorio";
    QTest::newRow("dotted folder, no extension") << "/home/ana/my.folder/arquivo"
                                                 << "arquivo";
    QTest::newRow("dotted folder and name") << "/a/b.c/d.e.f"
                                            << "d.e";
    QTest::newRow("name only") << "aerion.db"
                               << "aerion";
    QTest::newRow("no extension") << "Leiame"
                                  << "Leiame";
    QTest::newRow("folder only") << "/home/ana/"
                                 << "";
}

void TestTextHelpers::fileNameNoExt()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(FileNameNoExt(path), expected);
}

QTEST_APPLESS_MAIN(TestTextHelpers)
#include "test_texthelpers.moc"
