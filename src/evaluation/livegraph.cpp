/*
 * Keeps a TGrafico and the bitmap it is drawn on. setSize and stepTimeAxis only set fullRedraw.
 * draw then starts from a fresh white bitmap when a full redraw is asked for or the size changed,
 * and draws nothing while the size is empty.
 */
#include "evaluation/livegraph.h"

LiveGraph::LiveGraph() : m_graph(std::make_unique<TGrafico>()) {}

void LiveGraph::setup(const LiveGraphCurves& curves)
{
    SetupLiveGraph(*m_graph, curves);
}

void LiveGraph::setSize(QSize size)
{
    if (size == m_size)
        return;
    m_size = size;
    m_graph->fullRedraw = true;
}

void LiveGraph::drawEmpty(const TDados& dados)
{
    m_graph->fullRedraw = true;
    // Printer output gives the same 900-second span as the screen here.
    draw(dados, GraphOutput::Print);
}

void LiveGraph::draw(const TDados& dados)
{
    draw(dados, GraphOutput::Screen);
}

void LiveGraph::draw(const TDados& dados, GraphOutput output)
{
    if (m_size.isEmpty())
        return;
    stepTimeAxis(dados);
    if (m_graph->fullRedraw || m_image.size() != m_size)
        m_image = WhiteBitmap(m_size);
    DrawGraph(m_image, GraphMode::Live, dados, *m_graph, output);
}

void LiveGraph::stepTimeAxis(const TDados& dados)
{
    const int newest = dados.NumAmostras > 0 ? dados.Amostras[dados.NumAmostras].TempoTotal : 0;
    TSerie& time = m_graph->horizontal.series[1];
    if (newest <= SteppedFrom || newest <= time.observedMax)
        return;
    // Rounds up to the next step: a newest sample at 7250 s gives (7250 + 1799) / 1800 × 1800 =
    // 9000, and nothing is redrawn again until 9001 s gives 10800.
    time.observedMax = double((newest + TimeStep - 1) / TimeStep * TimeStep);
    m_graph->fullRedraw = true;
}
