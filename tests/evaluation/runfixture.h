#pragma once

// Stand-ins for what an evaluation run talks to (the main window, the dialogs, the reading
// source), protocols to run, and a fixture that runs an EvaluationRun on virtual time.

#include "core/formulas.h"
#include "core/records.h"
#include "evaluation/evaluationrun.h"
#include "evaluation/livegraph.h"
#include "evaluation/rundialogs.h"
#include "evaluation/runwindow.h"
#include "link/sensorstatus.h"
#include "core/loadunits.h"
#include "support/virtualclock.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <memory>

// The main window as the run sees it: what it was last told, and in which order.
class RecordingWindow : public RunWindow
{
public:
    bool commandsEnabled = true;
    bool polling = true;
    SensorIcons icons{SensorGreen, SensorGreen, {}};
    bool runPanels = false;
    QString personName;
    QString loadCaption;
    bool treadmill = false;
    bool thirtySecondLine = false;
    QMap<LiveValue, QString> texts;
    HeartPicture heart = HeartPicture::Disabled;
    bool heartRateEntry = false;
    bool loadEntry = false;
    bool recoveryButton = false;
    bool endButton = false;
    int drawings = 0;
    QString journalWarning;      // as shown now (empty: none)
    QStringList journalWarnings; // every change
    QStringList events;          // "commands on", "polling off", ...

    void setCommandsEnabled(bool on) override
    {
        commandsEnabled = on;
        events << (on ? QStringLiteral("commands on") : QStringLiteral("commands off"));
    }
    void enableSensorPolling(bool on) override
    {
        polling = on;
        events << (on ? QStringLiteral("polling on") : QStringLiteral("polling off"));
        if (!on)
            icons.interfaceCode = icons.heartCode = SensorGrey;
    }
    int sensorIcon(int group) const override { return icons.code(group); }
    void setSensorIcon(int group, int code) override
    {
        (group == SensorInterface ? icons.interfaceCode : icons.heartCode) = code;
    }
    void showRunPanels() override { runPanels = true; }
    void setPersonName(const QString& name) override { personName = name; }
    void prepareLivePanels(const QString& caption, bool onTreadmill, bool line) override
    {
        loadCaption = caption;
        treadmill = onTreadmill;
        thirtySecondLine = line;
    }
    void showValue(LiveValue value, const QString& text) override { texts[value] = text; }
    void showHeart(HeartPicture picture) override { heart = picture; }
    void showHeartRateEntry(bool shown) override { heartRateEntry = shown; }
    void showLoadEntry(bool shown) override { loadEntry = shown; }
    void setRunButtons(bool recovery, bool end) override
    {
        recoveryButton = recovery;
        endButton = end;
    }
    void graphDrawn() override { ++drawings; }
    void showJournalWarning(const QString& text) override
    {
        journalWarning = text;
        journalWarnings << text;
    }

    QString text(LiveValue value) const { return texts.value(value); }
};

// The dialogs, answering as told. The stage-change window is "freed" as a window would be by a
// deferred delete: after the handler that asked for it has returned.
class StandInDialogs : public RunDialogs
{
public:
    // What the new-evaluation dialog fills; nullopt answers Cancel.
    std::optional<EvaluationSetup> setup = EvaluationSetup{QStringLiteral("ANA PAULA"), false, QString()};
    std::function<void(TDados&, TProtocolo&)> fill;
    bool start = true;
    std::function<void()> onStart; // while the start wait is open
    bool countdownRunsOut = true;
    QList<int> countdowns;
    int setUps = 0;

    bool stageWindowCreated = false;
    bool stageWindowAlive = false;
    bool stageWindowShown = false;
    QList<StageWarning> warnings;
    int hides = 0;
    int releases = 0;
    StageWindowEvents events;

    std::optional<EvaluationSetup> setUp(TDados& dados, TProtocolo& protocolo) override
    {
        ++setUps;
        if (setup && fill)
            fill(dados, protocolo);
        return setup;
    }
    bool waitForStart() override
    {
        if (onStart)
            onStart();
        return start;
    }
    bool countDown(int seconds) override
    {
        countdowns << seconds;
        return countdownRunsOut;
    }
    void createStageWindow(StageWindowEvents windowEvents) override
    {
        stageWindowCreated = stageWindowAlive = true;
        events = std::move(windowEvents);
    }
    void showStageWindow(const StageWarning& warning) override
    {
        warnings << warning;
        stageWindowShown = true;
    }
    void hideStageWindow() override
    {
        ++hides;
        stageWindowShown = false;
    }
    void releaseStageWindow() override
    {
        ++releases;
        if (!m_inHandler)
            stageWindowAlive = false;
    }

