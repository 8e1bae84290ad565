#include "board/speedsetpoint.h"

#include "core/format.h"
#include "core/rounding.h"

#include <QRegularExpression>
#include <algorithm>

namespace bench {
namespace {

QString MaximumText(SpeedUnit unit, double maximum)
{
    return Format(unit == SpeedUnit::V ? "%6.5n" : "%7.4n", maximum);
}

// What the divisions box's text asks for: a whole number from 0 to 4000; nullopt when the text is
// no whole number.
struct TypedDivisions
{
    std::optional<int> divisions;
    bool outOfRange = false;
};

TypedDivisions ReadDivisions(const QString& text)
{
    if (const auto number = ParseInteger(text)) {
        if (*number < 0 || *number > MaxDivisions)
            return {std::nullopt, true};
        return {*number, false};
    }
    // Digits too many for an int are a number past 4000 all the same.
    static const QRegularExpression digits(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    return {std::nullopt, digits.match(text).hasMatch()};
}

} // namespace

double UnitValue(int divisions, double multiplier)
{
    return (MaxDivisions / multiplier) * divisions / MaxDivisions;
}

quint16 DivisionsFromValue(double value, double multiplier)
{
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

std::optional<double> ReadUnitText(SpeedUnit unit, const QString& text)
{
    if (const auto typed = ParseNumber(text))
        return typed;
    const auto shown = ParseNumber(QString(text).remove(QLatin1Char('.')));
    if (shown && UnitText(unit, *shown) == text)
        return shown;
    return std::nullopt;
}

SpeedChange SpeedSetPoint::changeMultiplier(SpeedUnit unit, double multiplier)
{
    SpeedChange change;
    setMultiplier(unit, multiplier);
    setValue(unit, UnitValue(m_divisions, multiplier));
    change.unitText(unit) = UnitText(unit, value(unit));
    return change;
}

SpeedChange SpeedSetPoint::enterDivisions(const QString& text)
{
    return stepDivisions(text, 0);
}

SpeedChange SpeedSetPoint::stepDivisions(const QString& text, int delta)
{
    SpeedChange change;
    const TypedDivisions typed = ReadDivisions(text);
    if (typed.outOfRange) {
        change.error = RangeMessage(QString::number(MaxDivisions));
        return change;
    }
    m_divisions =
        static_cast<quint16>(std::clamp(typed.divisions.value_or(m_divisions) + delta, 0, MaxDivisions));
    // The box shows the number taken.
    change.divisionsText = QString::number(m_divisions);
    update(std::nullopt, change);
    change.send = true;
    return change;
}

SpeedChange SpeedSetPoint::enterUnit(SpeedUnit unit, const QString& text)
{
    SpeedChange change;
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
    double current = value(unit);
    // A value that does not give the set-point (its multiplier changed since, or it came so from
    // the settings file) would move the set-point by far more than a step.
    if (current < 0 || current > top || DivisionsFromValue(current, multiplier(unit)) != m_divisions)
        current = UnitValue(m_divisions, multiplier(unit));
    if (current >= top)
        return change;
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
    if (m_divisions == 0)
        return change;
    m_divisions = 0;
    change.divisionsText = QStringLiteral("0");
    update(std::nullopt, change);
    change.send = true;
    return change;
}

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
