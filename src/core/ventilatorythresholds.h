#pragma once

#include "core/records.h"

#include <array>
#include <optional>
#include <span>

// Suggested ventilatory thresholds, from what the station records: ventilation and the load. In
// the graded part of a test ventilation rises in step with the work while the work is aerobic,
// rises faster from the first threshold and faster again from the respiratory compensation
// point. Only a suggestion: the evaluator decides, and none is made when the record does not
// show both bends clearly.

// A continuous three-piece straight-line fit of values y[i] at positions x[i], x rising: the
// joins (positions between the points may be joins too) and, for each join, how sure it is: its
// change of slope over the standard error of that change, the noise taken to last from one value
// to the next as much as the residuals do.
struct ThreePieces
{
    double first = 0; // the first join, as an index into the points
    double second = 0;
    std::array<double, 3> slopes{}; // per unit of x
    std::array<double, 2> certainty{};
    // How much better than a parabola (a smooth bend) the pieces fit, in the noise's variances.
    double overSmooth = 0;
};

// The fit of least squares whose joins are at least minimumPoints points apart from each other
// and from the ends. With meanOfThree the values are running means of the last three of a curve
// at equally spaced positions, as the station keeps VE, and the joins are those of that curve.
// None when the fit does not steepen at both joins or there are too few points.
std::optional<ThreePieces> FitThreePieces(std::span<const double> x, std::span<const double> y,
                                          int minimumPoints, bool meanOfThree = false);

// Whether a fit shows the thresholds clearly: rising before the first, steeper by a quarter at
// least at each join, and each change of slope clear of the noise (see the source's head).
bool ShowsThresholds(const ThreePieces& fit);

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
