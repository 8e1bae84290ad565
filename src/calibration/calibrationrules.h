#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The ventilation sensor's calibration index (litres per pulse) and the number rules of the
// calibration dialog, without any window.

// How the known amount of air is given: a syringe stroke of a volume in litres, or a continuous
// flow in litres per minute held for FlowSeconds.
enum class CalibrationType : int {
    Seringa = 1,
    FluxoContinuo = 2,
};

// The index as the station shows and stores it: six decimals ("%10.6f", trimmed).
QString IndexText(double litresPerPulse);

// The index of a calibration, as IndexText; "0,000000" when there are no pulses.
QString CalibrationIndexText(CalibrationType type, double volume, int pulses);

// An index field's text once the field is left: its number with six decimals, "0,000000" for a
// text that is not a number.
QString RewrittenIndexText(const QString& text);

// Whether an index text reads as a number above 0 (an index of 0 or below would turn every pulse
// into no ventilation, or a negative one).
bool IndexAcceptable(const QString& text);

// The volume (litres, or litres per minute) and the pulse count move by the arrows in steps of
// 0,1 and 1 within these bounds.
inline constexpr double MaxVolume = 9999.9;
inline constexpr double VolumeStep = 0.1;
inline constexpr int MaxArrowPulses = 9999;

// One arrow step; at a bound the value stays as it is.
double VolumeUp(double volume);
double VolumeDown(double volume);
int PulsesUp(int pulses);
int PulsesDown(int pulses);

// How the displays show the values: "%4.2f" and "%4d", trimmed.
QString VolumeText(double volume);
QString PulsesText(int pulses);

// A typed volume: a number with the decimal comma from 0 to MaxVolume; nullopt otherwise.
std::optional<double> ParseVolume(const QString& text);
// A typed pulse count: a whole number of 0 or more; nullopt otherwise.
std::optional<int> ParsePulses(const QString& text);

// Where an edit box sits over its display, centred by the length of the value's text.
struct EditPlacement
{
    int left = 0;
    int width = 0;
    friend bool operator==(const EditPlacement&, const EditPlacement&) = default;
};
EditPlacement VolumeEditPlacement(int textLength);
EditPlacement PulsesEditPlacement(int textLength);

// A continuous flow is read for this long: the index takes the litres of exactly these seconds.
inline constexpr int FlowSeconds = 10;
// Whether a reading that came elapsedMs after the start falls outside the flow's seconds (each
// reading carries the pulses of the time before it, so the one at 10 s still counts).
bool FlowReadingOver(qint64 elapsedMs);
// Seconds still to go, as "Tempo Restante" counts them: 10 - the whole seconds elapsed, down to 0.
int FlowSecondsLeft(qint64 elapsedMs);
