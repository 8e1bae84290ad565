// The station's frame receiver against whatever a faulty Interface may send: byte 0 of the input is
// the function the station waits for, the rest is the line. The device simulators' stream parser
// reads the same bytes.

#include "fuzzing.h"
#include "link/framelayer.h"
#include "link/interfaceprotocol.h"

namespace {

// What a frame the receiver accepted must be.
void CheckAccepted(const InterfaceFrame& frame, quint8 expected)
{
    const std::size_t count = frame[4];
    FUZZ_CHECK(count + FrameOverhead <= frame.size());
    FUZZ_CHECK(frame[0] == FrameStartByte);
    FUZZ_CHECK(frame[FrameDataOffset + count] == FrameChecksum(frame));
    FUZZ_CHECK(frame[FrameDataOffset + count + 1] == FrameEndByte);
    FUZZ_CHECK(expected == 0 || frame[3] == expected);
    FUZZ_CHECK(FrameToHex(frame).size() == 3 * static_cast<qsizetype>(count + FrameOverhead));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const quint8 expected = data[0];
    const std::span<const std::uint8_t> line(data + 1, size - 1);

    // Frame after frame, as the poller reads them, until the line falls silent.
    FuzzSerial port(line);
    InterfaceFrame frame;
    while (!port.atEnd()) {
        const bool received = ReceiveFrame(&port, frame, expected, 100);
        FUZZ_CHECK(received == (LinkError() == LinkNoError));
        FUZZ_CHECK(SkippedBytes().size() % 3 == 0 && SkippedBytes().size() <= 3 * MaxSkippedBytes);
        FUZZ_CHECK(!LinkErrorText(LinkError()).isEmpty());
        if (received)
            CheckAccepted(frame, expected);
        // The reading's fields are read from whatever the buffer holds, as the acquisition does.
        const int period = ReadingHeartPeriod(frame);
        FUZZ_CHECK(period >= 0 && period <= 0xFFFF);
        FUZZ_CHECK(ReadingPulses(frame) >= 0);
        FUZZ_CHECK(ReadingHasBeat(frame) == (Word16At(frame, 7) != 0));
        PeriodToBpm(period);
    }

    QByteArray pending(reinterpret_cast<const char*>(line.data()), static_cast<qsizetype>(line.size()));
    while (const auto taken = TakeFrame(pending, qsizetype(InterfaceFrameSize))) {
        const auto bytes = FrameBytes(*taken);
        FUZZ_CHECK(bytes.size() == bytes[4] + std::size_t(FrameOverhead) &&
                   bytes.size() <= InterfaceFrameSize);
        FUZZ_CHECK(bytes.front() == FrameStartByte && bytes.back() == FrameEndByte);
        FUZZ_CHECK(bytes[bytes.size() - 2] == FrameChecksum(bytes));
    }
    return 0;
}
