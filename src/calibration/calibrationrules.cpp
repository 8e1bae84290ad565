/*
 * Implements the calibration number rules as free functions with no window. The index is litres
 * divided by pulses, shown to six decimals. The arrow steps stay within fixed bounds and round
 * volumes to a millionth, so repeated steps land on exact tenths. Parsers turn typed text into
 * bounded values or nullopt, fixed tables size the edit box by text length, and two helpers time a
 * flow reading against FlowSeconds.
 */
#include "calibration/calibrationrules.h"

#include "core/format.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Repeated steps of 0,1 gather binary error (0,3 - 0,1 - 0,1 - 0,1 is not 0); values are kept to
// a millionth, far below what the displays show.
double Clean(double value)
{
    return std::round(value * 1e6) / 1e6;
}

// Placements for text lengths first, first + 1, ...; shorter texts take the first, longer the last.
template <std::size_t N>
EditPlacement PlacementFor(int textLength, int first, const std::array<EditPlacement, N>& placements)
{
    // Example: a 6-character volume text with first 4 gives index 2; a 2-character text clamps to
    // 0, a 9-character one to N - 1.
    const int index = std::clamp(textLength - first, 0, int(N) - 1);
    return placements[std::size_t(index)];
}

} // namespace

QString IndexText(double litresPerPulse)
{
    return Trim(Format(QStringLiteral("%10.6f"), litresPerPulse));
}

QString CalibrationIndexText(CalibrationType type, double volume, int pulses)
{
    if (pulses <= 0)
        return IndexText(0);
    // A flow gives its litres per minute: the pulses were counted over FlowSeconds.
    const double litres = type == CalibrationType::FluxoContinuo ? volume / 60 * FlowSeconds : volume;
    return IndexText(litres / pulses);
}

QString RewrittenIndexText(const QString& text)
{
    return IndexText(ParseNumber(text).value_or(0));
}

bool IndexAcceptable(const QString& text)
{
    const std::optional<double> index = ParseNumber(text);
    return index && *index > 0;
}

double VolumeUp(double volume)
{
    // Clean rounds the sum, so 0,2 + 0,1 becomes exactly 0,3 and compares equal to a typed 0,3.
    return volume < MaxVolume ? Clean(volume + VolumeStep) : volume;
}

double VolumeDown(double volume)
{
    return volume > 0 ? Clean(volume - VolumeStep) : volume;
}

int PulsesUp(int pulses)
{
    return pulses < MaxArrowPulses ? pulses + 1 : pulses;
}

int PulsesDown(int pulses)
{
    return pulses > 0 ? pulses - 1 : pulses;
}

QString VolumeText(double volume)
{
    return Trim(Format(QStringLiteral("%4.2f"), volume));
}

QString PulsesText(int pulses)
{
    return Trim(Format(QStringLiteral("%4d"), pulses));
}

std::optional<double> ParseVolume(const QString& text)
{
    const std::optional<double> volume = ParseNumber(text);
    if (!volume || *volume < 0 || *volume > MaxVolume)
        return std::nullopt;
    return volume;
}

std::optional<int> ParsePulses(const QString& text)
{
    const std::optional<int> pulses = ParseInteger(text);
    if (!pulses || *pulses < 0)
        return std::nullopt;
    return pulses;
}

EditPlacement VolumeEditPlacement(int textLength)
{
    static constexpr std::array<EditPlacement, 4> placements{{{62, 81}, {52, 97}, {43, 113}, {35, 129}}};
    return PlacementFor(textLength, 4, placements);
}

EditPlacement PulsesEditPlacement(int textLength)
{
    static constexpr std::array<EditPlacement, 4> placements{{{90, 70}, {81, 70}, {71, 80}, {70, 90}}};
    return PlacementFor(textLength, 1, placements);
}

bool FlowReadingOver(qint64 elapsedMs)
{
    // The comparison is strict, so a reading at exactly 10 000 ms still belongs to the flow.
    return elapsedMs > qint64(FlowSeconds) * 1000;
}

int FlowSecondsLeft(qint64 elapsedMs)
{
    // Integer division drops the part second: at 3 500 ms, 10 - 3 = 7 seconds are shown.
    return std::max(0, FlowSeconds - int(elapsedMs / 1000));
}
