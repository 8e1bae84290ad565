#pragma once

// The renderer's arithmetic: layout, reading the samples into the record and the scales. Kept
// apart from the painting in drawgraph.cpp.

#include "graphs/drawgraph.h"
#include "graphs/grafico.h"

#include <QSize>

// Which parts of the picture the reading changed.
struct ReadOutcome
{
    bool verticalChanged = false;   // a vertical scale changed (or the first drawing)
    bool horizontalChanged = false; // the time scale grew (or a vertical scale grew)
};

// Places the plot, grid lines, labels and legend box on a bitmap of that size.
void ComputeLayout(TGrafico& graph, QSize size);

// Reads the samples that are new for the graph (all of them outside live mode), extends the
// extremes and recomputes the scales that need it. A full redraw requested by the owner
// (graph.fullRedraw) recomputes the layout and every scale and marks every part changed.
ReadOutcome ReadGraphSamples(TGrafico& graph, const TDados& dados, GraphMode mode, GraphOutput output,
                             QSize size);

// The label texts as drawn: time label i (0 to the number of divisions, in the label divisor's
// units, trimmed) and vertical label i of a series (0 at the top to 10 at the bottom).
QString TimeLabel(const TGrafico& graph, int i);
QString ValueLabel(const TSerie& serie, int i);

// The value rounded to what the format shows (formatted and read back).
double RoundToFormat(double value, const QString& format);
