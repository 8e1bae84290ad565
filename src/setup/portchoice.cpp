/*
 * Keeps the communication dialog's rules apart from the window. SamePort compares port names, and
 * PortRowText and PortOfRow mark the stored port with "*" and strip the mark back off.
 * InitialPortRow chooses the first selected row. ReportCommunication turns a test result into a
 * report: an error when the port did not open, when no Interface answered, or when the device code
 * is foreign. A success enables Confirm, while a refused older Interface gives an empty report
 * with no message and Confirm disabled.
 */
#include "setup/portchoice.h"

#include "link/interfaceprotocol.h"

namespace {

const QString Marker = QStringLiteral("*");

} // namespace

bool SamePort(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

QString PortRowText(const QString& name, const QString& storedPort)
{
    return SamePort(name, storedPort) ? name + Marker : name;
}

QString PortOfRow(const QString& rowText)
{
    // Only one trailing mark is removed, so "COM10*" gives "COM10" and an unmarked "COM10" is
    // returned unchanged.
    return rowText.endsWith(Marker) ? rowText.chopped(Marker.size()) : rowText;
}

int InitialPortRow(const QStringList& names, const QString& storedPort)
{
    for (qsizetype row = 0; row < names.size(); ++row) {
        if (SamePort(names[row], storedPort))
            return int(row);
    }
    // No match falls back to the first row; an empty list has no row to select.
    return names.isEmpty() ? -1 : 0;
}

CommunicationReport ReportCommunication(const CommunicationResult& result, bool acceptOlder)
{
    if (!result.opened)
        return {true, true,
                QStringLiteral("Impossível estabelecer Comunicação na porta ") + result.port + u'.'};
    if (!result.found) {
        return {
            true, true,
            QStringLiteral("Porta Serial encontrada, mas Comunicação com Interface não pôde ser estabelecida!"
                           "\rVerifique se a Interface está ligada e os cabos conectados corretamente.")};
    }
    // Device2313 and the other codes beyond a byte are no Interface.
    const bool byteCode = result.deviceCode >= 0 && result.deviceCode <= 0xFF;
    if (byteCode && HandshakeAccepts(quint8(result.deviceCode), acceptOlder)) {
        return {true, false,
                QStringLiteral("Comunicação com Interface estabelecida com sucesso na porta ") + result.port +
                    u'!',
                true};
    }
    // This point is reached only when the older code was not accepted. The default report shows
    // nothing and leaves Confirm disabled.
    if (result.deviceCode == DeviceInterfaceOlder)
        return {};
    // Any other code is named in the message as a decimal number.
    return {true, true,
            QStringLiteral("Interface identificada não é compatível com o Aerion!\rCódigo do Dispositivo: ") +
                QString::number(result.deviceCode)};
}
