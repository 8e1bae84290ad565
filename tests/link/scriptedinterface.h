#pragma once

#include "link/frame.h"
#include "link/interfaceprotocol.h"
#include "support/scriptedserial.h"

#include <memory>

// The Interface at the far end of a scripted line: it answers identification, configuration and
// start at once, sends a reading 100 ms after the start and after each acknowledgement, and
// nothing once unplugged. Tests change the fields while the script runs.
struct InterfaceScript
{
    quint8 deviceCode = DeviceInterface;
    int pulses = 5;       // data bytes 0-1 of each reading
    int heartLow = 600;   // data bytes 7-8: first part of the heart period
    int heartHigh = 100;  // data bytes 9-10: second part
    bool plugged = true;  // answers at all
    int acknowledged = 0; // acknowledgements seen
};

// A frame from the device (origin D0, destination C0).
inline QByteArray DeviceFrame(quint8 function, const QByteArray& data = {})
{
    QByteArray frame = BuildFrame(function, data);
    frame[1] = char(0xD0);
    frame[2] = char(0xC0);
    frame[frame.size() - 2] = char(FrameChecksum(FrameBytes(frame)));
    return frame;
}

inline QByteArray ReadingFrame(int pulses, int heartLow, int heartHigh)
{
    QByteArray data(27, '\0');
    data[0] = char(pulses >> 8);
    data[1] = char(pulses);
    data[7] = char(heartLow >> 8);
    data[8] = char(heartLow);
    data[9] = char(heartHigh >> 8);
    data[10] = char(heartHigh);
    return DeviceFrame(FunctionReading, data);
}

inline std::shared_ptr<InterfaceScript> AnswerAsInterface(ScriptedLine& line)
{
    auto script = std::make_shared<InterfaceScript>();
    line.setResponder([script](ScriptedLine& line, const QByteArray& written) {
        if (written.size() < FrameOverhead || !script->plugged)
            return;
        const qint64 next = line.clock().nowMs() + 100;
        const QByteArray reading = ReadingFrame(script->pulses, script->heartLow, script->heartHigh);
        switch (quint8(written[3])) {
        case FunctionIdentify:
            line.feed(DeviceFrame(FunctionIdentify, QByteArray(1, char(script->deviceCode))));
            break;
        case FunctionConfigure:
            line.feed(DeviceFrame(FunctionConfigure));
            break;
        case FunctionStart:
            line.feed(DeviceFrame(FunctionStart));
            line.feedAt(next, reading);
            break;
        case FunctionAcknowledge:
            ++script->acknowledged;
            line.feedAt(next, reading);
            break;
        default:
            break;
        }
    });
    return script;
}
