/*
 * Wraps the shared frame codec and serial port for the board. It opens ports with the board's line
 * settings, closes them with a stop frame, sends whole or partial buffers, and receives with the
 * board's error-reply rule. It also moves frames into and out of the fixed 55-byte buffer.
 */
#include "board/benchlink.h"

#include "board/benchmessages.h"
#include "link/framelayer.h"

#include <algorithm>

namespace bench {
QString BenchLinkErrorText(quint8 code)
{
    // The board's table is the station's without code 11, and with its own wording of code 3.
    if (code == LinkNoDevice)
        return QStringLiteral("003 - Nenhum Dispositivo enderecadodo");
    // Codes up to LinkNoEnd come from the shared table; codes above it have no text.
    return code <= LinkNoEnd ? LinkErrorText(code) : QString();
}

quint8 LinkError()
{
    return ::LinkError();
}

bool OpenPort(PortRef& port, const SerialFactory& factory, const QString& name, qint32 baudRate, int rxBuffer,
              bool hardwareFlow, bool softwareFlow, int stopBits, char parity, int dataBits)
{
    // An empty factory, or one that returns no object, leaves the reference empty and fails.
    port = factory ? factory() : nullptr;
    if (!port)
        return false;
    const SerialSettings settings{baudRate, dataBits, parity, stopBits, hardwareFlow, softwareFlow};
    // OpenAndConfigure reports 0 for success.
    return OpenAndConfigure(*port, name, settings, rxBuffer) == 0;
}

bool OpenBoardPort(PortRef& port, const SerialFactory& factory, const QString& name)
{
    return bench::OpenPort(port, factory, name, BoardBaudRate, BoardReceiveBuffer, false, false,
                           BoardStopBits, BoardParity, BoardDataBits);
}

bool ClosePort(PortRef& port)
{
    if (port) {
        // Pseudo-terminals have no DTR line; the stop frame still goes out.
        port->setDtr(false);
        // The stop frame is attempted whatever DTR did; neither result is checked.
        bench::SendFrame(port.get(), FrameStop());
    }
    port.reset();
    return !port;
}

bool SendFrame(SerialIo* port, QByteArrayView bytes)
{
    return port && port->write(bytes);
}

bool SendFrameBuffer(SerialIo* port, const BenchFrame& frame, int length)
{
    // Clamped to the buffer: 14 sends 14 bytes, -1 sends none, 100 sends the whole 55.
    const auto count = std::clamp<qsizetype>(length, 0, BenchFrameSize);
    return bench::SendFrame(port, QByteArrayView(reinterpret_cast<const char*>(frame.data()), count));
}

bool ReceiveFrame(SerialIo* port, BenchFrame& frame, quint8 expected, int timeoutMs)
{
    return ::ReceiveFrame(port, frame, expected, timeoutMs, MismatchRule::BoardErrorReply);
}

bool LoadFrame(QByteArrayView bytes, BenchFrame& frame)
{
    // Cleared first, so bytes from a longer earlier frame cannot remain behind a shorter one.
    frame.fill(0);
    std::copy_n(bytes.data(), std::min<qsizetype>(bytes.size(), BenchFrameSize), frame.begin());
    return true;
}

QByteArray MakeCodeFrame(unsigned deviceNumber)
{
    // Only the low byte travels: 258 is sent as 2.
    const char number = static_cast<char>(deviceNumber & 0xFF);
    return BuildFrame(FunctionCodificar, QByteArrayView(&number, 1));
}

QByteArray FrameContents(const BenchFrame& frame)
{
    // Byte 4 is the data count n. With n = 3 this gives 10 bytes, and any n above 48 is cut at the
    // 55-byte buffer.
    const auto length = std::min<std::size_t>(frame[4] + FrameOverhead, frame.size());
    return QByteArray(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(length));
}

} // namespace bench
