/*
 * Builds a complete synthetic evaluation and its row extras for the store and export benchmarks.
 * FullEvaluation fills the header and every sample from 1 to MaxAmostras with values derived from
 * the sample number through modulo patterns, so the data vary across samples yet repeat on every
 * run. Only Avaliacao, which is passed in, and Data, the current time, differ between calls.
 * FullEvaluationExtras supplies the text fields stored beside the record.
 */
#pragma once

// The evaluation the benchmarks store and export: 17280 samples (one every 5 s for a day) with
// every quantity filled.

#include "core/records.h"
#include "store/evaluationrows.h"

#include <iterator>
#include <memory>

inline std::unique_ptr<TDados> FullEvaluation(int avaliacao)
{
    auto dados = std::make_unique<TDados>();
    dados->Avaliacao = avaliacao;
    dados->Avaliado = 1;
    dados->Data = QDateTime::currentDateTime();
    dados->Avaliador = QStringLiteral("1");
    dados->Sexo = u'F';
    dados->Peso = 61.5;
    dados->FCLimiar = 160;
    dados->FCLimiar1 = 136;
    dados->VO2Maximo = 48.2;
    dados->NumAmostras = MaxAmostras;
    for (int k = 1; k <= MaxAmostras; ++k) {
        TAmostra& a = dados->Amostras[k];
        a.SeqAmostra = k;
        // Integer division makes the stage rise every 60 samples: sample 59 is in stage 1 and
        // sample 60 is already in stage 2.
        a.Estagio = 1 + k / 60;
        a.TempoTotal = 5 * k;
        a.Carga = 8 + 0.5 * a.Estagio;
        a.Inclinacao = 1 + 0.25 * a.Estagio;
        a.DistanciaPerAmostra = 11.8 + (k % 13) * 0.1;
        a.DistanciaPerEsteira = a.DistanciaPerAmostra * k;
        a.Velocidade = a.Carga / 3.6;
        a.TempoKm = 1000 / a.Velocidade / 60;
        a.VE = 25 + (k % 700) * 0.1;
        a.DifVE = (k % 5) * 0.3 - 0.6;
        // Set only on every twelfth sample, zero elsewhere.
        a.VEMed = k % 12 ? 0 : a.VE;
        a.VE4 = a.VE * a.VE * a.VE * a.VE / 1e7;
        a.FC = static_cast<quint16>(80 + k % 120);
        a.DifFC = static_cast<qint16>(k % 3 - 1);
        a.VO2RelCarga = 20 + (k % 500) * 0.05;
        // Each of these fields is set from the heart rate plus 0.37 per position; FC 170 gives 100
        // for PFCMaxima and 100.37 for PVO2FC.
        double* percentages[] = {
            &a.PFCMaxima,     &a.PVO2FC,   &a.VO2RelFC,        &a.VO2Absoluto, &a.GastoEnergetico,
            &a.VO2MassaMagra, &a.VEVO2,    &a.VE4VO2,          &a.R,           &a.MET,
            &a.PGlicogenio,   &a.PGordura, &a.PFCReservaTeste, &a.PFCMaxIdade, &a.PFCReservaIdade,
            &a.PFCLimiar1,    &a.PFCLimiar};
        for (int i = 0; i < static_cast<int>(std::size(percentages)); ++i)
            *percentages[i] = a.FC / 1.7 + i * 0.37;
    }
    return dados;
}

inline EvaluationRowExtras FullEvaluationExtras()
{
    EvaluationRowExtras extras;
    extras.Protocolo = 1;
    extras.TipoTeste = QStringLiteral("MÁXIMO");
    extras.TipoErgometro = QStringLiteral("ESTEIRA");
    extras.AquisicaoFC = QStringLiteral("AUTOMÁTICA");
    extras.Observacao = QStringLiteral("TESTE LONGO|0,027000");
    extras.UnidCarga = QStringLiteral("km/h");
    return extras;
}
