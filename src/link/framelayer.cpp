/*
 * Frame-layer calls over SerialIo that open, close, purge, send and receive on a port and leave
 * their outcome in per-thread state. OpenPort, ReceiveFrame, ReceiveBytes and a failed SendFrame
 * write a code into tLinkError for LinkError to read back. ReceiveFrame also keeps ReadFrame's
 * discarded bytes for SkippedBytes. OpenInterfacePort and TestPort build on OpenPort, which builds
 * on OpenAndConfigure.
 */
#include "link/framelayer.h"

#include <algorithm>

namespace {

thread_local quint8 tLinkError = LinkNoError;
thread_local QString tSkippedBytes;

// The serial layer's error as a link code; never 0, since it stands for a failure.
quint8 LinkCodeOf(int serialError)
{
    // Only the low byte is kept: error number 0x105 reads as 5, while 0x100 reads as 0 and so
    // becomes LinkUnknown (11).
    const auto code = static_cast<quint8>(serialError & 0xFF);
    return code != 0 ? code : quint8(LinkUnknown);
}

} // namespace

quint8 LinkError()
{
    return tLinkError;
}

QString SkippedBytes()
{
    return tSkippedBytes;
}

int OpenAndConfigure(SerialIo& port, const QString& name, const SerialSettings& settings, int rxBuffer)
{
    // A failed open skips configure, and neither failure reaches the buffer sizing.
    if (!port.open(name) || !port.configure(settings))
        return port.lastError();
    // An rxBuffer of 4096 becomes 8192; 16384 stays 16384.
    port.setReceiveBufferSize(std::max(rxBuffer, MinReceiveBuffer));
    return port.lastError();
}

bool OpenPort(PortRef& port, const SerialFactory& factory, const QString& name, qint32 baudRate, int rxBuffer,
              bool hardwareFlow, bool softwareFlow, int stopBits, char parity, int dataBits)
{
    // Cleared first so a success leaves LinkNoError, not an earlier call's failure.
    tLinkError = LinkNoError;
    port = factory();
    if (!port) {
        tLinkError = LinkUnknown;
        return false;
    }
    const SerialSettings settings{baudRate, dataBits, parity, stopBits, hardwareFlow, softwareFlow};
    int error = OpenAndConfigure(*port, name, settings, rxBuffer);
    // The purge runs only after a clean open and configure.
    if (error == 0 && !port->purge())
        error = port->lastError();
    if (error != 0)
        tLinkError = LinkCodeOf(error);
    return error == 0;
}

bool OpenInterfacePort(PortRef& port, const SerialFactory& factory, const QString& name)
{
    return OpenPort(port, factory, name, InterfaceBaudRate, InterfaceReceiveBuffer, false, false,
                    InterfaceStopBits, InterfaceParity, InterfaceDataBits);
}

bool ClosePort(PortRef& port, Clock& clock)
{
    if (port && port->isOpen()) {
        clock.sleepMs(ClosePauseMs);
        port->close();
    }
    // The object is reset whether or not the port was open, so one whose open failed is freed as
    // well; port is then always empty, so the result is always true.
    port.reset();
    return !port;
}

bool PurgePort(SerialIo* port)
{
    return port && port->purge();
}

bool SendFrame(SerialIo* port, QByteArrayView bytes)
{
    if (!port) {
        tLinkError = LinkUnknown;
        return false;
    }
    if (port->write(bytes))
        return true;
    tLinkError = LinkCodeOf(port->lastError());
    return false;
}

bool ReceiveFrame(SerialIo* port, std::span<quint8> buffer, quint8 expected, int timeoutMs, MismatchRule rule)
{
    tSkippedBytes.clear();
    if (!port) {
        // Zeroed so no earlier frame is left in the buffer for the caller to read.
        std::fill(buffer.begin(), buffer.end(), quint8(0));
        tLinkError = LinkUnknown;
        return false;
    }
    FrameReceipt receipt = ReadFrame(*port, buffer, expected, timeoutMs, rule);
    tLinkError = receipt.code;
    tSkippedBytes = std::move(receipt.skipped);
    return receipt.code == LinkNoError;
}

bool ReceiveBytes(SerialIo* port, QByteArray& out, int length, int timeoutMs)
{
    out.clear();
    if (!port) {
        tLinkError = LinkUnknown;
        return false;
    }
    tLinkError = LinkNoError;
    out = port->read(length, timeoutMs);
    if (port->lastError() != 0 || out.size() < length) {
        tLinkError = LinkTimeout;
        return false;
    }
    return true;
}

bool TestPort(const SerialFactory& factory, Clock& clock, const QString& name)
{
    PortRef port;
    const bool opened = OpenInterfacePort(port, factory, name);
    // Closed whether the open succeeded or not, since OpenPort leaves a failed object in port.
    ClosePort(port, clock);
    return opened;
}
