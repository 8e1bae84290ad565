#pragma once

// Pseudo-terminals for programs and tests that play a serial device: the program under test
// opens the slave's device path as a serial port, the player reads and writes the master.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <initializer_list>
#include <termios.h>

// A pseudo-terminal pair. The slave is kept open in raw mode for the pair's life, so the master
// never sees a hang-up between the other side's opens.
class TerminalPair
{
public:
    TerminalPair();
    ~TerminalPair();
    TerminalPair(const TerminalPair&) = delete;
    TerminalPair& operator=(const TerminalPair&) = delete;

    // Whether the pair could be made.
    bool isOpen() const { return m_master >= 0; }
    // The slave's device path, such as /dev/pts/3.
    QString devicePath() const { return m_path; }
    int masterFd() const { return m_master; }

    // The line speed the slave starts with (B115200, …), until the other side sets its own.
    void setSpeed(speed_t speed);
    // Reads and writes on the master return at once instead of waiting.
    void setMasterNonBlocking();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};

// Writes all bytes to fd, going on after a signal interrupts. Stops (false) when fd takes no
// more: with nobody reading a non-blocking master and its buffer full, the rest is dropped, as on
// a real line, rather than holding up the device.
bool WriteAll(int fd, QByteArrayView bytes);

// linkPath as a symbolic link to target for the object's life, in place of whatever was there
// (nothing at all for an empty linkPath).
class SymbolicLink
{
public:
    SymbolicLink(const QString& target, const QString& linkPath);
    ~SymbolicLink();
    SymbolicLink(const SymbolicLink&) = delete;
    SymbolicLink& operator=(const SymbolicLink&) = delete;

    // Whether a link was asked for and could not be made (errno tells why).
    bool failed() const { return !m_path.isEmpty() && !m_made; }

private:
    QByteArray m_path;
    bool m_made = false;
};

// After this, any of stopSignals makes StopRequested() true, so the program's loop can end and tidy up.
void StopOnSignals(std::initializer_list<int> stopSignals);
bool StopRequested();
