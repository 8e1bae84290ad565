// The acquisition and the run on virtual time: time keeping, samples, stages, the stage-change
// warning, recovery, the end conditions, the heart-rate filter and the sample's values.

#include "core/format.h"
#include "evaluation/heartratefilter.h"
#include "evaluation/samplebuilder.h"
#include "evaluation/stopwatch.h"
#include "runfixture.h"
#include "support/messagerecorder.h"
#include "support/stricttest.h"

#include <QTest>

// Registers TProtocolo with Qt's meta-type system, which QTest::addColumn<TProtocolo> and QFETCH
// need for the protocol columns of the data-driven tests.
Q_DECLARE_METATYPE(TProtocolo)

namespace {

// A heart period of that many bpm.
int Period(int bpm)
{
    // Integer division truncates: 120 bpm gives 500 ms, 150 gives 400, 100 gives 600 and 130 gives
    // 461; bpm must not be zero.
    return 60000 / bpm;
}

// Default run settings with only the sampling period, in seconds, changed.
RunSettings Settings(int samplingPeriod)
{
    RunSettings settings;
    settings.samplingPeriod = samplingPeriod;
    return settings;
}

} // namespace

// Each private slot is a QTest function run in the order declared; a slot with a _data partner
// runs once per row the partner adds, fetching its columns by name. Most tests build a RunCase
// from a protocol and settings, feed it readings, and check the stored samples, the window's texts
// and the dialogs.
class TestAcquisition : public StrictTest
{
    Q_OBJECT

private slots:
    void stopwatch();
    void samplesEverySamplingPeriod_data();
    void samplesEverySamplingPeriod();
    void everySampleTakesTenReadingsASecond_data();
    void everySampleTakesTenReadingsASecond();
    void behindTimeCatchesUpOneSamplePerReading();
    void fallbackClockCountsReadings();
    void clockText_data();
    void clockText();
    void stageAdvancesPastItsEnd();
    void stageWarningFiveSecondsBefore_data();
    void stageWarningFiveSecondsBefore();
    void recoveryInTheLastStage();
    void confirmedRecoveryLoadIsCarried();
    void stageWindowLoadIsNotRecordedInRecovery();
    void endConditions_data();
    void endConditions();
    void fullSampleStoreEndsTheRun();
    void heartRateFilter_data();
    void heartRateFilter();
    void blankThenBeatTakesSlotOne();
    void meanHeartRate();
    void heartRateInSamplesAndPanels();
    void buildSample_data();
    void buildSample();
    void meanVentilationAtWholeMinutes();
    void thirtySecondLineAndLog();
    void typedHeartRate_data();
    void typedHeartRate();
    void heartRateSpin_data();
    void heartRateSpin();
    void displaysAtTheStart();
    void timeAxisPastTwoHours();
};

void TestAcquisition::stopwatch()
{
    VirtualClock clock(5000);
    TCFSTimer timer(&clock);
    QVERIFY(timer.hasCounter());
    QVERIFY(!timer.running());
    timer.Start();
    clock.advance(1234);
    timer.Lap();
    // Lap reads the time since Start without stopping the timer: 1234 ms.
    QCOMPARE(timer.ElapsedMs(), 1234);
    clock.advance(100);
    timer.Stop();
    clock.advance(900);
    QVERIFY(!timer.running());
    // Time after Stop is not counted, so the elapsed stays 1234 + 100 = 1334 ms although the clock
    // moved 900 ms more.
    QCOMPARE(timer.ElapsedMs(), 1334);
    // Without a clock the timer reports no high-resolution counter.
    QVERIFY(!TCFSTimer(nullptr).hasCounter());
}

void TestAcquisition::samplesEverySamplingPeriod_data()
{
    QTest::addColumn<int>("samplingPeriod");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("perMinute");

    // Samples fall at each whole multiple of the period up to the time fed: at T 7 and 65 s they
    // fall at 7, 14, ..., 63, nine of them, while samples per minute truncates 60 / 7 to 8; at T
    // 30 the sample at 120 s counts, giving four.
    QTest::newRow("T 10, 65 s") << 10 << 65 << 6 << 6;
    QTest::newRow("T 7, 65 s") << 7 << 65 << 9 << 8;
    QTest::newRow("T 5, 9 s") << 5 << 9 << 1 << 12;
    QTest::newRow("T 30, 120 s") << 30 << 120 << 4 << 2;
}

void TestAcquisition::samplesEverySamplingPeriod()
{
    QFETCH(int, samplingPeriod);
    QFETCH(int, seconds);
    QFETCH(int, samples);
    QFETCH(int, perMinute);

    RunCase c(MakeProtocol(u'C', UnidWatts, 600, {50}), Settings(samplingPeriod));
    QCOMPARE(c.feedUntil(seconds), RunOutcome::Running);
    QCOMPARE(c.settings.samplesPerMinute(), perMinute);
    QCOMPARE(c.dados->NumAmostras, samples);
    for (int k = 1; k <= samples; ++k) {
        QCOMPARE(c.sample(k).SeqAmostra, k);
        QCOMPARE(c.sample(k).TempoTotal, samplingPeriod * k);
    }
    // The slot after the last sample stays untouched, so its sequence number is 0.
    QCOMPARE(c.sample(samples + 1).SeqAmostra, 0);
}

