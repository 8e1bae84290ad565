// The values completed at the end of a test, worked on the evaluation record directly.

#include "core/endoftest.h"
#include "core/formulas.h"
#include "support/evaluationcases.h"
#include "support/stricttest.h"

#include <QTest>
#include <cmath>

namespace {

// Unit names passed to RegularProtocol. kgfm also picks the expected projection in
// cycleProjectionInKgf.
const QString kmh = QStringLiteral("km/h");
const QString kgfm = QStringLiteral("kgfm");
const QString watts = QStringLiteral("watts");

// The treadmill formula written out again, so the projection is checked against it.
double TreadmillVO2(double v, double incline, double seconds)
{
    // The last factor grows the result by 0,5 % for each minute of test time.
    return ((v * v * v * 0.000525542 + v * 3.163 + 2.209) * 0.85 + incline * 1.4) *
           (seconds / 60 * 0.005 + 1);
}

} // namespace

class TestEndOfTest : public StrictTest
{
    Q_OBJECT

private slots:
    void stageRegularity_data();
    void stageRegularity();
    void firstPassOnTheTreadmill();
    void firstPassOnTheCycleErgometer();
    void maximaTakeTheirLastSample();
    void veCorrection();
    void projectedOrNot_data();
    void projectedOrNot();
    void maximalTakesTheHighestLoad();
    void submaximalTreadmillProjection();
    void noRiseAddsNothing();
    void shortTestCountsMissingSamplesAsNoRise();
    void cycleProjectionInKgf_data();
    void cycleProjectionInKgf();
    void stageShorterThanASampleStaysFinite();
    void secondPassFillsEverySample();
    void outOfRangeNumbersReadNothing();
};

void TestEndOfTest::stageRegularity_data()
{
    QTest::addColumn<QList<double>>("loads");
    QTest::addColumn<bool>("regular");
    // A stage is a run of equal loads. The rows expect regularity when the stages have the same
    // number of samples, the last stage being allowed to be shorter.
    QTest::newRow("equal stages") << QList<double>{1, 1, 2, 2, 3, 3} << true;
    QTest::newRow("last stage cut short") << QList<double>{1, 1, 2, 2, 3} << true;
    QTest::newRow("second stage longer") << QList<double>{1, 1, 2, 2, 2, 3, 3} << false;
    QTest::newRow("second stage shorter") << QList<double>{1, 1, 2, 3, 3} << false;
    // A load that changes only at the very last sample doesn't count against the longer stage
    // before it.
    QTest::newRow("changed at the last sample") << QList<double>{1, 1, 2, 2, 2, 3} << true;
    // A leading rest at load 0 is measured like any other stage: two samples match the stages
    // after it, one does not.
    QTest::newRow("rest at load 0 first") << QList<double>{0, 0, 1, 1, 2, 2, 3} << true;
    QTest::newRow("short rest at load 0 first") << QList<double>{0, 1, 1, 2, 2} << false;
    QTest::newRow("one load only") << QList<double>{4, 4, 4} << true;
    QTest::newRow("one sample") << QList<double>{4} << true;
}

void TestEndOfTest::stageRegularity()
{
    QFETCH(QList<double>, loads);
    QFETCH(bool, regular);
    auto dados = std::make_unique<TDados>();
    // Samples are numbered from 1, so loads[k - 1] fills sample k and Amostras[0] stays default.
    dados->NumAmostras = static_cast<int>(loads.size());
    for (int k = 1; k <= dados->NumAmostras; ++k)
        dados->Amostras[k].Carga = loads[k - 1];
    QCOMPARE(StagesAreRegular(*dados), regular);
}

