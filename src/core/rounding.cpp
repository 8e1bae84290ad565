#include "core/rounding.h"

#include <cmath>

double RoundHalfEvenWhole(double value)
{
    // Written out rather than left to std::nearbyint, whose result follows whatever rounding mode
    // the floating-point environment happens to be in.
    const double lower = std::floor(value);
    const double fraction = value - lower;
    const bool lowerIsOdd = std::fmod(lower, 2.0) != 0.0;
    const bool up = fraction > 0.5 || (fraction == 0.5 && lowerIsOdd);
    return up ? lower + 1.0 : lower;
}

int RoundHalfEven(double value)
{
    return static_cast<int>(RoundHalfEvenWhole(value));
}
