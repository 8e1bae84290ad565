// The suggested ventilatory thresholds: the three-piece fit on curves with known breakpoints and on
// curves without clear ones (a smooth bend among them); where the exercise ends and where its
// graded part starts; whole simulated tests with warm-ups, constant first stages, stages, rounded
// bends, a recovery tail and a stop; and records of real tests (made by tools/breathtests from
// breath-by-breath tests with gas exchange) against the thresholds of their gas exchange.

#include "core/ventilatorythresholds.h"
#include "recordedevaluation.h"
#include "simulatedevaluation.h"
#include "support/files.h"
#include "support/stricttest.h"

#include <QTest>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Three straight pieces joined at `first` and `second`, slopes rising from `slope1` to `slope3`;
// value i of n. With noise, a relative deviation per value that carries over from one value to
// the next by `carried` (0: independent), seeded.
struct Pieces
{
    int n = 60;
    int first = 20;
    int second = 40;
    double slope1 = 0.5, slope2 = 1.2, slope3 = 3;
    double noise = 0;
    double carried = 0;
    quint32 seed = 1;

    double at(double i) const
    {
        double v = 15 + slope1 * i;
        if (i > first)
            v += (slope2 - slope1) * (i - first);
        if (i > second)
            v += (slope3 - slope2) * (i - second);
        return v;
    }

    // meanOfThree: each value the mean of the curve's last three, as the station keeps VE (the
    // curve goes on before the first value as it starts).
    std::vector<double> values(bool meanOfThree) const
    {
        std::mt19937 random(seed);
        std::normal_distribution<double> normal(0.0, noise);
        std::vector<double> raw;
        double deviation = 0;
        for (int i = -2; i < n; ++i) {
            deviation = carried * deviation + std::sqrt(1 - carried * carried) * normal(random);
            raw.push_back(at(i) * (1 + deviation));
        }
        std::vector<double> out;
        for (int i = 2; i < n + 2; ++i)
            out.push_back(meanOfThree ? (raw[i] + raw[i - 1] + raw[i - 2]) / 3 : raw[i]);
        return out;
    }
};

std::vector<double> Indices(size_t n)
{
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = double(i);
    return x;
}

// The fit over equally spaced values; `clear` also asks that it shows thresholds.
std::optional<ThreePieces> Split(const std::vector<double>& values, bool meanOfThree, bool clear = true)
{
    const std::vector<double> x = Indices(values.size());
    const auto fit = FitThreePieces(x, values, std::max(3, int(values.size()) / 20), meanOfThree);
    if (clear && fit && !ShowsThresholds(*fit))
        return std::nullopt;
    return fit;
}

// A cycle test of 12 minutes at 10 s with thresholds at 50 % and 80 % of the ramp.
SimulatedTest Ramp(double noise, double recoverySeconds = 0)
{
    SimulatedTest t;
    t.person.threshold1 = 0.5;
    t.person.threshold2 = 0.8;
    t.ventilationNoise = noise;
    t.heartRateNoise = 0;
    t.recoverySeconds = recoverySeconds;
    return t;
}

// Where a suggested sample stands in time: the middle of the span whose breaths it counts.
double Seconds(const TDados& dados, int sample, int period)
{
    return dados.Amostras[sample].TempoTotal - period / 2.0;
}

std::unique_ptr<TDados> Loads(const QList<double>& loads, int period = 10)
{
    auto dados = std::make_unique<TDados>();
    for (int k = 1; k <= loads.size(); ++k) {
        dados->Amostras[k].Carga = loads[k - 1];
        dados->Amostras[k].TempoTotal = k * period;
    }
    dados->NumAmostras = int(loads.size());
    return dados;
}

// `count` samples at `load`.
QList<double> Held(double load, int count)
{
    return QList<double>(count, load);
}

// Stages of `count` samples each, from `load` up by `step`.
QList<double> Rising(double load, double step, int stages, int count)
{
    QList<double> out;
    for (int s = 0; s < stages; ++s)
        out += Held(load + s * step, count);
    return out;
}

} // namespace

class TestVentilatoryThresholds : public StrictTest
{
    Q_OBJECT

private slots:
    void exactCurves_data();
    void exactCurves();
    void unevenPositions();
    void noisyCurves_data();
    void noisyCurves();
    void noClearBreakpoints_data();
    void noClearBreakpoints();
    void exerciseEnd_data();
    void exerciseEnd();
    void gradedStart_data();
    void gradedStart();
    void simulatedTests_data();
    void simulatedTests();
    void recoveryTailIsLeftOut();
    void realTests_data();
    void realTests();
    void realTestAtEveryPeriod();
};