void TestEndOfTest::firstPassOnTheTreadmill()
{
    // Three 60-s stages give 18 samples of 10 s. Stage 1 runs at 5 km/h, as the distance total
    // below shows, and sample k has a heart rate of 100 + 2k.
    const TProtocolo p = RegularProtocol(u'E', kmh, 3, 60);
    auto d = StagedEvaluation(p, 18, 10, [](int k) { return 100 + 2 * k; });
    // Only samples 4 and 5 get a VE4, so DifVE4 at sample 5 is 2,0 - 3,5.
    d->Amostras[4].VE4 = 3.5;
    d->Amostras[5].VE4 = 2.0;
    QList<int> told;
    // {10, 1.0} is the sample length in seconds and a VE factor of 1. The callback is told once
    // for each sample, ending at 18.
    VerifySamples(*d, p, {10, 1.0}, [&](int k) { told.append(k); });
    QCOMPARE(told.size(), 18);
    QCOMPARE(told.last(), 18);

    QCOMPARE(d->FCMaxPrevistaEsteira, qint16(180));
    QCOMPARE(d->FCMaxPrevistaCiclo, qint16(170));
    const TAmostra& a = d->Amostras[9]; // stage 2: 6 km/h
    // Sample 9 is the third sample of stage 2. The running total adds six samples at 5 km/h and
    // three at 6.
    QCOMPARE(a.DistanciaPerAmostra, 6 / 0.06 * (10 / 60.0));
    QCOMPARE(a.DistanciaPerEsteira, 6 * 5 / 0.06 * (10 / 60.0) + 3 * 6 / 0.06 * (10 / 60.0));
    // 6 km/h is 6/3,6 m/s, or 10 minutes a kilometre.
    QCOMPARE(a.Velocidade, 6 / 3.6);
    QCOMPARE(a.TempoKm, 10.0);
    QCOMPARE(a.DifVE, 0.5);
    // Differences at sample 1 are taken from zero, so they equal the whole VE of 20,5 and the
    // whole heart rate of 102.
    QCOMPARE(d->Amostras[1].DifVE, 20.5);
    QCOMPARE(d->Amostras[5].DifVE4, 2.0 - 3.5);
    QCOMPARE(a.DifFC, qint16(2));
    QCOMPARE(d->Amostras[1].DifFC, qint16(102));
    // VEMed only at whole minutes: the mean of the minute's six VE values.
    QCOMPARE(d->Amostras[6].VEMed, (20.5 + 21 + 21.5 + 22 + 22.5 + 23) / 6);
    QCOMPARE(d->Amostras[7].VEMed, 0.0);
    // At sample 9 the test time is 90 s and the stage-2 incline is 1,5.
    QCOMPARE(a.VO2RelCarga, TreadmillVO2(6, 1.5, 90));

    // The maxima come from sample 18: heart rate 100 + 2·18 = 136, and load 7 km/h at 18·10 = 180
    // s, or 3 minutes.
    QCOMPARE(d->FCMaxAtingida, qint16(136));
    QCOMPARE(d->FCMaxAmostra, 18);
    QCOMPARE(d->CargaMaxAtingida, 7.0);
    QCOMPARE(d->CargaMaxAmostra, 18);
    QCOMPARE(d->CargaMaxTempoSeg, 180.0);
    QCOMPARE(d->CargaMaxTempoMin, 3.0);
    QCOMPARE(d->FatorFCReservaTeste, 76);
    QCOMPARE(d->FatorFCReservaEsteira, 120);
    QCOMPARE(d->FatorReservaLV2, 90.0);
}

void TestEndOfTest::firstPassOnTheCycleErgometer()
{
    const TProtocolo p = RegularProtocol(u'C', watts, 3, 60);
    auto d = StagedEvaluation(p, 12, 10, [](int) { return 120; });
    d->Amostras[3].DistanciaPerAmostra = 7; // not a treadmill: left alone
    VerifySamples(*d, p, {10, 1.0});
    QCOMPARE(d->Amostras[3].DistanciaPerAmostra, 7.0);
    QCOMPARE(d->Amostras[3].Velocidade, 0.0);
    QCOMPARE(d->Amostras[8].VO2RelCarga, (75 * 12 + 300) / 70.0);
}

