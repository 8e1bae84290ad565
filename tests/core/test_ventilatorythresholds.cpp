// The suggested ventilatory thresholds: curves with known breakpoints (exact, noisy, short), curves
// without any (flat, straight, levelling off), and whole simulated tests with and without a
// recovery tail.

#include "core/ventilatorythresholds.h"
#include "simulatedevaluation.h"
#include "support/stricttest.h"

#include <QTest>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Three straight pieces joined at `first` and `second`, slopes rising from `slope1` to `slope3`;
// value i of n. With noise, a relative normal deviation per value (seeded).
struct Pieces
{
    int n = 60;
    int first = 20;
    int second = 40;
    double slope1 = 0.5, slope2 = 1.2, slope3 = 3;
    double noise = 0;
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

    // meanOfThree: each value the mean of the curve's last three, as the station keeps VE.
    std::vector<double> values(bool meanOfThree) const
    {
        std::mt19937 random(seed);
        std::normal_distribution<double> deviation(0.0, noise);
        std::vector<double> raw;
        for (int i = -2; i < n; ++i)
            raw.push_back(at(i) * (1 + deviation(random)));
        std::vector<double> out;
        for (int i = 0; i < n; ++i)
            out.push_back(meanOfThree ? (raw[i] + raw[i + 1] + raw[i + 2]) / 3 : raw[i + 2]);
        return out;
    }
};

// A simulated test of 12 minutes at 10 s with thresholds at 50 % and 80 % of the ramp.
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

// The sample whose values show the break: its ventilation is sensed over the sample period before
// its end.
long TrueSample(const SimulatedTest& t, int which)
{
    return std::lround(t.thresholdSeconds(which) / t.samplingPeriod + 0.5);
}

} // namespace

class TestVentilatoryThresholds : public StrictTest
{
    Q_OBJECT

private slots:
    void exactCurves_data();
    void exactCurves();
    void noisyCurves_data();
    void noisyCurves();
    void noClearBreakpoints_data();
    void noClearBreakpoints();
    void exerciseEnd_data();
    void exerciseEnd();
    void simulatedTests_data();
    void simulatedTests();
    void recoveryTailIsLeftOut();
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
    // Long enough for the coarse-to-fine search.
    QTest::newRow("long") << 5000 << 2211 << 3907 << true;
}

void TestVentilatoryThresholds::exactCurves()
{
    QFETCH(int, n);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, meanOfThree);
    const Pieces curve{.n = n, .first = first, .second = second};
    const auto found = FindBreakpoints(curve.values(meanOfThree), std::max(3, n / 20), meanOfThree);
    QVERIFY(found);
    QCOMPARE(found->first, first);
    QCOMPARE(found->second, second);
    QVERIFY(found->confidence > 0.99);
}

void TestVentilatoryThresholds::noisyCurves_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 8; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void TestVentilatoryThresholds::noisyCurves()
{
    QFETCH(quint32, seed);
    const Pieces curve{.n = 90, .first = 35, .second = 65, .noise = 0.02, .seed = seed};
    const auto found = FindBreakpoints(curve.values(true), 4, true);
    QVERIFY(found);
    QVERIFY2(std::abs(found->first - 35) <= 1, qPrintable(QString::number(found->first)));
    QVERIFY2(std::abs(found->second - 65) <= 1, qPrintable(QString::number(found->second)));
    QVERIFY(found->confidence > 0 && found->confidence < 1);
}

