/*
 * Appends one sample to the evaluation record. It fills the sample's slot in dados.Amostras in
 * place, updates the record's heart-rate maximum and may move the caller's stage on. NumAmostras
 * is raised only at the end.
 */
#include "evaluation/samplebuilder.h"

#include "core/formulas.h"
#include "core/loadunits.h"

bool BuildSample(TDados& dados, const TProtocolo& protocolo, int& stage, const SampleInputs& inputs)
{
    // Samples are numbered from 1: with none stored yet, this sample is number 1.
    const int k = dados.NumAmostras + 1;
    Q_ASSERT(k <= MaxAmostras);
    TAmostra& sample = dados.Amostras[k];
    const TEstagio& estagio = protocolo.Estagios[stage];
    const bool kgfm = protocolo.UnidCarga == UnidKgfm;

    sample.SeqAmostra = k;
    // With T = 10, the seventh sample ends at 70 s.
    sample.TempoTotal = inputs.samplingPeriod * k;

    // The load in the protocol's unit, then converted with the stage's cadence.
    TEstagio load;
    // In recovery the typed load replaces the stage's load; the scratch stage converts it into
    // both the Carga and CargaKgfm fields.
    SetCargaNaUnidade(load, protocolo.UnidCarga,
                      inputs.recovery ? inputs.recoveryLoad : CargaNaUnidade(estagio, protocolo.UnidCarga));
    sample.Carga = load.Carga;
    sample.CargaKgfm = load.CargaKgfm;
    if (kgfm)
        sample.Carga = KgfToWatts(sample.CargaKgfm, estagio.RPM);
    else if (protocolo.TipoErgometro == u'C')
        sample.CargaKgfm = WattsToKgf(sample.Carga, estagio.RPM);
    else
        sample.CargaKgfm = 0;

    // The raw value must be stored before the means, which read the stored samples up to and
    // including number k.
    sample.VEBruto = VEBruto(inputs.pulses, inputs.ic, inputs.samplingPeriod);
    sample.VE = VEMean(dados.Amostras, k);
    sample.VEMed = VEMed(dados.Amostras, k, inputs.samplingPeriod);
    sample.VE4 = VE4(sample.VE);

    sample.FC = quint16(inputs.fc);
    sample.FCMed = quint16(inputs.fcMed);
    // With >=, an equal later maximum moves FCMaxAmostra to the newer sample.
    if (sample.FC >= dados.FCMaxAtingida) {
        dados.FCMaxAtingida = qint16(sample.FC);
        dados.FCMaxAmostra = k;
    }
    // Skipped while the highest heart rate seen is still 0.
    if (dados.FCMaxAtingida != 0)
        sample.PFCMaxima = PFCMaxima(sample.FC, dados.FCMaxAtingida);

    bool advanced = false;
    // Stage ends at 60 s, T = 10: sample 7 ends at 70 s, so the stage moves on and this sample
    // takes the next stage's load.
    if (!inputs.recovery && estagio.DuracaoFim < sample.TempoTotal && stage < protocolo.NumEstagios) {
        ++stage;
        const TEstagio& next = protocolo.Estagios[stage];
        sample.Carga = next.Carga;
        sample.CargaKgfm = next.CargaKgfm;
        advanced = true;
    }
    sample.Estagio = stage;

    // On a treadmill the incline and VO2 come from the stage after any move.
    if (protocolo.TipoErgometro == u'E') {
        sample.Inclinacao = protocolo.Estagios[stage].Inclinacao;
        sample.VO2RelCarga = VO2Treadmill(sample.Carga, sample.Inclinacao, sample.TempoTotal);
    } else {
        sample.VO2RelCarga = VO2Cycle(sample.Carga, dados.Peso, dados.Individuo);
    }
    dados.NumAmostras = k;
    return advanced;
}