void TestEndOfTest::maximaTakeTheirLastSample()
{
    const TProtocolo p = RegularProtocol(u'E', kmh, 2, 60);
    // fc[0] is a filler so that fc[k] is the rate of sample k. 170 appears at samples 2 and 4, and
    // the later one, 4, is expected.
    const int fc[] = {0, 150, 170, 160, 170, 165, 120, 110, 100, 90, 80, 70, 60};
    auto d = StagedEvaluation(p, 12, 10, [&](int k) { return fc[k]; });
    d->FCMaxAtingida = 250; // left from before: the pass starts again from 0
    d->CargaMaxAtingida = 99;
    for (int k = 9; k <= 12; ++k) // recovery at load 0
        d->Amostras[k].Carga = 0;
    VerifySamples(*d, p, {10, 1.0});
    QCOMPARE(d->FCMaxAtingida, qint16(170));
    QCOMPARE(d->FCMaxAmostra, 4);
    QCOMPARE(d->CargaMaxAtingida, 6.0);
    // The load of 6 lasts to sample 8, the last before the recovery, so its time is 8·10 = 80 s.
    QCOMPARE(d->CargaMaxAmostra, 8);
    QCOMPARE(d->CargaMaxTempoSeg, 80.0);
}

void TestEndOfTest::veCorrection()
{
    const TProtocolo p = RegularProtocol(u'E', kmh, 2, 60);
    auto d = StagedEvaluation(p, 12, 10, [](int) { return 120; });
    // With a VE factor of 1,1, VE, its differences and the minute means are scaled.
    VerifySamples(*d, p, {10, 1.1});
    QCOMPARE(d->Amostras[2].VE, 21 * 1.1);
    QCOMPARE(d->Amostras[2].DifVE, 21 * 1.1 - 20.5 * 1.1);
    QCOMPARE(d->Amostras[6].VEMed, (20.5 + 21 + 21.5 + 22 + 22.5 + 23) * 1.1 / 6);
    QCOMPARE(d->Amostras[2].VE4, 21.0 * 21 * 21 * 21 / 10000000); // VE4 keeps the measured VE
}

void TestEndOfTest::projectedOrNot_data()
{
    QTest::addColumn<bool>("maximal");
    QTest::addColumn<bool>("regular");
    QTest::addColumn<int>("fcMax");
    QTest::addColumn<QChar>("ergometro");
    QTest::addColumn<bool>("projected");
    // Age 40 with this Individuo sets the expected limits at 180 on the treadmill and 170 on the
    // cycle. A heart rate exactly at the limit is still projected and one beat above it is not. In
    // these rows, maximal or irregular tests are not projected.
    QTest::newRow("submaximal, regular, below the age maximum")
        << false << true << 170 << QChar(u'E') << true;
    QTest::newRow("at the age maximum") << false << true << 180 << QChar(u'E') << true;
    QTest::newRow("above the treadmill age maximum") << false << true << 181 << QChar(u'E') << false;
    QTest::newRow("above the cycle age maximum") << false << true << 171 << QChar(u'C') << false;
    QTest::newRow("irregular stages") << false << false << 170 << QChar(u'E') << false;
    QTest::newRow("maximal") << true << true << 170 << QChar(u'E') << false;
}

void TestEndOfTest::projectedOrNot()
{
    QFETCH(bool, maximal);
    QFETCH(bool, regular);
    QFETCH(int, fcMax);
    QFETCH(QChar, ergometro);
    QFETCH(bool, projected);
    TDadosHeader header;
    header.Idade = 40;
    header.Individuo = QStringLiteral("ATIVO/ATLETA");
    header.FCMaxAtingida = static_cast<qint16>(fcMax);
    QCOMPARE(IsProjected(maximal, regular, header, ergometro), projected);
}

void TestEndOfTest::maximalTakesTheHighestLoad()
{
    const TProtocolo p = RegularProtocol(u'E', kmh, 9, 60);
    auto d = StagedEvaluation(p, 54, 10, RisingTo170);
    d->AmostrasAcrescidas = 7; // kept: only a projection sets them
    VerifySamples(*d, p, {10, 1.0});
    // VO2Maximo is taken from the sample with the highest load, here the last one, 54.
    TakeVO2MaximoFromHighestLoad(*d);
    QCOMPARE(d->CargaMaxAmostra, 54);
    QCOMPARE(d->VO2Maximo, d->Amostras[54].VO2RelCarga);
    QCOMPARE(d->AmostrasAcrescidas, 7);
}

