#pragma once

#include "link/clock.h"
#include "link/frame.h"
#include "link/serialio.h"

#include <QByteArray>
#include <QString>
#include <span>

// The Interface's line: 115200 baud, 8 data bits, no parity, 2 stop bits, no flow control, and a
// receive buffer of 8192 bytes.
inline constexpr qint32 InterfaceBaudRate = 115200;
inline constexpr int InterfaceReceiveBuffer = 8192;
inline constexpr int InterfaceStopBits = 2;
inline constexpr char InterfaceParity = 'n';
inline constexpr int InterfaceDataBits = 8;

// No port is given a receive buffer smaller than this.
inline constexpr int MinReceiveBuffer = 8192;

// Pause before closing an open port, so the last frame written has left the line.
inline constexpr int ClosePauseMs = 300;

// Result of the calling thread's last frame-layer operation (LinkErrorCode, or after a failed open
// or send the low 8 bits of the serial error number). Each thread has its own: the Interface
// conversation runs on its own link thread, and a value shared between threads would let one
// thread's call overwrite the result another is about to read.
quint8 LinkError();

// Bytes the calling thread's last ReceiveFrame discarded while it sought the start byte, as
// "%2.2x " pairs; for diagnostics only. Per thread, like LinkError.
QString SkippedBytes();

// Opens, configures and sizes the receive buffer (the larger of rxBuffer and MinReceiveBuffer),
// stopping at the first step the port reports an error on. Returns that error number, 0 on success.
// Touches no link state, so both programs' OpenPort can build on it.
int OpenAndConfigure(SerialIo& port, const QString& name, const SerialSettings& settings, int rxBuffer);

// Makes a port object into port, opens and configures it and purges it. On failure LinkError holds
// the port's error (or LinkUnknown when the factory made no object) and the object stays in port
// for the caller to close with ClosePort.
bool OpenPort(PortRef& port, const SerialFactory& factory, const QString& name, qint32 baudRate, int rxBuffer,
              bool hardwareFlow, bool softwareFlow, int stopBits, char parity, int dataBits);

// OpenPort with the Interface's line settings.
bool OpenInterfacePort(PortRef& port, const SerialFactory& factory, const QString& name);

// Waits ClosePauseMs on clock and closes an open port, then frees the object. True when port is
// empty afterwards (at once for an empty port).
bool ClosePort(PortRef& port, Clock& clock);

// False without a port or when the purge fails.
bool PurgePort(SerialIo* port);

// Writes bytes in one call. Without a port LinkError becomes LinkUnknown; when the port reports an
// error, the low 8 bits of its error number. LinkError is left alone on success.
bool SendFrame(SerialIo* port, QByteArrayView bytes);

// Receives one frame into buffer (an InterfaceFrame, or the bench tool's smaller buffer) by ReadFrame
// and keeps its code in LinkError and its discarded bytes in SkippedBytes. expected 0 accepts any
// function. Without a port: false with LinkUnknown.
bool ReceiveFrame(SerialIo* port, std::span<quint8> buffer, quint8 expected, int timeoutMs,
                  MismatchRule rule = MismatchRule::InvalidFunction);

// Reads exactly length bytes, timeoutMs bounding each wait. On a time-out or port error: false,
// LinkError LinkTimeout, and out holds what came. Without a port: false with LinkUnknown.
bool ReceiveBytes(SerialIo* port, QByteArray& out, int length, int timeoutMs);

// Whether the named port opens with the Interface's settings; the port is closed again.
bool TestPort(const SerialFactory& factory, Clock& clock, const QString& name);
