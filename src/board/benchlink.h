#pragma once

#include "link/frame.h"
#include "link/serialio.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstddef>

// The bench tool's frame layer: the shared codec and receiver, with the board's own rules on top.
namespace bench {

// Which way a logged message went.
enum class TrafficDirection { Sent, Received };

// One frame of up to 48 data bytes, start byte at index 0.
inline constexpr std::size_t BenchFrameSize = 55;
using BenchFrame = std::array<quint8, BenchFrameSize>;

// The board's line: 115200 baud, 8 data bits, no parity, one stop bit, no flow control.
inline constexpr qint32 BoardBaudRate = 115200;
inline constexpr int BoardReceiveBuffer = 8192;
inline constexpr int BoardStopBits = 1;
inline constexpr char BoardParity = 'n';
inline constexpr int BoardDataBits = 8;

// "000 - Nenhum" to "010 - Fim da Mensagem nao encontrado". A board may reply with any code;
// codes past the table have no text (empty).
QString BenchLinkErrorText(quint8 code);

// Result of the calling thread's last ReceiveFrame: a frame-layer code (1, 2, 7, 10) or the code
// of the board's error reply.
quint8 LinkError();

// Makes a port object, then opens, configures and sizes it (the larger of rxBuffer and 8192 bytes)
// without purging and without touching LinkError. True when the port reports no error. A failed
// port stays in the reference for the caller to free; without a port object the reference is
// left empty.
bool OpenPort(PortRef& port, const SerialFactory& factory, const QString& name, qint32 baudRate, int rxBuffer,
              bool hardwareFlow, bool softwareFlow, int stopBits, char parity, int dataBits);

// OpenPort with the board's line settings.
bool OpenBoardPort(PortRef& port, const SerialFactory& factory, const QString& name);

// Switches DTR off and sends the stop frame before the port object is freed, so the board stops
// streaming; no pause. True when the reference is empty afterwards.
bool ClosePort(PortRef& port);

// Writes bytes in one call. False without a port or when the port reports an error; LinkError is
// left alone.
bool SendFrame(SerialIo* port, QByteArrayView bytes);
// The first length bytes of frame (at most the whole buffer).
bool SendFrameBuffer(SerialIo* port, const BenchFrame& frame, int length);

// Receives one frame into frame by the shared receiver. A well-formed frame of another function
// than the expected one (0 accepts any) fails with 7, or, when its function is above 0xF0, with
// the code of the board's error reply (its data byte 0). The code is kept in LinkError.
bool ReceiveFrame(SerialIo* port, BenchFrame& frame, quint8 expected, int timeoutMs);

// Clears frame and copies bytes into it from index 0 (at most BenchFrameSize bytes). Always true.
bool LoadFrame(QByteArrayView bytes, BenchFrame& frame);

// The "Codificar" frame giving the board its device number (its low 8 bits).
QByteArray MakeCodeFrame(unsigned deviceNumber);

// The frame of frame as the bytes it holds (n + 7 of them, as far as the buffer reaches).
QByteArray FrameContents(const BenchFrame& frame);

} // namespace bench
