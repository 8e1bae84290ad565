// The treadmill's board link on its own thread against the board simulator on a pseudo-terminal:
// the keep-alive holds the simulator's watchdog off while the station lives, and the watchdog stops
// the belt when the station is killed outright (SIGKILL); a station that closes stops the belt
// itself.

#include "board/treadmilllink.h"
#include "link/qtserialio.h"
#include "link/sensorstatus.h"
#include "support/boardtrace.h"
#include "support/simulatorprocess.h"
#include "support/stricttest.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>
#include <csignal>

namespace {

constexpr int DeviceWaitMs = 10'000;
constexpr int PatienceMs = 15'000;
const QStringList SimulatorArguments{QStringLiteral("--trace"), QStringLiteral("--watchdog"),
                                     QStringLiteral("1500"), QStringLiteral("--belt-lag"),
                                     QStringLiteral("50")};

} // namespace

class TestTreadmillLive : public StrictTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QFileInfo::exists(SimulatorProcess::ProgramPath(QStringLiteral("ergosim"))))
            QSKIP("the board simulator is not built");
    }

    void killedStationIsStoppedByTheWatchdog()
    {
        SimulatorProcess simulator(QStringLiteral("ergosim"), SimulatorArguments, DeviceWaitMs);
        QVERIFY(!simulator.device().isEmpty());
        QProcess station;
        station.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        station.start(QStringLiteral(TREADMILL_STATION), {simulator.device()});
        QVERIFY(station.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(TracedBelt(simulator.output()), 500, PatienceMs);
        // Alive for well past the watchdog's time: the keep-alive holds it off.
        QTest::qWait(3000);
        QVERIFY(!simulator.output().contains(QStringLiteral("watchdog")));
        QCOMPARE(TracedBelt(simulator.output()), 500);

        ::kill(pid_t(station.processId()), SIGKILL);
        QVERIFY(station.waitForFinished());
        QTRY_VERIFY_WITH_TIMEOUT(simulator.output().contains(QStringLiteral("watchdog")), PatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(TracedBelt(simulator.output()), 0, PatienceMs);
        // No frame told the belt to stop: the watchdog did.
        QVERIFY(!TracedCommands(simulator.output()).contains(QStringLiteral("0 0")));
    }

    void closingStopsTheBelt()
    {
        SimulatorProcess simulator(QStringLiteral("ergosim"), SimulatorArguments, DeviceWaitMs);
        QVERIFY(!simulator.device().isEmpty());
        TreadmillSettings settings;
        settings.serial = simulator.device();
        {
            TreadmillLink link(QtSerialFactory(), std::make_shared<SystemClock>(), settings, QString());
            QTRY_COMPARE_WITH_TIMEOUT(link.sensorCode(), int(SensorGreen), PatienceMs);
            link.drive(8, 0);
            QTRY_COMPARE_WITH_TIMEOUT(TracedBelt(simulator.output()), 800, PatienceMs);
        }
        // Speed 0 and the incline off, then the stop frame, before the port closed.
        QTRY_COMPARE_WITH_TIMEOUT(TracedBelt(simulator.output()), 0, PatienceMs);
        const QStringList received = TracedCommands(simulator.output());
        QVERIFY(received.size() >= 3);
        QCOMPARE(received.mid(received.lastIndexOf(QStringLiteral("800 0")) + 1).first(),
                 QStringLiteral("0 0"));
        QCOMPARE(received.last(), QStringLiteral("stop"));
        QVERIFY(!simulator.output().contains(QStringLiteral("watchdog")));
    }
};

QTEST_MAIN(TestTreadmillLive)
#include "test_treadmilllive.moc"
