/*
 * Checks the incline controller: when a change of direction calls for a pause and how long it
 * lasts, and when a moving incline has reached its checked target. The chosen command is recorded
 * at once. The command sent to the board lags behind it only during a reversal pause, staying off
 * until pauseOver.
 */
#include "board/incline.h"
#include "support/stricttest.h"

#include <QtTest>

using namespace bench;

class TestIncline : public StrictTest
{
    Q_OBJECT

private slots:
    // Commands are 0 off, 1 up and 2 down. Only a direct switch between up and down with a nonzero
    // interval is a reversal, and the pause is the interval in milliseconds: 2.0 s gives 2000.
    // Starting or ending at off, or repeating the same command, never pauses.
    void choose_data()
    {
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("next");
        QTest::addColumn<double>("interval");
        QTest::addColumn<bool>("reversal");
        QTest::addColumn<int>("pauseMs");
        QTest::newRow("up to down with 2.0 s") << 1 << 2 << 2.0 << true << 2000;
        QTest::newRow("down to up with 0.5 s") << 2 << 1 << 0.5 << true << 500;
        QTest::newRow("no pause set") << 1 << 2 << 0.0 << false << 0;
        QTest::newRow("from off") << 0 << 1 << 2.0 << false << 0;
        QTest::newRow("to off") << 2 << 0 << 2.0 << false << 0;
        QTest::newRow("same again") << 1 << 1 << 2.0 << false << 0;
    }
    void choose()
    {
        QFETCH(int, previous);
        QFETCH(int, next);
        QFETCH(double, interval);
        QFETCH(bool, reversal);
        QFETCH(int, pauseMs);
        InclineControl incline;
        incline.setCommand(quint8(previous));
        const InclineDecision decision = incline.choose(quint8(next), interval);
        QCOMPARE(decision.reversal, reversal);
        QCOMPARE(decision.pauseMs, pauseMs);
        // Whether or not a pause follows, the recorded command is always the new choice.
        QCOMPARE(int(incline.command()), next);
    }

    // During a reversal pause the configuration carries the incline off, whatever is chosen
    // meanwhile; the end of the pause sends the last choice.
    void pauseKeepsTheMotorOff()
    {
        InclineControl incline;
        incline.choose(InclineUp, 2.0);
        QCOMPARE(int(incline.sent()), int(InclineUp));
        QVERIFY(incline.choose(InclineDown, 2.0).reversal);
        QCOMPARE(int(incline.sent()), int(InclineOff));
        // Neither choice during the pause is a reversal: the first goes to off, the second starts
        // from off. The last one, up, is still remembered for when the pause ends.
        QVERIFY(!incline.choose(InclineOff, 2.0).reversal);
        QVERIFY(!incline.choose(InclineUp, 2.0).reversal);
        QCOMPARE(int(incline.command()), int(InclineUp));
        QCOMPARE(int(incline.sent()), int(InclineOff));
        incline.pauseOver();
        QCOMPARE(int(incline.sent()), int(InclineUp));
    }

    void targetReached_data()
    {
        // Only the checkbox and target of the current direction matter. Up is reached at or above
        // 50, down at or below 10, and off never reaches anything.
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("upChecked");
        QTest::addColumn<bool>("downChecked");
        QTest::addColumn<double>("position");
        QTest::addColumn<bool>("reached");
        // Targets: up to 50, down to 10.
        QTest::newRow("up, below the target") << 1 << true << true << 49.9999 << false;
        QTest::newRow("up, at the target") << 1 << true << false << 50.0 << true;
        QTest::newRow("up, target not checked") << 1 << false << true << 80.0 << false;
        QTest::newRow("down, at the target") << 2 << false << true << 10.0 << true;
        QTest::newRow("down, above the target") << 2 << true << true << 10.5 << false;
        QTest::newRow("down, target not checked") << 2 << true << false << 0.0 << false;
        QTest::newRow("off") << 0 << true << true << 50.0 << false;
    }
    void targetReached()
    {
        QFETCH(int, command);
        QFETCH(bool, upChecked);
        QFETCH(bool, downChecked);
        QFETCH(double, position);
        QFETCH(bool, reached);
        // The braces give, in order, the up checkbox, the up target 50, the down checkbox and the
        // down target 10.
        QCOMPARE(TargetReached(quint8(command), {upChecked, 50, downChecked, 10}, position), reached);
    }
};

QTEST_GUILESS_MAIN(TestIncline)
#include "test_incline.moc"
