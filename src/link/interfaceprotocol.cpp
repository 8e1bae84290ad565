#include "link/interfaceprotocol.h"

#include "core/formulas.h"

#include <QOperatingSystemVersion>

namespace {

int Word16At(std::span<const quint8> frame, int dataByte)
{
    const auto at = static_cast<std::size_t>(FrameDataOffset + dataByte);
    if (at + 1 >= frame.size())
        return 0;
    return (frame[at] << 8) | frame[at + 1];
}

} // namespace

bool OlderElectronicsAccepted()
{
    const auto current = QOperatingSystemVersion::current();
    return current.type() != QOperatingSystemVersion::Windows || current < QOperatingSystemVersion::Windows8;
}

bool HandshakeAccepts(quint8 deviceCode, bool acceptOlder)
{
    return deviceCode == DeviceInterface || (deviceCode == DeviceInterfaceOlder && acceptOlder);
}

int ReadingPulses(std::span<const quint8> frame)
{
    return Word16At(frame, 0);
}

int ReadingHeartPeriod(std::span<const quint8> frame)
{
    // Both parts are 16-bit; their sum is kept in 16 bits as the receiver's period is.
    return (Word16At(frame, 7) + Word16At(frame, 9)) & 0xFFFF;
}

bool ReadingHasPulses(std::span<const quint8> frame)
{
    return Word16At(frame, 0) != 0;
}

bool ReadingHasBeat(std::span<const quint8> frame)
{
    return Word16At(frame, 7) != 0;
}

int PeriodToBpm(int periodMs)
{
    return HeartRateFromPeriod(periodMs);
}