void TestVentilatoryThresholds::exactCurves_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("meanOfThree");
    QTest::newRow("middle") << 60 << 20 << 40 << false;
    QTest::newRow("middle, running mean") << 60 << 20 << 40 << true;
    QTest::newRow("early and late") << 90 << 10 << 82 << true;
    QTest::newRow("close together") << 80 << 38 << 44 << true;
    QTest::newRow("few samples") << 12 << 4 << 8 << false;
    QTest::newRow("few samples, running mean") << 14 << 5 << 9 << true;
    // Long enough to be fitted over blocks first.
    QTest::newRow("long") << 5000 << 2211 << 3907 << true;
}

void TestVentilatoryThresholds::exactCurves()
{
    QFETCH(int, n);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, meanOfThree);
    const Pieces curve{.n = n, .first = first, .second = second};
    const auto found = Split(curve.values(meanOfThree), meanOfThree);
    QVERIFY(found);
    QCOMPARE(found->first, double(first));
    QCOMPARE(found->second, double(second));
}

void TestVentilatoryThresholds::unevenPositions()
{
    // A step test's stages against their loads, the steps unequal: joins at the 5th and 10th.
    const std::vector<double> x{50, 75, 100, 110, 140, 150, 175, 190, 200, 225, 240, 250, 275};
    std::vector<double> y;
    for (double load : x)
        y.push_back(20 + 0.2 * load + 0.3 * std::max(load - 140, 0.0) + 0.6 * std::max(load - 225, 0.0));
    const auto found = FitThreePieces(x, y, 2);
    QVERIFY(found && ShowsThresholds(*found));
    QCOMPARE(found->first, 4.0);
    QCOMPARE(found->second, 9.0);
    QCOMPARE(found->slopes[1], 0.5);
}

void TestVentilatoryThresholds::noisyCurves_data()
{
    QTest::addColumn<double>("carried");
    QTest::addColumn<quint32>("seed");
    // Independent noise, and noise that lasts as breathing does (most of it carried over).
    for (quint32 seed = 1; seed <= 6; ++seed) {
        QTest::addRow("independent, seed %u", seed) << 0.0 << seed;
        QTest::addRow("lasting, seed %u", seed) << 0.7 << seed;
    }
}

void TestVentilatoryThresholds::noisyCurves()
{
    QFETCH(double, carried);
    QFETCH(quint32, seed);
    const Pieces curve{.n = 90, .first = 35, .second = 65, .noise = 0.02, .carried = carried, .seed = seed};
    const auto found = Split(curve.values(true), true);
    QVERIFY(found);
    QVERIFY2(std::abs(found->first - 35) <= 2, qPrintable(QString::number(found->first)));
    QVERIFY2(std::abs(found->second - 65) <= 2, qPrintable(QString::number(found->second)));
}

void TestVentilatoryThresholds::noClearBreakpoints_data()
{
    QTest::addColumn<std::vector<double>>("values");
    const auto values = [](Pieces p) { return p.values(true); };
    QTest::newRow("nothing") << std::vector<double>{};
    QTest::newRow("too few") << values({.n = 6, .first = 2, .second = 4});
    QTest::newRow("flat") << std::vector<double>(80, 20.0);
    QTest::newRow("flat with noise") << values(
        {.n = 80, .slope1 = 0, .slope2 = 0, .slope3 = 0, .noise = 0.05});
    QTest::newRow("straight") << values({.n = 80, .slope1 = 1, .slope2 = 1, .slope3 = 1});
    QTest::newRow("straight with noise")
        << values({.n = 80, .slope1 = 1, .slope2 = 1, .slope3 = 1, .noise = 0.05});
    // Breaks buried in noise, and in noise that lasts.
    QTest::newRow("noisy") << values(
        {.n = 40, .first = 13, .second = 27, .slope2 = 0.8, .slope3 = 1.2, .noise = 0.1});
    QTest::newRow("lasting noise") << values(
        {.n = 80, .first = 25, .second = 55, .slope2 = 0.8, .slope3 = 1.3, .noise = 0.04, .carried = 0.9});
    // One sharp bend is not two thresholds.
    QTest::newRow("one break") << values({.n = 80, .first = 47, .second = 47, .slope2 = 3, .noise = 0.01});
    // Bends too slight to be thresholds.
    QTest::newRow("slight bends") << values(
        {.n = 80, .first = 25, .second = 55, .slope1 = 1, .slope2 = 1.1, .slope3 = 1.2});
    // Ventilation that levels off instead of steepening.
    QTest::newRow("levelling off") << values(
        {.n = 80, .first = 25, .second = 55, .slope1 = 2, .slope2 = 1, .slope3 = 0.2});
    // A smooth bend has no breakpoints either, however clearly it bends.
    std::vector<double> parabola;
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 0.3);
    for (int i = 0; i < 80; ++i)
        parabola.push_back(15 + 0.02 * i * i + noise(random));
    QTest::newRow("smooth bend") << parabola;
}

