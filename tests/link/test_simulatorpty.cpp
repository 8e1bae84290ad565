/*
 * Drives a StationLink over the real serial port against the Interface simulator process, whose
 * pseudo-terminal path is simulator.device(). Connect builds the link with that path as its port
 * source, configures it and switches on sensor polling. The first two tests then poll the link's
 * status, its sensor icons or the simulator's printed output until each reaches the expected value
 * or PatienceMs runs out. The last test skips StationLink and runs TestCommunication straight
 * against a simulator started with another device code.
 */
#include "link/communicationtest.h"
#include "link/interfaceprotocol.h"
#include "link/qtserialio.h"
#include "link/stationlink.h"
#include "support/simulatorprocess.h"
#include "support/stricttest.h"

#include <QTest>

namespace {

constexpr int PatienceMs = 20000; // nothing waits this long when all is well

const QString InterfaceSim = QStringLiteral("interface-sim");

// The caller owns the returned link. Each test declares its unique_ptr after the simulator, so the
// link is destroyed first at scope end. The lambda captures device by value, so the path it
// returns does not depend on the argument's lifetime.
StationLink* Connect(const QString& device)
{
    auto* station = new StationLink({QtSerialFactory(), std::make_shared<SystemClock>(),
                                     [device] { return device; }, OlderElectronicsAccepted()});
    station->link()->configure(QStringLiteral("COM1"), HardwareInterface, true);
    station->EnableSensorPolling(true);
    return station;
}

} // namespace

// The real serial port against the Interface simulator on a pseudo-terminal.
class TestSimulatorPty : public StrictTest
{
    Q_OBJECT

private slots:
    void reachesReadingAndAcknowledges();
    void readingsWithoutPulsesShowYellow();
    void communicationTestMeetsTheTextDevice();
};

void TestSimulatorPty::reachesReadingAndAcknowledges()
{
    SimulatorProcess simulator(InterfaceSim, {QStringLiteral("--verbose")}, PatienceMs);
    QVERIFY(!simulator.device().isEmpty());
    std::unique_ptr<StationLink> station(Connect(simulator.device()));

    // The link must first reach the reading state and save the simulator's device as its port.
    // Then the simulator's output must show "<- 08", and the interface icon must turn green.
    QTRY_COMPARE_WITH_TIMEOUT(station->status().linkState, int(LinkReading), PatienceMs);
    QCOMPARE(station->status().savedPort, simulator.device());
    QTRY_VERIFY_WITH_TIMEOUT(simulator.output().contains(QStringLiteral("<- 08")), PatienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(station->GetSensorIcon(SensorInterface), int(SensorGreen), PatienceMs);
}

void TestSimulatorPty::readingsWithoutPulsesShowYellow()
{
    // With pulses and beats switched off, the link still reaches the reading state. The interface
    // and heart-rate icons end up yellow instead of green.
    SimulatorProcess simulator(
        InterfaceSim,
        {QStringLiteral("--no-pulses"), QStringLiteral("--no-beats"), QStringLiteral("--verbose")},
        PatienceMs);
    std::unique_ptr<StationLink> station(Connect(simulator.device()));

    QTRY_COMPARE_WITH_TIMEOUT(station->status().linkState, int(LinkReading), PatienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(station->GetSensorIcon(SensorInterface), int(SensorYellow), PatienceMs);
    QCOMPARE(station->GetSensorIcon(SensorHeartRate), int(SensorYellow));
}

void TestSimulatorPty::communicationTestMeetsTheTextDevice()
{
    SimulatorProcess simulator(
        InterfaceSim, {QStringLiteral("--device"), QStringLiteral("2313"), QStringLiteral("--verbose")},
        PatienceMs);
    SystemClock clock;
    // Three unanswered identifications at 115200 baud, then the text at 19200 baud; DTR and RTS
    // fail on the pseudo-terminal without harm.
    const CommunicationResult result = TestCommunication(QtSerialFactory(), clock, simulator.device());
    // opened, found and the device code are checked one by one, so a failure shows which step fell
    // short: the port opening, the identification or the kind of device.
    QVERIFY(result.opened);
    QVERIFY(result.found);
    QCOMPARE(result.deviceCode, Device2313);
}

QTEST_GUILESS_MAIN(TestSimulatorPty)
#include "test_simulatorpty.moc"
