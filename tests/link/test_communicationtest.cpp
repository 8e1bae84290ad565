/*
 * Drives TestCommunication against a scripted serial line and checks what it reports: whether the
 * port opened, which device code answered, how many identification frames were written, and
 * whether the port was set up to listen for the 2313 device. Play scripts one answer per
 * identification request. The data rows pin how many requests are sent for each pattern of answers
 * and silences. HardwareCodeAfter and IsDevice2313Block are pure helpers, checked on their own
 * against tables.
 */
#include "link/communicationtest.h"
#include "support/scriptedinterface.h"
#include "support/stricttest.h"

#include <QTest>

namespace {

const QString Port = QStringLiteral("/dev/ttyUSB3");

// Device codes the line answers its successive identification requests with (-1: silence).
void Play(ScriptedLine& line, const QList<int>& codes)
{
    // The lambda is not mutable, so the request counter lives behind a shared pointer. Request n
    // answers with codes[n], and any request past the end of the list gets silence, as -1 does.
    auto asked = std::make_shared<int>(0);
    line.setResponder([asked, codes](ScriptedLine& line, const QByteArray& written) {
        // Only identification frames are counted and answered; configure, start or any other frame
        // gets no reply.
        if (quint8(written[3]) != FunctionIdentify)
            return;
        const int request = (*asked)++;
        const int code = request < codes.size() ? codes[request] : -1;
        if (code >= 0)
            line.feed(BuildDeviceFrame(FunctionIdentify, QByteArray(1, char(code))));
    });
}

} // namespace

class TestCommunicationTest : public StrictTest
{
    Q_OBJECT

private slots:
    void identifiesDevice_data();
    void identifiesDevice();
    void portThatDoesNotOpen();
    void hardwareCodeAfterAnswer_data();
    void hardwareCodeAfterAnswer();
    void textDeviceBlocks_data();
    void textDeviceBlocks();
};

void TestCommunicationTest::identifiesDevice_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<bool>("textDevice");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("deviceCode");
    QTest::addColumn<int>("identifications");

    QTest::newRow("145") << QList<int>{145} << false << true << 145 << 1;
    QTest::newRow("45") << QList<int>{45} << false << true << 45 << 1;
    QTest::newRow("25") << QList<int>{25} << false << true << 25 << 1;
    // Any answer to the first request stops the search after one request, 99 included. After a
    // silence, a 99 on the second request still lets the third be sent.
    QTest::newRow("other at once") << QList<int>{99} << false << true << 99 << 1;
    QTest::newRow("145 at the second try") << QList<int>{-1, 145} << false << true << 145 << 2;
    // Another code counts as found, but the last try may still meet the Interface.
    QTest::newRow("other, then 145") << QList<int>{-1, 99, 145} << false << true << 145 << 3;
    QTest::newRow("other at the last try") << QList<int>{-1, -1, 99} << false << true << 99 << 3;
    // Three unanswered requests leave found false and deviceCode 0. The 2313 row also sends all
    // three requests before the text device is found.
    QTest::newRow("none") << QList<int>{} << false << false << 0 << 3;
    QTest::newRow("2313") << QList<int>{} << true << true << Device2313 << 3;
}

void TestCommunicationTest::identifiesDevice()
{
    QFETCH(QList<int>, codes);
    QFETCH(bool, textDevice);
    QFETCH(bool, found);
    QFETCH(int, deviceCode);
    QFETCH(int, identifications);

    VirtualClock clock;
    ScriptedPorts ports(clock);
    ScriptedLine& line = ports.line(Port);
    if (textDevice)
        PlayTextDevice(line);
    else
        Play(line, codes);

    const CommunicationResult result = TestCommunication(ports.factory(), clock, Port);

    QVERIFY(result.opened);
    QCOMPARE(result.port, Port);
    QCOMPARE(result.found, found);
    QCOMPARE(result.deviceCode, deviceCode);
    // The number of identification frames written must match the request count in the row.
    QCOMPARE(line.written().count(FrameIdentify()), identifications);
    QVERIFY(!line.isOpen());
    // Without an answer to the frames, the port listens at 19200 baud, 8N1, DTR on and RTS off.
    const bool listened = line.eventNames().contains(QStringLiteral("configure 19200 8n1"));
    // Listening is set up only after all three requests went unanswered, which happens in just the
    // none and 2313 rows.
    QCOMPARE(listened, identifications == 3 && (deviceCode == 0 || deviceCode == Device2313));
    if (listened) {
        const QStringList events = line.eventNames();
        const qsizetype at = events.indexOf(QStringLiteral("configure 19200 8n1"));
        // Two events follow the configure; the next three must be dtr on, rts off and purge, in
        // that order.
        QCOMPARE(events.mid(at + 3, 3), (QStringList{"dtr on", "rts off", "purge"}));
    }
}

void TestCommunicationTest::portThatDoesNotOpen()
{
    VirtualClock clock;
    ScriptedPorts ports(clock);
    ports.line(Port).failOpen(QSerialPort::PermissionError);

    const CommunicationResult result = TestCommunication(ports.factory(), clock, Port);

    QVERIFY(!result.opened);
    QVERIFY(!result.found);
    // When the open fails, nothing is ever written to the line.
    QVERIFY(ports.line(Port).written().isEmpty());
}

void TestCommunicationTest::hardwareCodeAfterAnswer_data()
{
    QTest::addColumn<int>("deviceCode");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("after");

    // Each row gives a device code, a current value and the value HardwareCodeAfter must return;
    // 99 stands for a code outside the named ones.
    QTest::newRow("145") << 145 << 1 << 3;
    QTest::newRow("45") << 45 << 2 << 3;
    QTest::newRow("25") << 25 << 3 << 1;
    QTest::newRow("2313") << Device2313 << 3 << 2;
    QTest::newRow("other") << 99 << 1 << 1;
}

void TestCommunicationTest::hardwareCodeAfterAnswer()
{
    QFETCH(int, deviceCode);
    QFETCH(int, current);
    QFETCH(int, after);
    QCOMPARE(HardwareCodeAfter(deviceCode, current), after);
}

void TestCommunicationTest::textDeviceBlocks_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<bool>("reading");

    QTest::newRow("reading") << TextDeviceBlock << true;
    QTest::newRow("zero") << QByteArray("HR2313: 00000\r") << true;
    // One digit among the five characters after the label is enough, and five zeros count as a
    // reading; a field with no digit at all is refused.
    QTest::newRow("digits among others") << QByteArray("HR2313: 0a7 5\r") << true;
    QTest::newRow("no digits") << QByteArray("HR2313: -----\r") << false;
    // A block must be exactly 14 bytes: the 8-character label, the 5-character field and a
    // carriage return. One byte fewer or one more is refused.
    QTest::newRow("13 characters") << QByteArray("HR2313: 00075") << false;
    QTest::newRow("15 characters") << QByteArray("HR2313: 00075\r\r") << false;
}

void TestCommunicationTest::textDeviceBlocks()
{
    QFETCH(QByteArray, block);
    QFETCH(bool, reading);
    QCOMPARE(IsDevice2313Block(block), reading);
}

QTEST_GUILESS_MAIN(TestCommunicationTest)
#include "test_communicationtest.moc"
