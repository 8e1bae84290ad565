/*
 * Gives the Portuguese hint texts of the toolbar's status icons. SensorHint picks a text by group
 * and icon code. A non-empty redHint, such as NoSerialPortsHint or IncompatibleDeviceHint,
 * replaces the red icon's text in any group.
 */
#include "link/sensorstatus.h"

#include "link/interfaceprotocol.h"

QString NoSerialPortsHint()
{
    return QStringLiteral("Portas Seriais não encontradas!");
}

QString IncompatibleDeviceHint(int hardwareCode)
{
    // Only HardwareDevice25 gives " (25)"; every other code gives " (2313)".
    return QStringLiteral("Interface econtrada não compatível: Dispositivo") +
           (hardwareCode == HardwareDevice25 ? QStringLiteral(" (25)") : QStringLiteral(" (2313)"));
}

QString SensorHint(int group, int code, const QString& redHint)
{
    // Tested before the group, so the override applies to every group's red icon.
    if (code == SensorRed && !redHint.isEmpty())
        return redHint;
    if (group == SensorInterface) {
        switch (code) {
        case SensorGreen:
            return QStringLiteral("Interface do Aerion encontrada! Recebendo dados...");
        case SensorYellow:
            return QStringLiteral("Interface do Aerion encontrada! Não recebendo dados...");
        case SensorRed:
            return QStringLiteral("Interface do Aerion não encontrada! Verifique a Comunicação.");
        case SensorGrey:
            return QStringLiteral("Interface do Aerion desabilitada!");
        // SensorBlack, SensorNone and unknown codes give an empty hint for the Interface.
        default:
            return {};
        }
    }
    // The treadmill has no grey or black text, so those codes give an empty hint.
    if (group == SensorTreadmill) {
        switch (code) {
        case SensorGreen:
            return QStringLiteral("Esteira encontrada! Recebendo dados...");
        case SensorYellow:
            return QStringLiteral("Esteira encontrada! Não recebendo dados...");
        case SensorRed:
            return QStringLiteral("Esteira não encontrada! Verifique a Comunicação.");
        default:
            return {};
        }
    }
    // Reached by SensorHeartRate and by any other group number; only this group has a text for the
    // black icon.
    switch (code) {
    case SensorGreen:
        return QStringLiteral("Frequencímetro encontrado! Recebendo dados...");
    case SensorYellow:
        return QStringLiteral("Frequencímetro encontrado! Não recebendo dados...");
    case SensorRed:
        return QStringLiteral("Frequencímetro não encontrado! Verifique a comunicação.");
    case SensorGrey:
        return QStringLiteral("Frequencímetro desabilitado! ");
    case SensorBlack:
        return QStringLiteral("Aquisição Manual selecionada! Frequencímetro desabilitado.");
    default:
        return {};
    }
}