void TestAcquisition::everySampleTakesTenReadingsASecond_data()
{
    QTest::addColumn<int>("firstReadingMs"); // after the stopwatch started
    QTest::addColumn<bool>("counter");       // high-resolution counter, or readings for time
    // The first reading falls anywhere from the stopwatch's start to a full reading period later;
    // no offset may change how many readings a sample gets.
    QTest::newRow("with the start") << 0 << true;
    QTest::newRow("1 ms after") << 1 << true;
    QTest::newRow("50 ms after") << 50 << true;
    QTest::newRow("99 ms after") << 99 << true;
    QTest::newRow("100 ms after") << 100 << true;
    QTest::newRow("without a counter") << 50 << false;
}

void TestAcquisition::everySampleTakesTenReadingsASecond()
{
    QFETCH(int, firstReadingMs);
    QFETCH(bool, counter);
    RunCase c(MakeProtocol(u'C', UnidWatts, 600, {50}), Settings(10), counter);
    // The same pulses in every reading, one reading every 100 ms from the first on.
    constexpr int Pulses = 5;
    c.clock.advance(firstReadingMs);
    // The first reading is stepped directly, at the offset, before the regular feeding.
    c.run->step(Reading(Pulses));
    while (c.dados->NumAmostras < 3)
        c.feed(Reading(Pulses));
    // A 10 s sample holds 100 readings of 5 pulses, 500 in all, whatever the offset or clock
    // source.
    for (int k = 1; k <= 3; ++k)
        QCOMPARE(c.sample(k).VEBruto, VEBruto(100 * Pulses, 0.027, 10));
    // As the first sample, its ventilation is a third of its raw value.
    QCOMPARE(c.sample(1).VE, VEBruto(100 * Pulses, 0.027, 10) / 3);
}

void TestAcquisition::behindTimeCatchesUpOneSamplePerReading()
{
    // Default settings sample every 10 s, as the 30 s third sample shows.
    RunCase c(MakeProtocol(u'C', UnidWatts, 600, {50}));
    // The readings stopped for 35 s, then come again.
    c.clock.advance(35000);
    // The first reading after the gap builds only sample 1, though 35 s have passed.
    c.run->step(Reading(30));
    QCOMPARE(c.dados->NumAmostras, 1);
    c.feed(Reading(30));
    c.feed(Reading(30));
    // Each further reading builds one more sample until the samples reach the 30 s mark.
    QCOMPARE(c.dados->NumAmostras, 3);
    c.feed(Reading(30));
    // The 40 s sample is not due yet, so this reading builds none.
    QCOMPARE(c.dados->NumAmostras, 3);
    QCOMPARE(c.sample(3).TempoTotal, 30);
    // The pulses of each reading went to the sample built with it.
    QCOMPARE(c.sample(2).VEBruto, VEBruto(30, 0.027, 10));
}

void TestAcquisition::fallbackClockCountsReadings()
{
    // Without a counter each good reading counts as 100 ms.
    RunCase c(MakeProtocol(u'C', UnidWatts, 600, {50}), Settings(10), false);
    for (int i = 0; i < 99; ++i)
        c.run->step(Reading(1));
    // 99 readings make 9.9 s, reported as 9 whole seconds, and no 10 s sample yet.
    QCOMPARE(c.run->elapsedSeconds(), 9);
    QCOMPARE(c.dados->NumAmostras, 0);
    // Failed reads do not count as time.
    c.run->step(Failure(1));
    QCOMPARE(c.run->elapsedSeconds(), 9);
    c.run->step(Reading(1));
    // The hundredth good reading reaches 10 s and builds sample 1 from all 100 pulses.
    QCOMPARE(c.run->elapsedSeconds(), 10);
    QCOMPARE(c.dados->NumAmostras, 1);
    QCOMPARE(c.sample(1).TempoTotal, 10);
    QCOMPARE(c.window.text(LiveValue::Clock), QStringLiteral("00:00:10"));
    QCOMPARE(c.sample(1).VEBruto, VEBruto(100, 0.027, 10));
}

void TestAcquisition::clockText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("clock");
    // 3725 s is 1 h, 2 min and 5 s; hours are not wrapped at 24, so 93600 s shows 26.
    QTest::newRow("3725 s") << 3725 << "01:02:05";
    QTest::newRow("59 min 59 s") << 3599 << "00:59:59";
    QTest::newRow("26 h") << 93600 << "26:00:00";
}

void TestAcquisition::clockText()
{
    QFETCH(int, seconds);
    QFETCH(QString, clock);
    // A 100000 s stage keeps the run going past the longest row's time.
    RunCase c(MakeProtocol(u'C', UnidWatts, 100000, {50}));
    c.clock.advance(qint64(seconds) * 1000);
    // One reading after the clock jump refreshes the clock text.
    c.run->step(Reading());
    QCOMPARE(c.window.text(LiveValue::Clock), clock);
}

