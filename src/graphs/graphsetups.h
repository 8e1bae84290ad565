#pragma once

// How each owner describes its graph: the live evaluation, the threshold dialog, the browser's
// one-column graph and the six graphs of the printed report.

#include "graphs/grafico.h"

#include <QImage>
#include <QSize>

class StationSettings;

// Resets the whole record and sets the time axis and the style; every owner starts here.
void StartGraph(TGrafico& graph, const QString& style, const QString& labelFormat, double timePreset);

// The fixed time axis of every graph: in use, points from the samples against elapsed time, one
// horizontal series (code 1, "Tempo", "min", seconds shown as minutes).
void SetTimeAxis(TGrafico& graph, const QString& labelFormat, double observedMaxPreset);

// Appends a vertical series; returns its slot, or 0 when all 20 are in use.
int AddSerie(TGrafico& graph, quint16 code, const QString& title, const QString& shortName,
             const QString& valueFormat, double observedMaxPreset, TColor colour);

// Curves of the live graph, from the graph settings ("GraficoVE" ... "GraficoVO2"); the mean
// heart rate is drawn with the heart rate when its acquisition ("AquisicaoFCMed") is on.
struct LiveGraphCurves
{
    bool ve = true;
    bool veMed = true;
    bool ve4 = false;
    bool fc = true;
    bool vo2 = false;
    bool fcMed = false;
};
LiveGraphCurves LiveGraphCurvesFrom(const StationSettings& settings);

// Resets the record and describes the live graph: style "C1", time span from 900 s, a one-row
// legend with one entry per curve.
void SetupLiveGraph(TGrafico& graph, const LiveGraphCurves& curves);

// Resets the record and describes the threshold dialog's graph: VE (or VE4), with the heart rate
// on a scale of its own when asked.
void SetupThresholdGraph(TGrafico& graph, bool ve4, bool showFC);

// Resets the record and describes the browser's graph of one sample column (variable codes 1 to
// 31; code 1 reads "(W)" on a cycle ergometer, "(Km/h)" on a treadmill). False for any other
// code, and the record is left alone.
bool SetupColumnGraph(TGrafico& graph, int code, bool cycleErgometer);

// The printed report's graphs 1 to 6 (VE, VE4, VO2 from the load, FC, absolute VO2, energy).
inline constexpr int ReportGraphCount = 6;
inline constexpr QSize ReportGraphSize{350, 230};

// Describes report graph `image` (1 to 6): the first resets the whole record, the following ones
// only what was read, as they share the time axis.
void SetupReportGraph(TGrafico& graph, int image);

// Describes report graph `image` and draws it on a fresh white 350 x 230 bitmap.
QImage DrawReportGraph(TGrafico& graph, const TDados& dados, int image);
