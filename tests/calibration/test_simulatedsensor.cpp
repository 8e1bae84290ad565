// The sensor check and the calibration against the Interface simulator on a pseudo-terminal,
// through the real serial port, the calibration commands of the simulator standing in for the
// syringe and the flow.

#include "calibration/frmafericao.h"
#include "calibration/frmcalibracao.h"
#include "link/qtserialio.h"
#include "sensorfixture.h"
#include "support/simulatorprocess.h"
#include "support/stricttest.h"
#include "support/windowshots.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The simulator taking commands on its standard input, and a station polling it until it reads.
struct SimulatedStation
{
    // Members are built in declaration order before this body runs, so the simulator already has
    // its pseudo-terminal here. The thread-recording factory wraps the Qt serial factory, so each
    // thread that uses the port lands in threads. The device lambda hands the link the simulator's
    // path.
    SimulatedStation()
    {
        const QString device = simulator.device();
        station = std::make_unique<StationLink>(
            LinkDevices{ThreadRecordingFactory(QtSerialFactory(), threads), std::make_shared<SystemClock>(),
                        [device] { return device; }, true});
        station->link()->configure(device, HardwareInterface, true);
        station->EnableSensorPolling(true);
    }

    // Reading, then polling off as the commands leave it, the sensor at rest.
    bool ready(int hardwareCode)
    {
        // Each wait gives up after PatienceMs, and ready() then returns false, which the tests
        // turn into a failed QVERIFY. The steps keep their order: reading first, then the hardware
        // code, then the rest command.
        if (!QTest::qWaitFor([this] { return station->status().linkState == LinkReading; }, PatienceMs))
            return false;
        station->EnableSensorPolling(false);
        // Reconfiguring with the wanted hardware code, and waiting until the status reports it,
        // makes the dialogs start against that code rather than the one the constructor set.
        station->link()->configure(simulator.device(), hardwareCode, true);
        return QTest::qWaitFor([&] { return station->status().hardwareCode == hardwareCode; }, PatienceMs) &&
               command(QStringLiteral("rest"));
    }

    // A calibration command, in force once the simulator echoes it.
    bool command(const QString& line)
    {
        // A failed write returns false at once. Otherwise the echo must appear within PatienceMs,
        // and the whole output so far is searched for it.
        return simulator.sendLine(line) &&
               QTest::qWaitFor([&] { return simulator.output().contains(QStringLiteral("= ") + line); },
                               PatienceMs);
    }

    bool onlyTheLinkThreadUsedThePort() const
    {
        // This is set equality, so the check fails if any other thread used the port. It also
        // fails if the port was never used, since an empty set differs from the one-thread set.
        return threads->threads() == QSet<QThread*>{station->linkThread()};
    }

    // Declared first, so it is destroyed last, after the station has been torn down.
    SimulatorProcess simulator{
        QStringLiteral("interface-sim"), {QStringLiteral("--control"), QStringLiteral("-")}, PatienceMs};
    std::shared_ptr<ThreadLog> threads = std::make_shared<ThreadLog>();
    std::unique_ptr<StationLink> station;
};

} // namespace

class TestSimulatedSensor : public StrictTest
{
    Q_OBJECT

private slots:
    void calibrationReadsASyringeStroke();
    void calibrationFlowCountsDownTenSeconds();
    void sensorCheckSumsUntilEscape_data();
    void sensorCheckSumsUntilEscape();
};

void TestSimulatedSensor::calibrationReadsASyringeStroke()
{
    SimulatedStation s;
    QVERIFY(!s.simulator.device().isEmpty());
    QVERIFY(s.ready(HardwareInterface));
    TfrmCalibracao dialog(*s.station);
    dialog.show();
    // Clicking the label, typing 3 and confirming sets the syringe volume to 3 litres before any
    // pulses are read.
    QTest::mouseClick(Find<QLabel>(dialog, "instLitro"), Qt::LeftButton);
    QTest::keyClicks(Find<QLineEdit>(dialog, "cpLitro"), QStringLiteral("3"));
    QTest::mouseClick(Button(dialog, "btLitroOK"), Qt::LeftButton);

    QTest::mouseClick(Button(dialog, "btLerPulsos"), Qt::LeftButton);
    // The stroke is commanded only after the dialog has started reading.
    QVERIFY(s.command(QStringLiteral("stroke 111 500")));
    QTRY_COMPARE_WITH_TIMEOUT(Text(dialog, "instPulso"), QStringLiteral("111"), PatienceMs);
    CheckLayoutAndSave(dialog, QStringLiteral("calibracao-seringa"));
    // The stroke is over: the readings go on without pulses.
    QTest::qWait(600);
    // Six hundred milliseconds after the stroke the count must still be 111 and the reading still
    // running: the end of the stroke ends the pulses, not the reading.
    QCOMPARE(Text(dialog, "instPulso"), QStringLiteral("111"));
    QVERIFY(dialog.reading());

    QTest::mouseClick(Button(dialog, "btPulsoOK"), Qt::LeftButton);
    QCOMPARE(dialog.pulses(), 111);
    // The calibration index is 3 litres over 111 pulses, 0,027027 litres a pulse, shown with six
    // decimals and a decimal comma.
    QCOMPARE(Text(dialog, "cpIC"), QStringLiteral("0,027027"));
    QVERIFY(s.onlyTheLinkThreadUsedThePort());
}

