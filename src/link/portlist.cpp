/*
 * Lists serial ports as comma-separated text, taken from SerialPortsVariable when it is set and
 * from Qt's port enumeration otherwise; SplitPortList turns such text back into names.
 */
#include "link/portlist.h"

#include <QSerialPortInfo>

QString ListSerialPorts()
{
    if (qEnvironmentVariableIsSet(SerialPortsVariable))
        return SplitPortList(qEnvironmentVariable(SerialPortsVariable)).join(QLatin1Char(','));

    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
        names << info.portName().toUpper();
#else
        names << info.systemLocation();
#endif
    }
    return names.join(QLatin1Char(','));
}

QStringList SplitPortList(const QString& text)
{
    QStringList names;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}
