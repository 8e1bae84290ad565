// The board simulator's model, driven byte by byte as the bench tool's requests would.
#include "board/benchmessages.h"
#include "ergoboard.h"
#include "support/benchframe.h"
#include "support/stricttest.h"

#include <QtTest>

using namespace bench;
using ergosim::ErgoBoard;

namespace {

// Builds the bytes of a configuration request with the relay engaged for 1.5 s, which
// configurationStored reads back as 15 tenths; motorSpeed defaults to 100, which moves the incline
// 10 units per tick.
QByteArray Configuration(quint16 divisions, quint8 incline, quint8 motorSpeed = 100)
{
    BoardConfiguration c;
    c.divisions = divisions;
    c.inclineCommand = incline;
    c.inclineMotorSpeed = motorSpeed;
    c.relayEngaged = true;
    c.relayTime = 1.5;
    return FrameContents(BuildConfigurationFrame(c));
}

// Advances the board one tick and decodes the reading it emits. The check sits in a lambda because
// a failing QCOMPARE returns from its enclosing function, and this function must return a value.
BoardReading NextReading(ErgoBoard& board)
{
    const QByteArray frame = board.tick();
    // Byte 3 is the function byte, after the three start bytes, as the traffic-log lines show it.
    [&] { QCOMPARE(quint8(frame[3]), quint8(FunctionLeitura)); }();
    return DecodeReading(Loaded(frame));
}

} // namespace

class TestErgoBoard : public StrictTest
{
    Q_OBJECT

private slots:
    // Each request is paired with the exact reply of board number 9. Identification answers with
    // the board number as its one data byte. An error reply's function is 0xF0 plus the request's
    // function: unknown function 5 is answered with 0xF5. An acknowledgement gets no reply. The
    // bad-checksum row differs from the identification frame only in its checksum byte, and it is
    // dropped silently.
    void replies_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("identification") << FrameIdentify() << BuildFrame(1, QByteArray(1, 9));
        QTest::newRow("configuration") << Configuration(2000, 0) << BuildFrame(7);
        QTest::newRow("start") << FrameStart() << BuildFrame(3);
        QTest::newRow("stop") << FrameStop() << BuildFrame(6);
        QTest::newRow("code") << MakeCodeFrame(12) << BuildFrame(7, QByteArray(1, 12));
        QTest::newRow("acknowledgement") << FrameAcknowledge() << QByteArray();
        QTest::newRow("unknown function") << BuildFrame(5) << BuildFrame(0xF5, QByteArray(1, 7));
        QTest::newRow("bad checksum is ignored") << QByteArray::fromHex("0ac0d001006e0f") << QByteArray();
    }
    void replies()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        // The constructor's number is the one the identification reply carries.
        ErgoBoard board(9);
        QCOMPARE(board.receive(request), reply);
    }

    // Two stray bytes lead the stream. The first five bytes hold those two and only three bytes of
    // the seven-byte identification frame, so nothing is answered yet. The rest completes that
    // frame and carries a whole stop frame, and both replies come back joined in request order.
    void framesSplitAndJoined()
    {
        ErgoBoard board(3);
        const QByteArray both = QByteArray("\xff\x01") + FrameIdentify() + FrameStop();
        QCOMPARE(board.receive(both.left(5)), QByteArray());
        QCOMPARE(board.receive(both.mid(5)), BuildFrame(1, QByteArray(1, 3)) + BuildFrame(6));
    }

    // A code frame replaces the board number: identification then reports 77.
    void codedNumberIsIdentified()
    {
        ErgoBoard board;
        board.receive(MakeCodeFrame(77));
        QCOMPARE(board.receive(FrameIdentify()), BuildFrame(1, QByteArray(1, 77)));
    }

    // failFunction makes Start fail with error code 5, in a 0xF3 reply. A failed start must leave
    // the board not streaming.
    void errorRepliesOnDemand()
    {
        ErgoBoard board;
        board.failFunction(FunctionIniciar, 5);
        QCOMPARE(board.receive(FrameStart()), BuildFrame(0xF3, QByteArray(1, 5)));
        QVERIFY(!board.streaming());
    }

    // A reading frame is 7 bytes of framing plus ReadingDataCount data bytes. It is produced only
    // between Start and Stop.
    void readingsOnlyWhileStarted()
    {
        ErgoBoard board;
        QVERIFY(board.tick().isEmpty());
        board.receive(FrameStart());
        QCOMPARE(board.tick().size(), 7 + ReadingDataCount);
        board.receive(FrameStop());
        QVERIFY(board.tick().isEmpty());
    }

    // Each tick gives divisions/20 pulses: 4000 divisions give 200 per tick. At 10 divisions each
    // tick is worth 0.5 pulse, so ten ticks must total 5, which only works if the remainder is
    // kept between ticks.
    void s1FollowsTheSpeed()
    {
        ErgoBoard board;
        board.receive(FrameStart());
        QCOMPARE(NextReading(board).s1, quint16(0));
        board.receive(Configuration(4000, 0));
        QCOMPARE(NextReading(board).s1, quint16(200));
        board.receive(Configuration(10, 0));
        int pulses = 0;
        for (int i = 0; i < 10; ++i)
            pulses += NextReading(board).s1;
        QCOMPARE(pulses, 5); // fractions carry over
    }

    // Motor speed 100 moves the incline 10 units per tick and speed 50 moves it 5. The first
    // moving reading plus 300 more sum to exactly UpperLimit. At that point the next reading moves
    // 0 and raises alarm 2. Downward movement is reported as a 16-bit two's complement value, so
    // -5 reads 65531.
    void inclineMovesAndStopsAtTheSwitches()
    {
        ErgoBoard board;
        board.receive(FrameStart());
        BoardReading reading = NextReading(board);
        QCOMPARE(reading.alarm, quint8(1)); // starts on the lower switch
        QCOMPARE(reading.pot, quint16(ErgoBoard::PotAtLower));

        board.receive(Configuration(0, InclineUp, 100));
        reading = NextReading(board);
        QCOMPARE(reading.s2, quint16(10));
        QCOMPARE(reading.alarm, quint8(0));
        quint16 position = reading.s2;
        for (int i = 0; i < 300; ++i)
            position += NextReading(board).s2;
        QCOMPARE(int(position), ErgoBoard::UpperLimit);
        reading = NextReading(board);
        QCOMPARE(reading.s2, quint16(0));
        QCOMPARE(reading.alarm, quint8(2));
        QCOMPARE(reading.pot, quint16(ErgoBoard::PotAtUpper));

        board.receive(Configuration(0, InclineDown, 50));
        reading = NextReading(board);
        QCOMPARE(reading.s2, quint16(65536 - 5)); // down: negative, past 16 bits
        board.receive(Configuration(0, InclineOff));
        QCOMPARE(NextReading(board).s2, quint16(0));
        QCOMPARE(board.position(), ErgoBoard::UpperLimit - 5);
    }

    // Every configuration field must read back as sent. relayTime 1.5 is kept as 15 tenths.
    void configurationStored()
    {
        ErgoBoard board;
        board.receive(Configuration(3210, InclineDown, 77));
        QCOMPARE(board.divisions(), quint16(3210));
        QCOMPARE(board.inclineCommand(), quint8(InclineDown));
        QCOMPARE(board.motorSpeed(), 77);
        QCOMPARE(board.relayTenths(), quint16(15));
        QCOMPARE(board.mode(), quint8(2 + 8));
    }
};

QTEST_GUILESS_MAIN(TestErgoBoard)
#include "test_ergoboard.moc"
