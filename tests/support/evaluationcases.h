#pragma once

// Finished tests for the end-of-test computations and the store: a protocol of regular stages and
// an evaluation whose samples follow it, as a live test leaves them.

#include "core/records.h"

#include <functional>
#include <memory>

// A protocol of `stages` stages of `seconds` each. Treadmill ('E', "km/h"): 5 km/h and 1 % incline
// at first, each stage 1 km/h and 0.5 % more. Cycle ('C'): 1 kgf at 60 rpm in "kgfm" protocols
// (watts = kgf x 0.98 x rpm), 50 W in "watts" ones, each stage 0.5 kgf or 25 W more.
inline TProtocolo RegularProtocol(QChar ergometro, const QString& unidade, int stages, int seconds,
                                  int rpm = 60)
{
    TProtocolo p;
    p.Protocolo = 1;
    p.Nome = QStringLiteral("TESTE");
    p.TipoErgometro = ergometro;
    p.TipoEstagio = u'R';
    p.NumEstagios = stages;
    p.UnidCarga = unidade;
    p.DuracaoTotal = stages * seconds;
    for (int s = 1; s <= stages; ++s) {
        TEstagio& e = p.Estagios[s];
        e.Duracao = seconds;
        e.DuracaoFim = s * seconds;
        if (ergometro == u'E') {
            e.Carga = 5 + (s - 1);
            e.CargaIncr = 1;
            e.Inclinacao = 1 + 0.5 * (s - 1);
            e.InclinacaoIncr = 0.5;
        } else if (unidade == QLatin1String("kgfm")) {
            e.CargaKgfm = 1 + 0.5 * (s - 1);
            e.Carga = e.CargaKgfm * 0.98 * rpm;
            e.CargaIncr = 0.5;
        } else {
            e.Carga = 50 + 25 * (s - 1);
            e.CargaKgfm = rpm ? e.Carga / 0.98 / rpm : 0;
            e.CargaIncr = 25;
        }
        e.RPM = ergometro == u'E' ? 0 : rpm;
    }
    return p;
}

// An evaluation of `samples` samples every `period` seconds under the protocol: each sample has
// the load, kgf load and incline of its stage (the last stage goes on after the protocol ends),
// VE 20 + k/2 (VE4 from it) and the heart rate heartRate(k). A 40-year-old active man of 70 kg
// and 15 % body fat, resting at 60 bpm, thresholds 130 and 150.
inline std::unique_ptr<TDados> StagedEvaluation(const TProtocolo& protocolo, int samples, int period,
                                                const std::function<int(int)>& heartRate)
{
    auto dados = std::make_unique<TDados>();
    dados->Avaliacao = 1;
    dados->Avaliado = 1;
    dados->Grupo = 0;
    dados->Data = QDateTime(QDate(2024, 5, 20), QTime(14, 0));
    dados->Avaliador = QStringLiteral("1");
    dados->Idade = 40;
    dados->Sexo = u'M';
    dados->Peso = 70;
    dados->Altura = 1.75;
    dados->Gordura = 15;
    dados->Individuo = QStringLiteral("ATIVO/ATLETA");
    dados->Observacao = QStringLiteral("SEM QUEIXAS");
    dados->FCRepouso = 60;
    dados->FCLimiar1 = 130;
    dados->FCLimiar1Amostra = 20;
    dados->FCLimiar = 150;
    dados->FCLimiarAmostra = 30;
    dados->NumAmostras = samples;
    for (int k = 1; k <= samples; ++k) {
        TAmostra& a = dados->Amostras[k];
        a.SeqAmostra = k;
        a.TempoTotal = period * k;
        a.Estagio = 1;
        while (a.Estagio < protocolo.NumEstagios && a.TempoTotal > protocolo.Estagios[a.Estagio].DuracaoFim)
            ++a.Estagio;
        const TEstagio& e = protocolo.Estagios[a.Estagio];
        a.Carga = e.Carga;
        a.CargaKgfm = e.CargaKgfm;
        a.Inclinacao = e.Inclinacao;
        a.VE = 20 + k / 2.0;
        a.VE4 = a.VE * a.VE * a.VE * a.VE / 10000000;
        a.FC = static_cast<quint16>(heartRate(k));
    }
    return dados;
}

// The submaximal treadmill test of 54 samples (60-s stages, T = 10): the heart rate climbs one
// beat a sample to 161 at sample 36, then half a beat a sample to 170 at sample 54, so its mean
// rise over the last three minutes is 0.5.
inline int RisingTo170(int k)
{
    return k <= 36 ? 125 + k : 161 + (k - 36) / 2;
}
