/*
 * Builds and reads the Interface's reading data and decides which device codes the identification
 * handshake accepts. Callers get acceptOlder from OlderElectronicsAccepted and pass it to
 * HandshakeAccepts. The reading helpers read 16-bit words at data offsets 0, 7 and 9 through
 * Word16At.
 */
#include "link/interfaceprotocol.h"

#include "core/formulas.h"

#include <QOperatingSystemVersion>

bool OlderElectronicsAccepted()
{
    const auto current = QOperatingSystemVersion::current();
    return current.type() != QOperatingSystemVersion::Windows || current < QOperatingSystemVersion::Windows8;
}

bool HandshakeAccepts(quint8 deviceCode, bool acceptOlder)
{
    return deviceCode == DeviceInterface || (deviceCode == DeviceInterfaceOlder && acceptOlder);
}

QByteArray ReadingData(quint16 pulses, quint16 heartLow, quint16 heartHigh)
{
    QByteArray data;
    AppendWord16(data, pulses);    // data bytes 0-1
    data.append(5, '\0');          // 2-6
    AppendWord16(data, heartLow);  // 7-8
    AppendWord16(data, heartHigh); // 9-10
    // Pads to ReadingDataSize with zeros: 2 + 5 + 2 + 2 = 11 bytes are written above, so 16 zero
    // bytes follow.
    data.append(ReadingDataSize - data.size(), '\0');
    return data;
}

int ReadingPulses(std::span<const quint8> frame)
{
    return Word16At(frame, 0);
}

// Example: 0xFFF0 at offset 7 plus 0x0020 at offset 9 gives 0x10010, which the mask keeps as 16.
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
    // Only the word at offset 7 is tested; the word at offset 9 plays no part here.
    return Word16At(frame, 7) != 0;
}

int PeriodToBpm(int periodMs)
{
    return HeartRateFromPeriod(periodMs);
}
