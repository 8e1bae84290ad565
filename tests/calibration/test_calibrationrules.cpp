/*
 * Checks the calibration rules and the pulse tally as plain functions, with no link, thread or
 * window involved. The rules covered are the index computed from a volume and a pulse count, how a
 * typed index is rewritten and whether it is accepted, the arrow steps and their bounds, parsing
 * of typed numbers, where the edit box sits for a given text length, and the ten-second flow
 * countdown. Each data-driven slot pairs a _data function, which lists rows, with a slot that
 * fetches those columns and compares the function's result to them.
 */
#include "calibration/calibrationrules.h"
#include "calibration/pulsetally.h"
#include "link/interfaceprotocol.h"
#include "support/stricttest.h"

#include <QTest>

// Registering the enum lets QTest use CalibrationType as a column type in the data tables below.
Q_DECLARE_METATYPE(CalibrationType)

class TestCalibrationRules : public StrictTest
{
    Q_OBJECT

private slots:
    void index_data();
    void index();
    void indexFieldRewrite_data();
    void indexFieldRewrite();
    void arrowsStopAtTheirBounds();
    void volumeStepsDoNotDrift();
    void typedNumbers_data();
    void typedNumbers();
    void editPlacement_data();
    void editPlacement();
    void flowCountdown_data();
    void flowCountdown();
    void tally_data();
    void tally();
    void tallyWrapsAt16Bits();
};

void TestCalibrationRules::index_data()
{
    QTest::addColumn<CalibrationType>("type");
    QTest::addColumn<double>("volume");
    QTest::addColumn<int>("pulses");
    QTest::addColumn<QString>("index");

    // Both rows work out to the same index. For the syringe, 3 l divided by 111 pulses is
    // 0,027027. For the flow, 30 l/min over the ten seconds of the countdown is 5 l, and 5 divided
    // by 185 is 0,027027.
    QTest::newRow("syringe 3 l, 111 pulses") << CalibrationType::Seringa << 3.0 << 111 << "0,027027";
    QTest::newRow("flow 30 l/min, 185 pulses") << CalibrationType::FluxoContinuo << 30.0 << 185 << "0,027027";
    // A zero pulse count, or a zero volume, yields a zero index rather than a division failure.
    QTest::newRow("no pulses") << CalibrationType::Seringa << 3.0 << 0 << "0,000000";
    QTest::newRow("no pulses, flow") << CalibrationType::FluxoContinuo << 30.0 << 0 << "0,000000";
    QTest::newRow("no volume") << CalibrationType::Seringa << 0.0 << 50 << "0,000000";
    // At the top of the range a single pulse gives the volume itself, printed with six decimals.
    QTest::newRow("one pulse, largest volume") << CalibrationType::Seringa << 9999.9 << 1 << "9999,900000";
}

void TestCalibrationRules::index()
{
    QFETCH(CalibrationType, type);
    QFETCH(double, volume);
    QFETCH(int, pulses);
    QFETCH(QString, index);
    QCOMPARE(CalibrationIndexText(type, volume, pulses), index);
}

void TestCalibrationRules::indexFieldRewrite_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("acceptable");

    // A typed index is shown with a comma and six decimals, so "0,0270276" rounds to 0,027028.
    // Zero is shown but not accepted. Text that cannot be read is shown as 0,000000 and rejected.
    // A negative value is shown as it was typed but is still not accepted.
    QTest::newRow("stored default") << "0,027000"
                                    << "0,027000" << true;
    QTest::newRow("short") << "0,03"
                           << "0,030000" << true;
    QTest::newRow("rounded") << "0,0270276"
                             << "0,027028" << true;
    QTest::newRow("whole") << "2"
                           << "2,000000" << true;
    QTest::newRow("zero") << "0"
                          << "0,000000" << false;
    QTest::newRow("zero with decimals") << "0,000000"
                                        << "0,000000" << false;
    QTest::newRow("decimal point") << "0.027"
                                   << "0,000000" << false;
    QTest::newRow("two commas") << "0,0,2"
                                << "0,000000" << false;
    QTest::newRow("empty") << ""
                           << "0,000000" << false;
    QTest::newRow("negative") << "-0,5"
                              << "-0,500000" << false;
}

void TestCalibrationRules::indexFieldRewrite()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, acceptable);
    QCOMPARE(RewrittenIndexText(typed), shown);
    QCOMPARE(IndexAcceptable(typed), acceptable);
}

