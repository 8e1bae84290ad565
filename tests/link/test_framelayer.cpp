/*
 * Checks the port layer around frame reading: opening with fixed settings, closing, sending,
 * receiving frames or fixed-length text, and purging. After each call, LinkError and SkippedBytes
 * hold its error and skipped bytes. Ports come from a factory, and each call is also tested with
 * no port object. The tests pin that the error is kept per thread and that a successful send
 * leaves it unchanged. They also show that ClosePort waits 300 ms on the clock before closing an
 * open port, but not one that never opened.
 */
#include "link/framelayer.h"
#include "support/hex.h"
#include "support/scriptedserial.h"
#include "support/stricttest.h"

#include <QTest>
#include <thread>

namespace {

const QString Device = QStringLiteral("/dev/ttyS7");

} // namespace

class TestFrameLayer : public StrictTest
{
    Q_OBJECT

private slots:
    void opensWithAtLeast8192Buffer_data();
    void opensWithAtLeast8192Buffer();
    void openFailureKeepsPortForClose_data();
    void openFailureKeepsPortForClose();
    void withoutPortObject();
    void closeWaitsBeforeClosingOpenPort();
    void closeOfEmptyReferenceIsImmediate();
    void sendWritesOrReportsPortError();
    void receiveKeepsCodeAndSkippedBytes();
    void linkErrorIsPerThread();
    void purgeDropsWhatHasArrived();
    void receivesBytes_data();
    void receivesBytes();
    void testsPort_data();
    void testsPort();
};

void TestFrameLayer::opensWithAtLeast8192Buffer_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("set");

    QTest::newRow("4096") << 4096 << 8192;
    QTest::newRow("8192") << 8192 << 8192;
    QTest::newRow("16384") << 16384 << 16384;
}

void TestFrameLayer::opensWithAtLeast8192Buffer()
{
    QFETCH(int, requested);
    QFETCH(int, set);

    VirtualClock clock;
    ScriptedPorts ports(clock);
    ScriptedLine& line = ports.line(Device);
    PortRef port;
    // A requested buffer below 8192 is raised to 8192, while larger ones are kept. 2 stop bits,
    // parity n and 8 data bits show as 8n2.
    QVERIFY(OpenPort(port, ports.factory(), Device, 115200, requested, false, false, 2, 'n', 8));
    QCOMPARE(LinkError(), quint8(0));
    QVERIFY(port && port->isOpen());
    QCOMPARE(line.receiveBufferSize(), set);
    // Setup runs in the order open, configure, buffer, purge, so the purge comes last.
    QCOMPARE(line.eventNames(),
             QStringList({"open", "configure 115200 8n2", QStringLiteral("buffer %1").arg(set), "purge"}));
}

void TestFrameLayer::openFailureKeepsPortForClose_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("openError");
    QTest::addColumn<int>("linkError");

    QTest::newRow("busy") << Device << int(QSerialPort::PermissionError) << int(QSerialPort::PermissionError);
    QTest::newRow("missing") << QStringLiteral("/dev/nothing") << 0 << int(QSerialPort::DeviceNotFoundError);
    // An error number whose low byte is 0 must not read as success.
    QTest::newRow("error 256") << Device << 256 << int(LinkUnknown);
}

void TestFrameLayer::openFailureKeepsPortForClose()
{
    QFETCH(QString, name);
    QFETCH(int, openError);
    QFETCH(int, linkError);

    VirtualClock clock;
    ScriptedPorts ports(clock);
    // The missing row opens a name with no scripted line, which reports DeviceNotFoundError.
    ports.line(Device).failOpen(openError);
    PortRef port;
    QVERIFY(!OpenInterfacePort(port, ports.factory(), name));
    QCOMPARE(int(LinkError()), linkError);
    // A failed open still leaves the port object in the reference, so it must go through
    // ClosePort.
    QVERIFY(port && !port->isOpen());

    QVERIFY(ClosePort(port, clock));
    QVERIFY(!port);
    // Closing a port that never opened resets the reference without the 300 ms wait.
    QCOMPARE(clock.nowMs(), 0);
}

