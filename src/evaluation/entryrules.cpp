/*
 * Pure rules with no widget state: the entry fields' left edge and width by what is typed, and the
 * load after one spin step.
 */
#include "evaluation/entryrules.h"

#include "core/format.h"
#include "core/loadunits.h"

#include <algorithm>

std::optional<FieldPlace> HeartRateFieldPlace(int characters)
{
    switch (characters) {
    case 1:
        return FieldPlace{69, 60};
    case 2:
        return FieldPlace{50, 100};
    case 3:
        return FieldPlace{31, 120};
    default:
        return std::nullopt;
    }
}

std::optional<FieldPlace> LoadFieldPlace(const QString& text)
{
    const std::optional<double> number = ParseNumber(text);
    // 9,99 and below keep the field where it is; 10 gives {23, 128} and 100 gives {11, 151}.
    if (!number || *number <= 9.99)
        return std::nullopt;
    return *number <= 99.99 ? FieldPlace{23, 128} : FieldPlace{11, 151};
}

std::optional<QString> SteppedLoad(const QString& text, int delta)
{
    constexpr double Step = 0.1;
    constexpr double Highest = 999.9;
    // Unparseable text counts as 0, so a down step does nothing and an up step gives 0,1.
    const double number = ParseNumber(text).value_or(0);
    if (delta > 0 && number < Highest)
        return ValorText(number + Step);
    // Never below nothing: a load under 0,1 steps down to 0.
    if (delta < 0 && number > 0)
        return ValorText(std::max(0.0, number - Step));
    return std::nullopt;
}
