#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

// The speed set-point: divisions from 0 to 4000 and the same value in three units (V, Hz, km/h),
// each with a multiplier in divisions per unit. The bench window's speed panel drives it; every
// rule of that panel lives here.
namespace bench {

inline constexpr int MaxDivisions = 4000;

enum class SpeedUnit { V = 0, Hz = 1, Kmh = 2 };
inline constexpr std::array<SpeedUnit, 3> SpeedUnits = {SpeedUnit::V, SpeedUnit::Hz, SpeedUnit::Kmh};

// Value in a unit of multiplier m for the divisions: (4000 / m) × divisions / 4000.
double UnitValue(int divisions, double multiplier);
// Divisions for value v in a unit of multiplier m: round(4000 v) div round(4000 / m), rounding
// halves to even. The integer division can overshoot (10 V at m = 300 gives 3076, and the top of
// the unit's range more than 4000): the set-point never goes past 4000.
quint16 DivisionsFromValue(double value, double multiplier);

// The unit's value as its box shows it: V and km/h "%6.5n", Hz "%7.4n".
QString UnitText(SpeedUnit unit, double value);
// The range message of the unit entries and the divisions box.
QString RangeMessage(const QString& maximum);
// The number of a unit box's text: typed with the decimal comma and no thousands separators ("2.5"
// is not a number, never 25); a text with separators only when it is exactly how the box shows
// that number ("1.000,00000" in V and km/h, "1.000,0000" in Hz).
std::optional<double> ReadUnitText(SpeedUnit unit, const QString& text);

// What an operation asks the window to do: new box texts, a range message to show, whether the
// configuration is to be sent and the focus moved on to "Iniciar".
struct SpeedChange
{
    std::optional<QString> divisionsText;
    std::array<std::optional<QString>, 3> unitTexts;
    QString error;
    bool send = false;

    std::optional<QString>& unitText(SpeedUnit unit) { return unitTexts[static_cast<std::size_t>(unit)]; }
    const std::optional<QString>& unitText(SpeedUnit unit) const
    {
        return unitTexts[static_cast<std::size_t>(unit)];
    }
};

class SpeedSetPoint
{
public:
    quint16 divisions() const { return m_divisions; }
    double value(SpeedUnit unit) const { return m_values[index(unit)]; }
    double multiplier(SpeedUnit unit) const { return m_multipliers[index(unit)]; }
    // The largest value of the unit: 4000 divisions.
    double maximum(SpeedUnit unit) const { return MaxDivisions / multiplier(unit); }

    // Restoring settings; nothing is recomputed.
    void setDivisions(quint16 divisions) { m_divisions = divisions; }
    void setValue(SpeedUnit unit, double value) { m_values[index(unit)] = value; }
    void setMultiplier(SpeedUnit unit, double multiplier) { m_multipliers[index(unit)] = multiplier; }

    // A multiplier box changed: the unit shows the set-point in its new scale, so what it shows
    // is what the board runs at. Nothing is sent.
    SpeedChange changeMultiplier(SpeedUnit unit, double multiplier);
    // Enter in the divisions box: a whole number from 0 to 4000; any other number is refused
    // with the range message (never wrapped to 16 bits), a text that is no number keeps the
    // set-point.
    SpeedChange enterDivisions(const QString& text);
    // The divisions arrows: the box's number (the set-point when it is no number) moved by delta
    // within 0 to 4000; a number outside that range is refused as Enter refuses it.
    SpeedChange stepDivisions(const QString& text, int delta);
    // Enter in a unit box: a number from 0 to the unit's maximum.
    SpeedChange enterUnit(SpeedUnit unit, const QString& text);
    // A unit's arrows: the shown value one step of the unit (one division) up or down; nothing at
    // or above the maximum. A value that no longer gives the set-point steps from the set-point's.
    SpeedChange stepUnit(SpeedUnit unit, bool up);
    // "Parar": set-point 0 unless it is 0 already.
    SpeedChange stop();

    // The other boxes after a change of source (no source: the divisions changed); a unit source
    // also sets the divisions from its value.
    void update(std::optional<SpeedUnit> source, SpeedChange& change);

private:
    static std::size_t index(SpeedUnit unit) { return static_cast<std::size_t>(unit); }

    quint16 m_divisions = MaxDivisions;
    std::array<double, 3> m_values = {10, 200, 40};
    std::array<double, 3> m_multipliers = {400, 20, 100};
};

} // namespace bench