void TestFrameLayer::withoutPortObject()
{
    PortRef port;
    // A factory that returns no object gives LinkUnknown and leaves port empty.
    QVERIFY(!OpenInterfacePort(
        port, [] { return PortRef(); }, Device));
    QCOMPARE(LinkError(), quint8(LinkUnknown));
    QVERIFY(!port);

    QVERIFY(!SendFrame(nullptr, BuildFrame(0x01)));
    QCOMPARE(LinkError(), quint8(LinkUnknown));
    InterfaceFrame frame{};
    QVERIFY(!ReceiveFrame(nullptr, frame, 1, 2000));
    QCOMPARE(LinkError(), quint8(LinkUnknown));
    QByteArray text("old");
    // ReceiveBytes empties its output even when there is no port.
    QVERIFY(!ReceiveBytes(nullptr, text, 14, 2000));
    QCOMPARE(LinkError(), quint8(LinkUnknown));
    QVERIFY(text.isEmpty());
    QVERIFY(!PurgePort(nullptr));
}

void TestFrameLayer::closeWaitsBeforeClosingOpenPort()
{
    VirtualClock clock(1000);
    ScriptedPorts ports(clock);
    ScriptedLine& line = ports.line(Device);
    PortRef port;
    QVERIFY(OpenInterfacePort(port, ports.factory(), Device));

    QVERIFY(ClosePort(port, clock));
    QVERIFY(!port);
    QVERIFY(!line.isOpen());
    // The clock starts at 1000, and the close happens 300 ms later, at 1300.
    QCOMPARE(line.timeOf("close"), 1300);
    QCOMPARE(clock.nowMs(), 1300);
}

void TestFrameLayer::closeOfEmptyReferenceIsImmediate()
{
    VirtualClock clock;
    PortRef port;
    QVERIFY(ClosePort(port, clock));
    QCOMPARE(clock.nowMs(), 0);
}

void TestFrameLayer::sendWritesOrReportsPortError()
{
    VirtualClock clock;
    ScriptedPorts ports(clock);
    ScriptedLine& line = ports.line(Device);
    PortRef port = ports.open(Device);
    InterfaceFrame frame{};

    // A send that works leaves the previous result in place.
    QVERIFY(!ReceiveFrame(port.get(), frame, 1, 100));
    QVERIFY(SendFrame(port.get(), BuildFrame(0x01)));
    QCOMPARE(line.written(), Hex("0a c0 d0 01 00 6f 0f"));
    QCOMPARE(LinkError(), quint8(LinkTimeout));

    line.failWrites(QSerialPort::WriteError);
    QVERIFY(!SendFrame(port.get(), BuildFrame(0x06)));
    // The number of the write error becomes the link error.
    QCOMPARE(int(LinkError()), int(QSerialPort::WriteError));
}

void TestFrameLayer::receiveKeepsCodeAndSkippedBytes()
{
    VirtualClock clock;
    ScriptedPorts ports(clock);
    ScriptedLine& line = ports.line(Device);
    PortRef port = ports.open(Device);
    // The device answers an identification request after noise.
    line.setResponder([](ScriptedLine& device, const QByteArray& written) {
        // The reply comes 30 ms after the request, preceded by two noise bytes.
        if (written == BuildFrame(0x01))
            device.feedAt(device.clock().nowMs() + 30, Hex("01 ff") + BuildFrame(0x01, Hex("91")));
    });

    InterfaceFrame frame{};
    QVERIFY(SendFrame(port.get(), BuildFrame(0x01)));
    QVERIFY(ReceiveFrame(port.get(), frame, 1, 2000));
    QCOMPARE(LinkError(), quint8(0));
    QCOMPARE(SkippedBytes(), QStringLiteral("01 ff "));
    // frame[5] is data byte 0.
    QCOMPARE(frame[5], quint8(0x91));
    // The receive returns as soon as the frame is in, not at the timeout.
    QCOMPARE(clock.nowMs(), 30);

    QVERIFY(!ReceiveFrame(port.get(), frame, 1, 2000));
    QCOMPARE(LinkError(), quint8(LinkTimeout));
    // A failed receive clears the skipped text and the buffer's start byte. Its 2000 ms timeout
    // brings the clock from 30 to 2030.
    QCOMPARE(SkippedBytes(), QString());
    QCOMPARE(frame[0], quint8(0));
    QCOMPARE(clock.nowMs(), 2030);
}

