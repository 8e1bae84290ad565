#pragma once

#include "link/fixedframes.h"
#include "link/frame.h"

#include <QByteArray>
#include <QString>
#include <span>

// What the station says to the Interface and what its replies mean.

// Device codes: the first data byte of the identification reply.
inline constexpr quint8 DeviceInterface = 0x91;      // the current Interface (145)
inline constexpr quint8 DeviceInterfaceOlder = 0x2D; // older electronics (45)
inline constexpr quint8 Device25 = 0x19;             // recognised, not compatible (25)
// The older device that answers only at TextDeviceBaudRate, in text; not a byte code.
inline constexpr int Device2313 = 2313;
inline constexpr qint32 TextDeviceBaudRate = 19200;

// HardwareCode ("HardwareLimiar"): the kind of Interface on the saved port.
inline constexpr int HardwareDevice25 = 1;
inline constexpr int HardwareDevice2313 = 2;
inline constexpr int HardwareInterface = 3;

// LinkState: where the conversation with the Interface stands.
enum LinkStateCode : int {
    LinkDisconnected = 0,
    LinkIdentify = 1,
    LinkConfigure = 2,
    LinkStart = 3,
    LinkReading = 4,
};

// Whether the handshake accepts an Interface with the older electronics (device code 0x2D).
// Their USB serial chip has no working driver on Windows 8 and later, so there the handshake
// refuses them; elsewhere (Windows 7 and before, and every other system, whose kernels drive
// those chips) they are accepted like the current Interface.
bool OlderElectronicsAccepted();

// Whether the handshake accepts a device code, under the rule above (acceptOlder).
bool HandshakeAccepts(quint8 deviceCode, bool acceptOlder);

// Readings (function 4): 27 data bytes, of which the station uses the fields below.
inline constexpr int ReadingDataSize = 27;

// The data of a reading as the Interface sends it, the other bytes 0; for its simulator and tests.
QByteArray ReadingData(quint16 pulses, quint16 heartLow, quint16 heartHigh);

// The fields the station uses, from a received frame.
// Ventilation pulses of this reading (data bytes 0-1, high byte first).
int ReadingPulses(std::span<const quint8> frame);
// The last heart period in ms: (data bytes 7-8) + (data bytes 9-10); 0 when there was no beat.
int ReadingHeartPeriod(std::span<const quint8> frame);
// Whether data byte 0 or 1 is not zero (the Interface counts pulses).
bool ReadingHasPulses(std::span<const quint8> frame);
// Whether data byte 7 or 8 is not zero (the receiver reports a beat).
bool ReadingHasBeat(std::span<const quint8> frame);

// Beats per minute of a heart period: 60000 / period rounded, halves to the even neighbour; 0 for
// no period. A rate is usable when IsValidHeartRate (30 to 240 bpm) holds.
int PeriodToBpm(int periodMs);
