#pragma once

#include "link/clock.h"
#include "link/serialio.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <optional>

// The communication dialog's test of one port: is there an Interface, and which kind?
struct CommunicationResult
{
    QString port;
    bool opened = false; // the port could be opened at the Interface's settings
    bool found = false;  // a device answered
    int deviceCode = 0;  // its identification code (145, 45, 25, another), or Device2313
};
Q_DECLARE_METATYPE(CommunicationResult)

// Asks the port for the Interface's identification, twice more when nothing answers, and finally
// listens at 19200 baud for the older text device 2313. Blocks for up to about 10 s: run it on the
// link thread. The port is closed again afterwards.
CommunicationResult TestCommunication(const SerialFactory& factory, Clock& clock, const QString& port);

// HardwareCode after a device answered with deviceCode: 3 for the Interface (145 or 45), 1 for
// device 25, 2 for device 2313; another code leaves current as it is.
int HardwareCodeAfter(int deviceCode, int current);

// The 2313 device talks in blocks of this many characters.
inline constexpr int Device2313BlockSize = 14;

// The number made of the digits among characters 9 to 13 of a 2313 block (its reading); nullopt
// when there are none.
std::optional<int> Device2313Digits(const QByteArray& block);

// Whether a 14-character block of the 2313 device carries its reading: characters 9 to 13 hold
// digits that read as a number of 0 or more.
bool IsDevice2313Block(const QByteArray& block);

// Port names for the dialog's list, with whether each can be opened at the Interface's settings.
struct PortAvailability
{
    QString name;
    bool available = false;
};
Q_DECLARE_METATYPE(PortAvailability)
