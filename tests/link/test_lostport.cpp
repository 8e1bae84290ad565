// A serial line whose far end goes (a pulled cable, a killed simulator) hangs up: every wait on it
// returns at once. The port finds itself lost and closes, whether an operation meets the hang-up or
// the idle link thread does, so no conversation and no event loop goes on reading it.
#include "link/framelayer.h"
#include "link/interfaceprotocol.h"
#include "link/qtserialio.h"
#include "link/stationlink.h"
#include "support/pseudoterminal.h"
#include "support/simulatorprocess.h"
#include "support/stricttest.h"
#include "support/threadcpu.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>
#include <functional>
#include <optional>

namespace {

constexpr int PatienceMs = 20000; // nothing waits this long when all is well
constexpr int WaitMs = 5000;      // a wait the hang-up must cut short
// Over the measuring second a waiting thread uses a few milliseconds; a spinning one all it gets.
constexpr int MeasureMs = 1000;
constexpr qint64 IdleCpuMs = 50;

using Operation = std::function<void(SerialIo&)>;

} // namespace

Q_DECLARE_METATYPE(Operation)

class TestLostPort : public StrictTest
{
    Q_OBJECT

private slots:
    void operationFindsTheLineGone_data();
    void operationFindsTheLineGone();
    void idleThreadFindsTheLineGone();
    void linkThreadWaitsAfterTheInterfaceGoes_data();
    void linkThreadWaitsAfterTheInterfaceGoes();
};

void TestLostPort::operationFindsTheLineGone_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::newRow("a byte awaited") << Operation([](SerialIo& port) { port.readByte(WaitMs); });
    QTest::newRow("bytes awaited") << Operation([](SerialIo& port) { port.read(4, WaitMs); });
    QTest::newRow("a frame written") << Operation([](SerialIo& port) { port.write(FrameIdentify()); });
    QTest::newRow("a frame awaited") << Operation([](SerialIo& port) {
        InterfaceFrame frame{};
        QVERIFY(!ReceiveFrame(&port, frame, FunctionIdentify, WaitMs));
    });
}

void TestLostPort::operationFindsTheLineGone()
{
    QFETCH(Operation, operation);
    std::optional<PseudoTerminal> line(std::in_place);
    QtSerialIo port;
    int lost = 0;
    port.setLostHandler([&lost] { ++lost; });
    QVERIFY(port.open(line->devicePath()));
    line.reset();

    QElapsedTimer waited;
    waited.start();
    operation(port);
    QVERIFY2(waited.elapsed() < WaitMs, "the wait ran its whole time-out");
    QCOMPARE(port.lastError(), int(QSerialPort::ResourceError));
    QVERIFY(!port.isOpen());
    QCOMPARE(lost, 1);

    // Closed for good: nothing waits on it any more, and it is lost only once.
    QCOMPARE(port.readByte(WaitMs), quint8(0));
    QCOMPARE(port.lastError(), int(QSerialPort::NotOpenError));
    QCOMPARE(lost, 1);
}

void TestLostPort::idleThreadFindsTheLineGone()
{
    std::optional<PseudoTerminal> line(std::in_place);
    QThread thread;
    QObject onThreadContext;
    onThreadContext.moveToThread(&thread);
    thread.start();
    std::unique_ptr<QtSerialIo> port;
    const auto stop = qScopeGuard([&thread] {
        thread.quit();
        thread.wait();
    });
    int lost = 0;
    const auto onThread = [&onThreadContext](const std::function<void()>& job) {
        QMetaObject::invokeMethod(&onThreadContext, job, Qt::BlockingQueuedConnection);
    };
    bool opened = false;
    onThread([&] {
        port = std::make_unique<QtSerialIo>();
        port->setLostHandler([&lost] { ++lost; });
        opened = port->open(line->devicePath());
    });
    QVERIFY(opened);

    // Nobody reads: the thread only runs its event loop when the line hangs up.
    line.reset();
    const qint64 cpuMs = CpuMsOver(&thread, MeasureMs);
    bool open = true;
    onThread([&] {
        open = port->isOpen();
        port.reset();
    });
    QVERIFY2(cpuMs < IdleCpuMs,
             qPrintable(QStringLiteral("%1 ms of CPU in %2 ms").arg(cpuMs).arg(MeasureMs)));
    QVERIFY(!open);
    QCOMPARE(lost, 1);
}

void TestLostPort::linkThreadWaitsAfterTheInterfaceGoes_data()
{
    QTest::addColumn<bool>("polling");
    QTest::newRow("polling") << true;
    // A registry window open when the cable is pulled.
    QTest::newRow("polling off for a window") << false;
}

void TestLostPort::linkThreadWaitsAfterTheInterfaceGoes()
{
    QFETCH(bool, polling);
    std::optional<SimulatorProcess> simulator(std::in_place, QStringLiteral("interface-sim"), QStringList(),
                                              PatienceMs);
    const QString device = simulator->device();
    QVERIFY(!device.isEmpty());
    StationLink station(
        {QtSerialFactory(), std::make_shared<SystemClock>(), [device] { return device; }, true});
    station.link()->configure(QStringLiteral("COM1"), HardwareInterface, true);
    station.EnableSensorPolling(true);
    QTRY_COMPARE_WITH_TIMEOUT(station.GetSensorIcon(SensorInterface), int(SensorGreen), PatienceMs);
    station.EnableSensorPolling(polling);

    // The simulator ends and closes its side of the line, as a pulled cable does.
    simulator.reset();
    const qint64 cpuMs = CpuMsOver(station.linkThread(), MeasureMs);
    QVERIFY2(cpuMs < IdleCpuMs,
             qPrintable(QStringLiteral("%1 ms of CPU in %2 ms").arg(cpuMs).arg(MeasureMs)));

    // With polling (back) on, the next step finds the port gone and the Interface missing.
    station.EnableSensorPolling(true);
    QTRY_COMPARE_WITH_TIMEOUT(station.GetSensorIcon(SensorInterface), int(SensorRed), PatienceMs);
    QCOMPARE(station.status().linkState, int(LinkDisconnected));
}

QTEST_GUILESS_MAIN(TestLostPort)
#include "test_lostport.moc"
