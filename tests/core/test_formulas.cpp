/*
 * Checks the core formulas of an exercise test against worked cases. Most checks are Qt
 * data-driven pairs: each _data slot lists rows, and the slot of the same name fetches and
 * compares them. The record checks fill a TDadosHeader in order, age maxima before reserves, and
 * then build a sample's relative values from SampleReferencesOf. Zero divisors and unset
 * references must give 0 or finite values.
 */
#include "core/formulas.h"
#include "support/stricttest.h"

#include <QTest>
#include <cmath>
#include <memory>

class TestFormulas : public StrictTest
{
    Q_OBJECT

private slots:
    void heartRateFromPeriod_data();
    void heartRateFromPeriod();
    void ageMaxima_data();
    void ageMaxima();
    void reserves_data();
    void reserves();
    void reservesNeverBelowOne();
    void proposedThresholds_data();
    void proposedThresholds();
    void loads_data();
    void loads();
    void ventilation();
    void veMed_data();
    void veMed();
    void vo2FromLoad_data();
    void vo2FromLoad();
    void treadmill_data();
    void treadmill();
    void energyShares_data();
    void energyShares();
    void zeroDivisors_data();
    void zeroDivisors();
    void relativeValuesOfASample();
    void relativeValuesWithoutReferencesAreFinite();
};

// The rows follow 60000 / period rounded half to even, so 960 gives 62.5, which becomes 62, and
// 320 gives 187.5, which becomes 188. Valid rates run from 30 to 240, and period 0 gives rate 0,
// which is invalid.
void TestFormulas::heartRateFromPeriod_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("bpm");
    QTest::addColumn<bool>("valid");
    QTest::newRow("500 ms") << 500 << 120 << true;
    QTest::newRow("250 ms, highest") << 250 << 240 << true;
    QTest::newRow("249 ms, too fast") << 249 << 241 << false;
    QTest::newRow("2033 ms, lowest") << 2033 << 30 << true;
    QTest::newRow("2034 ms, too slow") << 2034 << 29 << false;
    QTest::newRow("half to even below") << 960 << 62 << true;
    QTest::newRow("half to even above") << 320 << 188 << true;
    QTest::newRow("no period, no heart rate") << 0 << 0 << false;
}

void TestFormulas::heartRateFromPeriod()
{
    QFETCH(int, period);
    QFETCH(int, bpm);
    QFETCH(bool, valid);
    QCOMPARE(HeartRateFromPeriod(period), bpm);
    QCOMPARE(IsValidHeartRate(HeartRateFromPeriod(period)), valid);
}

// At age 40 the treadmill maximum is 180 for anyone, and the cycle one is 170, or 180 for
// CICLISTA. FCMaximaIdade takes the treadmill value for 'E' and the cycle value for 'C'.
void TestFormulas::ageMaxima_data()
{
    QTest::addColumn<QChar>("ergometro");
    QTest::addColumn<QString>("individuo");
    QTest::addColumn<int>("esteira");
    QTest::addColumn<int>("ciclo");
    QTest::addColumn<int>("maximaIdade");
    QTest::newRow("treadmill") << QChar(u'E') << "ATLETA" << 180 << 170 << 180;
    QTest::newRow("cycle") << QChar(u'C') << "ATLETA" << 180 << 170 << 170;
    QTest::newRow("cycle, cyclist") << QChar(u'C') << "CICLISTA" << 180 << 180 << 180;
    QTest::newRow("treadmill, cyclist") << QChar(u'E') << "CICLISTA" << 180 << 180 << 180;
}

void TestFormulas::ageMaxima()
{
    QFETCH(QChar, ergometro);
    QFETCH(QString, individuo);
    QFETCH(int, esteira);
    QFETCH(int, ciclo);
    QFETCH(int, maximaIdade);
    QCOMPARE(FCMaxPrevistaEsteira(40), esteira);
    QCOMPARE(FCMaxPrevistaCiclo(40, individuo), ciclo);
    QCOMPARE(FCMaximaIdade(ergometro, 40, individuo), maximaIdade);
}

