/*
 * Drives StationLink, which runs an InterfacePoller on its own link thread and passes its signals
 * back to the calling thread. Port factories are wrapped so that each port call logs the thread it
 * ran on, and the tests require that set to be exactly the link thread. Other tests check that a
 * silent pseudo-terminal does not stall the calling thread's event loop, that turning polling off
 * greys the icons, and that icons can be set directly. Because the work is queued, results are
 * awaited with timed retries or with Drain.
 */
#include "link/qtserialio.h"
#include "link/stationlink.h"
#include "support/linkdevices.h"
#include "support/pseudoterminal.h"
#include "support/scriptedinterface.h"
#include "support/stricttest.h"
#include "support/threadrecordingserial.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <optional>

namespace {

const QString Port = QStringLiteral("/dev/ttyUSB0");
constexpr int PatienceMs = 15000; // nothing waits this long when all is well

// Waits until everything queued on the link thread before now has run. (Signals of the link are
// heard through the station, on this thread.)
void Drain(StationLink& station)
{
    // An empty job is posted to the link thread and the wait ends on the following statusChanged.
    // Jobs there run in order, so everything posted earlier has finished by then.
    QSignalSpy done(&station, &StationLink::statusChanged);
    station.link()->post([](InterfacePoller&) {});
    QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty(), PatienceMs);
}

} // namespace

class TestInterfaceLink : public StrictTest
{
    Q_OBJECT

private slots:
    void portIsUsedOnlyOnTheLinkThread();
    void silentScanLeavesTheUserInterfaceFree();
    void pollingOffShowsGreyAndIgnoresTheStepInProgress();
    void iconsCanBeSetByTheWindows();
};

void TestInterfaceLink::portIsUsedOnlyOnTheLinkThread()
{
    auto clock = std::make_shared<VirtualClock>();
    ScriptedPorts ports(*clock);
    auto script = AnswerAsInterface(ports.line(Port));
    auto log = std::make_shared<ThreadLog>();
    // The wrapper records the thread of every port call into log, and the last check reads it.
    StationLink station({ThreadRecordingFactory(ports.factory(), log), clock, [] { return Port; }, true});
    QSignalSpy found(&station, &StationLink::interfaceFound);
    station.link()->configure(QStringLiteral("COM1"), HardwareInterface, true);

    station.EnableSensorPolling(true);
    // Polling starts the scan on the link thread; state and icon are retried until the found
    // Interface is being read.
    QTRY_COMPARE_WITH_TIMEOUT(station.status().linkState, int(LinkReading), PatienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(station.GetSensorIcon(SensorInterface), int(SensorGreen), PatienceMs);
    QCOMPARE(found.count(), 1);
    QCOMPARE(found.first(), (QVariantList{Port, HardwareInterface}));

    // The communication command's work: stop and close, list, test, reconnect.
    station.EnableSensorPolling(false);
    // stopInterface, listPorts and testCommunication are each queued on the link thread, and their
    // results come back through signals caught by the lambdas below.
    station.link()->stopInterface();
    std::optional<QList<PortAvailability>> available;
    connect(station.link(), &InterfaceLink::portsListed, this,
            [&](const QList<PortAvailability>& ports) { available = ports; });
    station.link()->listPorts();
    QTRY_VERIFY_WITH_TIMEOUT(available, PatienceMs);
    QCOMPARE(available->size(), 1);
    QCOMPARE(available->first().name, Port);
    QVERIFY(available->first().available);
    std::optional<CommunicationResult> tested;
    connect(station.link(), &InterfaceLink::communicationTested, this,
            [&](const CommunicationResult& result) { tested = result; });
    station.link()->testCommunication(Port);
    QTRY_VERIFY_WITH_TIMEOUT(tested, PatienceMs);
    QCOMPARE(tested->deviceCode, int(DeviceInterface));
    station.link()->reconnect(Port, HardwareInterface);
    // reconnect is queued too, so Drain waits for it before the state is read.
    Drain(station);
    QCOMPARE(station.status().linkState, int(LinkIdentify));

    // Every port call in the whole sequence ran on the link thread and on no other thread.
    QCOMPARE(log->threads(), QSet<QThread*>{station.linkThread()});
}

void TestInterfaceLink::silentScanLeavesTheUserInterfaceFree()
{
    PseudoTerminal silent;
    QVERIFY(silent.isOpen());
    auto log = std::make_shared<ThreadLog>();
    const QString path = silent.devicePath();
    StationLink station({ThreadRecordingFactory(QtSerialFactory(), log), std::make_shared<SystemClock>(),
                         [path] { return path; }, true});

    int ticks = 0;
    QTimer ui;
    connect(&ui, &QTimer::timeout, [&] { ++ticks; });
    // A 20 ms timer on this thread counts how often its event loop runs during the scan.
    ui.start(20);

    // The first step scans the silent port: requests, pauses and a 2 s wait for the reply.
    station.EnableSensorPolling(true);
    QTRY_COMPARE_WITH_TIMEOUT(station.GetSensorIcon(SensorInterface), int(SensorRed), PatienceMs);
    // At least 10 ticks means this thread kept running for about 200 ms while the link thread
    // waited on the silent port.
    QVERIFY2(ticks >= 10, qPrintable(QStringLiteral("%1 ticks").arg(ticks)));
    // The scan's requests reached the far end of the terminal.
    QVERIFY(silent.readMaster(64, 100).contains(FrameIdentify()));
    QCOMPARE(log->threads(), QSet<QThread*>{station.linkThread()});
}

void TestInterfaceLink::pollingOffShowsGreyAndIgnoresTheStepInProgress()
{
    // NoPorts gives a link with no serial ports, so the first step turns the icons red with the
    // no-ports hint.
    StationLink station(NoPorts());
    QCOMPARE(station.icons(), (SensorIcons{SensorGrey, SensorGrey, {}}));

    station.EnableSensorPolling(true);
    QTRY_COMPARE_WITH_TIMEOUT(station.GetSensorIcon(SensorHeartRate), int(SensorRed), PatienceMs);
    QCOMPARE(station.icons().redHint, QStringLiteral("Portas Seriais não encontradas!"));

    QSignalSpy changed(&station, &StationLink::iconsChanged);
    station.EnableSensorPolling(false);
    // Turning polling off greys both icons at once, before the link thread's current step has
    // finished.
    QCOMPARE(station.GetSensorIcon(SensorInterface), int(SensorGrey));
    QCOMPARE(station.GetSensorIcon(SensorHeartRate), int(SensorGrey));
    Drain(station);
    // The only iconsChanged comes from disabling; the step that finishes meanwhile changes
    // nothing.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(station.GetSensorIcon(SensorInterface), int(SensorGrey));
}

void TestInterfaceLink::iconsCanBeSetByTheWindows()
{
    StationLink station(NoPorts());
    QSignalSpy changed(&station, &StationLink::iconsChanged);

    station.SetSensorIcon(SensorInterface, SensorYellow);
    station.SetSensorIcon(SensorHeartRate, SensorBlack);

    QCOMPARE(station.GetSensorIcon(SensorInterface), int(SensorYellow));
    QCOMPARE(station.GetSensorIcon(SensorHeartRate), int(SensorBlack));
    // Each SetSensorIcon call emits iconsChanged once.
    QCOMPARE(changed.count(), 2);
}

QTEST_GUILESS_MAIN(TestInterfaceLink)
#include "test_interfacelink.moc"
