/*
 * Drives the sensor test dialog TfrmAfericao against a ScriptedStation whose line is fed reading
 * frames before the dialog opens. Each test clicks Testar or Zerar or presses Escape. It then
 * checks the pulse count in cpPulsos, the status text in cpObs and which buttons are enabled. The
 * data-driven case covers scaling by hardware, readings that arrive after a pass has timed out,
 * and a count that wraps past 65535. Drain settles the station before the final checks, so nothing
 * is still on its way when they run.
 */
#include "calibration/frmafericao.h"
#include "sensorfixture.h"
#include "support/stricttest.h"
#include "support/windowshots.h"

class TestFrmAfericao : public StrictTest
{
    Q_OBJECT

private slots:
    void opensIdle();
    void sumsNewReadings_data();
    void sumsNewReadings();
    void escapeStopsAndZerarStartsAgain();
    void escapeWhileIdleKeepsTheDialog();
    void absentInterfaceDoesNothing();
    void textDeviceReadsNothing();
};

void TestFrmAfericao::opensIdle()
{
    ScriptedStation s;
    TfrmAfericao dialog(s.station);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Teste do Sensor"));
    QVERIFY(HasHeading(dialog, QStringLiteral("Pulsos")));
    // Opening idle shows a count of 0 and an empty status line, with both buttons enabled.
    QCOMPARE(Text(dialog, "cpPulsos"), QStringLiteral("0"));
    QCOMPARE(Text(dialog, "cpObs"), QString());
    QCOMPARE(Button(dialog, "btTestar")->text(), QStringLiteral("&Testar"));
    QCOMPARE(Button(dialog, "btZerar")->text(), QStringLiteral("&Zerar"));
    QVERIFY(Button(dialog, "btTestar")->isEnabled());
    QVERIFY(Button(dialog, "btZerar")->isEnabled());
    const QFont number = Find<QLabel>(dialog, "cpPulsos")->font();
    QCOMPARE(number.family(), QStringLiteral("Courier New"));
    QCOMPARE(number.pixelSize(), 51);
    QVERIFY(number.bold());
    CheckLayoutAndSave(dialog, QStringLiteral("teste-sensor"));
}

void TestFrmAfericao::sumsNewReadings_data()
{
    QTest::addColumn<int>("hardwareCode");
    QTest::addColumn<QList<int>>("readings");
    QTest::addColumn<int>("gapMs"); // between the readings: above 2000 ms a pass times out
    QTest::addColumn<int>("sum");

    QTest::newRow("Interface") << HardwareInterface << QList<int>{3, 3, 4} << 100 << 10;
    // HardwareDevice25 shows half the raw total: 3 + 3 + 4 = 10 is expected as 5.
    QTest::newRow("device 25 halves") << HardwareDevice25 << QList<int>{3, 3, 4} << 100 << 5;
    // A pass without a reading adds nothing, however late the next one comes.
    QTest::newRow("late readings") << HardwareInterface << QList<int>{3, 3, 4} << 4500 << 10;
    // The same 4500 ms gaps on device 25: the late readings still count and are still halved.
    QTest::newRow("late readings, device 25") << HardwareDevice25 << QList<int>{3, 3, 4} << 4500 << 5;
    // The running sum 60000 + 5536 + 7 = 65543 is expected as 7, so the count is taken modulo
    // 65536 (60000 + 5536 lands exactly on 65536, shown as 0).
    QTest::newRow("past 65535") << HardwareInterface << QList<int>{60000, 5536, 7} << 100 << 7;
}

void TestFrmAfericao::sumsNewReadings()
{
    QFETCH(int, hardwareCode);
    QFETCH(QList<int>, readings);
    QFETCH(int, gapMs);
    QFETCH(int, sum);

    ScriptedStation s(hardwareCode);
    // Pulses waiting from before the test are purged.
    s.line().feed(ReadingFrame(50, 600, 100));
    // The readings go on the line after the 50-pulse frame and before the dialog exists, so that
    // frame must be dropped by the purge checked at the end.
    s.feedReadings(readings, gapMs);
    TfrmAfericao dialog(s.station);
    dialog.show();

    QTest::mouseClick(Button(dialog, "btTestar"), Qt::LeftButton);
    QVERIFY(dialog.testing());
    // While collecting, both buttons are disabled and cpObs tells the user to press Escape.
    QCOMPARE(Text(dialog, "cpObs"), QStringLiteral(" Coletando...\n (Pressione ESC para encerrar)"));
    QVERIFY(!Button(dialog, "btTestar")->isEnabled());
    QVERIFY(!Button(dialog, "btZerar")->isEnabled());
    // Time of the last reading on the station clock: in the late rows, 3 readings × 4500 ms put it
    // 13500 ms after now.
    const qint64 lastReading = s.clock->nowMs() + qint64(readings.size()) * gapMs;
    QTRY_COMPARE_WITH_TIMEOUT(Text(dialog, "cpPulsos"), QString::number(sum), PatienceMs);
    // Well past the last reading, every pass since has timed out and added nothing.
    QTRY_VERIFY_WITH_TIMEOUT(s.clock->nowMs() > lastReading + 10000, PatienceMs);
    // Lets queued station work finish so the count compared next can no longer change.
    Drain(s.station);
    QCOMPARE(Text(dialog, "cpPulsos"), QString::number(sum));
    QVERIFY(s.line().eventNames().contains(QStringLiteral("purge")));
    // Only the station's link thread remains, so the test left no other thread running.
    QCOMPARE(s.threads->threads(), QSet<QThread*>{s.station.linkThread()});
}

