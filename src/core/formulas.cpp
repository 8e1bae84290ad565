/*
 * Implements the station's heart-rate, load, ventilation and oxygen-uptake formulas as free
 * functions over plain numbers and the TDadosHeader and TAmostra records. The header steps depend
 * on each other in order. FillAgePredictedMaxima comes first. FillReserves then reads the maxima
 * it wrote. SampleReferencesOf then copies the filled reserves into a SampleReferences.
 * FillRelativeValues derives each sample's relative values from those references and from the
 * sample's own FC, VE, VE4 and VO2RelCarga, which must already be set. Quotients with a possibly
 * zero divisor go through Ratio, so they give 0 rather than infinities.
 */
#include "core/formulas.h"

#include "core/rounding.h"

#include <algorithm>
#include <cmath>

namespace {

// A quotient whose divisor may be 0 before the value it stands for is known; 0 then.
double Ratio(double numerator, double denominator)
{
    return denominator == 0.0 ? 0.0 : numerator / denominator;
}

// Exact, case-sensitive match; any other Individuo, empty included, takes the non-cyclist
// formulas.
bool IsCiclista(const QString& individuo)
{
    return individuo == QLatin1String("CICLISTA");
}

} // namespace

int HeartRateFromPeriod(int periodMs)
{
    // E.g. 800 ms gives 75 bpm; 1600 ms gives 37.5, which rounds to the even 38.
    return periodMs > 0 ? RoundHalfEven(60000.0 / periodMs) : 0;
}

bool IsValidHeartRate(int bpm)
{
    return bpm >= MinHeartRate && bpm <= MaxHeartRate;
}

int FCMaxPrevistaEsteira(int idade)
{
    return 220 - idade;
}

int FCMaxPrevistaCiclo(int idade, const QString& individuo)
{
    // E.g. age 40 gives 180 for a CICLISTA and 170 otherwise.
    return (IsCiclista(individuo) ? 220 : 210) - idade;
}

int FCMaximaIdade(QChar tipoErgometro, int idade, const QString& individuo)
{
    return tipoErgometro == u'C' ? FCMaxPrevistaCiclo(idade, individuo) : FCMaxPrevistaEsteira(idade);
}

int HRReserve(int fcMaxima, int fcRepouso)
{
    const int reserve = fcMaxima - fcRepouso;
    // Floored at 1 so the reserve can divide later; e.g. FCMaxAtingida still 0 with a resting rate
    // of 70 gives -70, hence 1.
    return reserve > 0 ? reserve : 1;
}

double ThresholdReserve(int fcLimiar, int fcRepouso)
{
    const int reserve = fcLimiar - fcRepouso;
    return reserve > 0 ? reserve : 1.0;
}

// Products of whole numbers over powers of ten, so that an exact half (100 x 0.765 = 76.5) is seen
// as one and goes to the even neighbour.
int ProposedFCLimiar1(int fcMaxAtingida)
{
    // E.g. 180 x 765 = 137700, / 1000 = 137.7, rounded to 138.
    return RoundHalfEven(fcMaxAtingida * 765 / 1000.0);
}

int ProposedFCLimiar2(int fcMaxAtingida)
{
    // E.g. 185 gives 166.5, which goes to the even 166.
    return RoundHalfEven(fcMaxAtingida * 9 / 10.0);
}

void FillAgePredictedMaxima(TDadosHeader& dados)
{
    dados.FCMaxPrevistaCiclo = static_cast<qint16>(FCMaxPrevistaCiclo(dados.Idade, dados.Individuo));
    dados.FCMaxPrevistaEsteira = static_cast<qint16>(FCMaxPrevistaEsteira(dados.Idade));
}

void FillReserves(TDadosHeader& dados)
{
    // Reads the age-predicted maxima, so FillAgePredictedMaxima must have run on this header
    // first.
    dados.FatorFCReservaEsteira = HRReserve(dados.FCMaxPrevistaEsteira, dados.FCRepouso);
    dados.FatorFCReservaCiclo = HRReserve(dados.FCMaxPrevistaCiclo, dados.FCRepouso);
    dados.FatorFCReservaTeste = HRReserve(dados.FCMaxAtingida, dados.FCRepouso);
    dados.FatorReservaLV1 = ThresholdReserve(dados.FCLimiar1, dados.FCRepouso);
    dados.FatorReservaLV2 = ThresholdReserve(dados.FCLimiar, dados.FCRepouso);
}

double KgfToWatts(double kgf, int rpm)
{
    // E.g. 2 kgf at 60 rpm gives 117.6 W; WattsToKgf turns 117.6 W at 60 rpm back into 2.
    return kgf * 0.98 * rpm;
}

double WattsToKgf(double watts, int rpm)
{
    return Ratio(watts / 0.98, rpm);
}

