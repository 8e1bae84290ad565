/*
 * Checks the byte and reading helpers as Qt data-driven pairs: joining two bytes into a word,
 * filling a fixed array, finding the 1-based position of a maximum and finding the most frequent
 * reading.
 */
#include "core/readings.h"
#include "support/stricttest.h"

#include <QTest>
#include <array>

using Readings = QList<qint16>;
using Bytes = QList<quint8>;

class TestReadings : public StrictTest
{
    Q_OBJECT

private slots:
    void word16_data();
    void word16();
    void fillWords_data();
    void fillWords();
    void indexOfMax_data();
    void indexOfMax();
    void modeOfReadings_data();
    void modeOfReadings();
};

// The high byte counts 256 times, so 0x12 and 0x34 give 0x1234, and 255 and 255 give 65535.
void TestReadings::word16_data()
{
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("expected");
    QTest::newRow("zero") << 0 << 0 << 0;
    QTest::newRow("high byte only") << 1 << 0 << 256;
    QTest::newRow("mixed") << 0x12 << 0x34 << 0x1234;
    QTest::newRow("largest") << 255 << 255 << 65535;
}

void TestReadings::word16()
{
    QFETCH(int, high);
    QFETCH(int, low);
    QFETCH(int, expected);
    QCOMPARE(Word16(static_cast<quint8>(high), static_cast<quint8>(low)), expected);
}

// Only the first count words take the value 0, and the rest keep their 7. A negative count fills
// none, and a count of 20 stops at the array's 10.
void TestReadings::fillWords_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("filled");
    QTest::newRow("part") << 4 << 4;
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("negative count") << -1 << 0;
    QTest::newRow("more than the array") << 20 << 10;
}

void TestReadings::fillWords()
{
    QFETCH(int, count);
    QFETCH(int, filled);
    std::array<quint16, 10> words;
    words.fill(7);
    FillWords(words, count, 0);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(words[i], i < filled ? 0 : 7);
}

// The result is a 1-based position among the first n values, the earliest of equal maxima, and 1
// when n is 0.
void TestReadings::indexOfMax_data()
{
    QTest::addColumn<Bytes>("values");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("expected");
    QTest::newRow("n 0 gives 1") << Bytes{} << 0 << 1;
    QTest::newRow("single") << Bytes{5} << 1 << 1;
    QTest::newRow("first of equal maxima") << Bytes{3, 7, 7, 1} << 4 << 2;
    QTest::newRow("only the first n count") << Bytes{3, 7, 7, 9} << 3 << 2;
    QTest::newRow("maximum last") << Bytes{1, 2, 3} << 3 << 3;
}

void TestReadings::indexOfMax()
{
    QFETCH(Bytes, values);
    QFETCH(int, n);
    QFETCH(int, expected);
    QCOMPARE(IndexOfMax(values, n), expected);
}

// The most frequent of the first n readings wins, and a tie goes to the one that appeared first.
// The reading 300 counts as its low byte, 300 - 256 = 44.
void TestReadings::modeOfReadings_data()
{
    QTest::addColumn<Readings>("readings");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("expected");
    QTest::newRow("tie goes to the earliest") << Readings{120, 121, 120, 121} << 4 << 120;
    QTest::newRow("single reading") << Readings{130} << 1 << 130;
    QTest::newRow("most frequent wins") << Readings{120, 121, 121, 120, 121} << 5 << 121;
    QTest::newRow("later majority") << Readings{121, 120, 120} << 3 << 120;
    QTest::newRow("only the first n count") << Readings{120, 130, 130, 130} << 1 << 120;
    QTest::newRow("low byte") << Readings{300} << 1 << 44;
}

void TestReadings::modeOfReadings()
{
    QFETCH(Readings, readings);
    QFETCH(int, n);
    QFETCH(int, expected);
    QCOMPARE(ModeOfReadings(readings, n), expected);
}

QTEST_APPLESS_MAIN(TestReadings)
#include "test_readings.moc"
