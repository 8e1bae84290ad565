/*
 * Checks that halves round to the even neighbour, both to an int and to a whole double that works
 * beyond the range of int.
 */
#include "core/rounding.h"
#include "support/stricttest.h"

#include <QTest>

class TestRounding : public StrictTest
{
    Q_OBJECT

private slots:
    void roundHalfEven_data();
    void roundHalfEven();
    void beyondTheRangeOfInt_data();
    void beyondTheRangeOfInt();
};

// Halves go to the even side for negatives too, so -2.5 goes to -2. Anything off the half rounds
// to the nearer whole, so -0.51 goes to -1.
void TestRounding::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("0.5 to even 0") << 0.5 << 0;
    QTest::newRow("1.5 to even 2") << 1.5 << 2;
    QTest::newRow("2.5 to even 2") << 2.5 << 2;
    QTest::newRow("62.5 to even 62") << 62.5 << 62;
    QTest::newRow("-0.5 to even 0") << -0.5 << 0;
    QTest::newRow("-1.5 to even -2") << -1.5 << -2;
    QTest::newRow("-2.5 to even -2") << -2.5 << -2;
    QTest::newRow("below half") << 2.4999 << 2;
    QTest::newRow("above half") << 2.5001 << 3;
    QTest::newRow("negative above half") << -0.51 << -1;
    QTest::newRow("whole") << 3.0 << 3;
}

void TestRounding::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(RoundHalfEven(value), expected);
    QCOMPARE(RoundHalfEvenWhole(value), double(expected));
}

// Values past the range of int still round half to even, so 3e9 + 1.5 goes to 3e9 + 2. At 1e17 a
// double holds no fraction, so the value comes back unchanged.
void TestRounding::beyondTheRangeOfInt_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("half to even below") << 3e9 + 0.5 << 3e9;
    QTest::newRow("half to even above") << 3e9 + 1.5 << 3e9 + 2;
    QTest::newRow("negative half") << -5e9 - 2.5 << -5e9 - 2;
    QTest::newRow("above half") << 4e9 + 0.75 << 4e9 + 1;
    QTest::newRow("no fraction left") << 1e17 << 1e17;
}

void TestRounding::beyondTheRangeOfInt()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(RoundHalfEvenWhole(value), expected);
}

QTEST_APPLESS_MAIN(TestRounding)
#include "test_rounding.moc"