void TestAcquisition::stageAdvancesPastItsEnd()
{
    // Three 60 s stages; a stage changes only after its end, not at it.
    RunCase c(MakeProtocol(u'C', UnidWatts, 60, {50, 75, 100}));
    c.feedUntil(61);
    QCOMPARE(c.dados->NumAmostras, 6);
    // The sample at 60 s still belongs to stage 1.
    for (int k = 1; k <= 6; ++k) {
        QCOMPARE(c.sample(k).Estagio, 1);
        QCOMPARE(c.sample(k).Carga, 50.0);
    }
    // Loads are shown with two decimals and a comma.
    QCOMPARE(c.window.text(LiveValue::Carga), QStringLiteral("50,00"));
    const int hidesBefore = c.dialogs.hides;
    c.feedUntil(71);
    QCOMPARE(c.sample(7).Estagio, 2);
    QCOMPARE(c.sample(7).Carga, 75.0);
    // kgfm follows from watts at 60 rpm, as in buildSample's rows where 150 W gives 150 / 0.98 /
    // 60.
    QCOMPARE(c.sample(7).CargaKgfm, WattsToKgf(75, 60));
    QCOMPARE(c.run->stage(), 2);
    // The stage change hides one dialog.
    QCOMPARE(c.dialogs.hides, hidesBefore + 1);
    QCOMPARE(c.window.text(LiveValue::Carga), QStringLiteral("75,00"));
}

void TestAcquisition::stageWarningFiveSecondsBefore_data()
{
    QTest::addColumn<TProtocolo>("protocolo");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("load");

    // In each row the warning shows the second stage's load with the caption of the protocol's
    // unit.
    QTest::newRow("watts") << MakeProtocol(u'C', UnidWatts, 60, {50, 75, 100}) << "Carga (watts)"
                           << "75,00";
    QTest::newRow("kgfm") << MakeProtocol(u'C', UnidKgfm, 60, {1, 1.5, 2}) << "Carga (kgfm)"
                          << "1,50";
    QTest::newRow("treadmill") << MakeProtocol(u'E', UnidKmh, 60, {8, 9.5, 11}) << "Carga (km/h)"
                               << "9,50";
}

void TestAcquisition::stageWarningFiveSecondsBefore()
{
    QFETCH(TProtocolo, protocolo);
    QFETCH(QString, caption);
    QFETCH(QString, load);

    RunCase c(protocolo);
    // Stages last 60 s, so the warning comes 5 s before the end, at 55 s, and not at 54.
    c.feedUntil(54);
    QVERIFY(c.dialogs.warnings.isEmpty());
    c.feedUntil(55);
    QCOMPARE(c.run->elapsedSeconds(), 55);
    QCOMPARE(c.dialogs.warnings.size(), 1);
    const StageWarning& warning = c.dialogs.warnings.first();
    // Two stages remain after the first, written with two digits.
    QCOMPARE(warning.remainingStages, QStringLiteral("02"));
    QCOMPARE(warning.remainingSeconds, 5);
    QCOMPARE(warning.loadCaption, caption);
    QCOMPARE(warning.loadText, load);
    // Once for that stage; the next stage's comes at 115 s.
    c.feedUntil(114);
    QCOMPARE(c.dialogs.warnings.size(), 1);
    c.feedUntil(115);
    QCOMPARE(c.dialogs.warnings.size(), 2);
    QCOMPARE(c.dialogs.warnings.last().remainingStages, QStringLiteral("01"));
}

void TestAcquisition::recoveryInTheLastStage()
{
    // Two 60 s stages, so the protocol's time ends at 120 s.
    RunCase c(MakeProtocol(u'C', UnidWatts, 60, {50, 75}));
    c.feedUntil(70);
    QCOMPARE(c.run->stage(), 2);
    // The request takes effect on the next feed.
    c.run->requestRecovery();
    QCOMPARE(c.feed(), RunOutcome::Running);
    QVERIFY(c.run->recovery());
    // Recovery shows the load as a bare 0, unlike the two-decimal text of a confirmed load.
    QCOMPARE(c.window.text(LiveValue::Carga), QStringLiteral("0"));
    QCOMPARE(
        c.window.text(LiveValue::Status),
        QStringLiteral("Recuperação com Cargas Zeradas... (Pressione SHIFT+ESC para Encerrar a Avaliação)"));
    // The recovery button goes; the end button stays.
    QVERIFY(!c.window.recoveryButton);
    QVERIFY(c.window.endButton);
    // However recovery began, the load panel's spin and OK buttons are there.
    QVERIFY(c.window.loadEntry);
    QCOMPARE(c.dialogs.warnings.size(), 1); // the one at 55 s; none for the last stage now

    const int last = c.dados->NumAmostras;
    // Recovery does not lengthen the run: it still ends at 120 s, with 12 samples.
    QCOMPARE(c.feedUntil(130), RunOutcome::Ended);
    QCOMPARE(c.run->elapsedSeconds(), 120);
    QCOMPARE(c.dados->NumAmostras, 12);
    for (int k = last + 1; k <= 12; ++k) {
        // Recovery samples keep stage number 2 with both loads zero.
        QCOMPARE(c.sample(k).Estagio, 2);
        QCOMPARE(c.sample(k).Carga, 0.0);
        QCOMPARE(c.sample(k).CargaKgfm, 0.0);
    }
}

