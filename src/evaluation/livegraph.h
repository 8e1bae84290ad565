#pragma once

#include "graphs/drawgraph.h"
#include "graphs/grafico.h"
#include "graphs/graphsetups.h"

#include <QImage>
#include <QSize>
#include <memory>

// The live graph of an evaluation run: its description, the renderer's memory of what it has
// drawn, and the bitmap the main window shows. Drawing is incremental: each sample adds only its
// new segments, unless a scale grows or the window's layout changed.
//
// The renderer lets the time axis grow in five-minute steps up to two hours and follow every
// sample after that, which would redraw the whole graph at each sample of a long test. Past two
// hours the axis grows in half-hour steps instead: the graph's floor for the time axis is raised
// a step ahead whenever a sample passes it, which costs one whole drawing per step.
class LiveGraph
{
public:
    // Past this time (s) the axis grows by TimeStep at a time.
    static constexpr int SteppedFrom = 7200;
    static constexpr int TimeStep = 1800;

    LiveGraph();

    // A new run: the curves chosen in the graph settings.
    void setup(const LiveGraphCurves& curves);
    // The graph control's size. A change asks for a full redraw at the next drawing.
    void setSize(QSize size);
    QSize size() const { return m_size; }

    // The empty graph when a run starts, on a fresh white bitmap.
    void drawEmpty(const TDados& dados);
    // After each sample: the new samples, everything when a full redraw was asked for.
    void draw(const TDados& dados);

    const QImage& image() const { return m_image; }
    const TGrafico& grafico() const { return *m_graph; }

private:
    void draw(const TDados& dados, GraphOutput output);
    void stepTimeAxis(const TDados& dados);

    std::unique_ptr<TGrafico> m_graph;
    QImage m_image;
    QSize m_size;
};
