#pragma once

#include <QString>
#include <optional>

// Where the typed heart rate's and the typed load's fields sit in their panels, and the load the
// load panel's spin buttons put in its field.

// Left edge and width of an entry field in its panel.
struct FieldPlace
{
    int left = 0;
    int width = 0;

    friend bool operator==(const FieldPlace&, const FieldPlace&) = default;
};

// The heart-rate field by the characters typed (1 to 3); nullopt for other lengths, which keep
// the field where it is.
std::optional<FieldPlace> HeartRateFieldPlace(int characters);

// The load field by the number typed: wider past 9,99 and past 99,99; nullopt up to 9,99 and for
// text that is not a number.
std::optional<FieldPlace> LoadFieldPlace(const QString& text);

// The load field after a spin button (delta +1 up, -1 down): 0,1 more below 999,9, 0,1 less (but
// not below 0) above 0, "%6.2f" trimmed; nullopt when the step is not taken. Text that is not a
// number counts as 0.
std::optional<QString> SteppedLoad(const QString& text, int delta);