void TestAcquisition::confirmedRecoveryLoadIsCarried()
{
    // A kgfm protocol; recovery begins at 15 s, after sample 1 was built.
    RunCase c(MakeProtocol(u'C', UnidKgfm, 60, {2, 3}));
    c.feedUntil(15);
    c.run->requestRecovery();
    c.feed();
    // The typed load uses a comma decimal and is shown with two decimals.
    c.run->confirmLoad(QStringLiteral("1,5"));
    QCOMPARE(c.window.text(LiveValue::Carga), QStringLiteral("1,50"));
    c.feedUntil(45);
    for (int k = 2; k <= 4; ++k) {
        QCOMPARE(c.sample(k).CargaKgfm, 1.5);
        // Samples 2 to 4, at 20 to 40 s, hold 1.5 kgfm and its watts at 60 rpm, 1.5 × 0.98 × 60,
        // and keep stage 1.
        QCOMPARE(c.sample(k).Carga, KgfToWatts(1.5, 60));
        QCOMPARE(c.sample(k).Estagio, 1);
    }
    // Text that doesn't parse counts as load 0, shown as 0,00 and stored in the next sample.
    c.run->confirmLoad(QStringLiteral("abc"));
    QCOMPARE(c.window.text(LiveValue::Carga), QStringLiteral("0,00"));
    c.feedUntil(55);
    QCOMPARE(c.sample(5).CargaKgfm, 0.0);
}

void TestAcquisition::stageWindowLoadIsNotRecordedInRecovery()
{
    RunCase c(MakeProtocol(u'C', UnidWatts, 60, {50, 75}));
    // At 56 s the warning for stage 2 has already been shown.
    c.feedUntil(56);
    // Before recovery, taking the load from the stage window changes the shown load.
    c.run->takeStageWindowLoad(QStringLiteral("75,00"));
    QCOMPARE(c.window.text(LiveValue::Carga), QStringLiteral("75,00"));
    c.run->requestRecovery();
    c.feed();
    // In recovery the same call leaves the bare 0 in place.
    c.run->takeStageWindowLoad(QStringLiteral("75,00"));
    QCOMPARE(c.window.text(LiveValue::Carga), QStringLiteral("0"));
}

void TestAcquisition::endConditions_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("samples");

    // Every row starts from 35 s, when three samples are stored; only the protocol's time adds
    // more.
    QTest::newRow("protocol's time") << "time" << int(RunOutcome::Ended) << 12;
    QTest::newRow("Encerrar") << "end" << int(RunOutcome::Ended) << 3;
    // Twenty failed reads in a row keep the run going; the twenty-first loses the communication.
    QTest::newRow("20 failures") << "20 failures" << int(RunOutcome::Running) << 3;
    QTest::newRow("21 failures") << "21 failures" << int(RunOutcome::CommunicationLost) << 3;
    QTest::newRow("port gone") << "port" << int(RunOutcome::CommunicationLost) << 3;
}

void TestAcquisition::endConditions()
{
    QFETCH(QString, how);
    QFETCH(int, outcome);
    QFETCH(int, samples);

    RunCase c(MakeProtocol(u'C', UnidWatts, 60, {50, 75}));
    c.feedUntil(35);
    RunOutcome result = RunOutcome::Running;
    if (how == QLatin1String("time")) {
        result = c.feedUntil(200);
        QCOMPARE(c.run->elapsedSeconds(), 120);
    } else if (how == QLatin1String("end")) {
        c.run->requestEnd();
        result = c.feed();
    } else if (how.endsWith(QLatin1String("failures"))) {
        // The failure count is the row name's first word.
        const int failures = how.section(u' ', 0, 0).toInt();
        // Feeding stops as soon as the run leaves Running.
        for (int n = 1; n <= failures && result == RunOutcome::Running; ++n)
            result = c.feed(Failure(n));
    } else {
        // A reading with the port closed loses the communication at once.
        InterfaceReading gone;
        gone.portOpen = false;
        result = c.feed(gone);
    }
    QCOMPARE(int(result), outcome);
    QCOMPARE(c.dados->NumAmostras, samples);
    if (how == QLatin1String("21 failures")) {
        // Lost communication turns both sensor icons red.
        QCOMPARE(c.window.icons.interfaceCode, int(SensorRed));
        QCOMPARE(c.window.icons.heartCode, int(SensorRed));
    }
}

