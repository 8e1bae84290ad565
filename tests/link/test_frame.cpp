/*
 * Checks the frame codec and the frame reader. A frame is a start byte 0a, two address bytes, a
 * function, a data count, the data, a checksum and an end byte 0f, so it is seven bytes longer
 * than its data. The With helpers corrupt one of these positions in a built frame. BuildFrame,
 * TakeFrame, Word16At and FrameChecksum are tested on byte arrays. ReadFrame reads from a
 * ScriptedPorts line whose bytes arrive at set times on a VirtualClock, so each timeout is
 * measured against that clock.
 */
#include "link/frame.h"
#include "support/hex.h"
#include "support/scriptedserial.h"
#include "support/stricttest.h"

#include <QTest>
#include <vector>

namespace {

// A valid frame with one byte replaced.
QByteArray WithByte(QByteArray frame, qsizetype index, char value)
{
    // frame is taken by value, so only the copy is altered and the caller's valid frame stays
    // intact.
    frame[index] = value;
    return frame;
}

QByteArray WithCount(const QByteArray& frame, char count)
{
    // Byte 4 is the data count, after the start byte, the two address bytes and the function.
    return WithByte(frame, 4, count);
}

QByteArray WithChecksum(const QByteArray& frame, char checksum)
{
    // The checksum is the second-to-last byte, just before the end byte.
    return WithByte(frame, frame.size() - 2, checksum);
}

QByteArray WithEnd(const QByteArray& frame, char end)
{
    return WithByte(frame, frame.size() - 1, end);
}

constexpr int TimeoutMs = 2000;
// A 55-byte buffer holds at most 48 data bytes (55 - 7), as the bench rows in receives show.
constexpr int BenchCapacity = 55;
// The station rows show this buffer takes 98 data bytes and refuses 99, so it is 105 bytes.
constexpr int StationCapacity = static_cast<int>(InterfaceFrameSize);

} // namespace

class TestFrame : public StrictTest
{
    Q_OBJECT

private slots:
    void buildsFrames_data();
    void buildsFrames();
    void buildsDeviceFrames();
    void takesFramesFromAStream_data();
    void takesFramesFromAStream();
    void wordsHighByteFirst();
    void checksumOfBufferedFrame();
    void hexOfFrame();
    void errorTexts_data();
    void errorTexts();
    void receives_data();
    void receives();
    void boundsEachWaitByTimeout_data();
    void boundsEachWaitByTimeout();
};

void TestFrame::buildsFrames_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("frame");

    QTest::newRow("identify") << 0x01 << QByteArray() << Hex("0a c0 d0 01 00 6f 0f");
    QTest::newRow("configure") << 0x02 << Hex("02 00 00 00 64 00 00")
                               << Hex("0a c0 d0 02 07 02 00 00 00 64 00 00 01 0f");
    QTest::newRow("start") << 0x03 << QByteArray() << Hex("0a c0 d0 03 00 6d 0f");
    QTest::newRow("stop") << 0x06 << QByteArray() << Hex("0a c0 d0 06 00 6a 0f");
    QTest::newRow("acknowledge") << 0x08 << QByteArray() << Hex("0a c0 d0 08 00 68 0f");
    QTest::newRow("bench configuration")
        << 0x02 << Hex("0a 0f a0 01 64 00 19") << Hex("0a c0 d0 02 07 0a 0f a0 01 64 00 19 30 0f");
    QTest::newRow("code device 5") << 0x07 << Hex("05") << Hex("0a c0 d0 07 01 05 63 0f");
}

void TestFrame::buildsFrames()
{
    QFETCH(int, function);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, frame);

    QCOMPARE(BuildFrame(static_cast<quint8>(function), data), frame);
    // Checks the builder's checksum against FrameChecksum over the expected bytes, so the two must
    // agree.
    QCOMPARE(FrameChecksum(FrameBytes(frame)), static_cast<quint8>(frame.at(frame.size() - 2)));
}

