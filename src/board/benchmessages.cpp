/*
 * Names board functions for the traffic log, packs a configuration into its frame, unpacks a
 * reading frame and gives the text of limit-switch alarms.
 */
#include "board/benchmessages.h"

#include "core/rounding.h"
#include "link/frame.h"

namespace bench {

QString FunctionName(quint8 function)
{
    switch (function) {
    case FunctionIdentificacao:
        return QStringLiteral("Identificação");
    case FunctionConfiguracao:
        return QStringLiteral("Configuração");
    case FunctionIniciar:
        return QStringLiteral("Iniciar");
    case FunctionLeitura:
        return QStringLiteral("Leit");
    case FunctionReleitura:
        return QStringLiteral("Releitura");
    case FunctionParar:
        return QStringLiteral("Parar");
    case FunctionCodificar:
        return QStringLiteral("Codificar");
    case FunctionConfirmacao:
        return QStringLiteral("Confirmação");
    default:
        return {};
    }
}

BenchFrame BuildConfigurationFrame(const BoardConfiguration& configuration)
{
    // Mode byte: 1 for manual or 2 for automatic, plus 4 with the relay in configuration mode or 8
    // otherwise. For example, automatic with the relay in configuration mode gives 6.
    quint8 mode = configuration.automatic ? 2 : 1;
    if (configuration.relayEngaged)
        mode += configuration.relayConfigMode ? 4 : 8;
    QByteArray data;
    data.append(static_cast<char>(mode));
    AppendWord16(data, configuration.divisions);
    data.append(static_cast<char>(configuration.inclineCommand));
    data.append(static_cast<char>(configuration.inclineMotorSpeed));
    // Relay time travels in tenths, rounded half to even: 2.25 s becomes 22.
    AppendWord16(data, static_cast<quint16>(RoundHalfEven(configuration.relayTime * 10)));
    BenchFrame frame;
    // Seven data bytes (mode, two of divisions, incline command, motor speed, two of relay time)
    // plus the seven-byte overhead make the 14 of ConfigurationFrameLength. The incline command
    // lands in data byte 3.
    LoadFrame(BuildFrame(FunctionConfiguracao, data), frame);
    return frame;
}

BoardReading DecodeReading(const BenchFrame& frame)
{
    BoardReading reading;
    reading.s1 = Word16At(frame, 0);
    reading.s2 = Word16At(frame, 2);
    reading.pot = Word16At(frame, 4);
    // Three words, the alarm byte and ten widths span 6 + 1 + 20 = 27 data bytes, which is
    // ReadingDataCount.
    reading.alarm = frame[FrameDataOffset + 6];
    for (int i = 0; i < S3WidthCount; ++i)
        reading.s3[static_cast<std::size_t>(i)] = Word16At(frame, 7 + 2 * i);
    return reading;
}

std::optional<QString> AlarmText(quint8 alarm)
{
    switch (alarm) {
    case 0:
        return QStringLiteral("Nenhum fim de curso acionado");
    case 1:
        return QStringLiteral("Fim de curso inferior acionado");
    case 2:
        return QStringLiteral("Fim de curso superior acionado");
    case 3:
        return QStringLiteral("Ambos os fim de cursos acionados");
    default:
        return std::nullopt;
    }
}

} // namespace bench
