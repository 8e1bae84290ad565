/*
 * Exercises InterfacePoller one step at a time over scripted serial lines on a virtual clock, so
 * every wait and pause passes instantly and can be checked to the millisecond. One step scans the
 * port list, handshakes with a device that answers and takes its first reading. Later steps keep
 * reading, or after silence they close the port and search again at growing intervals. The tests
 * read the poller's status, icons, hints and interval and the port it found, and compare the bytes
 * and timed events each scripted line recorded. Helpers for frame bytes, heart period conversion
 * and the handshake rule are also checked directly.
 */
#include "core/formulas.h"
#include "link/interfacepoller.h"
#include "support/scriptedinterface.h"
#include "support/stricttest.h"

#include <QTest>
#include <algorithm>

namespace {

const QString First = QStringLiteral("/dev/ttyUSB0");
const QString Last = QStringLiteral("/dev/ttyUSB1");

// A poller over scripted ports, on virtual time.
struct Bench
{
    // The defaults give one port and accept the older Interface. The port list is read through a
    // lambda over list at each use, so assigning list between steps changes what the next scan
    // sees.
    explicit Bench(QString portList = First, bool acceptOlder = true)
        : list(std::move(portList)), poller(
                                         ports.factory(), clock, [this] { return list; }, acceptOlder)
    {
        // Keeps the last port and code reported as found; foundPort stays empty while nothing is
        // found.
        poller.setFoundHandler([this](const QString& port, int code) {
            foundPort = port;
            foundCode = code;
        });
    }

    VirtualClock clock;
    ScriptedPorts ports{clock};
    QString list;
    // Declared last because members are initialised in declaration order, not in the order of the
    // initialiser list; the clock, ports and list it is built from must exist first.
    InterfacePoller poller;
    QString foundPort;
    int foundCode = 0;
};

} // namespace

class TestInterfacePoller : public StrictTest
{
    Q_OBJECT

private slots:
    void fixedFrames_data();
    void fixedFrames();
    void answeringInterfaceIsReadInTheStepOfItsScan();
    void readingSetsIcons_data();
    void readingSetsIcons();
    void scanGoesFromLastPortToFirst();
    void incompatibleDeviceNamesItselfInRedHints_data();
    void incompatibleDeviceNamesItselfInRedHints();
    void noSerialPorts_data();
    void noSerialPorts();
    void silenceWhileReadingClosesAndSearchSlowsDown();
    void olderElectronicsFollowTheRule_data();
    void olderElectronicsFollowTheRule();
    void reconnectsOnChosenPort_data();
    void reconnectsOnChosenPort();
    void stopAndCloseStopsTheInterface();
    void heartPeriodLimits_data();
    void heartPeriodLimits();
};

void TestInterfacePoller::fixedFrames_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("bytes");

    // Each frame builder must give exactly these bytes.
    QTest::newRow("identify") << FrameIdentify() << QByteArray::fromHex("0ac0d001006f0f");
    QTest::newRow("configure") << FrameConfigure() << QByteArray::fromHex("0ac0d0020702000000640000010f");
    QTest::newRow("start") << FrameStart() << QByteArray::fromHex("0ac0d003006d0f");
    QTest::newRow("stop") << FrameStop() << QByteArray::fromHex("0ac0d006006a0f");
    QTest::newRow("acknowledge") << FrameAcknowledge() << QByteArray::fromHex("0ac0d00800680f");
}

void TestInterfacePoller::fixedFrames()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, bytes);
    QCOMPARE(frame, bytes);
}

void TestInterfacePoller::answeringInterfaceIsReadInTheStepOfItsScan()
{
    Bench bench;
    ScriptedLine& line = bench.ports.line(First);
    auto script = AnswerAsInterface(line);
    // A saved port that is not in the list does not stop the scan from finding First.
    bench.poller.setSavedPort(QStringLiteral("COM1"));

    // One step is enough to scan, handshake and take the first reading.
    bench.poller.step();

    QCOMPARE(bench.poller.status(), (LinkStatus{LinkReading, 0, HardwareInterface, First}));
    QCOMPARE(bench.poller.icons(), (SensorIcons{SensorGreen, SensorGreen, {}}));
    QCOMPARE(bench.foundPort, First);
    QCOMPARE(bench.foundCode, HardwareInterface);
    QVERIFY(line.isOpen());
    QCOMPARE(script->acknowledged, 1);
    // While reading, the poller asks to be stepped again after 100 ms.
    QCOMPARE(bench.poller.interval(), 100);

    // Scan (stop, stop, identify, identify), handshake (identify, configure, start), one reading.
    const QByteArray written = line.written();
    const QByteArray expected = FrameStop() + FrameStop() + FrameIdentify() + FrameIdentify() +
                                FrameIdentify() + FrameConfigure() + FrameStart() + FrameAcknowledge();
    QCOMPARE(written, expected);

    // The next steps keep reading.
    bench.poller.step();
    QCOMPARE(bench.poller.linkState(), int(LinkReading));
    // Each further step takes one more reading and acknowledges it.
    QCOMPARE(script->acknowledged, 2);
}