void TestSimulatedSensor::calibrationFlowCountsDownTenSeconds()
{
    SimulatedStation s;
    QVERIFY(s.ready(HardwareInterface));
    TfrmCalibracao dialog(*s.station);
    dialog.show();
    // Choosing RadioButton2 and entering 30 sets up the timed flow reading in place of the syringe
    // stroke.
    QTest::mouseClick(Find<QRadioButton>(dialog, "RadioButton2"), Qt::LeftButton);
    QTest::mouseClick(Find<QLabel>(dialog, "instLitro"), Qt::LeftButton);
    QTest::keyClicks(Find<QLineEdit>(dialog, "cpLitro"), QStringLiteral("30"));
    QTest::mouseClick(Button(dialog, "btLitroOK"), Qt::LeftButton);
    // 30 l/min through a sensor of 0,027027 l per pulse.
    QVERIFY(s.command(QStringLiteral("flow 18.5")));

    // 30 l/min over 0,027027 l a pulse is 1110 pulses a minute, the 18,5 a second commanded above.
    QTest::mouseClick(Button(dialog, "btLerPulsos"), Qt::LeftButton);
    auto* remaining = Find<QLabel>(dialog, "lbFluxoTempo");
    QStringList shown;
    QElapsedTimer clock;
    clock.start();
    // Polling every 20 ms, each new text of the countdown label is kept once, so shown ends as the
    // run of distinct texts. The fourth text triggers the snapshot mid-countdown, and PatienceMs
    // bounds the loop if the reading never stops.
    while (dialog.reading() && clock.elapsed() < PatienceMs) {
        if (remaining->isVisible() && (shown.isEmpty() || shown.last() != remaining->text())) {
            shown << remaining->text();
            if (shown.size() == 4)
                CheckLayoutAndSave(dialog, QStringLiteral("calibracao-fluxo"));
        }
        QTest::qWait(20);
    }
    QVERIFY(!dialog.reading());
    QVERIFY(!remaining->isVisible());
    // The reading must have lasted at least 9,9 s: ten one-second steps with 100 ms of slack.
    QVERIFY2(clock.elapsed() >= 9900, qPrintable(QString::number(clock.elapsed())));
    QStringList countdown;
    for (int left = 10; left >= 1; --left)
        countdown << QStringLiteral("Tempo Restante: %1s").arg(left);
    // Only the first ten texts are compared, 10s down to 1s.
    QCOMPARE(shown.mid(0, 10), countdown);
    // Ten seconds of 18,5 pulses a second, give or take the reading under way at either end.
    QVERIFY2(qAbs(dialog.pulses() - 185) <= 3, qPrintable(QString::number(dialog.pulses())));
    // Polling is on again after the timed reading, though ready() had switched it off.
    QVERIFY(s.station->pollingEnabled());
    QVERIFY(s.onlyTheLinkThreadUsedThePort());
}

void TestSimulatedSensor::sensorCheckSumsUntilEscape_data()
{
    QTest::addColumn<int>("hardwareCode");
    QTest::addColumn<int>("pulses");
    QTest::addColumn<int>("sum");

    QTest::newRow("Interface") << HardwareInterface << 250 << 250;
    // With device 25 the dialog is expected to show half the pulses, truncated, so 251 pulses give
    // 125. With Interface the sum equals the pulse count.
    QTest::newRow("device 25") << HardwareDevice25 << 251 << 125;
}

void TestSimulatedSensor::sensorCheckSumsUntilEscape()
{
    QFETCH(int, hardwareCode);
    QFETCH(int, pulses);
    QFETCH(int, sum);

    SimulatedStation s;
    QVERIFY(s.ready(hardwareCode));
    TfrmAfericao dialog(*s.station);
    dialog.show();
    QTest::mouseClick(Button(dialog, "btTestar"), Qt::LeftButton);
    QVERIFY(s.command(QStringLiteral("stroke %1 500").arg(pulses)));
    QTRY_COMPARE_WITH_TIMEOUT(Text(dialog, "cpPulsos"), QString::number(sum), PatienceMs);
    CheckLayoutAndSave(dialog, QStringLiteral("teste-sensor-%1").arg(hardwareCode));

    // The key goes to the dialog itself, and the test must have ended before the next stroke is
    // sent.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.testing());
    // After Escape nothing more is counted.
    QVERIFY(s.command(QStringLiteral("stroke 40 100")));
    QTest::qWait(500);
    QCOMPARE(Text(dialog, "cpPulsos"), QString::number(sum));
    QVERIFY(s.onlyTheLinkThreadUsedThePort());
}

QTEST_MAIN(TestSimulatedSensor)
#include "test_simulatedsensor.moc"
