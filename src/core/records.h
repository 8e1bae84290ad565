#pragma once

#include "core/indexedarray.h"

#include <QChar>
#include <QDateTime>
#include <QString>

// Capacities of the two records that carry a protocol and an evaluation through the station.
inline constexpr int MaxEstagios = 240;
inline constexpr int MaxAmostras = 17280;

// One stage of a protocol (one PROTOCOLOSESTAGIOS row).
struct TEstagio
{
    qint32 Duracao = 0;    // stage length, s
    qint32 DuracaoFim = 0; // elapsed test time at which the stage ends, s (cumulative)
    double Carga = 0;      // km/h on the treadmill, W on the cycle ergometer
    double CargaKgfm = 0;  // cycle brake load, kgf
    double CargaIncr = 0;
    qint32 RPM = 0;
    double Inclinacao = 0; // percent
    double InclinacaoIncr = 0;

    friend bool operator==(const TEstagio&, const TEstagio&) = default;
};

using TEstagios = IndexedArray<TEstagio, 1, MaxEstagios>;

// One protocol: stages 1 to NumEstagios are in use, the ones after them are all zero.
struct TProtocolo
{
    qint32 Protocolo = 0;
    QString Nome;
    QChar TipoErgometro; // 'E' treadmill, 'C' cycle ergometer
    QChar TipoEstagio;
    qint32 NumEstagios = 0;
    QString UnidCarga;       // "km/h", "watts" or "kgfm"
    qint32 DuracaoTotal = 0; // s
    TEstagios Estagios;

    friend bool operator==(const TProtocolo&, const TProtocolo&) = default;
};

// One sample of an evaluation.
struct TAmostra
{
    qint32 SeqAmostra = 0;
    qint32 Estagio = 0;
    double Carga = 0;
    double CargaKgfm = 0;
    double Inclinacao = 0;
    double DistanciaPerAmostra = 0; // m in this sample
    double DistanciaPerEsteira = 0; // m since the start
    double Velocidade = 0;          // m/s
    double TempoKm = 0;             // minutes + seconds/100 per km
    double VEBruto = 0;             // raw ventilation of this sample alone, l/min
    double VE = 0;                  // mean of the last three raw values, l/min
    double DifVE = 0;
    double VEMed = 0; // mean VE of the last minute, 0 between whole minutes
    double VE4 = 0;
    double DifVE4 = 0;
    quint16 FC = 0; // bpm, 0 when there is none
    quint16 FCMed = 0;
    qint16 DifFC = 0;
    double PFCMaxima = 0;
    double VO2RelCarga = 0;
    double PVO2FC = 0;
    double pVO2CARGA = 0;
    double VO2RelFC = 0;
    double VO2Absoluto = 0;     // l/min
    double GastoEnergetico = 0; // kcal/min
    double VO2MassaMagra = 0;
    double VEVO2 = 0;
    double VE4VO2 = 0;
    double R = 0;
    double MET = 0;
    double PGlicogenio = 0;
    double PGordura = 0;
    double PFCReservaTeste = 0;
    double PFCMaxIdade = 0;
    double PFCReservaIdade = 0;
    double PFCLimiar1 = 0;
    double PFCLimiar = 0;
    qint32 TempoTotal = 0; // elapsed test time at the end of the sample, s

    friend bool operator==(const TAmostra&, const TAmostra&) = default;
};

// Samples are numbered from 1; -1 and 0 stay zero and are the predecessors of sample 1 in every
// difference and running mean.
using TAmostras = IndexedArray<TAmostra, -1, MaxAmostras>;

// The evaluation's header: the person, thresholds, maxima and projections.
struct TDadosHeader
{
    qint32 NumAmostras = 0;
    qint32 Avaliacao = 0;
    QDateTime Data;
    QString Avaliador; // evaluator key as text, "0" when none
    qint32 Avaliado = 0;
    qint32 Grupo = 0;
    qint16 Idade = 0;
    QChar Sexo{u' '};
    double Peso = 0;    // kg
    double Altura = 0;  // m
    double Gordura = 0; // percent
    QString Individuo;
    QString Observacao;
    double CargaMaxAtingida = 0;
    qint32 CargaMaxAmostra = 0;
    double CargaMaxTempoMin = 0;
    double CargaMaxTempoSeg = 0;
    qint16 FCLimiar1 = 0;
    qint32 FCLimiar1Amostra = 0;
    qint16 FCLimiar = 0;
    qint32 FCLimiarAmostra = 0;
    qint16 FCRepouso = 0;
    qint16 FCMaxPrevistaCiclo = 0;
    qint16 FCMaxPrevistaEsteira = 0;
    qint16 FCMaxAtingida = 0;
    qint32 FCMaxAmostra = 0;
    qint32 FatorFCReservaEsteira = 0;
    qint32 FatorFCReservaCiclo = 0;
    qint32 FatorFCReservaTeste = 0;
    double FatorReservaLV1 = 0;
    double FatorReservaLV2 = 0;
    qint32 AmostrasEstagio = 0;
    double CargaAmostra = 0;
    double MediaDifFC3m = 0;
    qint32 AmostrasAcrescidas = 0;
    qint32 TotalAmostrasProjetadas = 0;
    qint32 EstagiosAcrescidos = 0;
    double CargaAcrescida = 0;
    double CargaMaxProjetada = 0;
    double CargaKgfmMaxProjetada = 0;
    double InclinacaoAcrescida = 0;
    double InclinacaoProjetada = 0;
    qint32 TempoAcrescidoSeg = 0;
    double TempoTotalProjetadoMin = 0;
    qint32 TempoTotalProjetadoSeg = 0;
    double VO2Maximo = 0; // ml.kg-1.min-1

    friend bool operator==(const TDadosHeader&, const TDadosHeader&) = default;
};

// One whole evaluation, about 4.8 MB: hold it in a std::unique_ptr (std::make_unique<TDados>()
// gives a zeroed record). Copying is disabled so that it is never duplicated by accident.
struct TDados : TDadosHeader
{
    TDados() = default;
    TDados(const TDados&) = delete;
    TDados& operator=(const TDados&) = delete;

    TAmostras Amostras;
};

enum ClearMode : int {
    ClearHeader = 1,  // header numbers to 0, strings empty, Data to now, Sexo blank
    ClearSamples = 2, // samples first to last to zero
    ClearAll = 3,
};

// Clears the header and/or the samples first to last (nothing when last < first; the range is
// kept within -1 to MaxAmostras). A new evaluation clears everything with ClearAll, -1, MaxAmostras.
void ClearDados(TDados& dados, ClearMode mode, int first, int last);

// Zeroes the stages from first to MaxEstagios.
void ClearEstagios(int first, TProtocolo& protocolo);
