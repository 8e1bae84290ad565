/*
 * Implements the scripted serial wire. ScriptedLine holds a time-ordered queue of bytes the device
 * sends and a log of events, ScriptedSerial is the port the code under test drives, and
 * ScriptedPorts owns the named lines on one VirtualClock and makes ports for them. Writes are
 * logged and handed to the line's responder, which usually feeds an answer. Reads take queued
 * bytes and move the virtual clock to their arrival time, or by the whole timeout when nothing
 * comes in time. Every operation here except open and close goes through begin() first.
 */
#include "scriptedserial.h"

#include "link/frame.h"

#include <algorithm>

void ScriptedLine::feed(QByteArrayView bytes)
{
    feedAt(m_clock.nowMs(), bytes);
}

void ScriptedLine::feedAt(qint64 atMs, QByteArrayView bytes)
{
    // Late bytes are stamped no earlier than the last queued byte, so the queue stays sorted and
    // take() need only look at its front; feeding at 50 after bytes at 100 queues them at 100.
    const qint64 after = m_incoming.empty() ? atMs : std::max(atMs, m_incoming.back().atMs);
    for (char byte : bytes)
        m_incoming.push_back({after, static_cast<quint8>(byte)});
}

QStringList ScriptedLine::eventNames() const
{
    QStringList names;
    for (const LineEvent& event : m_events)
        names << event.what;
    return names;
}

qint64 ScriptedLine::timeOf(const QString& what) const
{
    const auto it = std::find_if(m_events.begin(), m_events.end(),
                                 [&](const LineEvent& event) { return event.what == what; });
    return it != m_events.end() ? it->atMs : -1;
}

void ScriptedLine::log(const QString& what)
{
    m_events.push_back({m_clock.nowMs(), what});
}

bool ScriptedLine::take(int timeoutMs, quint8& byte)
{
    // A negative timeout counts as 0, so only bytes already due are taken, and the clock stays put
    // when none are.
    const qint64 deadline = m_clock.nowMs() + std::max(timeoutMs, 0);
    if (m_incoming.empty() || m_incoming.front().atMs > deadline) {
        // Nothing arrives in time, so the virtual clock jumps by the whole timeout, as if a real
        // read had waited that long.
        m_clock.advanceTo(deadline);
        return false;
    }
    // advanceTo never moves back, so taking a byte that is already due leaves the clock where it
    // is.
    m_clock.advanceTo(m_incoming.front().atMs);
    byte = m_incoming.front().byte;
    m_incoming.pop_front();
    return true;
}

ScriptedSerial::~ScriptedSerial()
{
    close();
}

bool ScriptedSerial::begin()
{
    m_error = QSerialPort::NoError;
    if (m_line)
        return true;
    m_error = QSerialPort::NotOpenError;
    return false;
}

bool ScriptedSerial::open(const QString& name)
{
    m_error = QSerialPort::NoError;
    // The checks run in order: a port that is already open wins over an unknown name, which wins
    // over a scripted open failure, which wins over a line held by another port.
    ScriptedLine* line = m_ports.find(name);
    if (m_line)
        m_error = QSerialPort::OpenError;
    else if (!line)
        m_error = QSerialPort::DeviceNotFoundError;
    else if (line->m_openError != 0)
        m_error = line->m_openError;
    else if (line->m_open)
        m_error = QSerialPort::PermissionError;
    if (m_error != QSerialPort::NoError)
        return false;
    m_line = line;
    // Marks the line as held, so a second port that opens the same name gets PermissionError until
    // close() releases it.
    m_line->m_open = true;
    m_line->log(QStringLiteral("open"));
    return true;
}

bool ScriptedSerial::configure(const SerialSettings& settings)
{
    if (!begin())
        return false;
    m_line->m_settings = settings;
    QString what = QStringLiteral("configure %1 %2%3%4")
                       .arg(settings.baudRate)
                       .arg(settings.dataBits)
                       .arg(QChar::fromLatin1(settings.parity).toLower())
                       .arg(settings.stopBits);
    if (settings.hardwareFlow)
        what += QStringLiteral(" rtscts");
    if (settings.softwareFlow)
        what += QStringLiteral(" xonxoff");
    m_line->log(what);
    return true;
}

