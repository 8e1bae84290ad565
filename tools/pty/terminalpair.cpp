/*
 * Wraps POSIX calls for the serial-device player. TerminalPair opens a pseudo-terminal, makes the
 * slave raw and leaves both ends at -1 on failure. WriteAll loops over partial writes.
 * SymbolicLink replaces a path with a link for the object's life. Signal handlers only set a flag,
 * which StopRequested polls.
 */
#include "terminalpair.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

// sig_atomic_t is the only type a handler can portably set.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int)
{
    stopRequested = 1;
}

} // namespace

TerminalPair::TerminalPair()
{
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    termios settings{};
    // The current settings are read first, so cfmakeraw changes only the raw-mode fields.
    tcgetattr(m_slave, &settings);
    cfmakeraw(&settings);
    tcsetattr(m_slave, TCSANOW, &settings);
    m_path = QString::fromLocal8Bit(name);
}

TerminalPair::~TerminalPair()
{
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

void TerminalPair::setSpeed(speed_t speed)
{
    termios settings{};
    tcgetattr(m_slave, &settings);
    cfsetspeed(&settings, speed);
    tcsetattr(m_slave, TCSANOW, &settings);
}

void TerminalPair::setMasterNonBlocking()
{
    // O_NONBLOCK is added to the existing flags, not put in their place.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

bool WriteAll(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A zero write, or any error such as EAGAIN on a full non-blocking master, drops the rest.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

SymbolicLink::SymbolicLink(const QString& target, const QString& linkPath)
    : m_path(QFile::encodeName(linkPath))
{
    if (m_path.isEmpty())
        return;
    ::unlink(m_path.constData());
    m_made = ::symlink(QFile::encodeName(target).constData(), m_path.constData()) == 0;
}

SymbolicLink::~SymbolicLink()
{
    if (m_made)
        ::unlink(m_path.constData());
}

void StopOnSignals(std::initializer_list<int> stopSignals)
{
    for (int number : stopSignals)
        std::signal(number, RequestStop);
}

bool StopRequested()
{
    return stopRequested != 0;
}