void TestAcquisition::fullSampleStoreEndsTheRun()
{
    // One stage of 200000 s, so only the sample store can end the run here.
    RunCase c(MakeProtocol(u'C', UnidWatts, 200000, {50}), Settings(10));
    // Only the last slot of the store is free.
    c.dados->NumAmostras = MaxAmostras - 1;
    // Half a second before that slot's time nothing is built and the run keeps going.
    c.clock.advance(qint64(MaxAmostras) * 10 * 1000 - 500);
    QCOMPARE(c.run->step(Reading()), RunOutcome::Running);
    QCOMPARE(c.dados->NumAmostras, MaxAmostras - 1);
    // Building the sample in the last slot ends the run.
    QCOMPARE(c.feedUntil(MaxAmostras * 10 + 1), RunOutcome::Ended);
    QCOMPARE(c.dados->NumAmostras, MaxAmostras);
    QCOMPARE(c.sample(MaxAmostras).TempoTotal, MaxAmostras * 10);
    QCOMPARE(c.window.text(LiveValue::Clock), QStringLiteral("48:00:00"));
}

void TestAcquisition::heartRateFilter_data()
{
    QTest::addColumn<QList<int>>("periods");
    QTest::addColumn<int>("filtered");
    QTest::addColumn<bool>("blank");

    // Each row feeds one period in ms per reading, with no pulses; before any accepted beat the
    // panel keeps the rest rate, 70.
    QTest::newRow("500 ms from the first reading") << QList<int>{500} << 120 << false;
    // Two periods twice each tie for the mode; the value in the lower slot, the first beat's 120,
    // is shown.
    QTest::newRow("mode tie: lowest slot wins") << QList<int>{500, 496, 500, 496} << 120 << false;
    // 240 bpm (250 ms) is still taken; 250 bpm (240 ms) and under 30 bpm (2034 ms) are not,
    // leaving 70.
    QTest::newRow("240 bpm taken") << QList<int>{250} << 240 << false;
    QTest::newRow("250 bpm ignored") << QList<int>{240} << 70 << false;
    QTest::newRow("29 bpm ignored") << QList<int>{2034} << 70 << false;
    // Up to 30 readings without a beat keep the last rate; the thirty-first blanks it: -- on the
    // panel, 0,0 for the percentage and the heart off.
    QTest::newRow("30 readings without a beat") << (QList<int>{500} + QList<int>(30, 0)) << 120 << false;
    QTest::newRow("31 readings without a beat") << (QList<int>{500} + QList<int>(31, 0)) << 0 << true;
}

void TestAcquisition::heartRateFilter()
{
    QFETCH(QList<int>, periods);
    QFETCH(int, filtered);
    QFETCH(bool, blank);

    // A treadmill protocol, so the age maximum is 190.
    RunCase c(MakeProtocol(u'E', UnidKmh, 600, {8}));
    QCOMPARE(c.window.text(LiveValue::FC), QStringLiteral("70"));
    for (int period : periods)
        c.feed(Reading(0, period));
    QCOMPARE(c.window.text(LiveValue::FC), blank ? QStringLiteral("--") : QString::number(filtered));
    // The treadmill's maximum by age: 220 - 30.
    QCOMPARE(c.window.text(LiveValue::PFCMax),
             blank ? QStringLiteral("0,0") : Format("%4.1f", filtered * 100.0 / 190));
    if (blank)
        QCOMPARE(c.window.heart, HeartPicture::Off);
}

void TestAcquisition::blankThenBeatTakesSlotOne()
{
    HeartRateFilter filter;
    filter.reset(70);
    for (int i = 0; i < 5; ++i)
        filter.take(quint16(Period(100)));
    filter.take(quint16(Period(150))); // slot 1
    filter.take(quint16(Period(150))); // slot 2
    for (int i = 0; i < 30; ++i)
        QVERIFY(filter.take(0).valid);
    const HeartRateFilter::Step blank = filter.take(0); // slot 3 gets 0
    QVERIFY(!blank.valid);
    QCOMPARE(blank.picture, HeartPicture::Off);
    QCOMPARE(filter.filtered(), 0);
    // The counts start again at 1, and both rings are read from their slot 1: the beat ring's
    // holds 150, the mode ring's the first mode of the run, 100. The new beat shows only later.
    const HeartRateFilter::Step next = filter.take(quint16(Period(130)));
    QVERIFY(next.valid && next.updated);
    QCOMPARE(next.picture, HeartPicture::On);
    QCOMPARE(filter.filtered(), 100);
}

void TestAcquisition::meanHeartRate()
{
    RunSettings settings;
    settings.meanHeartRate = true;
    RunCase c(MakeProtocol(u'C', UnidWatts, 600, {50}), settings);
    // No mean before any beat.
    QCOMPARE(c.window.text(LiveValue::FCMed), QStringLiteral("--"));
    // Ten beats of 100 and 120 bpm: the plain mean of the last ten.
    for (int i = 0; i < 10; ++i)
        c.feed(Reading(0, Period(i % 2 ? 120 : 100)));
    QCOMPARE(c.window.text(LiveValue::FCMed), QStringLiteral("110"));
    // A rate out of range repeats the one before it.
    c.feed(Reading(0, 240));
    // The window drops its first 100 and adds a repeated 120: four 100s and six 120s make 1120 /
    // 10 = 112.
    QCOMPARE(c.window.text(LiveValue::FCMed), QStringLiteral("112"));
    c.feedUntil(10, Reading(0, Period(100)));
    // Samples carry the mean when it is switched on.
    QVERIFY(c.sample(1).FCMed > 0);
}

