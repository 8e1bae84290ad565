// Suggested ventilatory thresholds against known answers, in two sets:
//
// - simulated tests: the simulator's person with random thresholds, lengths, sampling periods,
//   noise and recovery tails, once as plain ramps (sharp bends, independent noise) and once as
//   real tests go (warm-ups, constant first stages, stages, rounded bends, wandering breathing,
//   sighs, surges after each rise of the load), against where its ventilation truly bends;
// - real tests (given a folder): the records that tools/breathtests makes from breath-by-breath
//   tests with gas exchange, at sampling periods of 10, 15 and 20 s, against the thresholds of
//   their gas exchange, with one picture per test (at 15 s) of ventilation and both marks.
//
// For each: the tests answered, the median absolute error of each threshold in seconds and in
// bpm, the share within 30 s and within 3 bpm, and the answers more than 90 s off (the proposal
// of 0.765 and 0.9 of the highest heart rate beside it). Then the time of one suggestion for the
// largest test (17280 samples). Run by hand:
//
//   /usr/bin/python3 tools/breathtests/breathtests.py records ../shared/realdata build/realtests
//   build/bench/bench_thresholds build/realtests build/realtests/pictures

#include "bench_thresholds_picture.h"
#include "core/formulas.h"
#include "core/ventilatorythresholds.h"
#include "recordedevaluation.h"
#include "simulatedevaluation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr int SimulatedTests = 400;
constexpr double WithinSeconds = 30;
constexpr double WithinBpm = 3;
constexpr double FarSeconds = 90;
// The period of the pictures and of the goals on the real tests.
constexpr int MainPeriod = 15;

QTextStream out(stdout);

// The known answer of one threshold: where it is (seconds from the start) and the heart rate.
struct Truth
{
    double seconds = -1;  // negative: none known
    double heartRate = 0; // 0: no heart rate
};

// The time a sample stands for: the middle of the span whose breaths it counts.
double SampleSeconds(const TDados& dados, int sample, int period)
{
    return dados.Amostras[sample].TempoTotal - period / 2.0;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t h = v.size() / 2;
    return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

std::vector<double> Absolute(std::vector<double> v)
{
    for (double& e : v)
        e = std::abs(e);
    return v;
}

qsizetype CountWithin(const std::vector<double>& errors, double limit)
{
    return std::count_if(errors.begin(), errors.end(), [limit](double e) { return std::abs(e) <= limit; });
}

QString Share(const std::vector<double>& errors, double limit)
{
    if (errors.empty())
        return QStringLiteral("   -");
    return QStringLiteral("%1 %").arg(100.0 * CountWithin(errors, limit) / errors.size(), 3, 'f', 0);
}

// The errors of the suggestions of one threshold over a set of tests.
struct Tally
{
    int known = 0;                    // tests with a known answer
    std::vector<double> seconds, bpm; // signed errors of the answers
    std::vector<double> proposalBpm;  // of the proposal, where the heart rate is known

    void add(const Truth& truth, const TDados& dados, std::optional<int> sample, int period, int proposed)
    {
        if (truth.seconds < 0)
            return;
        ++known;
        if (truth.heartRate > 0)
            proposalBpm.push_back(proposed - truth.heartRate);
        if (!sample)
            return;
        seconds.push_back(SampleSeconds(dados, *sample, period) - truth.seconds);
        if (truth.heartRate > 0 && dados.Amostras[*sample].FC > 0)
            bpm.push_back(dados.Amostras[*sample].FC - truth.heartRate);
    }

    QString line(const QString& name) const
    {
        const std::vector<double> absolute = Absolute(seconds);
        const auto far =
            std::count_if(absolute.begin(), absolute.end(), [](double e) { return e > FarSeconds; });
        return QStringLiteral("  %1 answered %2 of %3 | median %4 s (bias %5 s), %6 bpm | within %7 s %8 "
                              "(%9 of all), within %10 bpm %11 | over %12 s: %13 | proposal %14 bpm, "
                              "within %10 bpm %15\n")
            .arg(name)
            .arg(seconds.size(), 3)
            .arg(known, 3)
            .arg(Median(absolute), 4, 'f', 0)
            .arg(Median(seconds), 4, 'f', 0)
            .arg(Median(Absolute(bpm)), 4, 'f', 1)
            .arg(WithinSeconds)
            .arg(Share(seconds, WithinSeconds))
            .arg(known ? QStringLiteral("%1 %").arg(100.0 * CountWithin(seconds, WithinSeconds) / known, 3,
                                                    'f', 0)
                       : QStringLiteral("-"))
            .arg(WithinBpm)
            .arg(Share(bpm, WithinBpm))
            .arg(FarSeconds)
            .arg(far, 3)
            .arg(Median(Absolute(proposalBpm)), 4, 'f', 1)
            .arg(Share(proposalBpm, WithinBpm));
    }
};

std::optional<int> Sample(const std::optional<SuggestedThresholds>& found, int which)
{
    if (!found)
        return std::nullopt;
    return which == 0 ? found->limiar1 : found->limiar2;
}

int Proposed(const TDados& dados, int which)
{
    return which == 0 ? ProposedFCLimiar1(dados.FCMaxAtingida) : ProposedFCLimiar2(dados.FCMaxAtingida);
}

// --- simulated tests ----------------------------------------------------------------------------

// A ramp test as the simulator's person used to do it: a sharp bend at each threshold, breathing
// noise independent from sample to sample, no warm-up, no stages, no surges.
SimulatedTest PlainTest(std::mt19937& random, quint32 seed)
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
    t.person.bendWidth = 0;
    t.person.surge = 0;
    const int periods[] = {5, 10, 15, 20};
    t.samplingPeriod = periods[std::uniform_int_distribution<int>(0, 3)(random)];
    t.ventilationNoise = uniform(0.01, 0.08);
    t.noiseSeconds = 0;
    t.heartRateNoise = uniform(0.5, 2);
    t.recoverySeconds = uniform(0, 1) < 0.5 ? 0 : uniform(60, 300);
    return t;
}