double VEBruto(int pulses, double ic, int samplingPeriod)
{
    // E.g. T = 5 s, 10 pulses and ic 0.027 give 12 x 10 x 0.027 = 3.24 l/min.
    return Ratio(60.0, samplingPeriod) * pulses * ic;
}

double VEMean(const TAmostras& amostras, int k)
{
    // Reads k - 2, so k must be at least 1 to stay at or above -1; for sample 1 the zero samples
    // -1 and 0 enter the mean.
    return (amostras[k].VEBruto + amostras[k - 1].VEBruto + amostras[k - 2].VEBruto) / 3;
}

double VEMed(const TAmostras& amostras, int k, int samplingPeriod)
{
    if (amostras[k].TempoTotal % 60 != 0)
        return 0;
    // E.g. T = 5 gives 12 samples, k - 11 to k; a period over 60 gives a count of 0 and so a
    // result of 0.
    const int count = samplingPeriod > 0 ? 60 / samplingPeriod : 0;
    double sum = 0;
    for (int j = std::max(k - count + 1, TAmostras::First); j <= k; ++j)
        sum += amostras[j].VE;
    return Ratio(sum, count);
}

double VE4(double ve)
{
    // E.g. VE 100 l/min gives 10^8 / 10^7 = 10.
    return ve * ve * ve * ve / 10000000;
}

qint16 DifFC(int fc, int fcAnterior)
{
    return static_cast<qint16>(fc - fcAnterior);
}

double VO2Treadmill(double carga, double inclinacao, int tempoTotal)
{
    const double v = carga;
    // The speed polynomial is scaled by 0.85, incline adds 1.4 per percent, and the whole grows
    // 0.5% per minute of test; e.g. 10 km/h, level, at 600 s gives about 29.21 x 1.05 = 30.67.
    return ((v * v * v * 0.000525542 + v * 3.163 + 2.209) * 0.85 + inclinacao * 1.4) *
           (tempoTotal / 60.0 * 0.005 + 1);
}

double VO2Cycle(double carga, double peso, const QString& individuo)
{
    // E.g. 150 W and 75 kg: a CICLISTA gets 1924.2 / 75 = 25.66, anyone else (1800 + 300) / 75 =
    // 28.
    if (IsCiclista(individuo))
        return Ratio((carga * 0.0098 + 0.4542) * 1000, peso);
    return Ratio(carga * 12 + 300, peso);
}

double TreadmillDistance(double carga, int samplingPeriod)
{
    // carga / 0.06 is metres per minute; e.g. 12 km/h over T = 5 s is 200 x 5/60, about 16.67 m.
    return carga / 0.06 * (samplingPeriod / 60.0);
}

double Velocidade(double carga)
{
    return carga / 3.6;
}

double PaceMinSec(double carga)
{
    if (carga <= 0)
        return 0;
    const double pace = 60 / carga;
    const double minutes = std::floor(pace);
    // The fraction of a minute becomes seconds over 100; e.g. 11 km/h is 5.4545 min, written
    // 5.2727 (5 min 27.27 s).
    return minutes + (pace - minutes) * 60 / 100;
}

double PFCMaxima(int fc, int fcMaxAtingida)
{
    return Ratio(fc * 100, fcMaxAtingida);
}

double PercentVO2FromHR(double pfcMaxima)
{
    return 1.4 * pfcMaxima - 40;
}

double PVO2Carga(double vo2RelCarga, double vo2Maximo)
{
    return Ratio(vo2RelCarga, vo2Maximo) * 100;
}

double VO2RelFC(double vo2Maximo, double pvo2fc)
{
    return vo2Maximo * pvo2fc / 100;
}

double VO2Absoluto(double vo2RelCarga, double peso)
{
    // ml.kg-1.min-1 times kg is ml/min, and / 1000 gives l/min; GastoEnergetico then takes 5 kcal
    // per litre.
    return vo2RelCarga * peso / 1000;
}

double GastoEnergetico(double vo2Absoluto)
{
    return vo2Absoluto * 5;
}

double VO2MassaMagra(double vo2Absoluto, double peso, double gordura)
{
    // Divides by lean mass; e.g. 80 kg at 20% fat is 64 kg. Gordura of 100 leaves 0 and so a
    // result of 0.
    return Ratio(vo2Absoluto, peso - peso * gordura / 100) * 1000;
}

double VEVO2(double ve, double vo2RelFC)
{
    return Ratio(ve, vo2RelFC);
}

double VE4VO2(double ve4, double vo2RelFC)
{
    return Ratio(ve4, vo2RelFC);
}