void TestVentilatoryThresholds::noClearBreakpoints_data()
{
    QTest::addColumn<std::vector<double>>("values");
    const auto values = [](Pieces p) { return p.values(true); };
    QTest::newRow("nothing") << std::vector<double>{};
    QTest::newRow("too few") << values({.n = 9, .first = 3, .second = 6});
    QTest::newRow("flat") << std::vector<double>(80, 20.0);
    QTest::newRow("flat with noise") << values(
        {.n = 80, .slope1 = 0, .slope2 = 0, .slope3 = 0, .noise = 0.05});
    QTest::newRow("straight") << values({.n = 80, .slope1 = 1, .slope2 = 1, .slope3 = 1});
    QTest::newRow("straight with noise")
        << values({.n = 80, .slope1 = 1, .slope2 = 1, .slope3 = 1, .noise = 0.05});
    // Breaks buried in noise.
    QTest::newRow("noisy") << values(
        {.n = 40, .first = 13, .second = 27, .slope2 = 0.8, .slope3 = 1.2, .noise = 0.1});
    // One sharp bend between two samples is not two thresholds.
    QTest::newRow("one break") << values({.n = 80, .first = 47, .second = 47, .slope2 = 3, .noise = 0.01});
    // Ventilation that levels off instead of steepening.
    QTest::newRow("levelling off") << values(
        {.n = 80, .first = 25, .second = 55, .slope1 = 2, .slope2 = 1, .slope3 = 0.2});
    // A smooth bend has no breakpoints either.
    std::vector<double> bend;
    for (int i = 0; i < 80; ++i)
        bend.push_back(15 + 0.02 * i * i + std::sin(i * 1.7) * 0.8);
    QTest::newRow("smooth bend with noise") << bend;
}

void TestVentilatoryThresholds::noClearBreakpoints()
{
    QFETCH(std::vector<double>, values);
    QVERIFY(!FindBreakpoints(values, std::max(3, int(values.size()) / 20), true));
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
    auto dados = std::make_unique<TDados>();
    for (int k = 1; k <= loads.size(); ++k)
        dados->Amostras[k].Carga = loads[k - 1];
    dados->NumAmostras = int(loads.size());
    QCOMPARE(ExerciseEnd(*dados, recoveryStart), end);
    // Loads in kgf count as well.
    for (int k = 1; k <= loads.size(); ++k)
        std::swap(dados->Amostras[k].Carga, dados->Amostras[k].CargaKgfm);
    QCOMPARE(ExerciseEnd(*dados, recoveryStart), end);
}

void TestVentilatoryThresholds::simulatedTests_data()
{
    QTest::addColumn<double>("noise");
    QTest::addColumn<int>("period");
    QTest::addColumn<double>("ramp");
    QTest::addColumn<int>("tolerance");
    QTest::newRow("exact, 10 s") << 0.0 << 10 << 720.0 << 1;
    QTest::newRow("exact, 20 s") << 0.0 << 20 << 720.0 << 1;
    QTest::newRow("noise, 10 s") << 0.02 << 10 << 720.0 << 1;
    QTest::newRow("noise, 5 s") << 0.02 << 5 << 720.0 << 1;
    // Over thousands of samples the noise moves a break by a few of them (well under a minute).
    QTest::newRow("17280 samples") << 0.02 << 1 << double(MaxAmostras) << 30;
}

void TestVentilatoryThresholds::simulatedTests()
{
    QFETCH(double, noise);
    QFETCH(int, period);
    QFETCH(double, ramp);
    QFETCH(int, tolerance);
    SimulatedTest test = Ramp(noise);
    test.samplingPeriod = period;
    test.person.rampSeconds = ramp;
    const auto dados = test.record();
    const auto found = SuggestThresholds(*dados);
    QVERIFY(found);
    const QString where = QStringLiteral("%1 %2 (true %3 %4)")
                              .arg(found->limiar1)
                              .arg(found->limiar2)
                              .arg(TrueSample(test, 1))
                              .arg(TrueSample(test, 2));
    QVERIFY2(std::abs(found->limiar1 - TrueSample(test, 1)) <= tolerance, qPrintable(where));
    QVERIFY2(std::abs(found->limiar2 - TrueSample(test, 2)) <= tolerance, qPrintable(where));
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
}

QTEST_APPLESS_MAIN(TestVentilatoryThresholds)
#include "test_ventilatorythresholds.moc"