void TestFrmAfericao::escapeStopsAndZerarStartsAgain()
{
    ScriptedStation s;
    // 4 + 5 pulses give the 9 awaited below.
    s.feedReadings({4, 5});
    TfrmAfericao dialog(s.station);
    dialog.show();
    QTest::mouseClick(Button(dialog, "btTestar"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Text(dialog, "cpPulsos"), QStringLiteral("9"), PatienceMs);

    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Escape stops collecting without closing the dialog and clears cpObs. It keeps the count and
    // leaves only Zerar enabled, so a new test needs the count reset first.
    QVERIFY(!dialog.testing());
    QVERIFY(dialog.isVisible());
    QCOMPARE(Text(dialog, "cpObs"), QString());
    QCOMPARE(Text(dialog, "cpPulsos"), QStringLiteral("9"));
    QVERIFY(Button(dialog, "btZerar")->isEnabled());
    QVERIFY(!Button(dialog, "btTestar")->isEnabled());

    QTest::mouseClick(Button(dialog, "btZerar"), Qt::LeftButton);
    // Zerar sets the count back to 0 and swaps the buttons: Testar enabled, Zerar disabled.
    QCOMPARE(Text(dialog, "cpPulsos"), QStringLiteral("0"));
    QVERIFY(Button(dialog, "btTestar")->isEnabled());
    QVERIFY(!Button(dialog, "btZerar")->isEnabled());

    // The next test counts from 0 again. The link is idle: the last pass ran out before Escape.
    Drain(s.station);
    // A single reading of 6 must show 6, not 15, which proves the new test started from 0.
    s.feedReadings({6});
    QTest::mouseClick(Button(dialog, "btTestar"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Text(dialog, "cpPulsos"), QStringLiteral("6"), PatienceMs);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.testing());
}

void TestFrmAfericao::escapeWhileIdleKeepsTheDialog()
{
    ScriptedStation s;
    TfrmAfericao dialog(s.station);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    // The dialog stays open with its result still 0, so Escape with no test running does not close
    // it.
    QCOMPARE(dialog.result(), 0);
}

void TestFrmAfericao::absentInterfaceDoesNothing()
{
    ScriptedStation s;
    TfrmAfericao dialog(s.station);
    dialog.show();
    // The Interface is marked absent only after the dialog has opened.
    s.station.SetSensorIcon(SensorInterface, SensorRed);
    QTest::mouseClick(Button(dialog, "btTestar"), Qt::LeftButton);
    // Testar then starts nothing and leaves the dialog exactly as it was.
    QVERIFY(!dialog.testing());
    QVERIFY(Button(dialog, "btTestar")->isEnabled());
    QCOMPARE(Text(dialog, "cpObs"), QString());
}

void TestFrmAfericao::textDeviceReadsNothing()
{
    ScriptedStation s(HardwareDevice2313);
    s.feedReadings({8});
    // Bytes waiting on the line before the test; comparing them after Drain shows the dialog
    // consumed none on this hardware.
    const int waiting = s.line().pending();
    TfrmAfericao dialog(s.station);
    dialog.show();
    QTest::mouseClick(Button(dialog, "btTestar"), Qt::LeftButton);
    QVERIFY(dialog.testing());
    QCOMPARE(Text(dialog, "cpPulsos"), QStringLiteral("0"));
    Drain(s.station);
    QCOMPARE(s.line().pending(), waiting);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.testing());
    // Escape still ends testing, and the count never moved from 0.
    QCOMPARE(Text(dialog, "cpPulsos"), QStringLiteral("0"));
}

QTEST_MAIN(TestFrmAfericao)
#include "test_frmafericao.moc"