void TestFrame::buildsDeviceFrames()
{
    // The device variant swaps the address bytes to d0 c0. The checksum for start is 6d both ways,
    // so the swap alone does not change it.
    QCOMPARE(BuildDeviceFrame(0x01, Hex("91")), Hex("0a d0 c0 01 01 91 dd 0f"));
    QCOMPARE(BuildDeviceFrame(0x03), Hex("0a d0 c0 03 00 6d 0f"));
}

void TestFrame::takesFramesFromAStream_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<QByteArray>("left");

    const QByteArray identify = BuildFrame(0x01, Hex("91"));
    const QByteArray reading = BuildFrame(0x04, QByteArray(27, '\x01'));
    const int station = StationCapacity;
    // The station bound refuses a count that cannot fit 105 bytes. LongestFrame lets even count
    // 255 stand, as the last row shows.
    const int any = int(LongestFrame);

    QTest::newRow("two frames") << identify + reading << station << QList{identify, reading} << QByteArray();
    QTest::newRow("noise before") << Hex("01 ff") + identify << station << QList{identify} << QByteArray();
    QTest::newRow("only noise") << Hex("01 02 03") << station << QList<QByteArray>{} << QByteArray();
    // The first 10 bytes of the reading stay in the stream untouched until the rest arrives.
    QTest::newRow("cut frame waits") << identify + reading.left(10) << station << QList{identify}
                                     << reading.left(10);
    QTest::newRow("wrong checksum dropped")
        << WithChecksum(identify, 0x00) + reading << station << QList{reading} << QByteArray();
    QTest::newRow("wrong end dropped")
        << WithEnd(identify, 0x0E) + reading << station << QList{reading} << QByteArray();
    // A count the device cannot take: the start byte is dropped and the search goes on.
    QTest::newRow("too long") << Hex("0a c0 d0 04 ff") + identify << station << QList{identify}
                              << QByteArray();
    // Under LongestFrame the same header starts a frame still in progress. The identify bytes
    // behind it count as its data, so nothing is taken and the whole stream is kept.
    QTest::newRow("long frame awaited")
        << Hex("0a c0 d0 04 ff") + identify << any << QList<QByteArray>{} << Hex("0a c0 d0 04 ff") + identify;
}

void TestFrame::takesFramesFromAStream()
{
    QFETCH(QByteArray, stream);
    QFETCH(int, maxLength);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(QByteArray, left);

    QList<QByteArray> taken;
    // TakeFrame removes what it consumes from stream, frames and dropped noise alike. It yields
    // nothing once no complete frame is left, leaving only the unread tail.
    while (const auto frame = TakeFrame(stream, maxLength))
        taken << *frame;
    QCOMPARE(taken, frames);
    QCOMPARE(stream, left);
}

void TestFrame::wordsHighByteFirst()
{
    QByteArray data;
    // 0x1234 becomes 12 34: high byte first.
    AppendWord16(data, 0x1234);
    AppendWord16(data, 0xFFFE);
    QCOMPARE(data, Hex("12 34 ff fe"));
    const QByteArray frame = BuildFrame(0x04, data);
    // Word16At counts from data byte 0, which is frame byte 5.
    QCOMPARE(Word16At(FrameBytes(frame), 0), quint16(0x1234));
    QCOMPARE(Word16At(FrameBytes(frame), 2), quint16(0xFFFE));
    // Data byte 5 is the end byte, and data byte 6 lies beyond the frame.
    QCOMPARE(Word16At(FrameBytes(frame), 5), quint16(0));

    // Negative data bytes lie outside the data: the header bytes, and before them memory that is
    // not the frame's (here a guard byte).
    QByteArray guarded = "\xff" + frame;
    const auto inside = FrameBytes(guarded).subspan(1);
    // Index -6 reaches the guard byte, -5 the start byte, and -1 spans the count and data byte 0;
    // each of these reads as 0, like index 5.
    QCOMPARE(Word16At(inside, -6), quint16(0));
    QCOMPARE(Word16At(inside, -5), quint16(0));
    QCOMPARE(Word16At(inside, -1), quint16(0));
}