void TestVentilatoryThresholds::noClearBreakpoints()
{
    QFETCH(std::vector<double>, values);
    QVERIFY(!Split(values, true));
}

void TestVentilatoryThresholds::exerciseEnd_data()
{
    QTest::addColumn<QList<double>>("loads");
    QTest::addColumn<int>("recoveryStart");
    QTest::addColumn<int>("end");
    QTest::newRow("no loads: all") << QList<double>{0, 0, 0, 0} << 0 << 4;
    QTest::newRow("no recovery") << QList<double>{1, 2, 2, 3, 3} << 0 << 5;
    QTest::newRow("load dropped for good") << QList<double>{1, 2, 3, 3, 0, 0, 1.5} << 0 << 4;
    QTest::newRow("a dip is not the end") << QList<double>{1, 2, 0, 2, 3, 0} << 0 << 5;
    QTest::newRow("recorded recovery") << QList<double>{1, 2, 3, 3, 3, 3} << 4 << 3;
    QTest::newRow("recorded after the drop") << QList<double>{1, 2, 3, 0, 0, 0} << 6 << 3;
}

void TestVentilatoryThresholds::exerciseEnd()
{
    QFETCH(QList<double>, loads);
    QFETCH(int, recoveryStart);
    QFETCH(int, end);
    const auto dados = Loads(loads);
    QCOMPARE(ExerciseEnd(*dados, recoveryStart), end);
    // Loads in kgf count as well.
    for (int k = 1; k <= loads.size(); ++k)
        std::swap(dados->Amostras[k].Carga, dados->Amostras[k].CargaKgfm);
    QCOMPARE(ExerciseEnd(*dados, recoveryStart), end);
}

void TestVentilatoryThresholds::gradedStart_data()
{
    // Samples of 10 s.
    QTest::addColumn<QList<double>>("loads");
    QTest::addColumn<int>("start");
    QTest::newRow("no load") << Held(0, 30) << 1;
    QTest::newRow("ramp from rest") << Held(0, 6) + Rising(50, 5, 40, 1) << 7;
    QTest::newRow("stages from rest") << Held(0, 6) + Rising(50, 25, 8, 6) << 7;
    // Stages of 3 minutes are the graded part itself, not constant stages.
    QTest::newRow("long stages") << Rising(50, 25, 6, 18) << 1;
    // A warm-up of 4 minutes, then stages of a minute.
    QTest::newRow("warm-up") << Held(0, 3) + Held(30, 24) + Rising(60, 20, 10, 6) << 28;
    // A warm-up, then a first stage held 6 minutes, then a ramp.
    QTest::newRow("constant first stage") << Held(30, 18) + Held(90, 36) + Rising(95, 5, 40, 1) << 55;
    // A fall of the load: the graded part comes after it.
    QTest::newRow("after a fall") << Held(120, 18) + Held(40, 18) + Rising(50, 5, 40, 1) << 37;
}

void TestVentilatoryThresholds::gradedStart()
{
    QFETCH(QList<double>, loads);
    QFETCH(int, start);
    const auto dados = Loads(loads);
    QCOMPARE(GradedStart(*dados, ExerciseEnd(*dados)), start);
}