void TestEndOfTest::submaximalTreadmillProjection()
{
    const TProtocolo p = RegularProtocol(u'E', kmh, 9, 60);
    auto d = StagedEvaluation(p, 54, 10, RisingTo170);
    VerifySamples(*d, p, {10, 1.0});
    QCOMPARE(d->FCMaxAtingida, qint16(170));
    QCOMPARE(d->FCMaxAmostra, 54);
    ProjectVO2Maximo(*d, p, 10);

    // 60/10 gives 6 samples a stage, and the 1 km/h step of each stage spread over them gives 1/6
    // a sample.
    QCOMPARE(d->AmostrasEstagio, 6);
    QCOMPARE(d->CargaAmostra, 1.0 / 6);
    // The heart rate rises by 0,5 a sample on average over the last 18 samples. Reaching 180 from
    // 170 thus takes (180 - 170)/0,5 = 20 samples, 20/6 gives 3 whole stages, and 20·10 = 200 s.
    QCOMPARE(d->MediaDifFC3m, 0.5);
    QCOMPARE(d->AmostrasAcrescidas, 20);
    QCOMPARE(d->EstagiosAcrescidos, 3);
    QCOMPARE(d->TempoAcrescidoSeg, 200);
    // 54 + 20 = 74 samples, or 740 s.
    QCOMPARE(d->TotalAmostrasProjetadas, 74);
    QCOMPARE(d->TempoTotalProjetadoSeg, 740);
    QCOMPARE(d->TempoTotalProjetadoMin, 740 / 60.0);
    // Three stages add 3 km/h to the load reached, giving 16, and raise the incline by 1,5 to 6,5.
    QCOMPARE(d->CargaAcrescida, 3.0);
    QCOMPARE(d->CargaMaxProjetada, 16.0);
    QCOMPARE(d->CargaKgfmMaxProjetada, 0.0);
    QCOMPARE(d->InclinacaoAcrescida, 1.5);
    QCOMPARE(d->InclinacaoProjetada, 6.5);
    QCOMPARE(d->VO2Maximo, TreadmillVO2(16, 6.5, 740));
}

void TestEndOfTest::noRiseAddsNothing()
{
    const TProtocolo p = RegularProtocol(u'E', kmh, 9, 60);
    // The rate rises 1 a sample to 161 at sample 36, then alternates 160 and 161, so the last 18
    // differences average 0 or less.
    auto d = StagedEvaluation(p, 54, 10, [](int k) { return k <= 36 ? 125 + k : 161 - (k - 36) % 2; });
    VerifySamples(*d, p, {10, 1.0});
    ProjectVO2Maximo(*d, p, 10);
    QVERIFY(d->MediaDifFC3m <= 0);
    QCOMPARE(d->AmostrasAcrescidas, 0);
    QCOMPARE(d->EstagiosAcrescidos, 0);
    QCOMPARE(d->CargaMaxProjetada, d->CargaMaxAtingida);
    // With nothing added, the projection keeps the load and time of the heart-rate maximum.
    QCOMPARE(d->TempoTotalProjetadoSeg, d->Amostras[d->FCMaxAmostra].TempoTotal);
}

void TestEndOfTest::shortTestCountsMissingSamplesAsNoRise()
{
    // 12 samples of 10 s: the three minutes would be 18 samples; the six before the test add 0.
    const TProtocolo p = RegularProtocol(u'E', kmh, 2, 60);
    auto d = StagedEvaluation(p, 12, 10, [](int k) { return 90 + 3 * k; });
    VerifySamples(*d, p, {10, 1.0});
    ProjectVO2Maximo(*d, p, 10);
    QCOMPARE(d->FCMaxAtingida, qint16(126));
    // DifFC: 93 at sample 1 (from no heart rate), then 3 for each of the 11 others.
    QCOMPARE(d->MediaDifFC3m, (93 + 11 * 3) / 18.0);
    // MediaDifFC3m is (93 + 33)/18 = 7, so the added samples are qRound(54/7) = qRound(7,71) = 8.
    QCOMPARE(d->AmostrasAcrescidas, qRound((180 - 126) / d->MediaDifFC3m));
}

void TestEndOfTest::cycleProjectionInKgf_data()
{
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<int>("rpm");
    QTest::newRow("kgfm at 60 rpm") << kgfm << 60;
    QTest::newRow("watts at 60 rpm") << watts << 60;
    QTest::newRow("kgfm at 0 rpm") << kgfm << 0;
    QTest::newRow("watts at 0 rpm") << watts << 0;
}