void TestFrame::checksumOfBufferedFrame()
{
    // In a receive buffer the count decides where the sum stops, not the buffer's size.
    InterfaceFrame frame{};
    const QByteArray identify = Hex("0a c0 d0 01 00 6f 0f");
    // The identify frame has count 0, so only 7 bytes count. The zeros after them add nothing to
    // the sum and are not printed.
    std::copy(identify.begin(), identify.end(), frame.begin());
    QCOMPARE(FrameChecksum(frame), quint8(0x6F));
    // Each byte prints as two lowercase hex digits and a space, the last byte included.
    QCOMPARE(FrameToHex(frame), QStringLiteral("0a c0 d0 01 00 6f 0f "));
}

void TestFrame::hexOfFrame()
{
    QCOMPARE(FrameToHex(FrameBytes(BuildFrame(0x01))), QStringLiteral("0a c0 d0 01 00 6f 0f "));
}

void TestFrame::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    const char* texts[] = {"000 - Nenhum",
                           "001 - Erro de Timeout",
                           "002 - Erro de Checksum",
                           "003 - Nenhum Dispositivo enderecado",
                           "004 - Endereco Invalido de Dispositivo",
                           "005 - Falha no Dispositivo",
                           "006 - Falha na configuracao do Dispositivo",
                           "007 - Funcao Invalida",
                           "008 - Dados Invalidos",
                           "009 - Inicio da Mensagem nao encontrado",
                           "010 - Fim da Mensagem nao encontrado",
                           "011 - Erro desconhecido"};
    // Codes 0 to 11 each have their own text.
    for (int code = 0; code < 12; ++code)
        QTest::addRow("%d", code) << code << QString::fromLatin1(texts[code]);
    // Code 12 and above, up to 255, fall back to the text for code 11.
    QTest::newRow("serial error above the table") << 12 << QStringLiteral("011 - Erro desconhecido");
    QTest::newRow("255") << 255 << QStringLiteral("011 - Erro desconhecido");
}

void TestFrame::errorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(LinkErrorText(static_cast<quint8>(code)), text);
}