// The reserve is maximum minus rest, 180 - 60 = 120, floored at 1: rest at or above the maximum,
// or an unset maximum of 0, gives 1.
void TestFormulas::reserves_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("repouso");
    QTest::addColumn<int>("expected");
    QTest::newRow("normal") << 180 << 60 << 120;
    QTest::newRow("rest equals maximum") << 60 << 60 << 1;
    QTest::newRow("rest above maximum") << 180 << 200 << 1;
    QTest::newRow("threshold not set") << 0 << 60 << 1;
}

void TestFormulas::reserves()
{
    QFETCH(int, maximum);
    QFETCH(int, repouso);
    QFETCH(int, expected);
    QCOMPARE(HRReserve(maximum, repouso), expected);
    QCOMPARE(ThresholdReserve(maximum, repouso), double(expected));
}

// Rest 200 lies above every maximum, so all factors fall to 1. FillAgePredictedMaxima comes first
// because the treadmill and cycle factors work from the maxima it stores.
void TestFormulas::reservesNeverBelowOne()
{
    TDadosHeader d;
    d.Idade = 40;
    d.Individuo = "ATLETA";
    d.FCRepouso = 200;
    d.FCMaxAtingida = 150;
    d.FCLimiar1 = 0;
    d.FCLimiar = 140;
    FillAgePredictedMaxima(d);
    FillReserves(d);
    QCOMPARE(d.FCMaxPrevistaEsteira, 180);
    QCOMPARE(d.FCMaxPrevistaCiclo, 170);
    QCOMPARE(d.FatorFCReservaEsteira, 1);
    QCOMPARE(d.FatorFCReservaCiclo, 1);
    QCOMPARE(d.FatorFCReservaTeste, 1);
    QCOMPARE(d.FatorReservaLV1, 1.0);
    QCOMPARE(d.FatorReservaLV2, 1.0);

    // The factors are now 180 - 60, 170 - 60, 150 - 60 from the attained maximum, and 140 - 60
    // from FCLimiar.
    d.FCRepouso = 60;
    FillReserves(d);
    QCOMPARE(d.FatorFCReservaEsteira, 120);
    QCOMPARE(d.FatorFCReservaCiclo, 110);
    QCOMPARE(d.FatorFCReservaTeste, 90);
    QCOMPARE(d.FatorReservaLV2, 80.0);
}

// Every row fits 76.5 % and 90 % of the maximum, rounded half to even: 175 x 0.9 = 157.5 goes to
// 158, and 165 x 0.9 = 148.5 goes to 148.
void TestFormulas::proposedThresholds_data()
{
    QTest::addColumn<int>("fcMax");
    QTest::addColumn<int>("limiar1");
    QTest::addColumn<int>("limiar2");
    QTest::newRow("200") << 200 << 153 << 180;
    QTest::newRow("190") << 190 << 145 << 171;
    QTest::newRow("76.5 goes to 76") << 100 << 76 << 90;
    QTest::newRow("157.5 goes to 158") << 175 << 134 << 158;
    QTest::newRow("148.5 goes to 148") << 165 << 126 << 148;
}

void TestFormulas::proposedThresholds()
{
    QFETCH(int, fcMax);
    QFETCH(int, limiar1);
    QFETCH(int, limiar2);
    QCOMPARE(ProposedFCLimiar1(fcMax), limiar1);
    QCOMPARE(ProposedFCLimiar2(fcMax), limiar2);
}

// The rows fit watts = kgf x rpm x 0.98, for example 2 x 60 x 0.98 = 117.6.
void TestFormulas::loads_data()
{
    QTest::addColumn<double>("kgf");
    QTest::addColumn<int>("rpm");
    QTest::addColumn<double>("watts");
    QTest::newRow("2 kgf at 60 rpm") << 2.0 << 60 << 117.6;
    QTest::newRow("1.5 kgf at 50 rpm") << 1.5 << 50 << 73.5;
    QTest::newRow("no load") << 0.0 << 60 << 0.0;
}

void TestFormulas::loads()
{
    QFETCH(double, kgf);
    QFETCH(int, rpm);
    QFETCH(double, watts);
    // One is added to both sides because qFuzzyCompare cannot match a value against 0.0, which the
    // no-load row needs.
    QVERIFY(qFuzzyCompare(1 + KgfToWatts(kgf, rpm), 1 + watts));
    QVERIFY(qFuzzyCompare(1 + WattsToKgf(watts, rpm), 1 + kgf));
}

