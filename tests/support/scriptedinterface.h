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

// A reading from the device.
inline QByteArray ReadingFrame(int pulses, int heartLow, int heartHigh)
{
    return BuildDeviceFrame(FunctionReading,
                            ReadingData(quint16(pulses), quint16(heartLow), quint16(heartHigh)));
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
            line.feed(BuildDeviceFrame(FunctionIdentify, QByteArray(1, char(script->deviceCode))));
            break;
        case FunctionConfigure:
            line.feed(BuildDeviceFrame(FunctionConfigure));
            break;
        case FunctionStart:
            line.feed(BuildDeviceFrame(FunctionStart));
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

// A 14-character text block of the older device 2313, its reading in characters 9 to 13.
inline const QByteArray TextDeviceBlock = "HR2313: 00075\r";

// The older device 2313: deaf to frames. After the third identification request (unanswered),
// its wait (2000 ms) and the close (300 ms) pass, then two text blocks come while the port
// listens at TextDeviceBaudRate.
inline void PlayTextDevice(ScriptedLine& line)
{
    auto asked = std::make_shared<int>(0);
    line.setResponder([asked](ScriptedLine& line, const QByteArray& written) {
        if (quint8(written[3]) == FunctionIdentify && ++*asked == 3) {
            const qint64 listening = line.clock().nowMs() + 2000 + 300 + 100;
            line.feedAt(listening, TextDeviceBlock);
            line.feedAt(listening + 300, TextDeviceBlock);
        }
    });
}
