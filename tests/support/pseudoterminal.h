#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A pseudo-terminal pair for integration tests: the program side opens devicePath() as a serial
// port; a peer (a thread of the test, or a simulator) plays the device on the master side.
// The slave is kept open in raw mode for the pair's life, so the master never sees a hang-up
// between the program's opens.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Whether the pair could be made.
    bool isOpen() const { return m_master >= 0; }
    // The slave's device path, such as /dev/pts/3.
    QString devicePath() const { return m_path; }
    int masterFd() const { return m_master; }

    // Peer side: writes all bytes to the master.
    bool writeMaster(QByteArrayView bytes);
    // Peer side: up to count bytes from the master, each wait for more bounded by timeoutMs.
    QByteArray readMaster(int count, int timeoutMs);

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};
