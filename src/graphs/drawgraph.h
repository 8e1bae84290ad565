#pragma once

#include "graphs/grafico.h"

#include <QSize>

class QImage;

enum class GraphMode : int {
    Live = 1,   // incremental: reads only new samples and draws only new segments
    Viewer = 2, // the browser's one-column graph
    Report = 3, // the printed report's graphs
};

enum class GraphOutput : int {
    Screen = 1,
    Print = 2, // live mode: a plain 900 s floor for the time span instead of 300 s steps
};

// A bitmap of that size for the renderer (ARGB32), cleared to white.
QImage WhiteBitmap(QSize size);

// Reads the samples of `dados` that are new for `graph`, rescales, and draws into `image`
// (ARGB32), which the owner has sized and, when it wants a clean picture, cleared to white.
// The results are the picture and the updated record (scales, geometry, points read).
void DrawGraph(QImage& image, GraphMode mode, const TDados& dados, TGrafico& graph, GraphOutput output);