    // "Interromper Avaliação?" answered Yes; whether the window was alive all through its
    // handler.
    bool interrupt()
    {
        m_inHandler = true;
        events.interrupt();
        const bool aliveThrough = stageWindowAlive;
        m_inHandler = false;
        if (releases > 0)
            stageWindowAlive = false;
        return aliveThrough;
    }

private:
    bool m_inHandler = false;
};

// The Interface as the run hears it: the test hands in each reading.
class HandFedSource : public ReadingSource
{
public:
    void start(Delivery deliver) override
    {
        ++starts;
        m_deliver = deliver;
        kept = std::move(deliver);
    }
    void stop() override { m_deliver = nullptr; }

    bool running() const { return bool(m_deliver); }
    void deliver(const InterfaceReading& reading)
    {
        if (m_deliver)
            m_deliver(reading);
    }

    int starts = 0;
    Delivery kept; // the last delivery, still there after stop()

private:
    Delivery m_deliver;
};

// A protocol of stages of equal length, `loads` giving each stage's load in its unit.
inline TProtocolo MakeProtocol(QChar ergometro, const QString& unidade, int stageSeconds,
                               const QList<double>& loads, int rpm = 60, double inclinacao = 0)
{
    TProtocolo protocolo;
    protocolo.Protocolo = 1;
    protocolo.Nome = QStringLiteral("TESTE");
    protocolo.TipoErgometro = ergometro;
    protocolo.TipoEstagio = u'R';
    protocolo.UnidCarga = unidade;
    protocolo.NumEstagios = int(loads.size());
    for (int s = 1; s <= protocolo.NumEstagios; ++s) {
        TEstagio& e = protocolo.Estagios[s];
        e.Duracao = stageSeconds;
        e.DuracaoFim = stageSeconds * s;
        e.RPM = rpm;
        e.Inclinacao = inclinacao;
        SetCargaNaUnidade(e, unidade, loads[s - 1]);
        if (unidade == UnidKgfm)
            e.Carga = KgfToWatts(e.CargaKgfm, rpm);
        else if (ergometro == u'C')
            e.CargaKgfm = WattsToKgf(e.Carga, rpm);
    }
    protocolo.DuracaoTotal = stageSeconds * protocolo.NumEstagios;
    return protocolo;
}

// A reading every 100 ms: ventilation pulses and the heart period (0 for no beat).
inline InterfaceReading Reading(int pulses = 0, int period = 0)
{
    InterfaceReading reading;
    reading.good = true;
    reading.pulses = quint16(pulses);
    reading.heartPeriod = quint16(period);
    return reading;
}

inline InterfaceReading Failure(int failures)
{
    InterfaceReading reading;
    reading.failures = failures;
    return reading;
}

// An EvaluationRun begun on virtual time, one reading per 100 ms.
struct RunCase
{
    static constexpr int ReadingMs = 100;

    explicit RunCase(const TProtocolo& protocol, RunSettings runSettings = {}, bool counter = true)
        : dados(std::make_unique<TDados>()), protocolo(protocol), settings(runSettings)
    {
        dados->Idade = 30;
        dados->Peso = 75;
        dados->FCRepouso = 70;
        graph.setSize(QSize(400, 300));
        run = std::make_unique<EvaluationRun>(*dados, protocolo, settings, counter ? &clock : nullptr, window,
                                              dialogs, graph);
        run->resetDisplays();
        run->begin();
    }

    // One reading after 100 ms.
    RunOutcome feed(const InterfaceReading& reading = Reading())
    {
        clock.advance(ReadingMs);
        return run->step(reading);
    }
    // Readings until `seconds` have passed since the start, or the run says it is over.
    RunOutcome feedUntil(int seconds, const InterfaceReading& reading = Reading())
    {
        RunOutcome outcome = RunOutcome::Running;
        while (outcome == RunOutcome::Running && clock.nowMs() < qint64(seconds) * 1000)
            outcome = feed(reading);
        return outcome;
    }
    const TAmostra& sample(int k) const { return dados->Amostras[k]; }

    std::unique_ptr<TDados> dados;
    TProtocolo protocolo;
    RunSettings settings;
    VirtualClock clock;
    RecordingWindow window;
    StandInDialogs dialogs;
    LiveGraph graph;
    std::unique_ptr<EvaluationRun> run;
};
