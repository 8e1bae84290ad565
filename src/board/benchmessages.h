#pragma once

#include "board/benchlink.h"
#include "link/fixedframes.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

// The ergometer board's messages as the bench tool uses them.
namespace bench {

enum BoardFunction : quint8 {
    FunctionIdentificacao = FunctionIdentify,
    FunctionConfiguracao = FunctionConfigure,
    FunctionIniciar = FunctionStart,
    FunctionLeitura = FunctionReading,
    FunctionReleitura = 5,
    FunctionParar = FunctionStop,
    FunctionCodificar = FunctionCode,
    FunctionConfirmacao = FunctionAcknowledge,
};

// The board answers the configuration with function 7.
inline constexpr quint8 ConfigurationReplyFunction = FunctionCodificar;

// Name of a function in the traffic log ("Identificação" … "Confirmação"); empty for others.
QString FunctionName(quint8 function);

// Incline command of the configuration.
enum InclineCommand : quint8 { InclineOff = 0, InclineUp = 1, InclineDown = 2 };

// What the configuration message carries.
struct BoardConfiguration
{
    bool automatic = true;
    bool relayEngaged = false;
    bool relayConfigMode = false; // "Configuração" rather than "Inicialização"
    quint16 divisions = 0;        // speed set-point, 0 to 4000
    quint8 inclineCommand = InclineOff;
    quint8 inclineMotorSpeed = 100;
    double relayTime = 0; // seconds; travels in tenths
};

inline constexpr int ConfigurationFrameLength = 14;
// Data byte of the configuration that holds the incline command.
inline constexpr int ConfigurationInclineByte = 3;

// The 14-byte configuration frame (function 2) in a buffer of its own.
BenchFrame BuildConfigurationFrame(const BoardConfiguration& configuration);

// Number of S3 widths in a reading: five pulses, low then high width each.
inline constexpr int S3WidthCount = 10;

// The reading record of a function-4 frame.
struct BoardReading
{
    quint16 s1 = 0;  // motor speed pulses of this reading
    quint16 s2 = 0;  // incline position pulses since the previous reading
    quint16 pot = 0; // potentiometer, absolute
    quint8 alarm = 0;
    std::array<quint16, S3WidthCount> s3{}; // S3P1_B, S3P1_A, … S3P5_B, S3P5_A
};

inline constexpr int ReadingDataCount = 27;

BoardReading DecodeReading(const BenchFrame& frame);

// Limit-switch text of alarm values 0 to 3; nothing for other values.
std::optional<QString> AlarmText(quint8 alarm);

} // namespace bench