void TestAcquisition::heartRateInSamplesAndPanels()
{
    RunCase c(MakeProtocol(u'C', UnidWatts, 600, {50}));
    // Until the first accepted beat the samples carry the rate at rest.
    c.feedUntil(10, Reading(3, 240));
    // A 240 ms period is 250 bpm, out of range, so sample 1 keeps 70.
    QCOMPARE(int(c.sample(1).FC), 70);
    QCOMPARE(c.window.icons.heartCode, int(SensorGreen));
    // A reading with pulses but no beat shows the normal heart picture and a yellow heart icon.
    c.feed(Reading(3, 0));
    QCOMPARE(c.window.heart, HeartPicture::Normal);
    QCOMPARE(c.window.icons.heartCode, int(SensorYellow));
    // An accepted beat of 400 ms, 150 bpm, lights the heart and turns its icon green.
    c.feed(Reading(3, Period(150)));
    QCOMPARE(c.window.heart, HeartPicture::On);
    QCOMPARE(c.window.icons.heartCode, int(SensorGreen));
    QCOMPARE(c.window.icons.interfaceCode, int(SensorGreen));
    // A reading without pulses turns the interface icon yellow.
    c.feed(Reading(0, 0));
    QCOMPARE(c.window.icons.interfaceCode, int(SensorYellow));
    c.feedUntil(20, Reading(0, Period(150)));
    QCOMPARE(int(c.sample(2).FC), 150);
    // The highest rate reached and its sample number are kept in the run data.
    QCOMPARE(c.dados->FCMaxAtingida, 150);
    QCOMPARE(c.dados->FCMaxAmostra, 2);
    // A sample's percentage is of the highest rate reached so far: 70 of 70, then 150 of 150, both
    // 100 %.
    QCOMPARE(c.sample(1).PFCMaxima, 70 * 100.0 / 70);
    QCOMPARE(c.sample(2).PFCMaxima, 100.0);
    // The cycle's maximum by age: 210 - 30.
    QCOMPARE(c.window.text(LiveValue::PFCMax), Format("%4.1f", 150 * 100.0 / 180));
}

void TestAcquisition::buildSample_data()
{
    QTest::addColumn<TProtocolo>("protocolo");
    QTest::addColumn<int>("samplingPeriod");
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("pulses");
    QTest::addColumn<double>("carga");
    QTest::addColumn<double>("cargaKgfm");
    QTest::addColumn<double>("veBruto");
    QTest::addColumn<double>("ve");
    QTest::addColumn<double>("vo2");

    // Cycle VO2 per kg follows (watts × 12 + 300) / weight with a weight of 75: 150 W gives 2100 /
    // 75 = 28, 100 W gives 20. 100 pulses at IC 0,027 over 10 s give 16.2, and the first sample's
    // VE is a third of it, 5.4.
    QTest::newRow("100 pulses, IC 0,027, T 10") << MakeProtocol(u'C', UnidWatts, 600, {150}) << 10 << 1 << 100
                                                << 150.0 << 150 / 0.98 / 60 << 16.2 << 5.4 << 28.0;
    // 2 kgfm at 60 rpm is 2 × 0.98 × 60 = 117.6 W; at 0 rpm the kgfm of a watts load is 0.
    QTest::newRow("kgfm 2 at 60 rpm") << MakeProtocol(u'C', UnidKgfm, 600, {2}) << 10 << 1 << 0 << 117.6
                                      << 2.0 << 0.0 << 0.0 << (117.6 * 12 + 300) / 75;
    QTest::newRow("watts at 0 rpm") << MakeProtocol(u'C', UnidWatts, 600, {100}, 0) << 10 << 1 << 0 << 100.0
                                    << 0.0 << 0.0 << 0.0 << 20.0;
    // Sample 60 falls at 600 s, within the single 900 s stage, with 1 % incline.
    QTest::newRow("treadmill 10 km/h, 1 %, 600 s")
        << MakeProtocol(u'E', UnidKmh, 900, {10}, 0, 1) << 10 << 60 << 0 << 10.0 << 0.0 << 0.0 << 0.0
        << ((1000 * 0.000525542 + 31.63 + 2.209) * 0.85 + 1.4) * 1.05;
}

