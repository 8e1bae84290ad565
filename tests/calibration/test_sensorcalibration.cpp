// The Interface simulator's calibration commands: what they put into the readings.

#include "link/frame.h"
#include "link/interfaceprotocol.h"
#include "sensorcalibration.h"
#include "support/scriptedinterface.h"
#include "support/stricttest.h"

#include <QTest>
#include <numeric>

namespace {

// The pulses of n readings sent every 100 ms from startMs on.
QList<int> Readings(SensorCalibration& calibration, qint64 startMs, int n)
{
    QList<int> pulses;
    // Reading i falls at startMs + 100·i, so the first comes 100 ms after the start. A time with
    // no value gives -1.
    for (int i = 1; i <= n; ++i)
        pulses << calibration.pulsesAt(startMs + 100 * i).value_or(-1);
    return pulses;
}

int Sum(const QList<int>& values)
{
    // An empty list sums to 0.
    return std::accumulate(values.begin(), values.end(), 0);
}

} // namespace

class TestSensorCalibration : public StrictTest
{
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
    void strokeSpreadsItsPulses();
    void flowKeepsItsRate();
    void restAndBreathe();
    void readingsAreRewritten();
};

void TestSensorCalibration::commands_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("taken");

    QTest::newRow("stroke") << "stroke 111" << true;
    // A stroke may carry a time after its pulse count.
    QTest::newRow("stroke over a time") << "stroke 111 500" << true;
    QTest::newRow("flow") << "flow 18.5" << true;
    // Flow accepts a dot or a comma as the decimal separator, and the command word may be in any
    // case.
    QTest::newRow("flow with a comma") << "FLOW 18,5" << true;
    // Spaces around a command are ignored.
    QTest::newRow("rest") << " rest " << true;
    QTest::newRow("breathe") << "breathe" << true;
    QTest::newRow("stroke without pulses") << "stroke" << false;
    QTest::newRow("negative flow") << "flow -3" << false;
    QTest::newRow("flow of letters") << "flow fast" << false;
    QTest::newRow("rest with more") << "rest 5" << false;
    QTest::newRow("unknown") << "blow 3" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSensorCalibration::commands()
{
    QFETCH(QString, line);
    QFETCH(bool, taken);
    SensorCalibration calibration;
    // The second argument is the start time of the command in ms.
    QCOMPARE(calibration.command(line, 0), taken);
    // A refused command leaves the person breathing.
    if (!taken)
        QVERIFY(!calibration.pulsesAt(100).has_value());
}

void TestSensorCalibration::strokeSpreadsItsPulses()
{
    SensorCalibration calibration;
    QVERIFY(calibration.command(QStringLiteral("stroke 111"), 5000));
    const QList<int> pulses = Readings(calibration, 5000, 15);
    QCOMPARE(Sum(pulses), 111);
    // With no time given, the 111 pulses fall in the first ten readings: 9 × 11 + 12 = 111, with
    // the remainder in the last one.
    QCOMPARE(pulses.mid(0, 10), (QList<int>{11, 11, 11, 11, 11, 11, 11, 11, 11, 12}));
    // After the stroke the readings are 0, not absent.
    QCOMPARE(pulses.mid(10), (QList<int>{0, 0, 0, 0, 0}));

    QVERIFY(calibration.command(QStringLiteral("stroke 40 0"), 9000));
    // A time of 0 puts all 40 pulses into the first reading.
    QCOMPARE(Readings(calibration, 9000, 3), (QList<int>{40, 0, 0}));
}

void TestSensorCalibration::flowKeepsItsRate()
{
    SensorCalibration calibration;
    QVERIFY(calibration.command(QStringLiteral("flow 18.5"), 0));
    const QList<int> pulses = Readings(calibration, 0, 100);
    // 18.5 pulses per second over 100 readings of 100 ms (10 s) make 185.
    QCOMPARE(Sum(pulses), 185);
    for (int count : pulses)
        QVERIFY(count == 1 || count == 2);
}

void TestSensorCalibration::restAndBreathe()
{
    SensorCalibration calibration;
    // Before any command, no time has a pulse value.
    QVERIFY(!calibration.pulsesAt(100).has_value());
    QVERIFY(calibration.command(QStringLiteral("rest"), 0));
    // rest gives readings of 0.
    QCOMPARE(Readings(calibration, 0, 3), (QList<int>{0, 0, 0}));
    QVERIFY(calibration.command(QStringLiteral("breathe"), 300));
    // breathe goes back to having no value.
    QVERIFY(!calibration.pulsesAt(400).has_value());
}

void TestSensorCalibration::readingsAreRewritten()
{
    SensorCalibration calibration;
    // A frame that is not a reading, used to check that such frames pass through untouched.
    const QByteArray identify = BuildDeviceFrame(FunctionIdentify, QByteArray(1, char(DeviceInterface)));
    const QByteArray output =
        identify + ReadingFrame(9, 600, 100) + QByteArray("\x33\x44") + ReadingFrame(300, 0, 0);
    // The person breathing: nothing changes.
    QCOMPARE(calibration.apply(output, 100), output);

    // All 700 pulses go to the reading at 100 ms.
    QVERIFY(calibration.command(QStringLiteral("stroke 700 0"), 0));
    QByteArray rewritten = calibration.apply(output, 100);
    // Rewriting keeps the byte count of the output.
    QCOMPARE(rewritten.size(), output.size());
    const auto first = TakeFrame(rewritten);
    QVERIFY(first);
    // The identify frame comes through unchanged.
    QCOMPARE(*first, identify);
    const auto reading = TakeFrame(rewritten);
    QVERIFY(reading);
    QCOMPARE(ReadingPulses(FrameBytes(*reading)), 700);
    // The heart period field is expected to be 700 as well.
    QCOMPARE(ReadingHeartPeriod(FrameBytes(*reading)), 700);
    const auto next = TakeFrame(rewritten);
    QVERIFY(next);
    // The second reading in the same output, fed with 300 pulses, comes out with 0.
    QCOMPARE(ReadingPulses(FrameBytes(*next)), 0);

    // A frame sent with a wrong checksum keeps it wrong.
    QByteArray bad = ReadingFrame(9, 600, 100);
    // Adds one to the byte before the last, which the comment above treats as the checksum.
    bad[bad.size() - 2] = char(quint8(bad[bad.size() - 2]) + 1);
    QVERIFY(calibration.command(QStringLiteral("stroke 5 0"), 200));
    QByteArray badRewritten = calibration.apply(bad, 300);
    QByteArray probe = badRewritten;
    // The rewritten frame still fails to parse.
    QVERIFY(!TakeFrame(probe));
    // Undoing the same +1 makes the frame parse with the new pulse count. So the checksum was
    // recomputed for the new content and still carries the original offset.
    badRewritten[badRewritten.size() - 2] = char(quint8(badRewritten[badRewritten.size() - 2]) - 1);
    const auto repaired = TakeFrame(badRewritten);
    QVERIFY(repaired);
    QCOMPARE(ReadingPulses(FrameBytes(*repaired)), 5);
}

QTEST_GUILESS_MAIN(TestSensorCalibration)
#include "test_sensorcalibration.moc"
