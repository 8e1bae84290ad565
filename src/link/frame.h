#pragma once

#include "link/serialio.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstddef>
#include <optional>
#include <span>

// Frame layout: start 0x0A, origin, destination, function, data count n, n data bytes, checksum,
// end 0x0F. The checksum is the two's complement of the sum of origin to the last data byte.
inline constexpr quint8 FrameStartByte = 0x0A;
inline constexpr quint8 FrameEndByte = 0x0F;
inline constexpr quint8 FrameOrigin = 0xC0;
inline constexpr quint8 FrameDestination = 0xD0;
inline constexpr int FrameOverhead = 7;   // bytes of a frame besides its data
inline constexpr int FrameDataOffset = 5; // index of data byte 0

// The station's receive buffer: one frame of up to 98 data bytes, start byte at index 0.
inline constexpr std::size_t InterfaceFrameSize = 105;
using InterfaceFrame = std::array<quint8, InterfaceFrameSize>;

// Result codes of the frame layer (LinkError); LinkErrorText gives their texts.
enum LinkErrorCode : quint8 {
    LinkNoError = 0,
    LinkTimeout = 1,
    LinkBadChecksum = 2,
    LinkNoDevice = 3,
    LinkBadAddress = 4,
    LinkDeviceFault = 5,
    LinkDeviceConfigFault = 6,
    LinkBadFunction = 7,
    LinkBadData = 8,
    LinkNoStart = 9,
    LinkNoEnd = 10,
    LinkUnknown = 11,
};

// "000 - Nenhum" to "011 - Erro desconhecido". Codes above 11 (a serial error number kept after a
// failed open or send) read as "011 - Erro desconhecido".
QString LinkErrorText(quint8 code);

// Bytes of a QByteArray as a frame for FrameChecksum and FrameToHex.
inline std::span<const quint8> FrameBytes(QByteArrayView bytes)
{
    return {reinterpret_cast<const quint8*>(bytes.data()), static_cast<std::size_t>(bytes.size())};
}

// A complete frame from the station (origin 0xC0) to the device (destination 0xD0).
// data holds at most 98 bytes, the most a receiving InterfaceFrame can hold.
QByteArray BuildFrame(quint8 function, QByteArrayView data = {});
// The same from the device (origin 0xD0) to the station (destination 0xC0), as the devices answer.
QByteArray BuildDeviceFrame(quint8 function, QByteArrayView data = {});

// The longest frame a data count can describe.
inline constexpr qsizetype LongestFrame = 0xFF + FrameOverhead;

// Takes the first well-formed frame (right checksum and end byte, at most maxLength bytes) off the
// front of pending, for a device that reads a byte stream. Bytes before it, and start bytes that
// begin no such frame, are dropped; an incomplete frame stays in pending for more bytes to come.
std::optional<QByteArray> TakeFrame(QByteArray& pending, qsizetype maxLength = LongestFrame);

// The 16-bit value of data bytes dataByte and dataByte + 1 of the frame, high byte first; 0 when
// the frame does not reach that far or dataByte is negative.
quint16 Word16At(std::span<const quint8> frame, int dataByte);
// Appends value high byte first, as the frames carry 16-bit values.
void AppendWord16(QByteArray& data, quint16 value);

// Checksum of the frame at the start of frame, from its data count (frame[4]); the sum stops at the
// end of frame when the count reaches past it.
quint8 FrameChecksum(std::span<const quint8> frame);

// The n + 7 bytes of the frame at the start of frame (as far as frame reaches) as "%2.2x " pairs.
QString FrameToHex(std::span<const quint8> frame);

// Appends one byte as two lowercase hexadecimal digits and a space.
void AppendHexByte(QString& text, quint8 byte);

inline constexpr int MaxSkippedBytes = 2048;

// What to make of a well-formed frame whose function is not the expected one.
enum class MismatchRule {
    // Always "007 - Funcao Invalida" (the station).
    InvalidFunction,
    // A function above 0xF0 is the ergometer board's error reply: its data byte 0 is the code.
    // A reply that carries no code (no data, or 0) still fails, as 7.
    BoardErrorReply,
};

struct FrameReceipt
{
    quint8 code = LinkNoError; // LinkErrorCode, or a board's error code under BoardErrorReply
    QString skipped;           // bytes discarded while the start byte was sought, "%2.2x " each
};

// Reads one frame from port into buffer, of any capacity of at least 7 bytes; expected 0 accepts
// any function. Succeeds (code 0) only for a complete frame with the right checksum, end byte and
// function; on a function mismatch the buffer keeps the whole frame.
// At most MaxSkippedBytes bytes are skipped while the start byte is sought; then the receive fails
// with LinkNoStart, so endless noise cannot hold the link.
// A data count that does not fit the buffer fails with LinkBadData at once: nothing past the four
// header bytes is read, and whatever follows is skipped by the next receive's hunt for a start byte.
FrameReceipt ReadFrame(SerialIo& port, std::span<quint8> buffer, quint8 expected, int timeoutMs,
                       MismatchRule rule = MismatchRule::InvalidFunction);