// A test as real ones go: warm-ups and long constant first stages, ramps and stages, rounded
// bends, breathing that wanders and sighs, surges after each rise of the load.
SimulatedTest RealisticTest(std::mt19937& random, quint32 seed)
{
    const auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const auto chance = [&uniform](double p) { return uniform(0, 1) < p; };
    SimulatedTest t = PlainTest(random, seed);
    PersonModel& p = t.person;
    if (chance(0.5)) {
        p.warmUpSeconds = uniform(120, 300);
        p.warmUpLoad = uniform(0.10, 0.25);
    }
    double lowest = p.warmUpSeconds > 0 ? p.warmUpLoad : 0;
    if (chance(0.35)) {
        p.constantSeconds = uniform(180, 420);
        p.constantLoad = uniform(std::max(lowest, 0.25), 0.40);
        lowest = p.constantLoad;
    }
    p.threshold1 = uniform(std::max(0.40, lowest + 0.1), 0.65);
    p.threshold2 = uniform(p.threshold1 + 0.15, 0.92);
    const double stages[] = {0, 0, 30, 60, 120, 180};
    p.stageSeconds = stages[std::uniform_int_distribution<int>(0, 5)(random)];
    p.bendWidth = uniform(0.02, 0.08);
    p.surge = uniform(0, 60);
    t.noiseSeconds = uniform(5, 40);
    t.sighChance = uniform(0, 0.03);
    return t;
}

void SimulatedSet(const char* name, SimulatedTest (*make)(std::mt19937&, quint32))
{
    std::mt19937 random(2026);
    Tally tally[2];
    for (int n = 0; n < SimulatedTests; ++n) {
        const SimulatedTest test = make(random, quint32(n + 1));
        const auto dados = test.record();
        const std::optional<SuggestedThresholds> found = SuggestThresholds(*dados);
        for (int w = 0; w < 2; ++w)
            tally[w].add({test.thresholdSeconds(w + 1), test.thresholdHeartRate(w + 1)}, *dados,
                         Sample(found, w), test.samplingPeriod, Proposed(*dados, w));
    }
    out << SimulatedTests << " simulated tests, " << name << "\n"
        << tally[0].line(QStringLiteral("LV1")) << tally[1].line(QStringLiteral("LV2"));
}

// --- real tests ---------------------------------------------------------------------------------

struct RealResult
{
    RecordedTest test;
    std::unique_ptr<TDados> dados;
    std::optional<SuggestedThresholds> found;

    std::optional<double> seconds(int which) const
    {
        const std::optional<int> sample = Sample(found, which);
        return sample ? std::optional(SampleSeconds(*dados, *sample, test.samplingPeriod)) : std::nullopt;
    }
};

QString Number(double value, int width)
{
    return value >= 0 ? QStringLiteral("%1").arg(value, width, 'f', 0)
                      : QStringLiteral("-").rightJustified(width);
}

void SavePicture(const RealResult& r, const QString& pictures)
{
    ThresholdPicture picture{.dados = *r.dados, .period = r.test.samplingPeriod, .title = {}};
    picture.title = QStringLiteral("%1 (T = %2 s): VE; gas-exchange thresholds dashed, suggestion solid")
                        .arg(r.test.name)
                        .arg(r.test.samplingPeriod);
    picture.referenceSeconds = r.test.thresholdSeconds;
    if (r.found)
        picture.suggested = {r.found->limiar1, r.found->limiar2};
    const QString path = QDir(pictures).filePath(r.test.name + QStringLiteral(".png"));
    if (!picture.save(path))
        out << "could not write " << path << "\n";
}

// The goals on the real tests at the main period: both thresholds suggested on at least 5 of 6,
// each within 45 s of its reference on at least 4, none more than 90 s from it.
void Goals(const std::vector<RealResult>& results)
{
    int both = 0;
    int within[2] = {0, 0};
    int far = 0;
    for (const RealResult& r : results) {
        both += bool(r.found);
        for (int w = 0; w < 2; ++w)
            if (const auto s = r.seconds(w); s && r.test.thresholdSeconds[w] >= 0) {
                const double error = std::abs(*s - r.test.thresholdSeconds[w]);
                within[w] += error <= 45;
                far += error > FarSeconds;
            }
    }
    out << "  goals: both suggested on " << both << " of " << results.size()
        << " (5 wanted); within 45 s: LV1 " << within[0] << ", LV2 " << within[1]
        << " (4 wanted each); more than " << FarSeconds << " s off: " << far << " (none wanted)\n";
}

