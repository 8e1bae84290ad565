#pragma once

#include "core/records.h"

#include <QString>
#include <QStringList>
#include <optional>

struct TGrafico;

// The rules of the threshold dialog that need no window.

// The box text of a threshold proposed after a live test: 0.765 (FC Limiar 1) or 0.9 (FC Limiar 2)
// of the highest heart rate, rounded, as "%3d".
QString ProposedLimiar1Text(int fcMaxAtingida);
QString ProposedLimiar2Text(int fcMaxAtingida);

// The sample under the pointer at x of the graph as last drawn: the elapsed seconds
// (x - left) / pixels per second, divided by the sampling period and rounded; 0 left of the plot
// and while nothing has been drawn. Past the last sample the number goes on past NumAmostras.
int SampleUnderPointer(int x, const TGrafico& graph, int samplingPeriod);

// Where sample n lies on the graph as last drawn, the other way round from SampleUnderPointer;
// -1 while nothing has been drawn.
int GraphXOfSample(int n, const TGrafico& graph, int samplingPeriod);

// Where a key moves the graph's pointer from sample `current` (0 before it was put anywhere) among
// `count` samples: Left and Right one sample, Page Up and Page Down a minute, Home and End the first
// and the last; always a sample from 1 to count. Nothing for other keys or without samples.
std::optional<int> PointerAfterKey(int key, int current, int count, int samplingPeriod);

// The heart rate shown for sample n: 0 for a number the record does not hold (samples after the
// last one are empty, and nothing beyond the record's capacity is read).
int PointedHeartRate(const TDados& dados, int n);

// What "&Confirmar" found wrong, in the order of the messages, and where the focus goes.
struct ThresholdCheck
{
    enum class Focus { None, Limiar1, Limiar2 };
    QStringList errors;
    Focus focus = Focus::None;
    bool valid() const { return errors.isEmpty(); }
};

// The checks of "&Confirmar": no sample with heart rate 0, FC Limiar 1 defined and, when FC Limiar
// 2 is a positive number, above 0 and at most 97% of it; FC Limiar 2 defined and above 0. Every
// check runs, so several messages may follow one another.
ThresholdCheck CheckThresholds(const QString& limiar1Text, const QString& limiar2Text, bool anyHeartRateZero);

// The threshold heart rate a box holds: its whole number, 0 when it holds none.
int ThresholdValue(const QString& text);

// After the samples were cut to `count`: a threshold picked at a sample that is gone loses its
// heart rate and sample number. Tells which were cleared.
struct ClearedThresholds
{
    bool limiar1 = false;
    bool limiar2 = false;
};
ClearedThresholds ClearThresholdsBeyond(TDadosHeader& dados, int count);