void TestFrame::receives_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QByteArray>("incoming");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("boardErrors");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("skipped");
    QTest::addColumn<QByteArray>("kept"); // the buffer's frame, when one must be there
    QTest::addColumn<int>("left");        // bytes the receive must leave on the line

    const QByteArray identify = BuildFrame(0x01, Hex("91"));
    const QByteArray reading = BuildFrame(0x04, QByteArray(27, '\x01'));
    const QByteArray none;

    // Each row gives the capacity, the bytes on the line, the expected function (0 accepts any)
    // and whether board error replies count. It then gives the receipt code, the skipped bytes in
    // hex, the frame expected in the buffer and the count of unread bytes.
    QTest::newRow("reply") << StationCapacity << identify << 1 << false << 0 << "" << identify << 0;
    QTest::newRow("noise before the frame")
        << StationCapacity << Hex("01 ff") + identify << 1 << false << 0 << "01 ff " << identify << 0;
    QTest::newRow("count 0") << StationCapacity << BuildFrame(0x03) << 3 << false << 0 << ""
                             << BuildFrame(0x03) << 0;
    QTest::newRow("expected 0 takes any")
        << StationCapacity << reading << 0 << false << 0 << "" << reading << 0;
    QTest::newRow("one frame at a time")
        << StationCapacity << identify + reading << 1 << false << 0 << "" << identify << int(reading.size());
    QTest::newRow("other function kept")
        << StationCapacity << identify << 4 << false << 7 << "" << identify << 0;
    // Silence ends with code 1 once the timeout runs out.
    QTest::newRow("silence") << StationCapacity << none << 1 << false << 1 << "" << none << 0;
    QTest::newRow("noise then silence")
        << StationCapacity << Hex("01") << 1 << false << 1 << "01 " << none << 0;
    // A line that only ever carries noise cannot hold the receive: it gives up with code 9.
    QTest::newRow("endless noise") << StationCapacity << QByteArray(MaxSkippedBytes + 100, '\x01') + identify
                                   << 1 << false << 9 << QStringLiteral("01 ").repeated(MaxSkippedBytes)
                                   << none << 100 + int(identify.size());
    QTest::newRow("header cut") << StationCapacity << Hex("0a c0 d0") << 1 << false << 1 << "" << none << 0;
    // A bad checksum alone gives code 2.
    QTest::newRow("wrong checksum") << StationCapacity << WithChecksum(identify, 0x00) << 1 << false << 2
                                    << "" << none << 0;
    // With both the checksum and the end byte wrong the code is 2, not 10, so the checksum is
    // checked first.
    QTest::newRow("wrong checksum and end") << StationCapacity << WithEnd(WithChecksum(identify, 0x00), 0x0E)
                                            << 1 << false << 2 << "" << none << 0;
    // A bad end byte alone gives code 10.
    QTest::newRow("wrong end") << StationCapacity << WithEnd(identify, 0x0E) << 1 << false << 10 << "" << none
                               << 0;
    // A frame cut inside its data ends with code 2. One cut just before its end byte ends with
    // code 10.
    QTest::newRow("cut inside the data")
        << StationCapacity << reading.left(10) << 4 << false << 2 << "" << none << 0;
    QTest::newRow("cut before the end byte")
        << StationCapacity << reading.chopped(1) << 4 << false << 10 << "" << none << 0;

    // The largest count that fits each buffer is taken; one more is refused before any data is read.
    const QByteArray fullStation = BuildFrame(0x04, QByteArray(98, '\x0b'));
    QTest::newRow("98 data bytes") << StationCapacity << fullStation << 4 << false << 0 << "" << fullStation
                                   << 0;
    // Count 99 needs 106 bytes, one more than the 105-byte buffer, so the code is 8. Only the 5
    // header bytes are taken, leaving 98 data bytes, the checksum, the end byte and the extra aa
    // on the line: 101 bytes.
    QTest::newRow("99 data bytes") << StationCapacity << WithCount(fullStation, 99) + "\xaa" << 4 << false
                                   << 8 << "" << none << 101;
    const QByteArray fullBench = BuildFrame(0x04, QByteArray(48, '\x0b'));
    QTest::newRow("bench 48 data bytes")
        << BenchCapacity << fullBench << 4 << true << 0 << "" << fullBench << 0;
    // Likewise, 49 data bytes need 56 bytes against 55, so 51 bytes stay unread.
    QTest::newRow("bench 49 data bytes")
        << BenchCapacity << WithCount(fullBench, 49) + "\xaa" << 4 << true << 8 << "" << none << 51;
    // Count 255 is refused right after the header, so all 257 bytes after it stay on the line.
    QTest::newRow("count 255") << BenchCapacity << Hex("0a c0 d0 04 ff") + QByteArray(257, '\x0b') << 4
                               << true << 8 << "" << none << 257;

    // The ergometer board answers a request it cannot serve with function above 0xF0 and a code.
    const QByteArray boardFault = BuildFrame(0xF3, Hex("05"));
    // Under the board rule, function F3 with data byte 0 set to 5 yields code 5, and the reply
    // stays in the buffer.
    QTest::newRow("bench error reply")
        << BenchCapacity << boardFault << 3 << true << 5 << "" << boardFault << 0;
    QTest::newRow("bench other function")
        << BenchCapacity << BuildFrame(0x02) << 7 << true << 7 << "" << BuildFrame(0x02) << 0;
    // A code byte of 0, or no data at all, counts as a plain function mismatch: code 7.
    QTest::newRow("bench error reply with code 0") << BenchCapacity << BuildFrame(0xF3, Hex("00")) << 3
                                                   << true << 7 << "" << BuildFrame(0xF3, Hex("00")) << 0;
    QTest::newRow("bench error reply without data")
        << BenchCapacity << BuildFrame(0xF3) << 3 << true << 7 << "" << BuildFrame(0xF3) << 0;
    // Under the station rule the same error reply is only a mismatch.
    QTest::newRow("station ignores error codes")
        << StationCapacity << boardFault << 3 << false << 7 << "" << boardFault << 0;
    // Asking for F3 itself makes the error reply an ordinary success.
    QTest::newRow("error reply awaited")
        << BenchCapacity << boardFault << 0xF3 << true << 0 << "" << boardFault << 0;
}