void TestEndOfTest::cycleProjectionInKgf()
{
    QFETCH(QString, unidade);
    QFETCH(int, rpm);
    const TProtocolo p = RegularProtocol(u'C', unidade, 9, 60, rpm);
    auto d = StagedEvaluation(p, 54, 10, [](int k) { return 100 + k; }); // 154, below 170
    VerifySamples(*d, p, {10, 1.0});
    ProjectVO2Maximo(*d, p, 10);
    // Rise 1 a sample: 16 samples more, 2 stages.
    QCOMPARE(d->AmostrasAcrescidas, 16);
    QCOMPARE(d->EstagiosAcrescidos, 2);
    const bool inKgf = unidade == kgfm;
    // In kgfm the expected projected load adds 1,0·0,98·rpm, and in watts it adds 50.
    QCOMPARE(d->CargaAcrescida, inKgf ? 1.0 : 50.0);
    const double projected = d->CargaMaxAtingida + (inKgf ? 1.0 * 0.98 * rpm : 50.0);
    QCOMPARE(d->CargaMaxProjetada, projected);
    // At 0 rpm the kgfm value is expected to be 0, and VO2Maximo must stay finite in all four
    // rows.
    QCOMPARE(d->CargaKgfmMaxProjetada, rpm ? projected / 0.98 / rpm : 0.0);
    QCOMPARE(d->VO2Maximo, (projected * 12 + 300) / 70);
    QVERIFY(std::isfinite(d->VO2Maximo));
}

void TestEndOfTest::stageShorterThanASampleStaysFinite()
{
    TProtocolo p = RegularProtocol(u'E', kmh, 3, 60);
    p.Estagios[1].Duracao = 5; // shorter than one 10-s sample
    auto d = StagedEvaluation(p, 12, 10, [](int k) { return 100 + k; });
    VerifySamples(*d, p, {10, 1.0});
    ProjectVO2Maximo(*d, p, 10);
    // 5/10 gives 0 samples a stage, so the load per sample and the added stages are 0.
    QCOMPARE(d->AmostrasEstagio, 0);
    QCOMPARE(d->CargaAmostra, 0.0);
    QCOMPARE(d->EstagiosAcrescidos, 0);
    QVERIFY(std::isfinite(d->VO2Maximo));
}

void TestEndOfTest::secondPassFillsEverySample()
{
    const TProtocolo p = RegularProtocol(u'E', kmh, 3, 60);
    auto d = StagedEvaluation(p, 18, 10, [](int k) { return 100 + 2 * k; });
    VerifySamples(*d, p, {10, 1.0});
    TakeVO2MaximoFromHighestLoad(*d);
    // The percentages are taken against first-pass values: the reached maximum of 136 and the
    // treadmill age maximum of 180.
    FillTestRelativeValues(*d, p.TipoErgometro);
    for (int k : {1, 9, 18}) {
        const TAmostra& a = d->Amostras[k];
        QCOMPARE(a.PFCMaxima, a.FC * 100.0 / 136);
        QCOMPARE(a.PFCLimiar, a.FC * 100.0 / 150);
        QCOMPARE(a.PFCLimiar1, a.FC * 100.0 / 130);
        QCOMPARE(a.PFCMaxIdade, a.FC * 100.0 / 180);
    }
    QCOMPARE(d->Amostras[19].PFCMaxima, 0.0); // nothing past the last sample
}

void TestEndOfTest::outOfRangeNumbersReadNothing()
{
    auto d = std::make_unique<TDados>();
    // Sample numbers above MaxAmostras or below 1 read as a default sample. Stage 0 and stages
    // past MaxEstagios read as a default stage with RPM 0, while stage 2 reads the protocol's 60.
    QCOMPARE(SampleAt(*d, MaxAmostras + 1), TAmostra());
    QCOMPARE(SampleAt(*d, -2), TAmostra());
    const TProtocolo p = RegularProtocol(u'C', kgfm, 3, 60);
    QCOMPARE(StageAt(p, 0).RPM, 0);
    QCOMPARE(StageAt(p, MaxEstagios + 1).RPM, 0);
    QCOMPARE(StageAt(p, 2).RPM, 60);
}

QTEST_APPLESS_MAIN(TestEndOfTest)
#include "test_endoftest.moc"