void TestInterfacePoller::readingSetsIcons_data()
{
    QTest::addColumn<int>("pulses");
    QTest::addColumn<int>("heartLow");
    QTest::addColumn<int>("heartHigh");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("interfaceIcon");
    QTest::addColumn<int>("heartIcon");

    QTest::newRow("pulses and beat") << 3 << 600 << 100 << true << int(SensorGreen) << int(SensorGreen);
    QTest::newRow("no pulses") << 0 << 600 << 100 << true << int(SensorYellow) << int(SensorGreen);
    // A count of 256 would be zero in a single byte; it must still count as pulses and give green.
    QTest::newRow("pulse count 256") << 256 << 600 << 100 << true << int(SensorGreen) << int(SensorGreen);
    QTest::newRow("no beat") << 3 << 0 << 0 << true << int(SensorGreen) << int(SensorYellow);
    // Only bytes 7 and 8 tell whether the receiver reports a beat.
    QTest::newRow("bytes 7-8 zero") << 3 << 0 << 100 << true << int(SensorGreen) << int(SensorYellow);
    // With the heart rate set to manual, the heart icon is black whatever the receiver reports.
    QTest::newRow("manual heart rate") << 3 << 0 << 0 << false << int(SensorGreen) << int(SensorBlack);
}

void TestInterfacePoller::readingSetsIcons()
{
    QFETCH(int, pulses);
    QFETCH(int, heartLow);
    QFETCH(int, heartHigh);
    QFETCH(bool, automatic);
    QFETCH(int, interfaceIcon);
    QFETCH(int, heartIcon);

    Bench bench;
    auto script = AnswerAsInterface(bench.ports.line(First));
    script->pulses = pulses;
    script->heartLow = heartLow;
    script->heartHigh = heartHigh;
    bench.poller.setHeartRateAutomatic(automatic);

    bench.poller.step();

    QCOMPARE(bench.poller.linkState(), int(LinkReading));
    QCOMPARE(bench.poller.icons().interfaceCode, interfaceIcon);
    QCOMPARE(bench.poller.icons().heartCode, heartIcon);
}

void TestInterfacePoller::scanGoesFromLastPortToFirst()
{
    Bench bench(First + u',' + Last);
    auto first = AnswerAsInterface(bench.ports.line(First));
    auto last = AnswerAsInterface(bench.ports.line(Last));

    // Both ports answer, but the scan starts from the last port and stops at the first Interface
    // it finds, so First sees no events at all.
    bench.poller.step();
    QCOMPARE(bench.poller.savedPort(), Last);
    QVERIFY(bench.ports.line(First).eventNames().isEmpty());

    // Device 25 on the last port is noted, and the search goes on to the first.
    Bench other(First + u',' + Last);
    AnswerAsInterface(other.ports.line(First));
    AnswerAsInterface(other.ports.line(Last))->deviceCode = Device25;
    other.poller.step();
    QCOMPARE(other.poller.status(), (LinkStatus{LinkReading, 0, HardwareInterface, First}));
}

void TestInterfacePoller::incompatibleDeviceNamesItselfInRedHints_data()
{
    QTest::addColumn<int>("hardwareCode");
    QTest::addColumn<QString>("hint");

    QTest::newRow("25") << HardwareDevice25
                        << QStringLiteral("Interface econtrada não compatível: Dispositivo (25)");
    QTest::newRow("2313") << HardwareDevice2313
                          << QStringLiteral("Interface econtrada não compatível: Dispositivo (2313)");
}

void TestInterfacePoller::incompatibleDeviceNamesItselfInRedHints()
{
    QFETCH(int, hardwareCode);
    QFETCH(QString, hint);

    Bench bench;
    auto script = AnswerAsInterface(bench.ports.line(First));
    // Device 25 is met by the scan; 2313 is only recognised by the communication test, which
    // leaves the kind set while the line stays silent for the scan.
    if (hardwareCode == HardwareDevice25)
        script->deviceCode = Device25;
    else
        script->plugged = false;
    // The kind set here is kept through the step and decides which device the red hint names.
    bench.poller.setHardwareCode(hardwareCode);

    bench.poller.step();

    QCOMPARE(bench.poller.hardwareCode(), hardwareCode);
    QCOMPARE(bench.poller.linkState(), int(LinkDisconnected));
    // Both icons go red, and SensorHint gives the same device-naming hint for either sensor.
    QCOMPARE(bench.poller.icons(), (SensorIcons{SensorRed, SensorRed, hint}));
    QCOMPARE(SensorHint(SensorInterface, SensorRed, bench.poller.icons().redHint), hint);
    QCOMPARE(SensorHint(SensorHeartRate, SensorRed, bench.poller.icons().redHint), hint);
    // An incompatible device is never reported through the found handler.
    QVERIFY(bench.foundPort.isEmpty());
}

