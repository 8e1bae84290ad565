// The station's frame receiver against whatever a faulty Interface may send: byte 0 of the input is
// the function the station waits for, the rest is the line. The device simulators' stream parser
// reads the same bytes.

#include "fuzzing.h"
#include "link/framelayer.h"
#include "link/interfaceprotocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto [expected, line] = ReceiverInput(data, size);

    // Frame after frame, as the poller reads them, until the line falls silent.
    FuzzSerial port(line);
    InterfaceFrame frame;
    while (!port.atEnd()) {
        const bool received = ReceiveFrame(&port, frame, expected, 100);
        FUZZ_CHECK(received == (LinkError() == LinkNoError));
        FUZZ_CHECK(SkippedBytes().size() % 3 == 0 && SkippedBytes().size() <= 3 * MaxSkippedBytes);
        FUZZ_CHECK(!LinkErrorText(LinkError()).isEmpty());
        if (received)
            CheckAcceptedFrame(frame, expected);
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
