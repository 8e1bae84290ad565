/*
 * Tests the bench board serial link. It covers building the fixed, code and configuration frames,
 * and receiving a frame along with its link error code and text. It also covers opening and
 * closing the board port, sending, loading frames into a buffer, and decoding readings and alarm
 * texts. Receives and port calls run over scripted serial lines driven by a virtual clock, so
 * timeouts cost no real time and every port call is recorded by name. LinkError holds the code
 * from the last receive, and the tests check both what sets it and what leaves it alone.
 */
#include "board/benchlink.h"
#include "board/benchmessages.h"
#include "support/benchframe.h"
#include "support/hex.h"
#include "support/scriptedserial.h"
#include "support/stricttest.h"
#include "support/virtualclock.h"

#include <QtTest>

using namespace bench;

class TestBenchLink : public StrictTest
{
    Q_OBJECT

private slots:
    void codeFrameTakesTheLowByte_data()
    {
        QTest::addColumn<unsigned>("number");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("5") << 5u << Hex("0A C0 D0 07 01 05 63 0F");
        // 261 is 0x105, whose low byte 5 gives the same frame as 5.
        QTest::newRow("261") << 261u << Hex("0A C0 D0 07 01 05 63 0F");
        QTest::newRow("0") << 0u << Hex("0A C0 D0 07 01 00 68 0F");
    }
    void codeFrameTakesTheLowByte()
    {
        QFETCH(unsigned, number);
        QFETCH(QByteArray, frame);
        QCOMPARE(MakeCodeFrame(number), frame);
    }

    void fixedFrames()
    {
        QCOMPARE(FrameIdentify(), Hex("0A C0 D0 01 00 6F 0F"));
        QCOMPARE(FrameStart(), Hex("0A C0 D0 03 00 6D 0F"));
        QCOMPARE(FrameStop(), Hex("0A C0 D0 06 00 6A 0F"));
        QCOMPARE(FrameAcknowledge(), Hex("0A C0 D0 08 00 68 0F"));
    }