void TestInterfacePoller::noSerialPorts_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("heartIcon");

    QTest::newRow("automatic") << true << int(SensorRed);
    QTest::newRow("manual") << false << int(SensorBlack);
}

void TestInterfacePoller::noSerialPorts()
{
    QFETCH(bool, automatic);
    QFETCH(int, heartIcon);

    // An empty list means there are no ports at all.
    Bench bench(QString{});
    bench.poller.setHeartRateAutomatic(automatic);
    for (int i = 0; i < 3; ++i) {
        bench.poller.step();
        // With nothing to scan, the interval stays at 100 ms and the virtual clock never moves,
        // because no port is opened or awaited.
        QCOMPARE(bench.poller.interval(), 100);
    }
    // The heart icon is red only when the heart rate is automatic; manual gives black.
    QCOMPARE(bench.poller.icons(),
             (SensorIcons{SensorRed, heartIcon, QStringLiteral("Portas Seriais não encontradas!")}));
    QCOMPARE(bench.clock.nowMs(), 0);

    // A port appearing brings the standard hints back.
    bench.list = First;
    // With a port in the list again, the no-ports hint is cleared, and for an empty hint
    // SensorHint falls back to its standard text.
    bench.poller.step();
    QCOMPARE(bench.poller.icons().redHint, QString());
    QCOMPARE(SensorHint(SensorInterface, SensorRed, {}),
             QStringLiteral("Interface do Aerion não encontrada! Verifique a Comunicação."));
}

void TestInterfacePoller::silenceWhileReadingClosesAndSearchSlowsDown()
{
    Bench bench;
    ScriptedLine& line = bench.ports.line(First);
    auto script = AnswerAsInterface(line);
    bench.poller.step();
    QCOMPARE(bench.poller.linkState(), int(LinkReading));

    // Unplugged: the reading already on its way still arrives, the next one never does.
    script->plugged = false;
    bench.poller.step();
    QCOMPARE(bench.poller.linkState(), int(LinkReading));
    const qint64 before = bench.clock.nowMs();
    bench.poller.step();
    // The reading is awaited 2000 ms, then the port is closed (after its 300 ms pause).
    QCOMPARE(line.events().back().what, QStringLiteral("close"));
    // The close comes at the step's start plus the 2000 ms wait and the 300 ms pause, so 2300 ms
    // later.
    QCOMPARE(line.events().back().atMs, before + 2000 + 300);
    QVERIFY(!line.isOpen());
    QCOMPARE(bench.poller.linkState(), int(LinkDisconnected));
    QCOMPARE(bench.poller.icons(), (SensorIcons{SensorRed, SensorRed, {}}));
    // The step that closes the port still reports 100 ms; the slowing starts with the next search.
    QCOMPARE(bench.poller.interval(), 100);

    QList<int> intervals;
    for (int i = 0; i < 4; ++i) {
        bench.poller.step();
        intervals << bench.poller.interval();
    }
    // Each failed search adds 2000 ms to the interval, up to 6100: 100 + 2000 = 2100, + 2000 =
    // 4100, + 2000 = 6100, and then it stays there.
    QCOMPARE(intervals, (QList<int>{2100, 4100, 6100, 6100}));
    QCOMPARE(bench.poller.icons().interfaceCode, int(SensorRed));

    // Plugged in again: found and read at the next step; the step after it polls at 100 ms again.
    script->plugged = true;
    bench.poller.step();
    QCOMPARE(bench.poller.linkState(), int(LinkReading));
    // The step that finds the device again still reports the slow interval; the next reading step
    // brings it back to 100.
    QCOMPARE(bench.poller.interval(), 6100);
    bench.poller.step();
    QCOMPARE(bench.poller.interval(), 100);
}

void TestInterfacePoller::olderElectronicsFollowTheRule_data()
{
    QTest::addColumn<bool>("acceptOlder");
    QTest::addColumn<int>("state");

    QTest::newRow("accepted") << true << int(LinkReading);
    QTest::newRow("refused") << false << int(LinkDisconnected);
}

