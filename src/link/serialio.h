#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSerialPort>
#include <QString>
#include <functional>
#include <memory>

// Line settings of a serial port.
struct SerialSettings
{
    qint32 baudRate = 115200;
    int dataBits = 8;
    char parity = 'n'; // n, e, o, m or s, either case
    int stopBits = 1;  // 1 or 2
    bool hardwareFlow = false;
    bool softwareFlow = false;
};

// A serial port as the frame layer and the programs' conversations use it: blocking calls with
// time-outs, made from the one thread that owns the object.
//
// Error numbers are QSerialPort::SerialPortError values (0 = none). Every operation first clears the
// error and then reports its own outcome through lastError(), so the frame layer can test the port
// after each read; a read that times out sets QSerialPort::TimeoutError.
//
// A port whose device has gone (a pulled cable or USB adapter, the far end of a pseudo-terminal
// closed) is lost: it closes itself, the operation that found it reports
// QSerialPort::ResourceError, and isOpen() is false from then on. Without this every wait on it
// would return at once, and a conversation reading on would spin.
class SerialIo
{
public:
    virtual ~SerialIo() = default;

    virtual bool open(const QString& name) = 0;
    virtual bool configure(const SerialSettings& settings) = 0;
    // Returns the size now in effect.
    virtual int setReceiveBufferSize(int bytes) = 0;
    // Discards what has arrived and not been read. What was written stays sent: write waits
    // until it has left.
    virtual bool purge() = 0;
    // Writes all bytes, waiting until they have left.
    virtual bool write(QByteArrayView bytes) = 0;
    // One byte, waiting at most timeoutMs for it; 0 with TimeoutError when none came.
    virtual quint8 readByte(int timeoutMs) = 0;
    // Up to count bytes, each wait for more bounded by timeoutMs; fewer (with TimeoutError) when a
    // wait runs out.
    virtual QByteArray read(int count, int timeoutMs) = 0;
    virtual bool isOpen() const = 0;
    virtual int lastError() const = 0;
    virtual void clearError() = 0;
    virtual void close() = 0;
    // Modem lines; false (UnsupportedOperationError) on devices without them, such as
    // pseudo-terminals, which callers may ignore: the next operation clears the error.
    virtual bool setDtr(bool on) = 0;
    virtual bool setRts(bool on) = 0;
    // Called on the port's thread once the port has found itself lost, by an operation or while
    // nobody uses it; the port is closed by then. Ports whose device cannot go ignore it.
    virtual void setLostHandler(std::function<void()> handler) { Q_UNUSED(handler) }
};

// A reference to a port object; empty means no port.
using PortRef = std::unique_ptr<SerialIo>;

// Makes a new, closed port object; OpenPort takes one so tests can hand in scripted ports.
using SerialFactory = std::function<PortRef()>;
