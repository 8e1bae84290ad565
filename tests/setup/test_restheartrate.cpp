// The rest-heart-rate reader: its filter, and its conversation with a scripted Interface on
// virtual time.

#include "link/interfacepoller.h"
#include "setup/restheartrate.h"
#include "support/scriptedinterface.h"
#include "support/stricttest.h"

#include <QTest>

Q_DECLARE_METATYPE(HeartIcon)

namespace {

const QString Port = QStringLiteral("/dev/ttyUSB0");

// The heart period that gives the rate.
int PeriodOf(int bpm)
{
    return qRound(60000.0 / bpm);
}

struct Bench
{
    explicit Bench(QString portList = Port) : list(std::move(portList)) {}

    VirtualClock clock;
    ScriptedPorts ports{clock};
    QString list;
    InterfacePoller poller{ports.factory(), clock, [this] { return list; }, true};
    RestHeartRateReader reader;
};

} // namespace

class TestRestHeartRate : public StrictTest
{
    Q_OBJECT

private slots:
    void filter_data();
    void filter();
    void thirtyOneReadingsWithoutABeatBlankTheRate();
    void answeringInterfaceIsReadInTheFirstTick();
    void keepsReadingAndAcknowledging();
    void noSerialPorts();
    void moreThanTenFailuresSayTheInterfaceIsMissing();
};

void TestRestHeartRate::filter_data()
{
    QTest::addColumn<QList<int>>("periods");
    QTest::addColumn<QString>("value"); // shown after the last period; empty: nothing new shown
    QTest::addColumn<int>("rate");

    const auto beats = [](std::initializer_list<int> rates) {
        QList<int> periods;
        for (int bpm : rates)
            periods << PeriodOf(bpm);
        return periods;
    };
    QTest::newRow("mode of 60 60 61 60 62") << beats({60, 60, 61, 60, 62}) << "60" << 60;
    // Modes 61 61 61 61 61 61 61 60 60 60: their mean 60,7 is shown as its integer part.
    QTest::newRow("mean of the modes, integer part")
        << beats({61, 61, 61, 61, 61, 60, 60, 60, 60, 60}) << "60" << 60;
    QTest::newRow("a tie goes to the earliest slot") << beats({121, 120, 121, 120}) << "121" << 121;
    QTest::newRow("250 ms is 240 bpm") << QList<int>{250} << "240" << 240;
    QTest::newRow("240 ms (250 bpm) is ignored") << QList<int>{PeriodOf(70), 240} << "" << 70;
    QTest::newRow("2000 ms is 30 bpm") << QList<int>{2000} << "30" << 30;
    QTest::newRow("2034 ms (29 bpm) is ignored") << QList<int>{2034} << "" << 0;
    QTest::newRow("no beat keeps the rate") << QList<int>{PeriodOf(70), 0, 0} << "" << 70;
}

void TestRestHeartRate::filter()
{
    QFETCH(QList<int>, periods);
    QFETCH(QString, value);
    QFETCH(int, rate);
    RestHeartRateReader reader;
    RestHeartRateReader::Step step;
    for (int period : periods)
        step = reader.takePeriod(period);
    QCOMPARE(step.shown.value.value_or(QString()), value);
    QCOMPARE(reader.restHeartRate(), rate);
}

void TestRestHeartRate::thirtyOneReadingsWithoutABeatBlankTheRate()
{
    RestHeartRateReader reader;
    QCOMPARE(reader.takePeriod(PeriodOf(70)).shown.icon, std::optional(HeartIcon::On));
    RestHeartRateReader::Step step;
    for (int i = 1; i <= 30; ++i) {
        step = reader.takePeriod(0);
        QCOMPARE(step.shown.icon, std::optional(HeartIcon::Neutral));
        QVERIFY(!step.shown.value);
    }
    step = reader.takePeriod(0);
    QCOMPARE(step.shown.value, std::optional(NoRateText));
    QCOMPARE(step.shown.icon, std::optional(HeartIcon::Off));
    QVERIFY(step.discardInput);
    QCOMPARE(reader.restHeartRate(), 0);

    // Held no more, so no neutral heart; the next beat starts the counts again.
    QVERIFY(!reader.takePeriod(0).shown.icon);
    step = reader.takePeriod(PeriodOf(80));
    QCOMPARE(step.shown.value, std::optional(QStringLiteral("80")));
}

