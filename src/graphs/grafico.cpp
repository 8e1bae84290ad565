/*
 * Maps a sample's fields to the variable codes the graphs plot, and clears a TGrafico in nested
 * levels. SampleValue is a plain switch over the codes. ResetGraph tests `level <= n` for each
 * block in turn, so a lower level runs every higher block after its own. Every call ends by
 * zeroing the chosen point range of every slot on both axes.
 */
#include "graphs/grafico.h"

#include <algorithm>

// A code with no case, such as the 0 an unused slot holds after a level 2 reset, falls to the
// default and reads as 0.
double SampleValue(const TAmostra& a, int code)
{
    switch (code) {
    case VarCarga:
        return a.Carga;
    case VarCargaKgfm:
        return a.CargaKgfm;
    case VarInclinacao:
        return a.Inclinacao;
    case VarDistanciaPerAmostra:
        return a.DistanciaPerAmostra;
    case VarDistanciaPerEsteira:
        return a.DistanciaPerEsteira;
    case VarVelocidade:
        return a.Velocidade;
    case VarTempoKm:
        return a.TempoKm;
    case VarVE:
        return a.VE;
    case VarDifVE:
        return a.DifVE;
    case VarVEMed:
        return a.VEMed;
    case VarVE4:
        return a.VE4;
    case VarDifVE4:
        return a.DifVE4;
    case VarFC:
        return a.FC;
    case VarDifFC:
        return a.DifFC;
    case VarPFCMaxima:
        return a.PFCMaxima;
    case VarVO2RelCarga:
        return a.VO2RelCarga;
    case VarPVO2FC:
        return a.PVO2FC;
    case VarVO2RelFC:
        return a.VO2RelFC;
    case VarVO2Absoluto:
        return a.VO2Absoluto;
    case VarGastoEnergetico:
        return a.GastoEnergetico;
    case VarVO2MassaMagra:
        return a.VO2MassaMagra;
    case VarVEVO2:
        return a.VEVO2;
    case VarVE4VO2:
        return a.VE4VO2;
    case VarR:
        return a.R;
    case VarMET:
        return a.MET;
    case VarPGlicogenio:
        return a.PGlicogenio;
    case VarPGordura:
        return a.PGordura;
    case VarPFCReservaTeste:
        return a.PFCReservaTeste;
    case VarPFCMaxIdade:
        return a.PFCMaxIdade;
    case VarPFCReservaIdade:
        return a.PFCReservaIdade;
    case VarPFCLimiar:
        return a.PFCLimiar;
    case VarFCMed:
        return a.FCMed;
    default:
        return 0;
    }
}

void ResetGraph(int level, int from, int to, TGrafico& graph)
{
    if (level <= 1) {
        graph.style.clear();
        graph.pointSource = u' ';
        graph.horizontalQuantity = u' ';
        graph.legendShown = false;
        graph.legendRows = 0;
        graph.legendColumns = 0;
        graph.title.clear();
        // Geometry returns to all zeros. rescaled starts true, so the first scale computed for the
        // graph can lay it out again.
        graph.geometry = GraphGeometry{};
        graph.labelX.fill(0);
        graph.gridX.fill(0);
        graph.rescaled = true;
        graph.fullRedraw = false;
    }
    if (level <= 2) {
        // The slots are emptied here, so the axes hold no series any more either.
        graph.horizontal.count = 0;
        graph.vertical.count = 0;
        ForEverySlot(graph, [](TSerie& s) {
            s.code = 0;
            s.title.clear();
            s.shortName.clear();
            s.scaleMax = 0;
            s.scaleMin = 0;
            s.divisions = 0;
            s.labelDivisor = 1;
            s.valuePerDivision = 0;
            s.pixelsPerUnit = 0;
            s.scaleKind = 1;
            s.halfSpan = 0;
            s.colour = ColorNone;
        });
    }
    if (level <= 3) {
        graph.drawnOnce = false;
        ForEverySlot(graph, [](TSerie& s) {
            s.observedMax = 0;
            // 9999 marks a minimum that nothing has lowered yet. ReadGraphSamples turns it into 0
            // when no sample lowered it, and observedMax 0 lets any positive first value raise the
            // top.
            s.observedMin = 9999;
            // With nextSample back at 1, live reading restarts from the first sample.
            s.nextSample = 1;
            s.drawFrom = 1;
            s.pointCount = 0;
        });
    }
    // The range is clamped to the arrays' 0..MaxPontos slots. For example, 0 to 20000 clears slots
    // 0 to 17280. A call with from 1 and to 0, as RestartPoints makes outside live mode, ends here
    // and clears nothing.
    const int first = std::max(from, 0);
    const int last = std::min(to, MaxPontos);
    if (first > last)
        return;
    ForEverySlot(graph, [first, last](TSerie& s) {
        // `to` is inclusive, hence last + 1 as the end iterator.
        std::fill(s.values.begin() + first, s.values.begin() + last + 1, 0.0);
        std::fill(s.marks.begin() + first, s.marks.begin() + last + 1, ' ');
    });
}