void TestVentilatoryThresholds::simulatedTests_data()
{
    QTest::addColumn<SimulatedTest>("test");
    QTest::addColumn<double>("tolerance"); // seconds
    const auto test = [](double noise, int period, auto change) {
        SimulatedTest t = Ramp(noise);
        t.samplingPeriod = period;
        change(t.person);
        return t;
    };
    const auto plain = [](PersonModel&) {};
    QTest::newRow("exact, 10 s") << test(0, 10, plain) << 10.0;
    QTest::newRow("exact, 20 s") << test(0, 20, plain) << 20.0;
    QTest::newRow("noise, 5 s") << test(0.02, 5, plain) << 30.0;
    QTest::newRow("noise, 15 s") << test(0.02, 15, plain) << 45.0;
    // Rounded bends: the thresholds are where the straight pieces around them meet.
    QTest::newRow("rounded bends") << test(0.02, 10, [](PersonModel& p) { p.bendWidth = 0.06; }) << 30.0;
    // Stages of a minute, with a surge of ventilation after each rise of the load.
    QTest::newRow("stages") << test(0.02, 10, [](PersonModel& p) {
        p.stageSeconds = 60;
        p.surge = 40;
    }) << 30.0;
    // Stages of 3 minutes: a step test, read stage by stage.
    QTest::newRow("step test") << test(0.02, 15, [](PersonModel& p) {
        p.stageSeconds = 180;
        p.rampSeconds = 1800;
    }) << 60.0;
    // A warm-up of 4 minutes: over time it reads as a level stretch and then a steep one.
    QTest::newRow("warm-up") << test(0.02, 15, [](PersonModel& p) {
        p.warmUpSeconds = 240;
        p.warmUpLoad = 0.15;
    }) << 30.0;
    // A first stage held 6 minutes, where ventilation rises and then levels.
    QTest::newRow("constant first stage") << test(0.02, 10, [](PersonModel& p) {
        p.leadInSeconds = 60;
        p.constantSeconds = 360;
        p.constantLoad = 0.3;
        p.rampSeconds = 600;
        p.threshold1 = 0.6;
    }) << 30.0;
    // Over thousands of samples a few of them are still well under a minute.
    QTest::newRow("17280 samples") << test(0.02, 1, [](PersonModel& p) {
        p.rampSeconds = MaxAmostras;
        p.bendWidth = 0;
    }) << 60.0;
}

void TestVentilatoryThresholds::simulatedTests()
{
    QFETCH(SimulatedTest, test);
    QFETCH(double, tolerance);
    const auto dados = test.record();
    const auto found = SuggestThresholds(*dados);
    QVERIFY(found);
    const double first = Seconds(*dados, found->limiar1, test.samplingPeriod);
    const double second = Seconds(*dados, found->limiar2, test.samplingPeriod);
    const QString where = QStringLiteral("%1 s and %2 s (true %3 s and %4 s)")
                              .arg(first)
                              .arg(second)
                              .arg(test.thresholdSeconds(1))
                              .arg(test.thresholdSeconds(2));
    QVERIFY2(std::abs(first - test.thresholdSeconds(1)) <= tolerance, qPrintable(where));
    QVERIFY2(std::abs(second - test.thresholdSeconds(2)) <= tolerance, qPrintable(where));
}

void TestVentilatoryThresholds::recoveryTailIsLeftOut()
{
    const auto plain = Ramp(0.02).record();
    const SimulatedTest withTail = Ramp(0.02, 240);
    const auto tailed = withTail.record();
    QVERIFY(tailed->NumAmostras > plain->NumAmostras);
    QCOMPARE(ExerciseEnd(*tailed), plain->NumAmostras);
    const auto found = SuggestThresholds(*tailed);
    const auto expected = SuggestThresholds(*plain);
    QVERIFY(found && expected);
    QCOMPARE(found->limiar1, expected->limiar1);
    QCOMPARE(found->limiar2, expected->limiar2);
    // Where the run recorded its recovery, the samples after it are left out as well.
    for (int k = plain->NumAmostras + 1; k <= tailed->NumAmostras; ++k)
        tailed->Amostras[k].Carga = 500;
    QCOMPARE(ExerciseEnd(*tailed, plain->NumAmostras + 1), plain->NumAmostras);
    const auto recorded = SuggestThresholds(*tailed, plain->NumAmostras + 1);
    QVERIFY(recorded);
    QCOMPARE(recorded->limiar1, expected->limiar1);
    QCOMPARE(recorded->limiar2, expected->limiar2);
    // The person stopped within the last samples, still at the top load: their ventilation falls.
    const auto stopped = Ramp(0.02).record();
    const int top = stopped->NumAmostras;
    for (int k = top + 1; k <= top + 2; ++k) {
        stopped->Amostras[k] = stopped->Amostras[k - 1];
        stopped->Amostras[k].TempoTotal += 10;
        stopped->Amostras[k].VE *= 0.8;
    }
    stopped->NumAmostras = top + 2;
    const auto atStop = SuggestThresholds(*stopped);
    QVERIFY(atStop);
    QCOMPARE(atStop->limiar1, expected->limiar1);
    QCOMPARE(atStop->limiar2, expected->limiar2);
}