void TestInterfacePoller::olderElectronicsFollowTheRule()
{
    QFETCH(bool, acceptOlder);
    QFETCH(int, state);

    Bench bench(First, acceptOlder);
    ScriptedLine& line = bench.ports.line(First);
    AnswerAsInterface(line)->deviceCode = DeviceInterfaceOlder;

    bench.poller.step();

    // The scan takes the older Interface either way; the handshake decides.
    QCOMPARE(bench.foundPort, First);
    QCOMPARE(bench.poller.linkState(), state);
    // The port stays open only if the handshake accepted the device.
    QCOMPARE(line.isOpen(), state == LinkReading);
    QCOMPARE(HandshakeAccepts(DeviceInterfaceOlder, acceptOlder), acceptOlder);
}

void TestInterfacePoller::reconnectsOnChosenPort_data()
{
    QTest::addColumn<quint8>("deviceCode");
    QTest::addColumn<int>("hardwareCode");
    QTest::addColumn<int>("state");

    // On reconnect only the Interface kind is tried, and it stops at LinkIdentify. Device 25, or
    // any other kind, leaves the link disconnected.
    QTest::newRow("interface") << DeviceInterface << HardwareInterface << int(LinkIdentify);
    QTest::newRow("older interface") << DeviceInterfaceOlder << HardwareInterface << int(LinkIdentify);
    QTest::newRow("device 25") << Device25 << HardwareInterface << int(LinkDisconnected);
    QTest::newRow("kind 1 not tried") << DeviceInterface << HardwareDevice25 << int(LinkDisconnected);
}

void TestInterfacePoller::reconnectsOnChosenPort()
{
    QFETCH(quint8, deviceCode);
    QFETCH(int, hardwareCode);
    QFETCH(int, state);

    Bench bench;
    ScriptedLine& line = bench.ports.line(First);
    AnswerAsInterface(line)->deviceCode = deviceCode;

    bench.poller.reconnect(First, hardwareCode);

    QCOMPARE(bench.poller.status(), (LinkStatus{state, 0, hardwareCode, First}));
    if (hardwareCode == HardwareInterface) {
        // Reconnect writes only a stop and an identify, with no scan before them.
        QCOMPARE(line.written(), FrameStop() + FrameIdentify());
        // Half a second between the stop and the purge before the identification.
        const qint64 stopAt = line.timeOf(QStringLiteral("write 0a c0 d0 06 00 6a 0f "));
        QVERIFY(std::any_of(line.events().begin(), line.events().end(), [&](const LineEvent& event) {
            return event.what == QStringLiteral("purge") && event.atMs == stopAt + 500;
        }));
    } else {
        // For a kind other than the Interface, the port is not even opened.
        QVERIFY(line.eventNames().isEmpty());
    }
}

void TestInterfacePoller::stopAndCloseStopsTheInterface()
{
    Bench bench;
    ScriptedLine& line = bench.ports.line(First);
    AnswerAsInterface(line);
    bench.poller.step();
    // Cleared so that the check below sees only what stopAndClose writes.
    line.clearWritten();

    bench.poller.stopAndClose();

    // Exactly one stop frame is sent, then the port is closed and released.
    QCOMPARE(line.written(), FrameStop());
    QVERIFY(!line.isOpen());
    QCOMPARE(bench.poller.port(), nullptr);
    QCOMPARE(bench.poller.linkState(), int(LinkDisconnected));
}

void TestInterfacePoller::heartPeriodLimits_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("bpm");
    QTest::addColumn<bool>("valid");

    // The rows match 60000 / period rounded to the nearest whole bpm: 60000/2033 is 29.51 and
    // gives 30, 60000/2034 is 29.50 and gives 29, 60000/249 is 240.96 and gives 241. Only 30 to
    // 240 bpm count as valid, and a zero period gives 0.
    QTest::newRow("250 ms") << 250 << 240 << true;
    QTest::newRow("2033 ms") << 2033 << 30 << true;
    QTest::newRow("249 ms") << 249 << 241 << false;
    QTest::newRow("2034 ms") << 2034 << 29 << false;
    QTest::newRow("no beat") << 0 << 0 << false;
}

void TestInterfacePoller::heartPeriodLimits()
{
    QFETCH(int, period);
    QFETCH(int, bpm);
    QFETCH(bool, valid);

    QCOMPARE(PeriodToBpm(period), bpm);
    QCOMPARE(IsValidHeartRate(PeriodToBpm(period)), valid);

    // The period is the sum of the reading's two parts.
    const QByteArray reading = ReadingFrame(0, period / 2, period - period / 2);
    QCOMPARE(ReadingHeartPeriod(FrameBytes(reading)), period);
}

QTEST_GUILESS_MAIN(TestInterfacePoller)
#include "test_interfacepoller.moc"