void TestFormulas::ventilation()
{
    // The first sample of a cleared record: its predecessors -1 and 0 are zero.
    auto dados = std::make_unique<TDados>();
    // VEBruto(100, 0.027, 10) is 2.7 per 10 s, or 16.2 per minute. VEMean averages a sample with
    // the two before it: (16.2 + 0 + 0) / 3 = 5.4 here, and (16.2 + 10.8 + 5.4) / 3 = 10.8 at
    // sample 3.
    dados->Amostras[1].VEBruto = VEBruto(100, 0.027, 10);
    QVERIFY(qFuzzyCompare(dados->Amostras[1].VEBruto, 16.2));
    QVERIFY(qFuzzyCompare(VEMean(dados->Amostras, 1), 5.4));
    dados->Amostras[2].VEBruto = 10.8;
    dados->Amostras[3].VEBruto = 5.4;
    QVERIFY(qFuzzyCompare(VEMean(dados->Amostras, 3), 10.8));

    // VE4 fits VE to the fourth power over 10^7, so 100 gives 10. DifFC is not clamped.
    QCOMPARE(VE4(100), 10.0);
    QCOMPARE(DifFC(120, 100), 20);
    QCOMPARE(DifFC(0, 200), -200);
}

// VEMed averages VE over the minute ending at sample k, and gives 0 unless the TempoTotal of k is
// a whole minute. With T 10, k 6 averages VE 1 to 6 and gives 3.5, while k 7 at 70 s gives 0, as
// do T 0 and T over 60.
void TestFormulas::veMed_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("k");
    QTest::addColumn<double>("expected");
    // Sample k holds VE = k and TempoTotal = T x k.
    QTest::newRow("T 10, first minute") << 10 << 6 << 3.5;
    QTest::newRow("T 10, second minute") << 10 << 12 << 9.5;
    QTest::newRow("T 10, between minutes") << 10 << 7 << 0.0;
    QTest::newRow("T 30, first minute") << 30 << 2 << 1.5;
    QTest::newRow("T 0 has no minute") << 0 << 6 << 0.0;
    QTest::newRow("T above a minute") << 90 << 2 << 0.0;
}

void TestFormulas::veMed()
{
    QFETCH(int, period);
    QFETCH(int, k);
    QFETCH(double, expected);
    auto dados = std::make_unique<TDados>();
    for (int j = 1; j <= 20; ++j) {
        dados->Amostras[j].VE = j;
        dados->Amostras[j].TempoTotal = period * j;
    }
    QCOMPARE(VEMed(dados->Amostras, k, period), expected);
}

// Each function runs while the table is built, so the slot only compares its stored result with
// the formula written out as the expected value.
void TestFormulas::vo2FromLoad_data()
{
    QTest::addColumn<double>("computed");
    QTest::addColumn<double>("expected");
    QTest::newRow("treadmill 10 km/h, 1 %, 600 s")
        << VO2Treadmill(10, 1, 600) << ((1000 * 0.000525542 + 31.63 + 2.209) * 0.85 + 1.4) * 1.05;
    QTest::newRow("treadmill at rest") << VO2Treadmill(0, 0, 0) << 2.209 * 0.85;
    QTest::newRow("cycle 150 W, 75 kg") << VO2Cycle(150, 75, "ATLETA") << 28.0;
    QTest::newRow("cycle 150 W, 75 kg, cyclist") << VO2Cycle(150, 75, "CICLISTA") << 1924.2 / 75;
}

void TestFormulas::vo2FromLoad()
{
    QFETCH(double, computed);
    QFETCH(double, expected);
    QVERIFY2(qFuzzyCompare(computed, expected), qPrintable(QString::number(computed, 'g', 17)));
}

