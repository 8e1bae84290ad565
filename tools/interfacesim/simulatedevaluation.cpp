/*
 * Builds a simulated test record and the true thresholds it should reveal. runPerson copies the
 * person and, when there is recovery, starts it at the top of the ramp. record samples that same
 * person once per sampling period into a TDados, adding seeded noise. The threshold functions read
 * the same run person, so they agree with the record.
 */
#include "simulatedevaluation.h"

#include "core/formulas.h"

#include <cmath>
#include <random>

PersonModel SimulatedTest::runPerson() const
{
    PersonModel p = person;
    // Example: gradedStart 180 and rampSeconds 600 give a recovery start of 780 s; -1 means no
    // recovery.
    p.recoveryStartSeconds = recoverySeconds > 0 ? p.gradedStart() + p.rampSeconds : -1;
    return p;
}

std::unique_ptr<TDados> SimulatedTest::record() const
{
    const PersonModel p = runPerson();
    auto dados = std::make_unique<TDados>();
    // A fixed seed repeats the record exactly, but only while the order of draws stays the same.
    std::mt19937 random(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::normal_distribution<double> beat(0.0, heartRateNoise);
    // The deviation of one sample's breathing carries over to the next by this much.
    const double carried = noiseSeconds > 0 ? std::exp(-samplingPeriod / noiseSeconds) : 0.0;
    double deviation = normal(random) * ventilationNoise;
    const double seconds = p.gradedStart() + p.rampSeconds + recoverySeconds;
    // Example: 780 s at a 10 s period gives 78 samples, fewer if MaxAmostras caps it.
    const int count = std::min(int(seconds / samplingPeriod), MaxAmostras);
    constexpr int Steps = 20; // the sensor's pulses summed over the sample
    for (int k = 1; k <= count; ++k) {
        TAmostra& a = dados->Amostras[k];
        const double end = double(k) * samplingPeriod;
        double sensed = 0;
        // Midpoint sum over 20 slices: for sample 1 at 10 s, the points run from 9.75 s down to
        // 0.25 s.
        for (int s = 0; s < Steps; ++s)
            sensed += p.ventilation(end - samplingPeriod * (s + 0.5) / Steps);
        // The square-root factor keeps the spread at ventilationNoise; with a 10 s period and 20
        // noiseSeconds, carried is about 0.61.
        deviation =
            carried * deviation + std::sqrt(1 - carried * carried) * normal(random) * ventilationNoise;
        // A sigh scales the sample by 1.5 to 2.5.
        const double sigh = uniform(random) < sighChance ? 1.5 + uniform(random) : 1.0;
        a.SeqAmostra = k;
        a.Estagio = p.stage(end);
        a.TempoTotal = int(end);
        a.Carga = std::round(maxLoad * p.load(end));
        a.VO2RelCarga = VO2Cycle(a.Carga, mass, QString());
        a.VEBruto = std::max(0.0, sensed / Steps * (1 + deviation) * sigh);
        // This must follow VEBruto, since the mean includes the current sample.
        a.VE = VEMean(dados->Amostras, k);
        a.VE4 = VE4(a.VE);
        a.FC = quint16(std::lround(p.heartRate(end) + beat(random)));
        // Strict > keeps the first sample that reaches the maximum.
        if (a.FC > dados->FCMaxAtingida) {
            dados->FCMaxAtingida = qint16(a.FC);
            dados->FCMaxAmostra = k;
        }
    }
    dados->NumAmostras = count;
    dados->Peso = mass;
    return dados;
}

double SimulatedTest::thresholdSeconds(int which) const
{
    const PersonModel p = runPerson();
    return p.thresholdSeconds(which == 1 ? p.threshold1 : p.threshold2);
}

double SimulatedTest::thresholdHeartRate(int which) const
{
    return runPerson().heartRate(thresholdSeconds(which));
}
