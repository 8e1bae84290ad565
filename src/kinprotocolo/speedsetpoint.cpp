/*
 * Keeps the motor speed set-point as a count of divisions, from 0 to MaxDivisions, and shows it in
 * every SpeedUnit, each derived from the divisions through that unit's multiplier. Each entry
 * point (typed divisions, arrow steps, a typed unit value, stop) changes the stored value, then
 * update() recomputes the other boxes. The result is a SpeedChange that carries the texts to show,
 * whether to send, or an error. A rejected entry leaves the state untouched and returns only the
 * error.
 */
#include "kinprotocolo/speedsetpoint.h"

#include "core/format.h"
#include "core/rounding.h"

#include <algorithm>

namespace bench {
namespace {

QString MaximumText(SpeedUnit unit, double maximum)
{
    return Format(unit == SpeedUnit::V ? "%6.5n" : "%7.4n", maximum);
}

} // namespace

// The full scale in this unit is MaxDivisions / multiplier, and the value is the share divisions /
// MaxDivisions of it. With multiplier 2, 500 divisions give 250.
double UnitValue(int divisions, double multiplier)
{
    return (MaxDivisions / multiplier) * divisions / MaxDivisions;
}

quint16 DivisionsFromValue(double value, double multiplier)
{
    // The divisor is the number of divisions per unit, rounded half to even. The integer division
    // below truncates, so a value between two divisions falls to the lower one, and the clamp
    // keeps the result within 0..MaxDivisions.
    const int divisor = RoundHalfEven(MaxDivisions / multiplier);
    // Multipliers above 8000 have no whole divisor; the multiplier boxes stop at 999.99999, and
    // a speed that cannot be encoded is safest at 0.
    if (divisor <= 0)
        return 0;
    const int divisions = RoundHalfEven(MaxDivisions * value) / divisor;
    return static_cast<quint16>(std::clamp(divisions, 0, MaxDivisions));
}

QString UnitText(SpeedUnit unit, double value)
{
    return Format(unit == SpeedUnit::Hz ? "%7.4n" : "%6.5n", value);
}

QString RangeMessage(const QString& maximum)
{
    return QStringLiteral("Erro: Valor fora da faixa permitida. Mín=0 / Máx=") + maximum;
}

// A plain number is taken as typed. A text with '.' group separators is accepted only if
// reformatting the number gives back exactly the same text, so a box's own shown text reads back,
// but any other dotted text does not.
std::optional<double> ReadUnitText(SpeedUnit unit, const QString& text)
{
    if (const auto typed = ParseNumber(text))
        return typed;
    const auto shown = ParseNumber(QString(text).remove(QLatin1Char('.')));
    if (shown && UnitText(unit, *shown) == text)
        return shown;
    return std::nullopt;
}

SpeedChange SpeedSetPoint::enterDivisions(const QString& text)
{
    SpeedChange change;
    const auto number = ParseInteger(text);
    // Empty or unreadable text keeps the current divisions, so entering it simply sends the
    // set-point again. The range test comes after the 16-bit cast.
    const auto typed = number ? static_cast<quint16>(*number) : m_divisions;
    if (typed > MaxDivisions) {
        change.error = RangeMessage(QString::number(MaxDivisions));
        return change;
    }
    m_divisions = typed;
    // The box shows the number taken, so a value that wrapped past 16 bits is not left on screen.
    change.divisionsText = QString::number(m_divisions);
    update(std::nullopt, change);
    change.send = true;
    return change;
}

SpeedChange SpeedSetPoint::stepDivisions(const QString& text, int delta)
{
    SpeedChange change;
    // The step starts from the box's text when it parses, otherwise from the stored divisions. The
    // clamp means stepping never produces a range error.
    const int base = ParseInteger(text).value_or(m_divisions);
    m_divisions = static_cast<quint16>(std::clamp(base + delta, 0, MaxDivisions));
    change.divisionsText = QString::number(m_divisions);
    update(std::nullopt, change);
    change.send = true;
    return change;
}

SpeedChange SpeedSetPoint::enterUnit(SpeedUnit unit, const QString& text)
{
    SpeedChange change;
    // Unreadable text falls back to the current value, so the entry re-sends the present speed
    // instead of failing.
    const double typed = ReadUnitText(unit, text).value_or(value(unit));
    const double top = maximum(unit);
    if (typed < 0 || typed > top) {
        change.error = RangeMessage(MaximumText(unit, top));
        return change;
    }
    setValue(unit, typed);
    change.unitText(unit) = UnitText(unit, typed);
    update(unit, change);
    change.send = true;
    return change;
}

SpeedChange SpeedSetPoint::stepUnit(SpeedUnit unit, bool up)
{
    SpeedChange change;
    const double top = maximum(unit);
    const double current = value(unit);
    // A value at or above the maximum, or a negative one, makes the arrows do nothing and leaves
    // send false.
    if (current < 0 || current >= top)
        return change;
    // One step is one division in this unit. The new value is read back from its formatted text,
    // so the stored value matches what the box shows. Stepping down at 0 changes nothing, but the
    // other boxes are still refreshed and sent.
    const double step = top / MaxDivisions;
    if (up)
        change.unitText(unit) = UnitText(unit, current + step);
    else if (current > 0)
        change.unitText(unit) = UnitText(unit, current - step);
    if (change.unitText(unit))
        setValue(unit, ReadUnitText(unit, *change.unitText(unit)).value_or(current));
    update(unit, change);
    change.send = true;
    return change;
}

SpeedChange SpeedSetPoint::stop()
{
    SpeedChange change;
    // When the motor is already stopped, nothing is sent.
    if (m_divisions == 0)
        return change;
    m_divisions = 0;
    change.divisionsText = QStringLiteral("0");
    update(std::nullopt, change);
    change.send = true;
    return change;
}

// With a source unit, the divisions are recomputed from that unit's value and its own text is left
// as set. Every other unit is re-derived from the divisions. Without a source, all units are
// re-derived.
void SpeedSetPoint::update(std::optional<SpeedUnit> source, SpeedChange& change)
{
    if (source) {
        m_divisions = DivisionsFromValue(value(*source), multiplier(*source));
        change.divisionsText = QString::number(m_divisions);
    }
    for (SpeedUnit unit : SpeedUnits) {
        if (unit == source)
            continue;
        setValue(unit, UnitValue(m_divisions, multiplier(unit)));
        change.unitText(unit) = UnitText(unit, value(unit));
    }
}

} // namespace bench