double RespiratoryQuotient(int fc, int fcRepouso, double fatorReservaLV2)
{
    // 0.71 at rest, rising linearly to 1.0 at FCLimiar; e.g. rest 60, LV2 reserve 100 and fc 110
    // give 0.855. A reserve of 0 leaves R at 0.71.
    return Ratio(0.29, fatorReservaLV2) * (fc - fcRepouso) + 0.71;
}

double MET(double vo2RelCarga)
{
    return vo2RelCarga / 3.5;
}

double GlycogenShare(double r)
{
    // E.g. R 0.855 gives about 50.12, R 0.71 gives 0.24, R 1.0 reaches about 100, and R below
    // about 0.709 clamps to 0.
    return std::clamp((r - 0.71) * 3.44 * 100 + 0.24, 0.0, 100.0);
}

double PGordura(double pGlicogenio)
{
    return 100 - pGlicogenio;
}

double PFCReservaTeste(int fc, int fcRepouso, int fatorFCReservaTeste)
{
    return Ratio(fc - fcRepouso, fatorFCReservaTeste) * 100;
}

double PFCMaxIdade(int fc, int fcMaximaIdade)
{
    return Ratio(fc, fcMaximaIdade) * 100;
}

double PFCReservaIdade(int fc, int fcRepouso, int fatorFCReservaIdade)
{
    return Ratio(fc - fcRepouso, fatorFCReservaIdade) * 100;
}

double PFCLimiar1(int fc, int fcLimiar1)
{
    return Ratio(fc, fcLimiar1) * 100;
}

double PFCLimiar(int fc, int fcLimiar)
{
    return Ratio(fc, fcLimiar) * 100;
}

SampleReferences SampleReferencesOf(const TDadosHeader& dados, QChar tipoErgometro)
{
    // The reserves are copied as stored; if FillReserves has not run they are 0, and the
    // percentages taken against them come out 0.
    SampleReferences r;
    r.FCRepouso = dados.FCRepouso;
    r.FCMaxAtingida = dados.FCMaxAtingida;
    r.FCMaximaIdade = FCMaximaIdade(tipoErgometro, dados.Idade, dados.Individuo);
    r.FCLimiar1 = dados.FCLimiar1;
    r.FCLimiar = dados.FCLimiar;
    r.FatorFCReservaTeste = dados.FatorFCReservaTeste;
    // Chosen by the same 'C' test as FCMaximaIdade, so both age-based references belong to one
    // ergometer.
    r.FatorFCReservaIdade = tipoErgometro == u'C' ? dados.FatorFCReservaCiclo : dados.FatorFCReservaEsteira;
    r.FatorReservaLV2 = dados.FatorReservaLV2;
    r.VO2Maximo = dados.VO2Maximo;
    r.Peso = dados.Peso;
    r.Gordura = dados.Gordura;
    return r;
}

void FillRelativeValues(TAmostra& a, const SampleReferences& r)
{
    // Order matters: PVO2FC needs PFCMaxima, and VO2RelFC needs PVO2FC. VEVO2 and VE4VO2 need
    // VO2RelFC. The energy and lean-mass values follow VO2Absoluto, and the substrate shares
    // follow R.
    a.PFCMaxima = PFCMaxima(a.FC, r.FCMaxAtingida);
    a.PVO2FC = PercentVO2FromHR(a.PFCMaxima);
    a.pVO2CARGA = PVO2Carga(a.VO2RelCarga, r.VO2Maximo);
    a.VO2RelFC = VO2RelFC(r.VO2Maximo, a.PVO2FC);
    a.VO2Absoluto = VO2Absoluto(a.VO2RelCarga, r.Peso);
    a.GastoEnergetico = GastoEnergetico(a.VO2Absoluto);
    a.VO2MassaMagra = VO2MassaMagra(a.VO2Absoluto, r.Peso, r.Gordura);
    a.VEVO2 = VEVO2(a.VE, a.VO2RelFC);
    a.VE4VO2 = VE4VO2(a.VE4, a.VO2RelFC);
    a.R = RespiratoryQuotient(a.FC, r.FCRepouso, r.FatorReservaLV2);
    a.MET = MET(a.VO2RelCarga);
    a.PGlicogenio = GlycogenShare(a.R);
    a.PGordura = PGordura(a.PGlicogenio);
    a.PFCReservaTeste = PFCReservaTeste(a.FC, r.FCRepouso, r.FatorFCReservaTeste);
    a.PFCMaxIdade = PFCMaxIdade(a.FC, r.FCMaximaIdade);
    a.PFCReservaIdade = PFCReservaIdade(a.FC, r.FCRepouso, r.FatorFCReservaIdade);
    a.PFCLimiar1 = PFCLimiar1(a.FC, r.FCLimiar1);
    a.PFCLimiar = PFCLimiar(a.FC, r.FCLimiar);
}