void TestCalibrationRules::arrowsStopAtTheirBounds()
{
    // The arrows step by 0,1 l and by one pulse. They clamp at 0 below and at 9999,9 l or 9999
    // pulses above.
    QCOMPARE(VolumeDown(0), 0.0);
    QCOMPARE(VolumeUp(0), 0.1);
    QCOMPARE(VolumeUp(9999.8), 9999.9);
    QCOMPARE(VolumeUp(9999.9), 9999.9);
    QCOMPARE(PulsesDown(0), 0);
    QCOMPARE(PulsesUp(0), 1);
    QCOMPARE(PulsesUp(9998), 9999);
    QCOMPARE(PulsesUp(9999), 9999);
    QCOMPARE(PulsesDown(9999), 9998);
    // A count read above the arrows' range only comes down.
    QCOMPARE(PulsesUp(12000), 12000);
    QCOMPARE(PulsesDown(12000), 11999);
}

void TestCalibrationRules::volumeStepsDoNotDrift()
{
    // Thirty steps of 0,1 must land exactly on 3,00, and thirty steps back must land exactly on 0.
    // Repeatedly adding 0.1 in double arithmetic does not land on these values exactly, so the
    // results are compared after each full run.
    double volume = 0;
    for (int i = 0; i < 30; ++i)
        volume = VolumeUp(volume);
    QCOMPARE(VolumeText(volume), QStringLiteral("3,00"));
    for (int i = 0; i < 30; ++i)
        volume = VolumeDown(volume);
    QCOMPARE(volume, 0.0);
    QCOMPARE(VolumeDown(volume), 0.0);
}

void TestCalibrationRules::typedNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("volumeRead");
    QTest::addColumn<double>("volume");
    QTest::addColumn<bool>("pulsesRead");
    QTest::addColumn<int>("pulses");

    // A volume takes a decimal comma and stops at 9999,9. Pulses take whole numbers only, so
    // "10000" is accepted as a pulse count but not as a volume. A decimal point, a lone comma, two
    // commas, empty text or a minus sign are refused by both.
    QTest::newRow("comma") << "3,05" << true << 3.05 << false << 0;
    QTest::newRow("whole") << "111" << true << 111.0 << true << 111;
    QTest::newRow("zero") << "0" << true << 0.0 << true << 0;
    QTest::newRow("largest volume") << "9999,9" << true << 9999.9 << false << 0;
    QTest::newRow("above the volumes") << "10000" << false << 0.0 << true << 10000;
    QTest::newRow("decimal point") << "3.05" << false << 0.0 << false << 0;
    QTest::newRow("lone comma") << "," << false << 0.0 << false << 0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0 << false << 0;
    QTest::newRow("empty") << "" << false << 0.0 << false << 0;
    QTest::newRow("negative") << "-1" << false << 0.0 << false << 0;
}

void TestCalibrationRules::typedNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, volumeRead);
    QFETCH(double, volume);
    QFETCH(bool, pulsesRead);
    QFETCH(int, pulses);
    QCOMPARE(ParseVolume(text).has_value(), volumeRead);
    if (volumeRead)
        QCOMPARE(*ParseVolume(text), volume);
    QCOMPARE(ParsePulses(text).has_value(), pulsesRead);
    if (pulsesRead)
        QCOMPARE(*ParsePulses(text), pulses);
}

void TestCalibrationRules::editPlacement_data()
{
    QTest::addColumn<bool>("volume");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");

    // Each extra character of a volume moves the box 10, 9 and then 8 pixels to the left and
    // widens it by 16. The pulse box stays 70 wide for one or two characters, then grows to 80 and
    // 90. A six-character count gets the same placement as four characters.
    QTest::newRow("volume 0,00") << true << 4 << 62 << 81;
    QTest::newRow("volume 10,00") << true << 5 << 52 << 97;
    QTest::newRow("volume 100,00") << true << 6 << 43 << 113;
    QTest::newRow("volume 9999,90") << true << 7 << 35 << 129;
    QTest::newRow("pulses 0") << false << 1 << 90 << 70;
    QTest::newRow("pulses 10") << false << 2 << 81 << 70;
    QTest::newRow("pulses 111") << false << 3 << 71 << 80;
    QTest::newRow("pulses 9999") << false << 4 << 70 << 90;
    QTest::newRow("pulses read past the arrows") << false << 6 << 70 << 90;
}

