#include "link/framelayer.h"
#include "link/qtserialio.h"
#include "support/pseudoterminal.h"
#include "support/stricttest.h"

#include <QTest>
#include <QThread>
#include <thread>

namespace {

// Generous: the peer thread may be slow to get going on a loaded machine; nothing waits this long
// when all is well.
constexpr int PeerWaitMs = 5000;

} // namespace

// The real serial port on a pseudo-terminal, with a thread of this test playing the Interface.
class TestPty : public StrictTest
{
    Q_OBJECT

private slots:
    void exchangesFramesWithPeer();
    void silentPeerTimesOut();
    void testsPortsByOpening();
    void purgeKeepsWhatWasWritten();
};

void TestPty::exchangesFramesWithPeer()
{
    PseudoTerminal pty;
    QVERIFY(pty.isOpen());
    SystemClock clock;
    PortRef port;
    QVERIFY2(OpenInterfacePort(port, QtSerialFactory(), pty.devicePath()),
             qPrintable(LinkErrorText(LinkError())));

    const QByteArray reading = BuildFrame(0x04, QByteArray::fromHex("0102000000000000fa0000fa00"));
    QByteArray requestSeen;
    std::thread peer([&] {
        requestSeen = pty.readMaster(7, PeerWaitMs);
        if (requestSeen == BuildFrame(0x01))
            pty.writeMaster(QByteArray::fromHex("01ff") + BuildFrame(0x01, "\x91") + reading);
    });

    InterfaceFrame frame{};
    QVERIFY(SendFrame(port.get(), BuildFrame(0x01)));
    const bool identified = ReceiveFrame(port.get(), frame, 0x01, PeerWaitMs);
    peer.join();
    QCOMPARE(requestSeen, BuildFrame(0x01));
    QVERIFY2(identified, qPrintable(LinkErrorText(LinkError())));
    QCOMPARE(SkippedBytes(), QStringLiteral("01 ff "));
    QCOMPARE(frame[5], quint8(0x91));

    QVERIFY(ReceiveFrame(port.get(), frame, 0x04, PeerWaitMs));
    QCOMPARE(FrameToHex(frame), FrameToHex(FrameBytes(reading)));

    QVERIFY(ClosePort(port, clock));
}

void TestPty::silentPeerTimesOut()
{
    PseudoTerminal pty;
    QVERIFY(pty.isOpen());
    PortRef port;
    QVERIFY(OpenInterfacePort(port, QtSerialFactory(), pty.devicePath()));

    InterfaceFrame frame{};
    QVERIFY(!ReceiveFrame(port.get(), frame, 0x01, 50));
    QCOMPARE(LinkError(), quint8(LinkTimeout));

    QByteArray text;
    pty.writeMaster("AERION");
    QVERIFY(!ReceiveBytes(port.get(), text, 14, 50));
    QCOMPARE(LinkError(), quint8(LinkTimeout));
    QCOMPARE(text, QByteArray("AERION"));
}

void TestPty::testsPortsByOpening()
{
    PseudoTerminal pty;
    QVERIFY(pty.isOpen());
    SystemClock clock;
    QVERIFY(TestPort(QtSerialFactory(), clock, pty.devicePath()));
    QVERIFY(!TestPort(QtSerialFactory(), clock, QStringLiteral("/dev/aerion-no-such-port")));
}

// A purge drops what has arrived, never what was written: the write already waited for it to
// leave, and on a pseudo-terminal flushing the output would also drop what the far end has not
// read yet (a last acknowledgement before a stop).
void TestPty::purgeKeepsWhatWasWritten()
{
    PseudoTerminal pty;
    QVERIFY(pty.isOpen());
    PortRef port;
    QVERIFY(OpenInterfacePort(port, QtSerialFactory(), pty.devicePath()));
    pty.writeMaster("stale");
    QThread::msleep(50); // lets the terminal hand the bytes over to the port's side
    QVERIFY(port->write(BuildFrame(0x08)));
    QVERIFY(port->purge());
    QCOMPARE(pty.readMaster(7, PeerWaitMs), BuildFrame(0x08));
    QCOMPARE(port->read(5, 50), QByteArray());
}

QTEST_GUILESS_MAIN(TestPty)
#include "test_pty.moc"