int RealTests(const QString& folder, const QString& pictures)
{
    const QStringList files = QDir(folder).entryList({QStringLiteral("*-T*.csv")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        out << "no record files in " << folder << " (tools/breathtests/breathtests.py records makes them)\n";
        return 1;
    }
    std::map<int, std::vector<RealResult>> byPeriod;
    for (const QString& name : files) {
        QString error;
        std::optional<RecordedTest> test = ReadRecordedTest(QDir(folder).filePath(name), &error);
        if (!test) {
            out << error << "\n";
            return 1;
        }
        RealResult r{*test, test->record(), std::nullopt};
        r.found = SuggestThresholds(*r.dados, test->recoveryStart);
        byPeriod[test->samplingPeriod].push_back(std::move(r));
    }
    if (!pictures.isEmpty())
        QDir().mkpath(pictures);
    for (const auto& [period, results] : byPeriod) {
        out << "\nreal tests at " << period << " s: gas-exchange reference and suggestion (s, bpm; error)\n";
        Tally tally[2];
        for (const RealResult& r : results) {
            QString line = QStringLiteral("  %1").arg(r.test.name, -14);
            for (int w = 0; w < 2; ++w) {
                const Truth truth{r.test.thresholdSeconds[w], double(r.test.thresholdHeartRate[w])};
                tally[w].add(truth, *r.dados, Sample(r.found, w), period, Proposed(*r.dados, w));
                line +=
                    QStringLiteral(" | LV%1 ref %2 %3")
                        .arg(w + 1)
                        .arg(Number(truth.seconds, 5), Number(truth.heartRate > 0 ? truth.heartRate : -1, 3));
                if (const auto s = r.seconds(w)) {
                    const int fc = r.dados->Amostras[*Sample(r.found, w)].FC;
                    line += QStringLiteral(" sug %1 %2").arg(*s, 5, 'f', 0).arg(fc, 3);
                    if (truth.seconds >= 0)
                        line += QStringLiteral(" (%1 s").arg(*s - truth.seconds, 4, 'f', 0) +
                                (truth.heartRate > 0 && fc > 0
                                     ? QStringLiteral(", %1 bpm)").arg(fc - truth.heartRate, 3, 'f', 0)
                                     : QStringLiteral(")"));
                } else {
                    line += QStringLiteral(" sug     -");
                }
            }
            out << line << "\n";
            if (!pictures.isEmpty() && period == MainPeriod)
                SavePicture(r, pictures);
        }
        out << tally[0].line(QStringLiteral("LV1")) << tally[1].line(QStringLiteral("LV2"));
        if (period == MainPeriod)
            Goals(results);
    }

    // The same test at every period: the same moments, within one sample of the longer period.
    out << "\nthe same test at every period (suggested seconds):\n";
    std::map<QString, std::vector<const RealResult*>> byTest;
    for (const auto& [period, results] : byPeriod)
        for (const RealResult& r : results)
            byTest[r.test.name].push_back(&r);
    for (const auto& [name, results] : byTest) {
        QString line = QStringLiteral("  %1").arg(name, -14);
        bool same = true;
        for (const RealResult* r : results) {
            line += QStringLiteral(" | %1 s: %2 %3")
                        .arg(r->test.samplingPeriod)
                        .arg(Number(r->seconds(0).value_or(-1), 5), Number(r->seconds(1).value_or(-1), 5));
            for (const RealResult* o : results) {
                const int apart = std::max(r->test.samplingPeriod, o->test.samplingPeriod);
                if (bool(r->found) != bool(o->found))
                    same = false;
                else if (r->found)
                    for (int w = 0; w < 2; ++w)
                        same = same && std::abs(*r->seconds(w) - *o->seconds(w)) <= apart;
            }
        }
        out << line << (same ? "  same" : "  different") << "\n";
    }
    return 0;
}

void Speed()
{
    // The largest test: one sample a second for 17280 s.
    SimulatedTest largest;
    largest.samplingPeriod = 1;
    largest.person.rampSeconds = MaxAmostras;
    largest.person.bendWidth = 0;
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
    out << "\n"
        << dados->NumAmostras << " samples: median " << QString::number(times[times.size() / 2], 'f', 2)
        << " ms, slowest " << QString::number(times.back(), 'f', 2) << " ms; ";
    if (found)
        out << "samples " << found->limiar1 << " and " << found->limiar2 << " (true "
            << qRound(largest.thresholdSeconds(1)) << " and " << qRound(largest.thresholdSeconds(2)) << ")\n";
    else
        out << "declined\n";
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts for the pictures
    SimulatedSet("plain ramps", PlainTest);
    SimulatedSet("as real tests go", RealisticTest);
    int status = 0;
    if (argc > 1)
        status = RealTests(QString::fromLocal8Bit(argv[1]),
                           argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    Speed();
    return status;
}
