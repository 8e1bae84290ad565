/*
 * Turns each board reading into the monitor panel's texts while keeping running state across
 * readings: the reading count, the S1 pulse total and its ten-reading group sum, an S2 position
 * built up from each reading's S2, and POT measured from its zeroed value. The multipliers come
 * with each call, so a change in those boxes affects only the readings that follow.
 */
#include "kinprotocolo/readingmonitor.h"

#include "core/format.h"

namespace bench {

QString ScaledText(double value)
{
    return Format("%8.4f", value);
}

QString S3LogLine(const std::array<QString, S3WidthCount>& widths)
{
    // The first width pair starts after four spaces; each later pair starts after eleven, with
    // eight spaces between the two widths of a pair. The loop starts at pulse 1 because pair 0 is
    // written here.
    QString line = QString(4, QLatin1Char(' ')) + widths[0] + QString(8, QLatin1Char(' ')) + widths[1];
    for (std::size_t pulse = 1; pulse < S3WidthCount / 2; ++pulse)
        line += QString(11, QLatin1Char(' ')) + widths[2 * pulse] + QString(8, QLatin1Char(' ')) +
                widths[2 * pulse + 1];
    return line;
}

MonitorDisplay ReadingMonitor::apply(const BoardReading& reading, const MonitorMultipliers& multipliers)
{
    MonitorDisplay display;
    ++m_readings;
    display.readings = QStringLiteral("Leituras: ") + QString::number(m_readings);

    m_s1Total += reading.s1;
    m_s1GroupSum += reading.s1;
    // The group sum is reported once per S1GroupSize readings and then restarts; on every other
    // reading s1PerGroup stays nullopt.
    if (++m_s1GroupCount == S1GroupSize) {
        display.s1PerGroup = QStringLiteral("Pulsos/min: ") + QString::number(m_s1GroupSum);
        m_s1GroupSum = 0;
        m_s1GroupCount = 0;
    }
    display.s1Count = QStringLiteral("Pulsos: ") + QString::number(m_s1Total);
    display.s1 = QString::number(reading.s1);
    display.s1Scaled = ScaledText(multipliers.s1 * reading.s1);

    // S2 is added to a running position rather than shown as read; zeroS2 restarts the position at
    // 0.
    m_s2Position += reading.s2;
    display.s2 = QString::number(m_s2Position);
    display.s2Scaled = ScaledText(multipliers.s2 * m_s2Position);

    m_pot = reading.pot;
    // Both values are widened to int first, so a reading below the zero shows as negative: POT 100
    // with zero 120 gives -20.
    const int potFromZero = int(m_pot) - int(m_potZero);
    display.pot = QString::number(potFromZero);
    display.potScaled = ScaledText(multipliers.pot * potFromZero);

    display.alarm = QString::number(reading.alarm);
    display.alarmText = AlarmText(reading.alarm);
    // Alarm 1 lights only the lower lamp, 2 only the upper lamp, and 3 both.
    display.lowerLamp = reading.alarm == 1 || reading.alarm == 3;
    display.upperLamp = reading.alarm == 2 || reading.alarm == 3;

    for (std::size_t i = 0; i < S3WidthCount; ++i)
        display.s3[i] = Format("%4.4d", reading.s3[i]);
    display.s3LogLine = S3LogLine(display.s3);
    return display;
}

} // namespace bench