void TestFrame::receives()
{
    QFETCH(int, capacity);
    QFETCH(QByteArray, incoming);
    QFETCH(int, expected);
    QFETCH(bool, boardErrors);
    QFETCH(int, code);
    QFETCH(QString, skipped);
    QFETCH(QByteArray, kept);
    QFETCH(int, left);

    VirtualClock clock;
    ScriptedPorts ports(clock);
    ports.line("line").feed(incoming);
    PortRef port = ports.open("line");

    // The buffer sits in front of guard bytes that a receive must never reach.
    constexpr quint8 guard = 0xEE;
    // 16 guard bytes past the capacity catch any write beyond the span.
    std::vector<quint8> storage(static_cast<std::size_t>(capacity) + 16, guard);
    const std::span<quint8> buffer(storage.data(), static_cast<std::size_t>(capacity));
    // A stale byte at index 0 that a kept frame must overwrite.
    buffer[0] = 0x55;

    const FrameReceipt receipt =
        ReadFrame(*port, buffer, static_cast<quint8>(expected), TimeoutMs,
                  boardErrors ? MismatchRule::BoardErrorReply : MismatchRule::InvalidFunction);

    QCOMPARE(int(receipt.code), code);
    QCOMPARE(receipt.skipped, skipped);
    QCOMPARE(ports.line("line").pending(), left);
    for (std::size_t i = buffer.size(); i < storage.size(); ++i)
        QCOMPARE(storage[i], guard);
    if (!kept.isEmpty()) {
        QByteArray whole = kept;
        whole.append(capacity - kept.size(), '\0');
        // The buffer must hold the frame followed by zeros up to its capacity. The identify row,
        // for example, expects 8 frame bytes and then 97 zeros, so the receive clears whatever
        // lies past the frame.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(buffer.data()), capacity), whole);
    }
}

void TestFrame::boundsEachWaitByTimeout_data()
{
    QTest::addColumn<qint64>("firstAt");
    QTest::addColumn<qint64>("restAt");
    QTest::addColumn<int>("code");

    // The bound is inclusive: a byte arriving exactly 2000 ms after the wait begins is in time,
    // while 2001 ms is late.
    QTest::newRow("start byte just in time") << qint64(TimeoutMs) << qint64(TimeoutMs) << 0;
    QTest::newRow("start byte late") << qint64(TimeoutMs + 1) << qint64(TimeoutMs + 1) << 1;
    QTest::newRow("rest within one wait") << qint64(0) << qint64(TimeoutMs) << 0;
    QTest::newRow("rest late") << qint64(0) << qint64(TimeoutMs + 1) << 1;
    // Each wait is bounded on its own: 1500 ms for the start byte, then another 1500 ms for the
    // rest. The 3000 ms total therefore still succeeds.
    QTest::newRow("each wait short, whole frame slow") << qint64(1500) << qint64(3000) << 0;
}

void TestFrame::boundsEachWaitByTimeout()
{
    QFETCH(qint64, firstAt);
    QFETCH(qint64, restAt);
    QFETCH(int, code);

    VirtualClock clock;
    ScriptedPorts ports(clock);
    const QByteArray frame = BuildFrame(0x01, Hex("91"));
    // The start byte and the rest arrive at separate times, so ReadFrame has to wait twice.
    ports.line("line").feedAt(firstAt, frame.left(1));
    ports.line("line").feedAt(restAt, frame.mid(1));
    PortRef port = ports.open("line");

    InterfaceFrame buffer{};
    // Called without a rule, so the default mismatch rule applies.
    QCOMPARE(int(ReadFrame(*port, buffer, 1, TimeoutMs).code), code);
}

QTEST_GUILESS_MAIN(TestFrame)
#include "test_frame.moc"
