#pragma once

#include "core/records.h"

#include <optional>
#include <span>

// Suggested ventilatory thresholds: the two bends of ventilation against the work the body does
// in the graded part of a test, where ventilation first rises faster than before (the first
// threshold) and where it steepens again (the respiratory compensation point). Only a
// suggestion: the evaluator decides, and none is made when the record does not show them.

// A curve to split in three straight pieces: values y[i] at abscissae x[i] that do not fall
// from index `first` on. With meanOfThree each value is the running mean of the last three raw
// values (indices before 0 count as raw values of 0), and the bends are those of the raw curve.
struct BreakpointCurve
{
    std::span<const double> x;
    std::span<const double> y;
    bool meanOfThree = false;
    int first = 0;
    // Indices that each piece spans at least, and that the middle one spans at least.
    int minimumPiece = 3;
    int minimumBetween = 3;
    // Indices over which the noise around the curve is alike (1: independent values).
    int correlationReach = 1;
    // How far either way a breakpoint may be uncertain (the places the fit cannot tell from it at
    // the noise around it), as a share of the range of x over the fitted part.
    double maximumSpread = 0.05;
};

// The two breakpoints, as indices of the raw curve where it bends.
struct Breakpoints
{
    int first = 0;
    int second = 0;
};

// The continuous three-piece straight-line fit of least squares, its two joins searched over
// every pair of indices (on long curves, over blocks of them first). None unless both joins
// steepen the curve, each by clearly more than the noise allows (its standard error counting
// the noise's correlation), and each is placed within maximumSpread: a smooth bend, or one the
// noise could put elsewhere, gives no breakpoints.
std::optional<Breakpoints> FindBreakpoints(const BreakpointCurve& curve);

// The last sample of the exercise phase: the one before recoveryStart when the run recorded it
// (0: not recorded), and at most the last sample that carries the test's highest load, after
// which the load dropped for good. All samples when no load was recorded.
int ExerciseEnd(const TDados& dados, int recoveryStart = 0);

// The first sample of the graded part of the exercise that ends at sample `end`: of the last
// stretch of loaded samples in which the load never falls, the part after its long constant
// stages (a warm-up, a first stage held for minutes) where the load keeps rising. 1 when the
// record has no load.
int GradedStart(const TDados& dados, int end);

// The suggestion for an evaluation: the sample numbers of the two thresholds. None when the
// record does not show them clearly.
struct SuggestedThresholds
{
    int limiar1 = 0;
    int limiar2 = 0;
};
std::optional<SuggestedThresholds> SuggestThresholds(const TDados& dados, int recoveryStart = 0);
