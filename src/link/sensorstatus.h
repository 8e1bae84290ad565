#pragma once

#include <QMetaType>
#include <QString>

// The toolbar's status icons: one for the Interface, one for the heart-rate receiver, and one for
// the treadmill's board when the station drives a treadmill.
enum SensorGroup : int {
    SensorInterface = 1,
    SensorHeartRate = 2,
    SensorTreadmill = 3,
};

// The icon shown in a group. The Interface group has no black icon.
enum SensorCode : int {
    SensorNone = 0,
    SensorGreen = 1,  // found, receiving
    SensorYellow = 2, // found, not receiving
    SensorRed = 3,    // not found
    SensorGrey = 4,   // polling off
    SensorBlack = 5,  // heart rate typed by hand
};

// What both icons show, and the hint of their red icons: empty for the standard texts, or the
// reason the poller found instead ("Portas Seriais não encontradas!", an incompatible device).
struct SensorIcons
{
    int interfaceCode = SensorGrey;
    int heartCode = SensorGrey;
    QString redHint;

    int code(int group) const { return group == SensorInterface ? interfaceCode : heartCode; }
    friend bool operator==(const SensorIcons&, const SensorIcons&) = default;
};
Q_DECLARE_METATYPE(SensorIcons)

// The red icons' hints when the system has no serial ports, or the scan met an incompatible
// device (HardwareCode 1 or 2).
QString NoSerialPortsHint();
QString IncompatibleDeviceHint(int hardwareCode);

// The hint of a group's icon; redHint, when not empty, replaces the red icon's standard text.
QString SensorHint(int group, int code, const QString& redHint = {});
