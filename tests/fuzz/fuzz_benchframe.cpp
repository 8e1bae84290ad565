// The bench tool's receiver, traffic log and monitor against whatever a faulty board may send: byte
// 0 of the input is the function the bench tool waits for, the rest is the line.

#include "board/benchlink.h"
#include "board/benchmessages.h"
#include "core/format.h"
#include "fuzzing.h"
#include "kinprotocolo/readingmonitor.h"
#include "kinprotocolo/trafficlog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto [expected, line] = ReceiverInput(data, size);

    FuzzSerial port(line);
    bench::BenchFrame frame{};
    bench::TrafficLog log;
    log.setEnabled(true);
    bench::ReadingMonitor monitor;
    // The monitor's multipliers are typed by the user: any number.
    const bench::MonitorMultipliers multipliers{0.5, -3, 1e300};
    while (!port.atEnd()) {
        const bool received = bench::ReceiveFrame(&port, frame, expected, 100);
        FUZZ_CHECK(received == (bench::LinkError() == 0));
        if (received) {
            CheckAcceptedFrame(frame, expected);
            FUZZ_CHECK(bench::FrameContents(frame).size() == frame[4] + FrameOverhead);
        }
        bench::BenchLinkErrorText(bench::LinkError());
        // The session logs what the buffer holds after every receive, accepted or not.
        const auto logged = log.log(bench::TrafficDirection::Received, frame);
        FUZZ_CHECK(logged && logged->startsWith(Format("%6.6d - ", log.counter())));
        if (received && frame[3] == bench::FunctionLeitura) {
            const bench::MonitorDisplay shown = monitor.apply(bench::DecodeReading(frame), multipliers);
            FUZZ_CHECK(shown.alarmText.has_value() == (frame[FrameDataOffset + 6] <= 3));
        }
    }

    // Frames the bench tool loads from its own bytes (at most a whole buffer).
    bench::LoadFrame(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())), frame);
    FUZZ_CHECK(bench::FrameContents(frame).size() <= static_cast<qsizetype>(frame.size()));
    bench::TrafficLine(1, frame);
    return 0;
}