void TestAcquisition::buildSample()
{
    QFETCH(TProtocolo, protocolo);
    QFETCH(int, samplingPeriod);
    QFETCH(int, sample);
    QFETCH(int, pulses);
    QFETCH(double, carga);
    QFETCH(double, cargaKgfm);
    QFETCH(double, veBruto);
    QFETCH(double, ve);
    QFETCH(double, vo2);

    auto dados = std::make_unique<TDados>();
    dados->Peso = 75;
    dados->Individuo = QStringLiteral("ATIVO");
    // The slots before the target are counted as taken, so the build writes slot sample.
    dados->NumAmostras = sample - 1;
    int stage = 1;
    SampleInputs inputs;
    inputs.samplingPeriod = samplingPeriod;
    inputs.pulses = quint16(pulses);
    inputs.fc = 120;
    QVERIFY(!BuildSample(*dados, protocolo, stage, inputs));
    const TAmostra& a = dados->Amostras[sample];
    QCOMPARE(dados->NumAmostras, sample);
    QCOMPARE(a.TempoTotal, samplingPeriod * sample);
    QCOMPARE(a.Estagio, 1);
    // Doubles are compared within 1e-9 since the expected values are computed.
    QVERIFY(qAbs(a.Carga - carga) < 1e-9);
    QVERIFY(qAbs(a.CargaKgfm - cargaKgfm) < 1e-9);
    QVERIFY(qAbs(a.VEBruto - veBruto) < 1e-9);
    QVERIFY(qAbs(a.VE - ve) < 1e-9);
    QVERIFY(qAbs(a.VO2RelCarga - vo2) < 1e-9);
    QCOMPARE(a.VE4, VE4(a.VE));
    QCOMPARE(int(a.FC), 120);
    if (protocolo.TipoErgometro == u'E') {
        QCOMPARE(a.Inclinacao, 1.0);
        // The treadmill row's VO2 reads 32.14 to two places.
        QCOMPARE(QString::number(a.VO2RelCarga, 'f', 2), QStringLiteral("32.14"));
    }
}

void TestAcquisition::meanVentilationAtWholeMinutes()
{
    RunCase c(MakeProtocol(u'C', UnidWatts, 600, {50}));
    // Twelve samples at T 10; mean ventilation is stored only in the samples at whole minutes, 60
    // and 120 s.
    c.feedUntil(125, Reading(10));
    for (int k = 1; k <= 12; ++k)
        QCOMPARE(c.sample(k).VEMed != 0.0, k == 6 || k == 12);
    QCOMPARE(c.window.text(LiveValue::VEMed), Format("%4.1f", c.sample(12).VEMed));
    QVERIFY(c.sample(12).VEMed > 0);
    c.feedUntil(135, Reading(20));
    // Between whole minutes the mean panel keeps sample 12's value while the VE panel shows the
    // newest sample.
    QCOMPARE(c.window.text(LiveValue::VEMed), Format("%4.1f", c.sample(12).VEMed));
    QCOMPARE(c.window.text(LiveValue::VE), Trim(Format("%6.1f", c.sample(13).VE)));
}

void TestAcquisition::thirtySecondLineAndLog()
{
    RunSettings settings;
    settings.heartRateLog = true;
    settings.meanHeartRate = true;
    RunCase c(MakeProtocol(u'C', UnidWatts, 600, {50}), settings);
    // Before 30 s there is no 30-second line; at 31 s it shows the 30 s time and rate.
    c.feedUntil(25, Reading(10, Period(120)));
    QCOMPARE(c.window.text(LiveValue::FC30s), QString());
    c.feedUntil(31, Reading(10, Period(120)));
    QCOMPARE(c.window.text(LiveValue::FC30s), QStringLiteral("| 00:00:30 - FC 120 (bmp) | "));
    const QStringList& log = c.run->heartRateLog();
    // A header and one line per sample at 10, 20 and 30 s: sequence, VE, rate and mean rate,
    // separated by semicolons.
    QCOMPARE(log.size(), 4);
    QCOMPARE(log.first(), QStringLiteral("SeqAmostra;VE;FC; FCMed"));
    QCOMPARE(log.at(3),
             QStringLiteral("3;") + Trim(Format("%6.1f", c.sample(3).VE)) + QStringLiteral(";120;120"));
}

void TestAcquisition::typedHeartRate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // Whole rates from 0 to 240 are taken; 250 and a fraction are refused with an error message.
    QTest::newRow("240") << "240" << true;
    QTest::newRow("250") << "250" << false;
    QTest::newRow("0") << "0" << true;
    QTest::newRow("not whole") << "7,5" << false;
}

void TestAcquisition::typedHeartRate()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);

    MessageRecorder messages;
    RunSettings settings;
    settings.heartRateAutomatic = false;
    RunCase c(MakeProtocol(u'C', UnidWatts, 600, {50}), settings);
    QVERIFY(c.window.heartRateEntry);
    QCOMPARE(c.run->confirmHeartRate(typed), accepted);
    // A refused rate shows exactly one message.
    QCOMPARE(messages.messages().size(), accepted ? 0 : 1);
    if (!accepted) {
        QCOMPARE(messages.messages().first().caption, QStringLiteral("Erro"));
        QCOMPARE(messages.takeText(), QStringLiteral("A Frequência Cardíaca informada não é válida!"));
        return;
    }
    QCOMPARE(c.window.text(LiveValue::FC), typed);
    // The percentage uses the cycle's age maximum of 180.
    QCOMPARE(c.window.text(LiveValue::PFCMax), Format("%4.1f", typed.toInt() * 100.0 / 180));
    // The samples take the typed rate; the receiver's beats change nothing.
    c.feedUntil(10, Reading(0, Period(100)));
    QCOMPARE(int(c.sample(1).FC), typed.toInt());
    // After a feed a typed 0 shows as --, while right after confirming it shows 0.
    QCOMPARE(c.window.text(LiveValue::FC), typed == QLatin1String("0") ? QStringLiteral("--") : typed);
}

