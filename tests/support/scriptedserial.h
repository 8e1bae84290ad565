#pragma once

#include "link/serialio.h"
#include "virtualclock.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// One thing that happened on a scripted line, at a virtual time: "open", "configure 115200 8n2"
// (plus " rtscts" or " xonxoff"), "buffer 8192", "purge", "write 0a c0 d0 01 00 6f 0f ", "close",
// "dtr on", "rts off".
struct LineEvent
{
    qint64 atMs = 0;
    QString what;
};

// The wire and the device at the far end of a scripted serial port. It outlives the port objects
// opened on it, so a test can still look at what was written after the frame layer freed its port.
class ScriptedLine
{
public:
    // Called after each write with the bytes written; typically feeds the device's answer.
    using Responder = std::function<void(ScriptedLine& line, const QByteArray& written)>;

    explicit ScriptedLine(VirtualClock& clock) : m_clock(clock) {}

    VirtualClock& clock() { return m_clock; }

    // Bytes the device sends, readable now.
    void feed(QByteArrayView bytes);
    // Bytes the device sends, readable from virtual time atMs on; bytes never overtake those fed
    // before them.
    void feedAt(qint64 atMs, QByteArrayView bytes);
    void setResponder(Responder responder) { m_responder = std::move(responder); }
    // Opening fails with errorNumber (a QSerialPort::SerialPortError); 0 lets it open again.
    void failOpen(int errorNumber) { m_openError = errorNumber; }
    // Writing fails with errorNumber; 0 lets writes through again.
    void failWrites(int errorNumber) { m_writeError = errorNumber; }

    // Everything written to the device, in order.
    QByteArray written() const { return m_written; }
    void clearWritten() { m_written.clear(); }
    const std::vector<LineEvent>& events() const { return m_events; }
    // The what of every event, in order.
    QStringList eventNames() const;
    // Virtual time of the first event named what, or -1.
    qint64 timeOf(const QString& what) const;
    SerialSettings settings() const { return m_settings; }
    int receiveBufferSize() const { return m_receiveBuffer; }
    bool isOpen() const { return m_open; }
    // Bytes fed but not yet read or purged.
    int pending() const { return static_cast<int>(m_incoming.size()); }

private:
    friend class ScriptedSerial;

    struct Incoming
    {
        qint64 atMs;
        quint8 byte;
    };

    void log(const QString& what);
    // Takes the next byte if it arrives within timeoutMs, advancing the clock to its arrival;
    // otherwise advances the clock by timeoutMs and returns false.
    bool take(int timeoutMs, quint8& byte);

    VirtualClock& m_clock;
    std::deque<Incoming> m_incoming;
    Responder m_responder;
    int m_openError = 0;
    int m_writeError = 0;
    QByteArray m_written;
    std::vector<LineEvent> m_events;
    SerialSettings m_settings;
    int m_receiveBuffer = 0;
    bool m_open = false;
};

class ScriptedPorts;

// A port object on the scripted lines of a ScriptedPorts; which line is decided by the name opened.
// An unknown name fails with DeviceNotFoundError, a line another port holds open with
// PermissionError, and every call but open on a closed port with NotOpenError.
class ScriptedSerial final : public SerialIo
{
public:
    explicit ScriptedSerial(ScriptedPorts& ports) : m_ports(ports) {}
    ~ScriptedSerial() override;

    bool open(const QString& name) override;
    bool configure(const SerialSettings& settings) override;
    int setReceiveBufferSize(int bytes) override;
    bool purge() override;
    bool write(QByteArrayView bytes) override;
    quint8 readByte(int timeoutMs) override;
    QByteArray read(int count, int timeoutMs) override;
    bool isOpen() const override { return m_line != nullptr; }
    int lastError() const override { return m_error; }
    void clearError() override { m_error = 0; }
    void close() override;
    bool setDtr(bool on) override;
    bool setRts(bool on) override;

private:
    // Clears the error and tells whether the port is open, setting NotOpenError when not.
    bool begin();

    ScriptedPorts& m_ports;
    ScriptedLine* m_line = nullptr;
    int m_error = 0;
};

// Named scripted lines on one virtual clock, and the factory that makes port objects for them.
class ScriptedPorts
{
public:
    explicit ScriptedPorts(VirtualClock& clock) : m_clock(clock) {}

    // The line of that device name, made on first use.
    ScriptedLine& line(const QString& name);
    // The line of that name if one was made, else nullptr.
    ScriptedLine* find(const QString& name);
    SerialFactory factory();
    // A new port object opened on the named line (still closed, with its error, when that fails).
    PortRef open(const QString& name);

private:
    VirtualClock& m_clock;
    std::map<QString, std::unique_ptr<ScriptedLine>> m_lines;
};
