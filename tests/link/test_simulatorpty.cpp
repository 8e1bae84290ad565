#include "link/communicationtest.h"
#include "link/interfaceprotocol.h"
#include "link/qtserialio.h"
#include "link/stationlink.h"

#include <QProcess>
#include <QTest>

namespace {

constexpr int PatienceMs = 20000; // nothing waits this long when all is well

// The interface-sim program on its pseudo-terminal; ended when the test is done with it.
class Simulator
{
public:
    explicit Simulator(const QStringList& options)
    {
        const QString program =
            qEnvironmentVariable("AERION_TOOLS_DIR") + QStringLiteral("/../bin/interface-sim");
        m_process.start(program, options + QStringList{QStringLiteral("--verbose")});
        if (m_process.waitForStarted(PatienceMs) && m_process.waitForReadyRead(PatienceMs))
            m_device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    ~Simulator()
    {
        m_process.terminate();
        m_process.waitForFinished(PatienceMs);
    }

    QString device() const { return m_device; }
    // The requests it has received so far, as "<- 08" lines.
    QString requests()
    {
        m_log += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        return m_log;
    }

private:
    QProcess m_process;
    QString m_device;
    QString m_log;
};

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
class TestSimulatorPty : public QObject
{
    Q_OBJECT

private slots:
    void reachesReadingAndAcknowledges();
    void readingsWithoutPulsesShowYellow();
    void communicationTestMeetsTheTextDevice();
};

void TestSimulatorPty::reachesReadingAndAcknowledges()
{
    Simulator simulator({});
    QVERIFY(!simulator.device().isEmpty());
    std::unique_ptr<StationLink> station(Connect(simulator.device()));

    QTRY_COMPARE_WITH_TIMEOUT(station->status().linkState, int(LinkReading), PatienceMs);
    QCOMPARE(station->status().savedPort, simulator.device());
    QTRY_VERIFY_WITH_TIMEOUT(simulator.requests().contains(QStringLiteral("<- 08")), PatienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(station->GetSensorIcon(SensorInterface), int(SensorGreen), PatienceMs);
}

void TestSimulatorPty::readingsWithoutPulsesShowYellow()
{
    Simulator simulator({QStringLiteral("--no-pulses"), QStringLiteral("--no-beats")});
    std::unique_ptr<StationLink> station(Connect(simulator.device()));

    QTRY_COMPARE_WITH_TIMEOUT(station->status().linkState, int(LinkReading), PatienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(station->GetSensorIcon(SensorInterface), int(SensorYellow), PatienceMs);
    QCOMPARE(station->GetSensorIcon(SensorHeartRate), int(SensorYellow));
}

void TestSimulatorPty::communicationTestMeetsTheTextDevice()
{
    Simulator simulator({QStringLiteral("--device"), QStringLiteral("2313")});
    SystemClock clock;
    // Three unanswered identifications at 115200 baud, then the text at 19200 baud; DTR and RTS
    // fail on the pseudo-terminal without harm.
    const CommunicationResult result = TestCommunication(QtSerialFactory(), clock, simulator.device());
    QVERIFY(result.opened);
    QVERIFY(result.found);
    QCOMPARE(result.deviceCode, Device2313);
}

QTEST_GUILESS_MAIN(TestSimulatorPty)
#include "test_simulatorpty.moc"