    void configurationFrame_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("relay");
        QTest::addColumn<bool>("relayConfig");
        QTest::addColumn<int>("divisions");
        QTest::addColumn<int>("incline");
        QTest::addColumn<double>("relayTime");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("automatic, relay at start-up, 4000, up, 2.5 s")
            << true << true << false << 4000 << 1 << 2.5 << Hex("0A C0 D0 02 07 0A 0F A0 01 64 00 19 30 0F");
        QTest::newRow("the station's fixed configuration")
            << true << false << true << 0 << 0 << 0.0 << Hex("0A C0 D0 02 07 02 00 00 00 64 00 00 01 0F");
        QTest::newRow("manual, relay in configuration mode, down")
            << false << true << true << 2000 << 2 << 0.0 << Hex("0A C0 D0 02 07 05 07 D0 02 64 00 00 25 0F");
    }
    void configurationFrame()
    {
        QFETCH(bool, automatic);
        QFETCH(bool, relay);
        QFETCH(bool, relayConfig);
        QFETCH(int, divisions);
        QFETCH(int, incline);
        QFETCH(double, relayTime);
        QFETCH(QByteArray, frame);
        BoardConfiguration c;
        c.automatic = automatic;
        c.relayEngaged = relay;
        c.relayConfigMode = relayConfig;
        c.divisions = quint16(divisions);
        c.inclineCommand = quint8(incline);
        // Motor speed is 100 in every row, so only the listed fields vary.
        c.inclineMotorSpeed = 100;
        c.relayTime = relayTime;
        const BenchFrame built = BuildConfigurationFrame(c);
        QCOMPARE(FrameContents(built), frame);
        // The built frame must also fill exactly ConfigurationFrameLength bytes.
        QCOMPARE(FrameContents(built).size(), ConfigurationFrameLength);
    }

    // What the board's answer makes of a receive: the code and the link error text.
    void receiveCodes_data()
    {
        QTest::addColumn<QByteArray>("incoming");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // When expecting function 3, the reply 3 succeeds with code 0. An error reply, 0xF0 plus
        // the expected function, carries its code in its one data byte: 0xF3 with 5 gives 5, and
        // 0xF1 with 3, when 1 is expected, gives 3. Any other function, 0xF0 itself included,
        // gives 7, and silence gives the timeout code 1.
        QTest::newRow("the reply expected") << BuildFrame(3) << 3 << 0 << "000 - Nenhum";
        QTest::newRow("error reply 0xF3 with 5")
            << BuildFrame(0xF3, QByteArray(1, 5)) << 3 << 5 << "005 - Falha no Dispositivo";
        QTest::newRow("another function") << BuildFrame(2) << 7 << 7 << "007 - Funcao Invalida";
        QTest::newRow("function 0xF0 is no error reply")
            << BuildFrame(0xF0, QByteArray(1, 5)) << 3 << 7 << "007 - Funcao Invalida";
        // FrameStart with one byte changed gives the checksum error 2, and with its last byte
        // changed gives the missing-end error 10.
        QTest::newRow("bad checksum") << Hex("0A C0 D0 03 00 6C 0F") << 3 << 2 << "002 - Erro de Checksum";
        QTest::newRow("no end byte") << Hex("0A C0 D0 03 00 6D 0E") << 3 << 10
                                     << "010 - Fim da Mensagem nao encontrado";
        QTest::newRow("silence") << QByteArray() << 3 << 1 << "001 - Erro de Timeout";
        QTest::newRow("error reply 3")
            << BuildFrame(0xF1, QByteArray(1, 3)) << 1 << 3 << "003 - Nenhum Dispositivo enderecadodo";
    }
    void receiveCodes()
    {
        QFETCH(QByteArray, incoming);
        QFETCH(int, expected);
        QFETCH(int, code);
        QFETCH(QString, text);
        VirtualClock clock;
        ScriptedPorts ports(clock);
        ports.line(QStringLiteral("board")).feed(incoming);
        PortRef port = ports.open(QStringLiteral("board"));
        BenchFrame frame;
        // Waits up to 500 on the virtual clock, and the result is true only when no error code is
        // left.
        QCOMPARE(ReceiveFrame(port.get(), frame, quint8(expected), 500), code == 0);
        QCOMPARE(int(LinkError()), code);
        QCOMPARE(BenchLinkErrorText(LinkError()), text);
    }

    void receiveRejectsFramesLargerThanTheBuffer()
    {
        VirtualClock clock;
        ScriptedPorts ports(clock);
        // Forty-nine data bytes make a frame too big for BenchFrame. Where LoadFrame below cuts
        // long input at the buffer end, ReceiveFrame fails instead.
        ports.line(QStringLiteral("board")).feed(BuildFrame(4, QByteArray(49, 1)));
        PortRef port = ports.open(QStringLiteral("board"));
        BenchFrame frame;
        QVERIFY(!ReceiveFrame(port.get(), frame, 0, 100));
        QVERIFY(LinkError() != 0);
    }

    void errorTextsEndAtTen()
    {
        QCOMPARE(BenchLinkErrorText(10), QStringLiteral("010 - Fim da Mensagem nao encontrado"));
        // Codes above 10 have no text.
        QVERIFY(BenchLinkErrorText(11).isEmpty());
    }

    void openNeitherPurgesNorTouchesLinkError()
    {
        VirtualClock clock;
        ScriptedPorts ports(clock);
        ScriptedLine& line = ports.line(QStringLiteral("board"));
        // A bad checksum is received and that port released before the open under test, so the
        // checks see only what OpenBoardPort leaves behind.
        line.feed(Hex("0A C0 D0 03 00 6C 0F")); // leaves LinkError at 2
        {
            PortRef port = ports.open(QStringLiteral("board"));
            BenchFrame frame;
            ReceiveFrame(port.get(), frame, 3, 100);
        }
        line.feed(QByteArray("waiting"));
        PortRef port;
        QVERIFY(OpenBoardPort(port, ports.factory(), QStringLiteral("board")));
        // Opening keeps the earlier link error and the seven unread bytes of "waiting", and then
        // sets 115200 baud 8N1 with an 8192-byte buffer.
        QCOMPARE(int(LinkError()), 2);
        QCOMPARE(line.pending(), 7);
        QCOMPARE(line.eventNames().mid(line.eventNames().lastIndexOf(QStringLiteral("open"))),
                 QStringList({"open", "configure 115200 8n1", "buffer 8192"}));
    }

    void openFailureKeepsThePortForTheCaller()
    {
        VirtualClock clock;
        ScriptedPorts ports(clock);
        PortRef port;
        QVERIFY(!OpenBoardPort(port, ports.factory(), QStringLiteral("nowhere")));
        // A port the factory made but could not open stays with the caller, closed. A factory that
        // returns no port leaves the reference empty.
        QVERIFY(port);
        QVERIFY(!port->isOpen());
        QVERIFY(!OpenBoardPort(
            port, [] { return PortRef(); }, QStringLiteral("nowhere")));
        QVERIFY(!port);
    }

    void closeStopsTheBoardBeforeReleasing()
    {
        VirtualClock clock(1000);
        ScriptedPorts ports(clock);
        ScriptedLine& line = ports.line(QStringLiteral("board"));
        PortRef port;
        QVERIFY(OpenBoardPort(port, ports.factory(), QStringLiteral("board")));
        QVERIFY(ClosePort(port));
        QVERIFY(!port);
        // After the three opening events, closing drops DTR, writes the stop frame and closes the
        // port, and the reference is reset.
        QCOMPARE(line.eventNames().mid(3), QStringList({"dtr off", "write 0a c0 d0 06 00 6a 0f ", "close"}));
        QCOMPARE(clock.nowMs(), 1000); // no pause
        // Closing an already released port still returns true.
        QVERIFY(ClosePort(port));
    }

    void sendWithoutPortOrOnAFailingLine()
    {
        QVERIFY(!SendFrame(nullptr, FrameStop()));
        VirtualClock clock;
        ScriptedPorts ports(clock);
        ScriptedLine& line = ports.line(QStringLiteral("board"));
        PortRef port = ports.open(QStringLiteral("board"));
        const BenchFrame frame = Loaded(MakeCodeFrame(9));
        // Sends the first 8 bytes of the loaded buffer, which the line must receive as exactly the
        // code frame. After write failures are switched on, the same send returns false.
        QVERIFY(SendFrameBuffer(port.get(), frame, 8));
        QCOMPARE(line.written(), MakeCodeFrame(9));
        line.failWrites(QSerialPort::WriteError);
        QVERIFY(!SendFrameBuffer(port.get(), frame, 8));
    }

    void loadFrameClearsAndStopsAtTheBufferEnd()
    {
        BenchFrame frame;
        // The buffer is prefilled with 0xEE so leftover bytes would show. Byte 7, just past the
        // seven bytes of FrameStop, must be cleared to zero.
        frame.fill(0xEE);
        QVERIFY(LoadFrame(FrameStop(), frame));
        QCOMPARE(FrameContents(frame), FrameStop());
        QCOMPARE(frame[7], quint8(0));
        // Input longer than the buffer still loads, cut at the last byte.
        QVERIFY(LoadFrame(QByteArray(60, 'x'), frame));
        QCOMPARE(frame.back(), quint8('x'));
    }

    void readingDecoded()
    {
        // The data holds big-endian 16-bit fields: 0x0006 is s1 = 6, 0x000A is s2 = 10 and 0x01F4
        // is pot = 500. Then comes the alarm byte 3, followed by ten 16-bit s3 values from 1 to
        // 10.
        QByteArray data = Hex("0006 000A 01F4 03");
        for (int i = 1; i <= 10; ++i)
            data += Hex("00") + char(i);
        const BoardReading reading = DecodeReading(Loaded(BuildFrame(FunctionLeitura, data)));
        QCOMPARE(reading.s1, quint16(6));
        QCOMPARE(reading.s2, quint16(10));
        QCOMPARE(reading.pot, quint16(500));
        QCOMPARE(reading.alarm, quint8(3));
        QCOMPARE(reading.s3.front(), quint16(1));
        QCOMPARE(reading.s3.back(), quint16(10));
    }

    void alarmTexts()
    {
        QCOMPARE(AlarmText(0), QStringLiteral("Nenhum fim de curso acionado"));
        QCOMPARE(AlarmText(1), QStringLiteral("Fim de curso inferior acionado"));
        QCOMPARE(AlarmText(2), QStringLiteral("Fim de curso superior acionado"));
        QCOMPARE(AlarmText(3), QStringLiteral("Ambos os fim de cursos acionados"));
        // Only alarms 0 to 3 have text.
        QVERIFY(!AlarmText(4));
    }
};

QTEST_GUILESS_MAIN(TestBenchLink)
#include "test_benchlink.moc"