void TestRestHeartRate::answeringInterfaceIsReadInTheFirstTick()
{
    Bench bench;
    ScriptedLine& line = bench.ports.line(Port);
    auto script = AnswerAsInterface(line);
    script->heartLow = 700;
    script->heartHigh = 50; // 750 ms: 80 bpm

    const RestHeartRateShown shown = bench.reader.tick(bench.poller);

    QCOMPARE(bench.poller.linkState(), int(LinkReading));
    QCOMPARE(bench.poller.linkFailures(), 0);
    QCOMPARE(shown.value, std::optional(QStringLiteral("80")));
    QCOMPARE(shown.icon, std::optional(HeartIcon::On));
    QCOMPARE(shown.status, std::optional(QString()));
    // Scan (stop, stop, identify, identify), then identify, configure and start, each after a
    // purge and a pause, then one reading acknowledged.
    QCOMPARE(line.written(), FrameStop() + FrameStop() + FrameIdentify() + FrameIdentify() + FrameIdentify() +
                                 FrameConfigure() + FrameStart() + FrameAcknowledge());
    QCOMPARE(script->acknowledged, 1);
}

void TestRestHeartRate::keepsReadingAndAcknowledging()
{
    Bench bench;
    ScriptedLine& line = bench.ports.line(Port);
    auto script = AnswerAsInterface(line);
    bench.reader.tick(bench.poller);
    line.clearWritten();
    script->heartLow = 1000;
    script->heartHigh = 0; // 60 bpm
    RestHeartRateShown shown;
    for (int i = 0; i < 5; ++i)
        shown = bench.reader.tick(bench.poller);
    QCOMPARE(line.written(), FrameAcknowledge().repeated(5));
    // The reading already on its way still beats at 86 bpm, the next four at 60: the modes are
    // 86, 86, 86, 86 (a tie goes to the earliest slot), 60, 60, and their mean is 77,3.
    QCOMPARE(shown.value, std::optional(QStringLiteral("77")));
    QCOMPARE(bench.poller.linkState(), int(LinkReading));
}

void TestRestHeartRate::noSerialPorts()
{
    Bench bench{QString()};
    const RestHeartRateShown shown = bench.reader.tick(bench.poller);
    QCOMPARE(shown.status, std::optional(QStringLiteral("Portas Seriais\rnão encontradas!")));
    QVERIFY(!shown.value);
    QCOMPARE(bench.poller.linkState(), int(LinkDisconnected));
}

void TestRestHeartRate::moreThanTenFailuresSayTheInterfaceIsMissing()
{
    Bench bench;
    ScriptedLine& line = bench.ports.line(Port);
    auto script = AnswerAsInterface(line);
    bench.reader.tick(bench.poller);
    script->plugged = false;
    // The reading already on its way is still taken; then every tick fails, and the eleventh
    // failure in a row says the Interface is missing.
    RestHeartRateShown shown = bench.reader.tick(bench.poller);
    QCOMPARE(bench.poller.linkFailures(), 0);
    for (int failures = 1; failures <= 10; ++failures) {
        shown = bench.reader.tick(bench.poller);
        QCOMPARE(bench.poller.linkFailures(), failures);
        QVERIFY(!shown.status);
    }
    shown = bench.reader.tick(bench.poller);
    QCOMPARE(shown.status, std::optional(QStringLiteral("Interface do Aerion\r não encontrada!")));
    QCOMPARE(shown.value, std::optional(NoRateText));
    // The port stays open: the reader keeps trying on it.
    QCOMPARE(bench.poller.linkState(), int(LinkReading));
}

QTEST_GUILESS_MAIN(TestRestHeartRate)
#include "test_restheartrate.moc"
