#pragma once

// The figures of the printed evaluation report that are not stored fields: worked out at print
// time from the evaluation's row, its samples and its two threshold sample numbers.

#include <QHash>
#include <QString>

class ExportSource;

// Sample lines on one page of the sample table.
inline constexpr int ReportSampleLinesPerPage = 36;

// Pages of the whole document: the summary, the graphs and the sample table.
int ReportPageCount(int sampleCount);

// Estimated maximal VO2 (ml.kg.min-1) by fitness level, sex ("M" or other) and age.
double EstimatedVO2Max(const QString& individuo, const QString& sexo, int idade);

// The summary's values by the name of the caption that shows them ("cpVO2MaximoRel",
// "cpCargaLV2", ...), already formatted: reals as "%6.2f" (blank-padded, decimal comma), the
// heart-rate zones as "%6.0f", whole numbers plainly. A ratio whose divisor is 0 shows 0,00,
// and a threshold sample number of 0 (or one outside the samples) reads the empty sample, so the
// values that need the sample show 0,00; the heart rates at a threshold (its rate, its limits and
// recovery zones) then come from the rate stored with the threshold, and are empty when no rate is
// known: never 0 or negative.
// The load units and whether the kgfm rows or the inclinations show follow the ergometer:
// "cpUnidCargaLV1" ... hold "watts" or "km/h"; absent keys are not shown.
QHash<QString, QString> ReportSummaryValues(const ExportSource& source);
