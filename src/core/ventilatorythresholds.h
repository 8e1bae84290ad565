#pragma once

#include "core/records.h"

#include <optional>
#include <span>

// Suggested ventilatory thresholds: the two breakpoints of the ventilation curve of the exercise
// phase, where ventilation first rises faster than before (the first threshold) and where it
// steepens again (the respiratory compensation point). Only a suggestion: the evaluator decides.

// Two breakpoints of a curve, as indices into its values.
struct Breakpoints
{
    int first = 0;
    int second = 0;
    // The smaller share of the misfit that each breakpoint removes from the fit without it: near
    // 1 for a sharp break, near 0 when the break hardly shows through the noise.
    double confidence = 0;
};

// The continuous three-piece straight-line fit of least squares to equally spaced values, its
// two joins searched over every pair (each piece at least minimumSegment steps long). With
// meanOfThree the values are running means of the last three of a curve, and the breakpoints are
// those of that curve. None when the curve has no clear breakpoints: too few values, no
// steepening at both joins, or a join (or the pair against a smooth bend) that removes too little
// of the misfit for the noise around the fit.
std::optional<Breakpoints> FindBreakpoints(std::span<const double> values, int minimumSegment,
                                           bool meanOfThree = false);

// The last sample of the exercise phase: the one before recoveryStart when the run recorded it
// (0: not recorded), and at most the last sample that carries the test's highest load, after
// which the load dropped for good. All samples when no load was recorded.
int ExerciseEnd(const TDados& dados, int recoveryStart = 0);

// The suggestion for an evaluation: the sample numbers of the two thresholds in VE over the
// exercise phase, and the fit's confidence. None when there are no clear breakpoints.
struct SuggestedThresholds
{
    int limiar1 = 0;
    int limiar2 = 0;
    double confidence = 0;
};
std::optional<SuggestedThresholds> SuggestThresholds(const TDados& dados, int recoveryStart = 0);