// Distance is over 10 s, so 12 km/h gives 12000 / 3600 x 10 = 200 / 6 m. Pace writes the seconds
// as hundredths: 60 / 11 minutes is 5 min 27.27 s, written 5.2727, and 7 min 30 s is written 7.3.
// Speeds of 0 or below give pace 0.
void TestFormulas::treadmill_data()
{
    QTest::addColumn<double>("kmh");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("pace");
    QTest::newRow("12 km/h") << 12.0 << 200.0 / 6 << 12 / 3.6 << 5.0;
    QTest::newRow("11 km/h, 5 min 27 s") << 11.0 << 1100.0 / 36 << 11 / 3.6 << 5.272727272727273;
    QTest::newRow("8 km/h, 7 min 30 s") << 8.0 << 800.0 / 36 << 8 / 3.6 << 7.3;
    QTest::newRow("standing still") << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("negative speed") << -1.0 << -100.0 / 36 << -1 / 3.6 << 0.0;
}

void TestFormulas::treadmill()
{
    QFETCH(double, kmh);
    QFETCH(double, distance);
    QFETCH(double, speed);
    QFETCH(double, pace);
    QVERIFY(qFuzzyCompare(1 + TreadmillDistance(kmh, 10), 1 + distance));
    QVERIFY(qFuzzyCompare(1 + Velocidade(kmh), 1 + speed));
    QVERIFY(qFuzzyCompare(1 + PaceMinSec(kmh), 1 + pace));
}

// The reserve from rest 60 to threshold 150 is 90, and R = 0.71 + 0.29 x (fc - 60) / 90 with no
// clamping. The glycogen share, 0.24 at R 0.71 and 100 at R 1.0, is held within 0 to 100.
void TestFormulas::energyShares_data()
{
    QTest::addColumn<int>("fc");
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("glicogenio");
    // FCRepouso 60 and FCLimiar 150 give the reserve 90.
    QTest::newRow("at rest") << 60 << 0.71 << 0.24;
    QTest::newRow("at the threshold") << 150 << 1.0 << 100.0;
    QTest::newRow("above the threshold") << 170 << 0.71 + 0.29 * 110 / 90 << 100.0;
    QTest::newRow("below rest") << 50 << 0.71 - 0.29 * 10 / 90 << 0.0;
}

void TestFormulas::energyShares()
{
    QFETCH(int, fc);
    QFETCH(double, r);
    QFETCH(double, glicogenio);
    const double computedR = RespiratoryQuotient(fc, 60, ThresholdReserve(150, 60));
    QVERIFY(qFuzzyCompare(computedR, r));
    const double share = GlycogenShare(computedR);
    QVERIFY(share >= 0 && share <= 100);
    QVERIFY(qFuzzyCompare(1 + share, 1 + glicogenio));
    QVERIFY(qFuzzyCompare(1 + PGordura(share), 1 + 100 - glicogenio));
}

// Each row has a zero divisor, and 100 % body fat leaves no lean mass. Each must give exactly 0.0,
// not infinity or NaN.
void TestFormulas::zeroDivisors_data()
{
    QTest::addColumn<double>("computed");
    QTest::newRow("PFCMaxima, no maximum") << PFCMaxima(120, 0);
    QTest::newRow("PFCLimiar1, no threshold 1") << PFCLimiar1(120, 0);
    QTest::newRow("PFCLimiar, no threshold 2") << PFCLimiar(120, 0);
    QTest::newRow("PFCMaxIdade, no maximum") << PFCMaxIdade(120, 0);
    QTest::newRow("pVO2CARGA, no VO2max") << PVO2Carga(30, 0);
    QTest::newRow("VEVO2, no VO2") << VEVO2(50, 0);
    QTest::newRow("VE4VO2, no VO2") << VE4VO2(5, 0);
    QTest::newRow("VO2MassaMagra, no lean mass") << VO2MassaMagra(2, 80, 100);
    QTest::newRow("VO2MassaMagra, no weight") << VO2MassaMagra(2, 0, 20);
    QTest::newRow("VO2Cycle, no weight") << VO2Cycle(150, 0, "ATLETA");
    QTest::newRow("WattsToKgf, no cadence") << WattsToKgf(100, 0);
    QTest::newRow("VEBruto, no sampling period") << VEBruto(100, 0.027, 0);
}

void TestFormulas::zeroDivisors()
{
    QFETCH(double, computed);
    QCOMPARE(computed, 0.0);
}

