/*
 * Computes in place the values of an evaluation that depend on the whole test. VerifySamples walks
 * samples 1 to NumAmostras in order, each step reading the previous, already finished sample, and
 * records which sample holds the highest heart rate and load. ProjectVO2Maximo and
 * TakeVO2MaximoFromHighestLoad read those maxima and sample numbers, so they depend on
 * VerifySamples having filled them. SampleAt and StageAt turn out-of-range numbers into shared
 * empty records, so stored numbers can be followed without reading outside the arrays.
 */
#include "core/endoftest.h"

#include "core/formulas.h"
#include "core/rounding.h"

namespace {

bool IsCycle(QChar tipoErgometro)
{
    return tipoErgometro == u'C';
}

bool IsKgfm(const TProtocolo& protocolo)
{
    return protocolo.UnidCarga == QLatin1String("kgfm");
}

} // namespace

const TEstagio& StageAt(const TProtocolo& protocolo, int s)
{
    // One shared default-built stage, returned by reference for any s outside
    // TEstagios::First..Last.
    static const TEstagio none;
    return s >= TEstagios::First && s <= TEstagios::Last ? protocolo.Estagios[s] : none;
}

const TAmostra& SampleAt(const TDados& dados, int k)
{
    static const TAmostra none;
    return k >= TAmostras::First && k <= TAmostras::Last ? dados.Amostras[k] : none;
}

bool StagesAreRegular(const TDados& dados)
{
    const int n = dados.NumAmostras;
    int reference = 0;
    int runLength = 0;
    // runLength counts the samples of the current load; at a change at k it holds the run ending
    // at k - 1. With loads 10,10,20,20,30 (n = 5): at k = 3 reference becomes 2, at k = 5 the
    // second run of 2 matches, and the run of 30 is never compared because the loop ends.
    for (int k = 1; k <= n; ++k) {
        if (k > 1 && dados.Amostras[k].Carga != dados.Amostras[k - 1].Carga) {
            if (reference == 0)
                reference = runLength;
            else if (runLength != reference && k != n)
                return false;
            runLength = 0;
        }
        ++runLength;
    }
    return true;
}

void VerifySamples(TDados& dados, const TProtocolo& protocolo, const EndOfTestParameters& parameters,
                   const std::function<void(int)>& onSample)
{
    const int t = parameters.samplingPeriod;
    const bool treadmill = protocolo.TipoErgometro == u'E';
    // The maxima reached are reset, so a repeated call recomputes them instead of keeping an
    // earlier maximum.
    FillAgePredictedMaxima(dados);
    dados.FCMaxAtingida = 0;
    dados.CargaMaxAtingida = 0;
    for (int k = 1; k <= dados.NumAmostras; ++k) {
        TAmostra& a = dados.Amostras[k];
        const TAmostra& previous = dados.Amostras[k - 1];
        if (treadmill) {
            a.DistanciaPerAmostra = TreadmillDistance(a.Carga, t);
            a.DistanciaPerEsteira = previous.DistanciaPerEsteira + a.DistanciaPerAmostra;
            a.Velocidade = Velocidade(a.Carga);
            a.TempoKm = PaceMinSec(a.Carga);
        }
        // VE is corrected before DifVE and VEMed are derived, so both use this sample's corrected
        // value.
        a.VE *= parameters.veCorrection;
        a.DifVE = a.VE - previous.VE;
        a.VEMed = VEMed(dados.Amostras, k, t);
        a.DifVE4 = a.VE4 - previous.VE4;
        a.DifFC = DifFC(a.FC, previous.FC);
        // With >= a later sample with the same heart rate (and below, the same load) takes over,
        // so the recorded sample is the last occurrence.
        if (a.FC >= dados.FCMaxAtingida) {
            dados.FCMaxAtingida = static_cast<qint16>(a.FC);
            dados.FCMaxAmostra = a.SeqAmostra;
        }
        if (a.Carga >= dados.CargaMaxAtingida) {
            dados.CargaMaxAtingida = a.Carga;
            dados.CargaMaxAmostra = a.SeqAmostra;
            dados.CargaMaxTempoSeg = a.TempoTotal;
            dados.CargaMaxTempoMin = a.TempoTotal / 60.0;
        }
        // Any type other than 'C' takes the treadmill formula, while distance and pace above are
        // filled only for 'E'.
        a.VO2RelCarga = IsCycle(protocolo.TipoErgometro) ? VO2Cycle(a.Carga, dados.Peso, dados.Individuo)
                                                         : VO2Treadmill(a.Carga, a.Inclinacao, a.TempoTotal);
        if (onSample)
            onSample(k);
    }
    FillReserves(dados);
}

bool IsProjected(bool maximal, bool regularStages, const TDadosHeader& dados, QChar tipoErgometro)
{
    const int maximumByAge = FCMaximaIdade(tipoErgometro, dados.Idade, dados.Individuo);
    return !maximal && regularStages && dados.FCMaxAtingida <= maximumByAge;
}

