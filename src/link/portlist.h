#pragma once

#include <QString>
#include <QStringList>

// When set, its comma-separated device paths replace the system's serial port list; this is how
// pseudo-terminals, which the system does not list, reach the programs.
inline constexpr char SerialPortsVariable[] = "AERION_SERIAL_PORTS";

// The serial ports as comma-separated text, in the system's order: upper-case names on Windows
// (COM3), full device paths elsewhere (/dev/ttyUSB0), so each can be opened as listed. Empty when
// there are none.
QString ListSerialPorts();

// The port list text back as names; empty text gives no names.
QStringList SplitPortList(const QString& text);
