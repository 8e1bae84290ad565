#pragma once

#include "terminalpair.h"

#include <QByteArray>
#include <QByteArrayView>

// A pseudo-terminal pair for integration tests: the program side opens devicePath() as a serial
// port; a peer (a thread of the test, or a simulator) plays the device on the master side.
class PseudoTerminal : public TerminalPair
{
public:
    // Peer side: writes all bytes to the master.
    bool writeMaster(QByteArrayView bytes) { return WriteAll(masterFd(), bytes); }
    // Peer side: up to count bytes from the master, each wait for more bounded by timeoutMs.
    QByteArray readMaster(int count, int timeoutMs);
};