int ScriptedSerial::setReceiveBufferSize(int bytes)
{
    if (!begin())
        return 0;
    m_line->m_receiveBuffer = bytes;
    m_line->log(QStringLiteral("buffer %1").arg(bytes));
    return bytes;
}

bool ScriptedSerial::purge()
{
    if (!begin())
        return false;
    // What has arrived is dropped; what the device sends later still comes.
    auto& incoming = m_line->m_incoming;
    const qint64 now = m_line->m_clock.nowMs();
    while (!incoming.empty() && incoming.front().atMs <= now)
        incoming.pop_front();
    m_line->log(QStringLiteral("purge"));
    return true;
}

bool ScriptedSerial::write(QByteArrayView bytes)
{
    if (!begin())
        return false;
    // A scripted write failure records nothing, so neither the written bytes nor the responder see
    // this write.
    if (m_line->m_writeError != 0) {
        m_error = m_line->m_writeError;
        return false;
    }
    const QByteArray written = bytes.toByteArray();
    m_line->m_written += written;
    // Logged before the responder runs; bytes the responder feeds at once become readable at this
    // write's virtual time.
    m_line->log(QStringLiteral("write ") + FrameToHex(FrameBytes(written)));
    if (m_line->m_responder)
        m_line->m_responder(*m_line, written);
    return true;
}

quint8 ScriptedSerial::readByte(int timeoutMs)
{
    quint8 byte = 0;
    // A closed port and a timeout both return 0; callers tell them apart by lastError().
    if (begin() && !m_line->take(timeoutMs, byte))
        m_error = QSerialPort::TimeoutError;
    return byte;
}

QByteArray ScriptedSerial::read(int count, int timeoutMs)
{
    QByteArray bytes;
    if (!begin())
        return bytes;
    quint8 byte = 0;
    while (bytes.size() < count) {
        // Each byte gets its own timeoutMs, and the bytes read before a timeout are still
        // returned, together with TimeoutError.
        if (!m_line->take(timeoutMs, byte)) {
            m_error = QSerialPort::TimeoutError;
            break;
        }
        bytes.append(static_cast<char>(byte));
    }
    return bytes;
}

void ScriptedSerial::close()
{
    // Closing a port that is already closed only clears the error, which lets the destructor call
    // close() unconditionally.
    m_error = QSerialPort::NoError;
    if (!m_line)
        return;
    m_line->log(QStringLiteral("close"));
    m_line->m_open = false;
    m_line = nullptr;
}

bool ScriptedSerial::setDtr(bool on)
{
    if (!begin())
        return false;
    m_line->log(on ? QStringLiteral("dtr on") : QStringLiteral("dtr off"));
    return true;
}

bool ScriptedSerial::setRts(bool on)
{
    if (!begin())
        return false;
    m_line->log(on ? QStringLiteral("rts on") : QStringLiteral("rts off"));
    return true;
}

ScriptedLine& ScriptedPorts::line(const QString& name)
{
    // operator[] inserts an empty pointer for a new name, which is then filled, so repeated calls
    // return the same line.
    auto& line = m_lines[name];
    if (!line)
        line = std::make_unique<ScriptedLine>(m_clock);
    return *line;
}

ScriptedLine* ScriptedPorts::find(const QString& name)
{
    const auto it = m_lines.find(name);
    return it != m_lines.end() ? it->second.get() : nullptr;
}

SerialFactory ScriptedPorts::factory()
{
    // Every port made holds a reference back to this object, so the ScriptedPorts must outlive
    // each port the factory makes.
    return [this] { return std::make_unique<ScriptedSerial>(*this); };
}

PortRef ScriptedPorts::open(const QString& name)
{
    auto port = std::make_unique<ScriptedSerial>(*this);
    // The result of open is not checked here: a port that fails is still returned, closed, and its
    // lastError tells why.
    port->open(name);
    return port;
}