void TestVentilatoryThresholds::realTests_data()
{
    // The record, and how far each suggested threshold may lie from the gas exchange's (seconds;
    // 0: none suggested, a negative number: suggested where the gas exchange shows none).
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    // A warm-up of some 5 minutes, then a ramp.
    QTest::newRow("cycle ramp") << "cycle-ramp-1-T15" << 45.0 << 45.0;
    // Stages of 3 minutes, read stage by stage. Ventilation steepens clearly a stage after the
    // compensation point of the gas exchange, which lies within a stage.
    QTest::newRow("cycle steps") << "cycle-steps-1-T15" << 45.0 << 90.0;
    // The speed read off the belt, rising from rest.
    QTest::newRow("treadmill ramp") << "treadmill-1-T15" << 45.0 << 45.0;
    // A ramp from rest and a climb of the grade at the end; the gas exchange shows no
    // compensation point.
    QTest::newRow("treadmill ramp, steep end") << "treadmill-4-T15" << 45.0 << -1.0;
    // A first stage held 6 minutes, then 7 minutes of stages of a minute: too short to show both.
    QTest::newRow("constant first stage") << "treadmill-2-T15" << 0.0 << 0.0;
    // Walks and runs, then a ramp from walking: ventilation does not bend at the first threshold
    // of the gas exchange (the load's VO2 misses the change of gait).
    QTest::newRow("walking start") << "treadmill-3-T15" << 0.0 << 0.0;
}

void TestVentilatoryThresholds::realTests()
{
    QFETCH(QString, file);
    QFETCH(double, first);
    QFETCH(double, second);
    QString error;
    const auto test = ReadRecordedTest(SourceFile("tests/core/data/breathtests/" + file + ".csv"), &error);
    QVERIFY2(test, qPrintable(error));
    const auto dados = test->record();
    const auto found = SuggestThresholds(*dados, test->recoveryStart);
    QCOMPARE(bool(found), first != 0);
    if (!found)
        return;
    const std::array<std::pair<int, double>, 2> checks{{{found->limiar1, first}, {found->limiar2, second}}};
    for (int which = 0; which < 2; ++which) {
        const auto [sample, limit] = checks[which];
        const double reference = test->thresholdSeconds[which];
        QCOMPARE(reference > 0, limit > 0);
        if (limit < 0)
            continue;
        const double seconds = Seconds(*dados, sample, test->samplingPeriod);
        QVERIFY2(std::abs(seconds - reference) <= limit,
                 qPrintable(QStringLiteral("threshold %1 at %2 s, reference %3 s")
                                .arg(which + 1)
                                .arg(seconds)
                                .arg(reference)));
    }
}

void TestVentilatoryThresholds::realTestAtEveryPeriod()
{
    // The same test sampled every 10, 15 and 20 s: the same moments, within a sample.
    std::vector<std::pair<double, double>> moments;
    for (const char* period : {"10", "15", "20"}) {
        const auto test = ReadRecordedTest(
            SourceFile(QStringLiteral("tests/core/data/breathtests/cycle-ramp-1-T%1.csv").arg(period)));
        QVERIFY(test);
        const auto dados = test->record();
        const auto found = SuggestThresholds(*dados, test->recoveryStart);
        QVERIFY(found);
        moments.emplace_back(Seconds(*dados, found->limiar1, test->samplingPeriod),
                             Seconds(*dados, found->limiar2, test->samplingPeriod));
    }
    for (const auto& [first, second] : moments) {
        QVERIFY(std::abs(first - moments.front().first) <= 20);
        QVERIFY(std::abs(second - moments.front().second) <= 20);
    }
}

QTEST_APPLESS_MAIN(TestVentilatoryThresholds)
#include "test_ventilatorythresholds.moc"
