/*
 * Checks a simulated device that answers request frames at once and, once started, produces timed
 * reading frames on demand. The device's output bytes are fed into a scripted line and parsed back
 * by the station's frame receiver, so every check sees frames as the link would. Each test first
 * sends the handshake through receive, then calls advance with a time and a baud rate to collect
 * what the device would have sent by then. Options given at construction select the device code,
 * faults and a dropout time.
 */
#include "interfacedevice.h"
#include "link/communicationtest.h"
#include "link/framelayer.h"
#include "link/interfaceprotocol.h"
#include "support/scriptedserial.h"
#include "support/stricttest.h"

#include <QTest>

// Registered so DeviceOptions can be a column of the faults table and be fetched with QFETCH.
Q_DECLARE_METATYPE(DeviceOptions)

namespace {

const QString Line = QStringLiteral("/dev/pts/9");

// The device's output read back by the station's own frame layer.
struct Station
{
    Station()
    {
        ports.line(Line);
        port = ports.open(Line);
    }

    // The frames in bytes, in order; stops at the first that fails (its code in lastError).
    QList<QByteArray> frames(const QByteArray& bytes)
    {
        // All bytes are queued on the line first. The loop then takes frames until none are
        // pending, so a frame that fails leaves the bytes after it unread.
        ports.line(Line).feed(bytes);
        QList<QByteArray> received;
        InterfaceFrame frame{};
        while (ports.line(Line).pending() > 0) {
            if (!ReceiveFrame(port.get(), frame, 0, 0)) {
                lastError = LinkError();
                break;
            }
            // Byte 4 holds the payload length, so a reading with 27 there spans 27 + FrameOverhead
            // bytes, and the copy is cut to that length.
            received.append(
                QByteArray(reinterpret_cast<const char*>(frame.data()), frame[4] + FrameOverhead));
        }
        return received;
    }

    VirtualClock clock;
    // Members are built in declaration order, so ports must follow clock, which it is built on,
    // and precede port, which the constructor opens from it.
    ScriptedPorts ports{clock};
    PortRef port;
    int lastError = 0;
};

// Sends the three requests in one piece at time atMs and returns the device's combined answers.
QByteArray Handshake(InterfaceDevice& device, qint64 atMs = 0)
{
    return device.receive(FrameIdentify() + FrameConfigure() + FrameStart(), atMs);
}

} // namespace

class TestInterfaceDevice : public StrictTest
{
    Q_OBJECT

private slots:
    void answersTheHandshake_data();
    void answersTheHandshake();
    void readsTenTimesASecondUntilStopped();
    void personWorksHarderWithTime();
    void faults_data();
    void faults();
    void dropsOutAfterItsTime();
    void textDeviceTalksOnlyAt19200();
};

void TestInterfaceDevice::answersTheHandshake_data()
{
    QTest::addColumn<int>("code");

    QTest::newRow("0x91") << int(DeviceInterface);
    QTest::newRow("0x2D") << int(DeviceInterfaceOlder);
    QTest::newRow("0x19") << int(Device25);
}

void TestInterfaceDevice::answersTheHandshake()
{
    QFETCH(int, code);
    InterfaceDevice device({.deviceCode = code});
    Station station;

    // Requests may come split anywhere.
    const QByteArray requests = FrameIdentify() + FrameConfigure() + FrameStart();
    // Cutting after three bytes leaves the first request incomplete, so the device has to keep the
    // partial frame until the rest arrives.
    QByteArray answer = device.receive(requests.left(3), 0);
    answer += device.receive(requests.mid(3), 0);

    const QList<QByteArray> frames = station.frames(answer);
    QCOMPARE(frames.size(), 3);
    // Byte 3 of each answer is its function; byte 5, the first payload byte, must carry the device
    // code in the identify answer.
    QCOMPARE(quint8(frames[0][3]), quint8(FunctionIdentify));
    QCOMPARE(quint8(frames[0][5]), quint8(code));
    QCOMPARE(quint8(frames[1][3]), quint8(FunctionConfigure));
    QCOMPARE(quint8(frames[2][3]), quint8(FunctionStart));
    QCOMPARE(device.takeRequests(), (QList<int>{1, 2, 3}));
    QVERIFY(device.sendingReadings());
}

void TestInterfaceDevice::readsTenTimesASecondUntilStopped()
{
    InterfaceDevice device;
    Station station;
    Handshake(device);

    // Ten seconds at one reading per 100 ms gives 100 frames.
    const QList<QByteArray> readings = station.frames(device.advance(10000, 115200));
    QCOMPARE(readings.size(), 100);
    int pulses = 0;
    int beats = 0;
    for (const QByteArray& reading : readings) {
        QCOMPARE(quint8(reading[3]), quint8(FunctionReading));
        QCOMPARE(int(quint8(reading[4])), 27);
        pulses += ReadingPulses(FrameBytes(reading));
        const int period = ReadingHeartPeriod(FrameBytes(reading));
        if (period > 0) {
            ++beats;
            // Each reported beat period must convert to within 3 bpm of 73.
            QVERIFY(qAbs(PeriodToBpm(period) - 73) <= 3);
        }
    }
    // About 12 l/min through 0.027 l pulses: some 74 pulses in 10 s; some 12 beats at 72 bpm.
    QVERIFY(pulses >= 70 && pulses <= 78);
    QVERIFY(beats >= 11 && beats <= 13);

    // The acknowledgement is counted and the stop ends the readings, so advancing ten more seconds
    // yields nothing.
    device.receive(FrameAcknowledge() + FrameStop(), 10000);
    QCOMPARE(device.acknowledgements(), 1);
    QVERIFY(device.advance(20000, 115200).isEmpty());
}

