#pragma once

#include "board/benchmessages.h"

#include <QString>
#include <array>
#include <optional>

// The "Monitor:" panel's state: what the readings since "Iniciar" add up to and how each value is
// shown.
namespace bench {

// The monitor's "Multiplicador" boxes.
struct MonitorMultipliers
{
    double s1 = 1;
    double s2 = 1;
    double pot = 1;
};

// The texts of one reading, box by box.
struct MonitorDisplay
{
    QString readings; // "Leituras: n"
    QString s1;
    QString s1Scaled;
    QString s1Count;                   // "Pulsos: n"
    std::optional<QString> s1PerGroup; // "Pulsos/min: n" at the end of each group of ten
    QString s2;
    QString s2Scaled;
    QString pot;
    QString potScaled;
    QString alarm;
    std::optional<QString> alarmText; // unchanged for values without a text
    bool lowerLamp = false;
    bool upperLamp = false;
    std::array<QString, S3WidthCount> s3;
    QString s3LogLine;
};

inline constexpr int S1GroupSize = 10;

class ReadingMonitor
{
public:
    // "Iniciar": every count and sum back to 0.
    void reset() { *this = ReadingMonitor(); }

    MonitorDisplay apply(const BoardReading& reading, const MonitorMultipliers& multipliers);

    // The "Zerar" buttons. POT's zero becomes the last value read.
    void zeroS1() { m_s1Total = 0; }
    void zeroS2() { m_s2Position = 0; }
    void zeroPot() { m_potZero = m_pot; }

private:
    quint32 m_readings = 0;
    quint16 m_s1Total = 0;
    quint16 m_s1GroupSum = 0;
    quint16 m_s1GroupCount = 0;
    quint16 m_s2Position = 0;
    quint16 m_pot = 0;
    quint16 m_potZero = 0;
};

// A scaled monitor value as its box shows it ("%8.4f").
QString ScaledText(double value);

// The line of the S3 log for the ten widths as shown.
QString S3LogLine(const std::array<QString, S3WidthCount>& widths);

} // namespace bench