void TestFrameLayer::linkErrorIsPerThread()
{
    VirtualClock clock;
    ScriptedPorts ports(clock);
    ports.line(Device).feed(BuildFrame(0x01));
    PortRef port = ports.open(Device);
    InterfaceFrame frame{};
    QVERIFY(!ReceiveFrame(port.get(), frame, 4, 2000));
    QCOMPARE(LinkError(), quint8(LinkBadFunction));

    quint8 otherThreadSaw = 0xFF;
    // The other thread reads its error before making any call, so it must see 0, not the main
    // thread's LinkBadFunction. Its own receive must then leave the main thread's value alone.
    std::thread other([&] {
        otherThreadSaw = LinkError();
        QByteArray text;
        ReceiveBytes(port.get(), text, 1, 10);
    });
    other.join();
    QCOMPARE(otherThreadSaw, quint8(0));
    QCOMPARE(LinkError(), quint8(LinkBadFunction));
}

void TestFrameLayer::purgeDropsWhatHasArrived()
{
    VirtualClock clock;
    ScriptedPorts ports(clock);
    ScriptedLine& line = ports.line(Device);
    line.feed(Hex("01 02 03"));
    // Three bytes wait on the line at open, and the frame arrives later, at 500 ms.
    line.feedAt(500, BuildFrame(0x04));
    PortRef port = ports.open(Device);

    QVERIFY(PurgePort(port.get()));
    InterfaceFrame frame{};
    QVERIFY(ReceiveFrame(port.get(), frame, 4, 2000));
    // No skipped bytes shows the purge dropped the noise before the receive.
    QCOMPARE(SkippedBytes(), QString());

    port->close();
    // Purging a closed port fails.
    QVERIFY(!PurgePort(port.get()));
}

void TestFrameLayer::receivesBytes_data()
{
    QTest::addColumn<QByteArray>("incoming");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("linkError");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("elapsed");

    // Exactly 14 bytes are read and the trailing xx is not taken. The call returns at once,
    // without using up the timeout.
    QTest::newRow("whole message") << QByteArray("AERION 2313 V1xx") << true << 0
                                   << QByteArray("AERION 2313 V1") << qint64(0);
    // With too few bytes the call returns false with code 1 after the full 500 ms, and the partial
    // text is kept.
    QTest::newRow("short message") << QByteArray("AERION") << false << 1 << QByteArray("AERION")
                                   << qint64(500);
    QTest::newRow("silence") << QByteArray() << false << 1 << QByteArray() << qint64(500);
}

void TestFrameLayer::receivesBytes()
{
    QFETCH(QByteArray, incoming);
    QFETCH(bool, ok);
    QFETCH(int, linkError);
    QFETCH(QByteArray, text);
    QFETCH(qint64, elapsed);

    VirtualClock clock;
    ScriptedPorts ports(clock);
    ports.line(Device).feed(incoming);
    PortRef port = ports.open(Device);

    // out starts as old, so each row shows it is replaced, not appended to.
    QByteArray out("old");
    QCOMPARE(ReceiveBytes(port.get(), out, 14, 500), ok);
    QCOMPARE(int(LinkError()), linkError);
    QCOMPARE(out, text);
    QCOMPARE(clock.nowMs(), elapsed);
}

void TestFrameLayer::testsPort_data()
{
    QTest::addColumn<int>("openError");
    QTest::addColumn<bool>("available");

    QTest::newRow("free") << 0 << true;
    QTest::newRow("busy") << int(QSerialPort::PermissionError) << false;
}

void TestFrameLayer::testsPort()
{
    QFETCH(int, openError);
    QFETCH(bool, available);

    VirtualClock clock;
    ScriptedPorts ports(clock);
    ScriptedLine& line = ports.line(Device);
    line.failOpen(openError);

    // TestPort must leave the line closed and return only whether the open succeeded.
    QCOMPARE(TestPort(ports.factory(), clock, Device), available);
    QVERIFY(!line.isOpen());
    if (available)
        QCOMPARE(line.settings().stopBits, 2);
}

QTEST_GUILESS_MAIN(TestFrameLayer)
#include "test_framelayer.moc"
