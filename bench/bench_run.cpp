// The user-interface thread's work per sample of a live test: the heart-rate filter and the
// reading's bookkeeping, the sample, the panels and the live graph, painted in the real main
// window (offscreen, 1280 x 800). A whole test of 17280 samples (T = 5 s, 24 hours) runs on
// virtual time with readings every 100 ms from the simulated person; the cost of the reading that
// closes a sample (its step and the event processing that paints what changed) is measured
// around sample 100 and sample 17000, and the memory in use along the way. Costs are the user-
// interface thread's own processor time, which other programs on the machine do not inflate;
// the wall-clock medians are printed beside them.

#include "evaluation/evaluationrun.h"
#include "evaluation/grapharea.h"
#include "evaluation/livegraph.h"
#include "evaluation/rundialogs.h"
#include "personmodel.h"
#include "registries/protocolrules.h"
#include "station/liverunwindow.h"
#include "station/mainwindow.h"
#include "store/paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <random>
#include <time.h>
#include <vector>

namespace {

constexpr int SamplingPeriod = 5;
constexpr int ReadingMs = 100;

// Time that moves only when told to.
class StepClock final : public Clock
{
public:
    qint64 nowMs() const override { return m_now; }
    void sleepMs(int ms) override { m_now += ms; }
    void advance(qint64 ms) { m_now += ms; }

private:
    qint64 m_now = 0;
};

// Dialogs that are never seen: the stage-change window only counts.
class QuietDialogs final : public RunDialogs
{
public:
    std::optional<EvaluationSetup> setUp(TDados&, TProtocolo&) override { return EvaluationSetup{}; }
    bool waitForStart() override { return true; }
    bool countDown(int) override { return true; }
    void createStageWindow(StageWindowEvents) override {}
    void showStageWindow(const StageWarning&) override {}
    void hideStageWindow() override {}
    void releaseStageWindow() override {}
};

// Readings of the person: ventilation pulses and the heart period of each beat.
class Person
{
public:
    InterfaceReading next(qint64 atMs)
    {
        const double seconds = atMs / 1000.0;
        InterfaceReading reading;
        reading.good = true;
        m_pulses += m_model.ventilation(seconds) / 60.0 * (ReadingMs / 1000.0) / 0.027;
        reading.pulses = quint16(m_pulses);
        m_pulses -= reading.pulses;
        if (atMs >= m_nextBeatMs) {
            std::uniform_real_distribution<double> variation(-1.5, 1.5);
            const int period = int(std::lround(60000.0 / (m_model.heartRate(seconds) + variation(m_random))));
            m_nextBeatMs += period;
            reading.heartPeriod = quint16(period);
        }
        return reading;
    }

private:
    PersonModel m_model;
    std::mt19937 m_random{7};
    double m_pulses = 0;
    qint64 m_nextBeatMs = 300;
};

long ResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Processor time of the calling thread, in microseconds.
double ThreadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir root;
    InstallStationPaths(StationPaths::underRoot(root.path()));
    station::TfrmPrincipal window(
        {[] { return PortRef(); }, std::make_shared<StepClock>(), [] { return QString(); }, true});
    window.resize(1280, 800);
    window.SetRunPanelsVisible(true);
    window.show();
    QCoreApplication::processEvents();

    TProtocolo protocolo;
    protocolo.TipoErgometro = u'C';
    protocolo.UnidCarga = UnidWatts;
    protocolo.NumEstagios = 2;
    protocolo.Estagios[1] = TEstagio{600, 600, 100, 0, 0, 60, 0, 0};
    protocolo.Estagios[2] = TEstagio{85800, 86400, 200, 0, 0, 60, 0, 0};
    protocolo.DuracaoTotal = 86400;
    auto dados = std::make_unique<TDados>();
    dados->Idade = 30;
    dados->Peso = 70;
    dados->FCRepouso = 72;
    RunSettings settings;
    settings.samplingPeriod = SamplingPeriod;
    settings.meanHeartRate = true;
    settings.thirtySecondLine = true;
    settings.curves.ve4 = true;
    settings.curves.vo2 = true;
    settings.curves.fcMed = true;

    StepClock clock;
    LiveGraph graph;
    LiveRunWindow view(window, graph);
    QCoreApplication::processEvents();
    graph.setSize(window.graphArea()->graph()->size());
    QuietDialogs dialogs;
    EvaluationRun run(*dados, protocolo, settings, &clock, view, dialogs, graph);
    run.resetDisplays();
    run.showEmptyGraph();
    run.begin();

    Person person;
    std::vector<double> early, late, all, earlyWall, lateWall;
    std::vector<std::pair<int, long>> memory;
    double readingMicroseconds = 0;
    double slowest = 0;
    int slowestSample = 0;
    long readings = 0;
    QElapsedTimer whole;
    whole.start();
    RunOutcome outcome = RunOutcome::Running;
    while (outcome == RunOutcome::Running) {
        clock.advance(ReadingMs);
        const InterfaceReading reading = person.next(clock.nowMs());
        const int before = dados->NumAmostras;
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = ThreadMicroseconds();
        outcome = run.step(reading);
        QCoreApplication::processEvents();
        const double micro = ThreadMicroseconds() - cpuStart;
        const double wall = double(timer.nsecsElapsed()) / 1000.0;
        const int k = dados->NumAmostras;
        if (k == before) {
            readingMicroseconds += micro;
            ++readings;
            continue;
        }
        all.push_back(micro);
        if (micro > slowest) {
            slowest = micro;
            slowestSample = k;
        }
        if (k > 50 && k <= 150) {
            early.push_back(micro);
            earlyWall.push_back(wall);
        }
        if (k > 16950 && k <= 17050) {
            late.push_back(micro);
            lateWall.push_back(wall);
        }
        if (k % 2000 == 0 || k == 500 || k == MaxAmostras)
            memory.emplace_back(k, ResidentKilobytes());
    }

    QTextStream out(stdout);
    out << "live test, T = 5 s, " << dados->NumAmostras << " samples on virtual time ("
        << QString::number(whole.elapsed() / 1000.0, 'f', 1) << " s of real time)\n";
    out << "graph " << graph.size().width() << " x " << graph.size().height()
        << ", six curves; main window 1280 x 800, offscreen\n";
    out << "costs: processor time of the user-interface thread\n";
    out << "reading without a sample (mean):     " << QString::number(readingMicroseconds / readings, 'f', 1)
        << " us\n";
    const double atEarly = Median(early);
    const double atLate = Median(late);
    out << "sample around 100 (median of 100):   " << QString::number(atEarly / 1000.0, 'f', 3) << " ms\n";
    out << "sample around 17000 (median of 100): " << QString::number(atLate / 1000.0, 'f', 3) << " ms\n";
    out << "ratio 17000 / 100:                   " << QString::number(atLate / atEarly, 'f', 2) << '\n';
    out << "wall clock around 100 / 17000:       " << QString::number(Median(earlyWall) / 1000.0, 'f', 3)
        << " / " << QString::number(Median(lateWall) / 1000.0, 'f', 3) << " ms\n";
    out << "slowest sample of the test:          " << QString::number(slowest / 1000.0, 'f', 3)
        << " ms (sample " << slowestSample << ")\n";
    out << "samples over 16 ms:                  "
        << std::count_if(all.begin(), all.end(), [](double micro) { return micro > 16000; }) << '\n';
    for (const auto& [k, kb] : memory)
        out << "resident memory at sample " << k << ": " << QString::number(kb / 1024.0, 'f', 1) << " MB\n";
    return outcome == RunOutcome::Ended ? 0 : 1;
}
