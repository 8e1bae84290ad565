#include "link/qtserialio.h"

#include <QEvent>
#include <QSocketNotifier>
#include <cctype>

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

namespace {

// A write to a serial line that has not drained by then is not going to.
constexpr int WriteTimeoutMs = 2000;

bool ToParity(char letter, QSerialPort::Parity& parity)
{
    switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'n':
        parity = QSerialPort::NoParity;
        return true;
    case 'e':
        parity = QSerialPort::EvenParity;
        return true;
    case 'o':
        parity = QSerialPort::OddParity;
        return true;
    case 'm':
        parity = QSerialPort::MarkParity;
        return true;
    case 's':
        parity = QSerialPort::SpaceParity;
        return true;
    default:
        return false;
    }
}

bool ToStopBits(int count, QSerialPort::StopBits& stopBits)
{
    if (count != 1 && count != 2)
        return false;
    stopBits = count == 1 ? QSerialPort::OneStop : QSerialPort::TwoStop;
    return true;
}

} // namespace

// Sees the port's socket notifiers fire while the thread's event loop is idle. On a hung-up line
// they fire without end and QSerialPort reads nothing each time: the notifier is switched off and
// the port lost, right after this event.
class HangUpWatch : public QObject
{
public:
    explicit HangUpWatch(QtSerialIo& io) : m_io(io) {}

    // Every notifier the port has now; QSerialPort makes them as it needs them.
    void watch(QSerialPort& port)
    {
        for (QSocketNotifier* notifier : port.findChildren<QSocketNotifier*>(Qt::FindDirectChildrenOnly))
            notifier->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::SockAct || !m_io.deviceGone())
            return false;
        static_cast<QSocketNotifier*>(watched)->setEnabled(false);
        // Closing the port deletes the notifier, which is being notified now.
        QMetaObject::invokeMethod(
            &m_io.m_port,
            [this] {
                if (m_io.deviceGone())
                    m_io.lose();
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    QtSerialIo& m_io;
};

QtSerialIo::QtSerialIo() : m_watch(std::make_unique<HangUpWatch>(*this)) {}

QtSerialIo::~QtSerialIo() = default;

bool QtSerialIo::deviceGone() const
{
    if (!m_port.isOpen())
        return false;
#ifdef Q_OS_UNIX
    // A hung-up terminal polls as readable with POLLHUP, and reads give nothing or EIO.
    pollfd line{static_cast<int>(m_port.handle()), POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLNVAL)) != 0;
#else
    return m_port.error() == QSerialPort::ResourceError;
#endif
}

void QtSerialIo::lose()
{
    m_port.close();
    m_error = QSerialPort::ResourceError;
    if (m_lostHandler)
        m_lostHandler();
}

bool QtSerialIo::begin()
{
    m_error = QSerialPort::NoError;
    m_port.clearError();
    return true;
}

bool QtSerialIo::finish(bool ok)
{
    if (!ok) {
        const int error = m_port.error();
        m_error = error != QSerialPort::NoError ? error : QSerialPort::UnknownError;
        if (deviceGone())
            lose();
    }
    return ok;
}

bool QtSerialIo::open(const QString& name)
{
    begin();
    m_port.setPortName(name);
    const bool opened = finish(m_port.open(QIODevice::ReadWrite));
    if (opened)
        m_watch->watch(m_port);
    return opened;
}

bool QtSerialIo::configure(const SerialSettings& settings)
{
    begin();
    QSerialPort::Parity parity;
    QSerialPort::StopBits stopBits;
    if (!ToParity(settings.parity, parity) || !ToStopBits(settings.stopBits, stopBits) ||
        settings.dataBits < 5 || settings.dataBits > 8) {
        m_error = QSerialPort::UnsupportedOperationError;
        return false;
    }
    // The port offers one kind of flow control at a time; hardware wins when both are asked for.
    const auto flow = settings.hardwareFlow   ? QSerialPort::HardwareControl
                      : settings.softwareFlow ? QSerialPort::SoftwareControl
                                              : QSerialPort::NoFlowControl;
    return finish(m_port.setBaudRate(settings.baudRate) &&
                  m_port.setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits)) &&
                  m_port.setParity(parity) && m_port.setStopBits(stopBits) && m_port.setFlowControl(flow));
}

int QtSerialIo::setReceiveBufferSize(int bytes)
{
    begin();
    m_port.setReadBufferSize(bytes);
    return static_cast<int>(m_port.readBufferSize());
}

bool QtSerialIo::purge()
{
    begin();
    if (!m_port.isOpen()) {
        m_error = QSerialPort::NotOpenError;
        return false;
    }
    // Output is left alone: every write has waited for its bytes to leave, and flushing the
    // line's output would still take back what the far end has not read yet.
    return finish(m_port.clear(QSerialPort::Input));
}

bool QtSerialIo::write(QByteArrayView bytes)
{
    begin();
    if (!m_port.isOpen()) {
        m_error = QSerialPort::NotOpenError;
        return false;
    }
    if (m_port.write(bytes.data(), bytes.size()) != bytes.size())
        return finish(false);
    // A write may make the port's write notifier.
    m_watch->watch(m_port);
    while (m_port.bytesToWrite() > 0) {
        if (!m_port.waitForBytesWritten(WriteTimeoutMs))
            return finish(false);
    }
    return true;
}

bool QtSerialIo::waitForData(int timeoutMs)
{
    if (!m_port.isOpen()) {
        m_error = QSerialPort::NotOpenError;
        return false;
    }
    if (m_port.bytesAvailable() > 0 || (m_port.waitForReadyRead(timeoutMs) && m_port.bytesAvailable() > 0))
        return true;
    // A hung-up line ends the wait at once.
    if (deviceGone()) {
        lose();
        return false;
    }
    const int error = m_port.error();
    m_error = error != QSerialPort::NoError ? error : QSerialPort::TimeoutError;
    return false;
}

quint8 QtSerialIo::readByte(int timeoutMs)
{
    begin();
    char byte = 0;
    if (!waitForData(timeoutMs) || !m_port.getChar(&byte))
        return 0;
    return static_cast<quint8>(byte);
}

QByteArray QtSerialIo::read(int count, int timeoutMs)
{
    begin();
    QByteArray bytes;
    while (bytes.size() < count && waitForData(timeoutMs))
        bytes += m_port.read(count - bytes.size());
    return bytes;
}

bool QtSerialIo::isOpen() const
{
    return m_port.isOpen();
}

int QtSerialIo::lastError() const
{
    return m_error;
}

void QtSerialIo::clearError()
{
    begin();
}

void QtSerialIo::close()
{
    begin();
    m_port.close();
}

bool QtSerialIo::setDtr(bool on)
{
    begin();
    return finish(m_port.setDataTerminalReady(on));
}

bool QtSerialIo::setRts(bool on)
{
    begin();
    return finish(m_port.setRequestToSend(on));
}

SerialFactory QtSerialFactory()
{
    return [] { return std::make_unique<QtSerialIo>(); };
}