void TestInterfaceDevice::personWorksHarderWithTime()
{
    const PersonModel person; // 30 years: at most 190 bpm
    QCOMPARE(person.heartRate(0), 72.0);
    QVERIFY(person.heartRate(600) > person.heartRate(60) + 40);
    QVERIFY(person.heartRate(3000) > 189 && person.heartRate(3000) <= 190);
    // Ventilation rises in three pieces, each steeper than the one before.
    const double belowFirst = person.ventilation(300) - person.ventilation(200);
    const double betweenThem = person.ventilation(600) - person.ventilation(500);
    // This interval spans 60 rather than 100, so its rise is scaled by 100/60 to compare equal
    // spans; a rise of 6 counts as 10.
    const double aboveSecond = (person.ventilation(760) - person.ventilation(700)) * 100 / 60;
    QVERIFY(belowFirst > 0);
    QVERIFY(betweenThem > 1.8 * belowFirst);
    QVERIFY(aboveSecond > 2.5 * betweenThem);
    QVERIFY(person.ventilation(3000) > PersonModel::MaxVentilation - 0.1);
}

void TestInterfaceDevice::faults_data()
{
    QTest::addColumn<DeviceOptions>("options");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("pulses");
    QTest::addColumn<bool>("beats");

    // 23 frames are the 3 handshake answers plus 20 readings in 2000 ms. With bad checksums
    // frames() stops at the first failure, so no frame is kept and LinkBadChecksum is recorded.
    QTest::newRow("none") << DeviceOptions{} << 23 << 0 << true << true;
    QTest::newRow("silence") << DeviceOptions{.silent = true} << 0 << 0 << false << false;
    QTest::newRow("noise") << DeviceOptions{.noise = true} << 23 << 0 << true << true;
    QTest::newRow("bad checksums") << DeviceOptions{.badChecksums = true} << 0 << int(LinkBadChecksum)
                                   << false << false;
    QTest::newRow("no beats") << DeviceOptions{.noBeats = true} << 23 << 0 << true << false;
    QTest::newRow("no pulses") << DeviceOptions{.noPulses = true} << 23 << 0 << false << true;
}

void TestInterfaceDevice::faults()
{
    QFETCH(DeviceOptions, options);
    QFETCH(int, frames);
    QFETCH(int, error);
    QFETCH(bool, pulses);
    QFETCH(bool, beats);

    InterfaceDevice device(options);
    Station station;
    QByteArray bytes = Handshake(device);
    bytes += device.advance(2000, 115200);
    const QList<QByteArray> received = station.frames(bytes);

    QCOMPARE(received.size(), frames);
    QCOMPARE(station.lastError, error);
    bool sawPulses = false;
    bool sawBeats = false;
    for (const QByteArray& frame : received) {
        // Handshake answers are skipped, so only readings decide whether pulses or beats were
        // seen.
        if (quint8(frame[3]) != FunctionReading)
            continue;
        sawPulses = sawPulses || ReadingHasPulses(FrameBytes(frame));
        sawBeats = sawBeats || ReadingHasBeat(FrameBytes(frame));
    }
    QCOMPARE(sawPulses, pulses);
    QCOMPARE(sawBeats, beats);
}

void TestInterfaceDevice::dropsOutAfterItsTime()
{
    InterfaceDevice device({.dropoutAfterMs = 1000});
    Station station;
    QByteArray bytes = Handshake(device);
    bytes += device.advance(999, 115200);
    // The handshake answers make 3 frames; readings due every 100 ms up to 999 ms make 9 more.
    QCOMPARE(station.frames(bytes).size(), 3 + 9);
    // After its dropout time the device sends nothing, neither readings nor an answer to a new
    // identify.
    QVERIFY(device.advance(5000, 115200).isEmpty());
    QVERIFY(device.receive(FrameIdentify(), 5000).isEmpty());
}

void TestInterfaceDevice::textDeviceTalksOnlyAt19200()
{
    InterfaceDevice device({.deviceCode = Device2313});
    // Device2313 ignores the framed handshake and stays silent at 115200 baud; it only sends at
    // 19200.
    QVERIFY(Handshake(device).isEmpty());
    QVERIFY(device.advance(1000, 115200).isEmpty());

    QByteArray text = device.advance(2000, 19200);
    text += device.advance(2300, 19200);
    // The two advances give two 14-byte text blocks, and neither contains the frame start byte.
    QCOMPARE(text.size(), 28);
    QVERIFY(!text.contains(char(FrameStartByte)));
    QVERIFY(IsDevice2313Block(text.left(14)));
    QVERIFY(IsDevice2313Block(text.mid(14)));
}

QTEST_GUILESS_MAIN(TestInterfaceDevice)
#include "test_interfacedevice.moc"