// FC 162 is 90 % of 180, (162 - 60) / 120 = 85 % of the reserves and 100 % of FCLimiar, so R is
// 1.0. Load VO2 40 gives 80 % of VO2max 50 and VO2Absoluto 40 x 80 / 1000 = 3.2, and 3.2 over a
// lean mass of 64 kg gives 50. The ventilation ratios divide by VO2RelFC, which is 43.
void TestFormulas::relativeValuesOfASample()
{
    TDadosHeader d;
    d.Idade = 40;
    d.Individuo = "ATLETA";
    d.FCRepouso = 60;
    d.FCMaxAtingida = 180;
    d.FCLimiar1 = 138;
    d.FCLimiar = 162;
    d.VO2Maximo = 50;
    d.Peso = 80;
    d.Gordura = 20;
    FillAgePredictedMaxima(d);
    FillReserves(d);

    TAmostra a;
    a.FC = 162;
    a.VE = 60;
    a.VE4 = VE4(60);
    a.VO2RelCarga = 40;
    FillRelativeValues(a, SampleReferencesOf(d, u'E'));

    QCOMPARE(a.PFCMaxima, 90.0);
    QVERIFY(qFuzzyCompare(a.PVO2FC, 86.0));
    QCOMPARE(a.pVO2CARGA, 80.0);
    QVERIFY(qFuzzyCompare(a.VO2RelFC, 43.0));
    QVERIFY(qFuzzyCompare(a.VO2Absoluto, 3.2));
    QVERIFY(qFuzzyCompare(a.GastoEnergetico, 16.0));
    QVERIFY(qFuzzyCompare(a.VO2MassaMagra, 50.0));
    QVERIFY(qFuzzyCompare(a.VEVO2, 60 / 43.0));
    QVERIFY(qFuzzyCompare(a.VE4VO2, 1.296 / 43.0));
    QVERIFY(qFuzzyCompare(a.R, 1.0));
    QVERIFY(qFuzzyCompare(a.MET, 40 / 3.5));
    QVERIFY(qFuzzyCompare(a.PGlicogenio, 100.0));
    QVERIFY(qFuzzyCompare(1 + a.PGordura, 1.0));
    QCOMPARE(a.PFCReservaTeste, 85.0);
    QCOMPARE(a.PFCMaxIdade, 90.0);
    QCOMPARE(a.PFCReservaIdade, 85.0);
    QVERIFY(qFuzzyCompare(a.PFCLimiar1, 16200 / 138.0));
    QCOMPARE(a.PFCLimiar, 100.0);

    // On the cycle ergometer the age maximum (170) and its reserve (110) are the cycle ones.
    FillRelativeValues(a, SampleReferencesOf(d, u'C'));
    QVERIFY(qFuzzyCompare(a.PFCMaxIdade, 16200 / 170.0));
    QVERIFY(qFuzzyCompare(a.PFCReservaIdade, 10200 / 110.0));
}

// A default header leaves every reference at 0. Every value must stay finite, and the shares over
// the maximum, FCLimiar or VO2 come out 0.
void TestFormulas::relativeValuesWithoutReferencesAreFinite()
{
    TDadosHeader d; // nothing known yet: no maximum, thresholds, VO2max or weight
    TAmostra a;
    a.FC = 120;
    a.VE = 30;
    a.VE4 = VE4(30);
    a.VO2RelCarga = 25;
    FillRelativeValues(a, SampleReferencesOf(d, u'E'));
    for (const double value :
         {a.PFCMaxima, a.PVO2FC, a.pVO2CARGA, a.VO2RelFC, a.VO2Absoluto, a.GastoEnergetico, a.VO2MassaMagra,
          a.VEVO2, a.VE4VO2, a.R, a.MET, a.PGlicogenio, a.PGordura, a.PFCReservaTeste, a.PFCMaxIdade,
          a.PFCReservaIdade, a.PFCLimiar1, a.PFCLimiar})
        QVERIFY(std::isfinite(value));
    QCOMPARE(a.PFCMaxima, 0.0);
    QCOMPARE(a.PFCLimiar, 0.0);
    QCOMPARE(a.VEVO2, 0.0);
}

// Builds a main that runs the slots without creating a QApplication.
QTEST_APPLESS_MAIN(TestFormulas)
#include "test_formulas.moc"