void TestCalibrationRules::editPlacement()
{
    QFETCH(bool, volume);
    QFETCH(int, length);
    QFETCH(int, left);
    QFETCH(int, width);
    QCOMPARE(volume ? VolumeEditPlacement(length) : PulsesEditPlacement(length),
             (EditPlacement{left, width}));
}

void TestCalibrationRules::flowCountdown_data()
{
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<int>("left");
    QTest::addColumn<bool>("over");

    // The seconds left are 10 minus the whole seconds elapsed: 999 ms gives 10, 1000 ms gives 9
    // and 9999 ms gives 1. The reading is over only once the time is strictly past 10000 ms.
    QTest::newRow("start") << qint64(0) << 10 << false;
    QTest::newRow("first second") << qint64(999) << 10 << false;
    QTest::newRow("second second") << qint64(1000) << 9 << false;
    QTest::newRow("last second") << qint64(9999) << 1 << false;
    // The reading of the tenth second's end still belongs to the ten seconds.
    QTest::newRow("ten seconds") << qint64(10000) << 0 << false;
    QTest::newRow("past ten seconds") << qint64(10001) << 0 << true;
    QTest::newRow("long past") << qint64(15000) << 0 << true;
}

void TestCalibrationRules::flowCountdown()
{
    QFETCH(qint64, elapsedMs);
    QFETCH(int, left);
    QFETCH(bool, over);
    QCOMPARE(FlowSecondsLeft(elapsedMs), left);
    QCOMPARE(FlowReadingOver(elapsedMs), over);
}

void TestCalibrationRules::tally_data()
{
    QTest::addColumn<int>("hardwareCode");
    QTest::addColumn<QList<int>>("readings");
    QTest::addColumn<QList<int>>("sums");

    // The Interface adds each reading as it comes. Device 25 halves each reading and carries the
    // odd pulse. For readings 3, 3, 4: 3 gives 1 with a carry of 1, then 3+1 gives 2 for a sum of
    // 3, then 4 gives 2 for a sum of 5.
    QTest::newRow("Interface") << HardwareInterface << QList<int>{3, 3, 4} << QList<int>{3, 6, 10};
    // The odd pulse is carried to the next reading.
    QTest::newRow("device 25") << HardwareDevice25 << QList<int>{3, 3, 4} << QList<int>{1, 3, 5};
    // Traced: 1 gives 0 with a carry, 1+1 gives 1, the next 1 gives 0 with a carry, and the last
    // 1+1 gives 1, for sums of 0, 1, 1, 2.
    QTest::newRow("device 25, ones") << HardwareDevice25 << QList<int>{1, 1, 1, 1} << QList<int>{0, 1, 1, 2};
    QTest::newRow("empty readings") << HardwareInterface << QList<int>{5, 0, 0, 2} << QList<int>{5, 5, 5, 7};
}

void TestCalibrationRules::tally()
{
    QFETCH(int, hardwareCode);
    QFETCH(QList<int>, readings);
    QFETCH(QList<int>, sums);
    // A fresh tally is made for each row, and its sum is recorded after every add.
    PulseTally tally(hardwareCode);
    QList<int> seen;
    for (int pulses : readings) {
        tally.add(pulses);
        seen << tally.sum();
    }
    QCOMPARE(seen, sums);
}

void TestCalibrationRules::tallyWrapsAt16Bits()
{
    PulseTally tally(HardwareInterface);
    // The sum is a quint16, so 65000+535 reaches 65535, adding 1 wraps it to 0, and counting then
    // continues from there.
    tally.add(65000);
    tally.add(535);
    QCOMPARE(tally.sum(), quint16(65535));
    tally.add(1);
    QCOMPARE(tally.sum(), quint16(0));
    tally.add(10);
    QCOMPARE(tally.sum(), quint16(10));

    // The sensor check reads pulses with the Interface and with device 25, but not with device
    // 2313.
    QVERIFY(SensorCheckReads(HardwareInterface));
    QVERIFY(SensorCheckReads(HardwareDevice25));
    QVERIFY(!SensorCheckReads(HardwareDevice2313));
}

QTEST_GUILESS_MAIN(TestCalibrationRules)
#include "test_calibrationrules.moc"