void TestAcquisition::heartRateSpin_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("to");
    // Steps of one, held within 0 to 240.
    QTest::newRow("up") << "120" << 1 << "121";
    QTest::newRow("up at 240") << "240" << 1 << "240";
    QTest::newRow("down") << "120" << -1 << "119";
    QTest::newRow("down at 0") << "0" << -1 << "0";
}

void TestAcquisition::heartRateSpin()
{
    QFETCH(QString, from);
    QFETCH(int, delta);
    QFETCH(QString, to);
    RunSettings settings;
    settings.heartRateAutomatic = false;
    RunCase c(MakeProtocol(u'C', UnidWatts, 600, {50}), settings);
    QVERIFY(c.run->confirmHeartRate(from));
    c.run->stepHeartRate(delta);
    QCOMPARE(c.window.text(LiveValue::FC), to);
}

void TestAcquisition::displaysAtTheStart()
{
    RunSettings settings;
    settings.thirtySecondLine = true;
    // A treadmill protocol of two stages with 2 % incline and the 30-second line on.
    RunCase c(MakeProtocol(u'E', UnidKmh, 60, {8.5, 10}, 0, 2), settings);
    QCOMPARE(c.window.text(LiveValue::Clock), QStringLiteral("00:00:00"));
    QCOMPARE(c.window.text(LiveValue::VE), QStringLiteral("0,0"));
    QCOMPARE(c.window.text(LiveValue::VEMed), QStringLiteral("0,0"));
    QCOMPARE(c.window.text(LiveValue::FCMed), QStringLiteral("--"));
    QCOMPARE(c.window.text(LiveValue::VO2), QStringLiteral("0,0"));
    QCOMPARE(c.window.text(LiveValue::FC30s), QString());
    // The rest rate as if typed, stage 1's load and incline.
    QCOMPARE(c.window.text(LiveValue::FC), QStringLiteral("70"));
    QCOMPARE(c.window.text(LiveValue::PFCMax), Format("%4.1f", 70 * 100.0 / 190));
    QCOMPARE(c.window.text(LiveValue::Carga), QStringLiteral("8,50"));
    // The incline is padded to six characters.
    QCOMPARE(c.window.text(LiveValue::Inclinacao), QStringLiteral("  2,00"));
    QCOMPARE(c.window.text(LiveValue::Status),
             QStringLiteral("Coletando... (SHIFT+F2 - Finalizar Avaliação e Iniciar Recuperação com Cargas "
                            "Zeradas | SHIFT+ESC - Encerrar a Avaliação)"));
    QCOMPARE(c.window.loadCaption, QStringLiteral("Carga (km/h)"));
    QVERIFY(c.window.treadmill);
    QVERIFY(c.window.thirtySecondLine);
    // The rate entry shows only in manual rate mode, as typedHeartRate checks, and the load entry
    // only in recovery.
    QVERIFY(!c.window.loadEntry);
    QVERIFY(!c.window.heartRateEntry);
    QVERIFY(c.window.recoveryButton && c.window.endButton);
    // Age maxima: 190 for the treadmill and 180 for the cycle.
    QCOMPARE(c.dados->FCMaxPrevistaEsteira, 190);
    QCOMPARE(c.dados->FCMaxPrevistaCiclo, 180);
    // Nothing is drawn until showEmptyGraph.
    QCOMPARE(c.window.drawings, 0);
    c.run->showEmptyGraph();
    QCOMPARE(c.window.drawings, 1);
    QVERIFY(c.graph.grafico().drawnOnce);
}

void TestAcquisition::timeAxisPastTwoHours()
{
    // A 20000 s stage keeps the run going past 10800 s.
    RunCase c(MakeProtocol(u'C', UnidWatts, 20000, {50}));
    const auto timeAxis = [&c] { return c.graph.grafico().horizontal.series[1].scaleMax; };
    // Up to two hours the time axis ends at 7200 s.
    c.feedUntil(7201);
    QCOMPARE(timeAxis(), 7200.0);
    // Half-hour steps from there, not one per sample.
    c.feedUntil(7211);
    QCOMPARE(timeAxis(), 9000.0);
    // Sample 900 falls at 9000 s, still inside the 9000 axis; the next, at 9010 s, moves it to
    // 10800.
    c.feedUntil(9001);
    QCOMPARE(c.dados->NumAmostras, 900);
    QCOMPARE(timeAxis(), 9000.0);
    c.feedUntil(9011);
    QCOMPARE(timeAxis(), 10800.0);
}

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestAcquisition)
#include "test_acquisition.moc"
