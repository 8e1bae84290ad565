// Suggested ventilatory thresholds against the truth of the simulated person: over many tests
// with random thresholds, lengths, sampling periods, noise and recovery tails, the share in which
// the heart rate of each suggested threshold lies within 3 bpm of the person's heart rate where
// the ventilation truly breaks, beside the same share for the proposal of 0.765 and 0.9 of the
// highest heart rate. Then the time of one suggestion for the largest test (17280 samples).

#include "core/formulas.h"
#include "core/ventilatorythresholds.h"
#include "simulatedevaluation.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int Tests = 400;
constexpr double Tolerance = 3; // bpm

SimulatedTest RandomTest(std::mt19937& random, quint32 seed)
{
    const auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    SimulatedTest t;
    t.seed = seed;
    t.person.age = int(uniform(18, 60));
    t.person.restHeartRate = uniform(55, 85);
    t.person.leadInSeconds = uniform(0, 1) < 0.5 ? 0 : uniform(30, 120);
    t.person.rampSeconds = uniform(480, 1200);
    t.person.threshold1 = uniform(0.40, 0.65);
    t.person.threshold2 = uniform(t.person.threshold1 + 0.15, 0.92);
    const int periods[] = {5, 10, 15, 20};
    t.samplingPeriod = periods[std::uniform_int_distribution<int>(0, 3)(random)];
    t.ventilationNoise = uniform(0.01, 0.08);
    t.heartRateNoise = uniform(0.5, 2);
    t.recoverySeconds = uniform(0, 1) < 0.5 ? 0 : uniform(60, 300);
    return t;
}

struct Tally
{
    int within = 0;
    double absoluteError = 0;
    void add(double error)
    {
        within += std::abs(error) <= Tolerance;
        absoluteError += std::abs(error);
    }
};

} // namespace

int main()
{
    QTextStream out(stdout);
    std::mt19937 random(2026);
    Tally detector[2];
    Tally proposal[2];
    // The heart rate of the sample where the ventilation truly breaks: the best a pick can do.
    Tally atTruth[2];
    int declined = 0;
    double sampleOffset[2] = {0, 0};
    for (int n = 0; n < Tests; ++n) {
        const SimulatedTest test = RandomTest(random, quint32(n + 1));
        const auto dados = test.record();
        const std::optional<SuggestedThresholds> found = SuggestThresholds(*dados);
        const int proposed[2] = {ProposedFCLimiar1(dados->FCMaxAtingida),
                                 ProposedFCLimiar2(dados->FCMaxAtingida)};
        for (int w = 0; w < 2; ++w) {
            const double truth = test.thresholdHeartRate(w + 1);
            proposal[w].add(proposed[w] - truth);
            const int trueSample =
                std::clamp(int(std::lround(test.thresholdSeconds(w + 1) / test.samplingPeriod + 0.5)), 1,
                           dados->NumAmostras);
            atTruth[w].add(dados->Amostras[trueSample].FC - truth);
            if (!found)
                continue;
            const int sample = w == 0 ? found->limiar1 : found->limiar2;
            detector[w].add(dados->Amostras[sample].FC - truth);
            sampleOffset[w] += sample - test.thresholdSeconds(w + 1) / test.samplingPeriod;
        }
        declined += !found;
    }
    const int suggested = Tests - declined;
    const auto share = [](int count, int of) { return of ? 100.0 * count / of : 0.0; };
    out << Tests << " simulated tests, " << declined << " declined\n";
    out << "within " << Tolerance
        << " bpm of the true heart rate (share of all tests; mean absolute error)\n";
    for (int w = 0; w < 2; ++w) {
        out << QStringLiteral("  threshold %1: suggestion %2 % (%3 % of those suggested; %4 bpm, "
                              "mean sample offset %5), proposal %6 % (%7 bpm), true sample %8 %\n")
                   .arg(w + 1)
                   .arg(share(detector[w].within, Tests), 0, 'f', 1)
                   .arg(share(detector[w].within, suggested), 0, 'f', 1)
                   .arg(suggested ? detector[w].absoluteError / suggested : 0, 0, 'f', 2)
                   .arg(suggested ? sampleOffset[w] / suggested : 0, 0, 'f', 2)
                   .arg(share(proposal[w].within, Tests), 0, 'f', 1)
                   .arg(proposal[w].absoluteError / Tests, 0, 'f', 2)
                   .arg(share(atTruth[w].within, Tests), 0, 'f', 1);
    }

    // The largest test: one sample a second for 17280 s.
    SimulatedTest largest;
    largest.samplingPeriod = 1;
    largest.person.rampSeconds = MaxAmostras;
    const auto dados = largest.record();
    std::vector<double> times;
    std::optional<SuggestedThresholds> found;
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer timer;
        timer.start();
        found = SuggestThresholds(*dados);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    out << dados->NumAmostras << " samples: median " << QString::number(times[times.size() / 2], 'f', 2)
        << " ms, slowest " << QString::number(times.back(), 'f', 2) << " ms; ";
    if (found)
        out << "samples " << found->limiar1 << " and " << found->limiar2 << " (true "
            << qRound(largest.thresholdSeconds(1)) << " and " << qRound(largest.thresholdSeconds(2)) << ")\n";
    else
        out << "declined\n";
    return 0;
}
