// The treadmill's board link on its own thread against the board simulator on a pseudo-terminal:
// a station that closes stops the belt itself, before the port closes, and never leaves it to the
// watchdog (a station killed outright is the station kill test's).

#include "board/treadmilllink.h"
#include "link/qtserialio.h"
#include "link/sensorstatus.h"
#include "support/boardtrace.h"
#include "support/simulatorprocess.h"
#include "support/stricttest.h"

#include <QFileInfo>
#include <QtTest>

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
