#pragma once

#include "core/records.h"

#include <QChar>
#include <QString>

// The station's physiological formulas. Heart rates are whole bpm; differences of heart rates are
// taken in integers before any division. "Round" is RoundHalfEven.
//
// Division by zero: wherever a divisor can be 0 (a threshold or maximum not yet known, a VO2 of 0,
// a weight or lean mass of 0, a cadence of 0, a sampling period of 0) the quotient has no meaning
// and the result is 0, never an infinity or NaN. The reserves below are never 0 by construction.

// --- Heart rate -----------------------------------------------------------------------------------

inline constexpr int MinHeartRate = 30;
inline constexpr int MaxHeartRate = 240;

// 60000 / period rounded; 0 (no heart rate) when the period is 0 or less.
int HeartRateFromPeriod(int periodMs);
// 30 to 240 bpm.
bool IsValidHeartRate(int bpm);

// Age-predicted maxima: 220 - age on the treadmill; on the cycle ergometer 220 - age for a
// "CICLISTA", else 210 - age; FCMaximaIdade picks the cycle value for 'C', else the treadmill one.
int FCMaxPrevistaEsteira(int idade);
int FCMaxPrevistaCiclo(int idade, const QString& individuo);
int FCMaximaIdade(QChar tipoErgometro, int idade, const QString& individuo);

// Heart-rate reserve fcMaxima - fcRepouso; 1 when that is not positive.
int HRReserve(int fcMaxima, int fcRepouso);
// Threshold reserve fcLimiar - fcRepouso; 1.0 when that is not positive.
double ThresholdReserve(int fcLimiar, int fcRepouso);

// Thresholds proposed after a test: 0.765 and 0.9 of the highest heart rate reached, rounded.
int ProposedFCLimiar1(int fcMaxAtingida);
int ProposedFCLimiar2(int fcMaxAtingida);

// FCMaxPrevistaCiclo and FCMaxPrevistaEsteira from Idade and Individuo.
void FillAgePredictedMaxima(TDadosHeader& dados);
// FatorFCReservaEsteira, FatorFCReservaCiclo, FatorFCReservaTeste, FatorReservaLV1 and
// FatorReservaLV2 from the maxima, thresholds and FCRepouso.
void FillReserves(TDadosHeader& dados);

// --- Loads ----------------------------------------------------------------------------------------

double KgfToWatts(double kgf, int rpm);
// 0 when rpm is 0 (no cadence, no brake load to speak of).
double WattsToKgf(double watts, int rpm);

// --- Ventilation (T = sampling period, s) ---------------------------------------------------------

// (60 / T) x pulses x ic, l/min.
double VEBruto(int pulses, double ic, int samplingPeriod);
// Mean of VEBruto of samples k, k - 1 and k - 2 (k >= 1).
double VEMean(const TAmostras& amostras, int k);
// At a whole minute of TempoTotal of sample k, the mean VE of the last 60 div T samples, k
// included (samples before -1 count as 0); otherwise 0.
double VEMed(const TAmostras& amostras, int k, int samplingPeriod);
// VE^4 / 10000000.
double VE4(double ve);
// fc - fcAnterior as a signed 16-bit value.
qint16 DifFC(int fc, int fcAnterior);

// --- VO2 from the load, ml.kg-1.min-1 -------------------------------------------------------------

// v in km/h, incline in percent, tempoTotal in s.
double VO2Treadmill(double carga, double inclinacao, int tempoTotal);
// Watts and body mass in kg.
double VO2Cycle(double carga, double peso, const QString& individuo);

// --- Treadmill distance and pace (v in km/h) ------------------------------------------------------

// Metres covered in one sample.
double TreadmillDistance(double carga, int samplingPeriod);
// m/s.
double Velocidade(double carga);
// Minutes per km written as minutes + seconds/100 (5 min 30 s is 5.30); 0 when v <= 0.
double PaceMinSec(double carga);

// --- Values relative to the whole test ------------------------------------------------------------

double PFCMaxima(int fc, int fcMaxAtingida);
double PercentVO2FromHR(double pfcMaxima);              // PVO2FC
double PVO2Carga(double vo2RelCarga, double vo2Maximo); // pVO2CARGA
double VO2RelFC(double vo2Maximo, double pvo2fc);
double VO2Absoluto(double vo2RelCarga, double peso); // l/min
double GastoEnergetico(double vo2Absoluto);          // kcal/min
double VO2MassaMagra(double vo2Absoluto, double peso, double gordura);
double VEVO2(double ve, double vo2RelFC);
double VE4VO2(double ve4, double vo2RelFC);
double RespiratoryQuotient(int fc, int fcRepouso, double fatorReservaLV2); // R
double MET(double vo2RelCarga);
double GlycogenShare(double r); // PGlicogenio, kept within 0 to 100
double PGordura(double pGlicogenio);
double PFCReservaTeste(int fc, int fcRepouso, int fatorFCReservaTeste);
double PFCMaxIdade(int fc, int fcMaximaIdade);
// reserve: FatorFCReservaCiclo on the cycle ergometer, else FatorFCReservaEsteira.
double PFCReservaIdade(int fc, int fcRepouso, int fatorFCReservaIdade);
double PFCLimiar1(int fc, int fcLimiar1);
double PFCLimiar(int fc, int fcLimiar);

// The evaluation-wide values the per-sample relative values are taken against.
struct SampleReferences
{
    int FCRepouso = 0;
    int FCMaxAtingida = 0;
    int FCMaximaIdade = 0;
    int FCLimiar1 = 0;
    int FCLimiar = 0;
    int FatorFCReservaTeste = 1;
    int FatorFCReservaIdade = 1; // cycle or treadmill reserve, by the protocol's ergometer
    double FatorReservaLV2 = 1.0;
    double VO2Maximo = 0;
    double Peso = 0;
    double Gordura = 0;
};

// The references of an evaluation whose reserves have been filled, on the given ergometer.
SampleReferences SampleReferencesOf(const TDadosHeader& dados, QChar tipoErgometro);

// Fills PFCMaxima, PVO2FC, pVO2CARGA, VO2RelFC, VO2Absoluto, GastoEnergetico, VO2MassaMagra, VEVO2,
// VE4VO2, R, MET, PGlicogenio, PGordura, PFCReservaTeste, PFCMaxIdade, PFCReservaIdade, PFCLimiar1
// and PFCLimiar of a sample from its FC, VE, VE4 and VO2RelCarga.
void FillRelativeValues(TAmostra& amostra, const SampleReferences& references);