void TakeVO2MaximoFromHighestLoad(TDados& dados)
{
    dados.VO2Maximo = SampleAt(dados, dados.CargaMaxAmostra).VO2RelCarga;
}

void ProjectVO2Maximo(TDados& dados, const TProtocolo& protocolo, int samplingPeriod)
{
    const int t = samplingPeriod;
    // Integer division: with t = 10 a minute holds 6 samples and the window below 18; a period
    // over 60 s gives 0, so the mean rise stays 0 and nothing is added.
    const int perMinute = t > 0 ? 60 / t : 0;
    const bool kgfm = IsKgfm(protocolo);
    const TEstagio& first = protocolo.Estagios[1];
    // Samples per stage from the first stage's length: a 180 s stage at t = 10 gives n = 18. The
    // step is the load change from that stage's last sample to the next one, in kgfm when the
    // protocol's unit is kgfm.
    const int n = t > 0 ? first.Duracao / t : 0;
    dados.AmostrasEstagio = n;

    const TAmostra& stageEnd = SampleAt(dados, n);
    const TAmostra& nextStage = SampleAt(dados, n + 1);
    const double step = kgfm ? nextStage.CargaKgfm - stageEnd.CargaKgfm : nextStage.Carga - stageEnd.Carga;
    dados.CargaAmostra = n > 0 ? step / n : 0;

    // The mean rise over the three minutes that end at the highest heart rate; samples before the
    // test count as no rise.
    const int window = 3 * perMinute;
    int rise = 0;
    // The divisor stays window even when samples before 1 are skipped: FCMaxAmostra = 10 with
    // window 18 sums DifFC of samples 1 to 10 and divides by 18.
    for (int k = dados.FCMaxAmostra - window + 1; k <= dados.FCMaxAmostra; ++k)
        if (k >= 1)
            rise += SampleAt(dados, k).DifFC;
    dados.MediaDifFC3m = window > 0 ? static_cast<double>(rise) / window : 0;

    const int maximumByAge = FCMaximaIdade(protocolo.TipoErgometro, dados.Idade, dados.Individuo);
    // Example: an age maximum of 180, a reached 162 and a mean rise of 1,5 per sample give 12 more
    // samples, which is 120 s more at t = 10.
    dados.AmostrasAcrescidas =
        dados.MediaDifFC3m > 0 ? RoundHalfEven((maximumByAge - dados.FCMaxAtingida) / dados.MediaDifFC3m) : 0;
    dados.TempoAcrescidoSeg = t * dados.AmostrasAcrescidas;
    dados.TotalAmostrasProjetadas = dados.FCMaxAmostra + dados.AmostrasAcrescidas;
    const TAmostra& highestHeartRate = SampleAt(dados, dados.FCMaxAmostra);
    dados.TempoTotalProjetadoSeg = highestHeartRate.TempoTotal + dados.TempoAcrescidoSeg;
    dados.TempoTotalProjetadoMin = dados.TempoTotalProjetadoSeg / 60.0;
    dados.EstagiosAcrescidos = n > 0 ? dados.AmostrasAcrescidas / n : 0;
    dados.CargaAcrescida = dados.EstagiosAcrescidos * step;

    // The cadence of the first sample's stage converts the kgfm step to watts; an out-of-range
    // stage number gives the empty stage with cadence 0.
    const int rpm = StageAt(protocolo, SampleAt(dados, 1).Estagio).RPM;
    dados.CargaMaxProjetada = kgfm ? dados.CargaMaxAtingida + KgfToWatts(dados.CargaAcrescida, rpm)
                                   : dados.CargaMaxAtingida + dados.CargaAcrescida;
    if (IsCycle(protocolo.TipoErgometro)) {
        dados.CargaKgfmMaxProjetada = WattsToKgf(dados.CargaMaxProjetada, rpm);
        dados.VO2Maximo = VO2Cycle(dados.CargaMaxProjetada, dados.Peso, dados.Individuo);
    } else {
        dados.CargaKgfmMaxProjetada = 0;
        dados.InclinacaoAcrescida = dados.EstagiosAcrescidos * first.InclinacaoIncr;
        dados.InclinacaoProjetada = highestHeartRate.Inclinacao + dados.InclinacaoAcrescida;
        dados.VO2Maximo =
            VO2Treadmill(dados.CargaMaxProjetada, dados.InclinacaoProjetada, dados.TempoTotalProjetadoSeg);
    }
}

void FillTestRelativeValues(TDados& dados, QChar tipoErgometro)
{
    const SampleReferences references = SampleReferencesOf(dados, tipoErgometro);
    for (int k = 1; k <= dados.NumAmostras; ++k)
        FillRelativeValues(dados.Amostras[k], references);
}

int StoredSamplingPeriod(const TDados& dados, int configuredPeriod)
{
    if (dados.NumAmostras < 2)
        return configuredPeriod;
    const int period = dados.Amostras[2].TempoTotal - dados.Amostras[1].TempoTotal;
    return period > 0 ? period : configuredPeriod;
}
