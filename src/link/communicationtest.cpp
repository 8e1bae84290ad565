#include "link/communicationtest.h"

#include "core/texthelpers.h"
#include "link/framelayer.h"
#include "link/interfaceprotocol.h"

namespace {

constexpr int ReplyTimeoutMs = 2000;
constexpr int ExtraTries = 2;
constexpr int TryPauseMs = 300;

// The 2313 device talks text at TextDeviceBaudRate, 8N1, in blocks of Device2313BlockSize.
constexpr int TextWaitStepMs = 500;
constexpr int TextWaitSteps = 4;
constexpr int TextEnoughBytes = 27; // more than this: two blocks have come

bool IsInterfaceCode(int code)
{
    return code == Device25 || code == DeviceInterfaceOlder || code == DeviceInterface;
}

// Waits until more than two blocks' worth has come (at most four pauses), then looks at what came
// block by block. The bytes are taken off the port as they are waited for; the trailing part of a
// block is left out, as it would not be a whole block.
bool ListenForTextDevice(SerialIo& port, Clock& clock)
{
    QByteArray waiting;
    for (int pause = 0; pause < TextWaitSteps && waiting.size() <= TextEnoughBytes; ++pause) {
        clock.sleepMs(TextWaitStepMs);
        waiting += port.read(InterfaceReceiveBuffer, 0);
    }
    for (qsizetype at = 0; at + Device2313BlockSize <= waiting.size(); at += Device2313BlockSize) {
        if (IsDevice2313Block(waiting.mid(at, Device2313BlockSize)))
            return true;
    }
    return false;
}

} // namespace

std::optional<int> Device2313Digits(const QByteArray& block)
{
    bool number = false;
    const int value = DigitsOnly(QString::fromLatin1(block.mid(8, 5))).toInt(&number);
    return number ? std::optional<int>(value) : std::nullopt;
}

bool IsDevice2313Block(const QByteArray& block)
{
    return block.size() == Device2313BlockSize && Device2313Digits(block).has_value();
}

int HardwareCodeAfter(int deviceCode, int current)
{
    switch (deviceCode) {
    case DeviceInterface:
    case DeviceInterfaceOlder:
        return HardwareInterface;
    case Device25:
        return HardwareDevice25;
    case Device2313:
        return HardwareDevice2313;
    default:
        return current;
    }
}

CommunicationResult TestCommunication(const SerialFactory& factory, Clock& clock, const QString& name)
{
    CommunicationResult result;
    result.port = name;
    PortRef port;
    if (!OpenInterfacePort(port, factory, name)) {
        ClosePort(port, clock);
        return result;
    }
    result.opened = true;

    InterfaceFrame reply{};
    const auto askIdentity = [&] {
        if (!SendFrame(port.get(), FrameIdentify()) ||
            !ReceiveFrame(port.get(), reply, FunctionIdentify, ReplyTimeoutMs))
            return false;
        result.found = true;
        result.deviceCode = reply[FrameDataOffset];
        return true;
    };

    PurgePort(port.get());
    if (!askIdentity()) {
        // Another code counts as found, but the remaining tries may still meet the Interface.
        for (int i = 0; i < ExtraTries; ++i) {
            SendFrame(port.get(), FrameStop());
            clock.sleepMs(TryPauseMs);
            PurgePort(port.get());
            clock.sleepMs(TryPauseMs);
            if (askIdentity() && IsInterfaceCode(result.deviceCode))
                break;
        }
    }

    if (!result.found) {
        ClosePort(port, clock);
        if (OpenPort(port, factory, name, TextDeviceBaudRate, InterfaceReceiveBuffer, false, false, 1, 'n',
                     8)) {
            // Its converter is powered from DTR. Pseudo-terminals have no modem lines; the
            // failure is of no consequence there.
            port->setDtr(true);
            port->setRts(false);
            PurgePort(port.get());
            if (ListenForTextDevice(*port, clock)) {
                result.found = true;
                result.deviceCode = Device2313;
            }
        }
    }
    ClosePort(port, clock);
    return result;
}
