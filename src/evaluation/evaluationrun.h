#pragma once

#include "evaluation/heartratefilter.h"
#include "evaluation/readingsource.h"
#include "evaluation/runsettings.h"
#include "evaluation/runwindow.h"
#include "evaluation/stopwatch.h"

#include <QStringList>
#include <array>

class Clock;
class LiveGraph;
class RunDialogs;

// How one call of the acquisition left the run.
enum class RunOutcome {
    Running,
    Ended,             // the protocol's time, the sample store, or the evaluator ended it
    CommunicationLost, // the port is gone, or more than 20 reads in a row failed
};

// One evaluation run from the start of its stopwatch to its end: it keeps time, takes the
// Interface's readings one by one (heart-rate filter, ventilation pulses), builds a sample every
// sampling period, advances the protocol's stages, warns before each stage change, switches to
// recovery on request, says when the run is over, and writes the live displays.
//
// Everything here runs on the user-interface thread, which alone touches TDados; the readings
// come from the link thread (ReadingSource).
class EvaluationRun
{
public:
    // More failed reads in a row than this end the run.
    static constexpr int MaxLinkFailures = 20;
    // The stage-change window appears this many seconds before a stage ends.
    static constexpr int StageWarningSeconds = 5;

    // counter: the stopwatch's high-resolution counter; nullptr when the machine has none, and
    // then ten readings make one second. On a run that has been set up: fills the maxima by age,
    // describes the live graph, heads the heart-rate log, enables "Recuperação" and "Encerrar"
    // and shows the typed heart rate's buttons when the heart rate is typed.
    EvaluationRun(TDados& dados, const TProtocolo& protocolo, const RunSettings& settings,
                  const Clock* counter, RunWindow& window, RunDialogs& dialogs, LiveGraph& graph);

    // The live displays as a run starts.
    void resetDisplays();
    // The empty graph, once the evaluation area is shown.
    void showEmptyGraph();
    // Starts collecting: the heart rate at rest, stage 1's load and incline, the status bar and
    // the stopwatch.
    void begin();
    // One call of the acquisition: the outcome of one read of the Interface.
    RunOutcome step(const InterfaceReading& reading);
    // Stops the stopwatch.
    void finish();

    // "Recuperação" or Shift+F2, and "Encerrar" or Shift+Esc: taken at the next call.
    void requestRecovery() { m_recoveryRequest = true; }
    void requestEnd() { m_endRequest = true; }

    // A typed heart rate (heart rate typed by hand): false, after the message, when it is not a
    // heart rate of at most 240 bpm, and the typing goes on.
    bool confirmHeartRate(const QString& text);
    // The spin buttons: one bpm up (below 240) or down (above 0) from the shown rate, confirmed.
    void stepHeartRate(int delta);
    // A typed load (recovery): its number, 0 when it is none, "%6.2f" trimmed.
    void confirmLoad(const QString& text);
    // The stage-change window's countdown ran out showing the next stage's load.
    void takeStageWindowLoad(const QString& loadText);

    QString text(LiveValue value) const { return m_texts[std::size_t(value)]; }
    const RunSettings& settings() const { return m_settings; }
    bool recovery() const { return m_recovery; }
    int stage() const { return m_stage; }
    int elapsedSeconds() const { return m_elapsedSeconds; }
    // "SeqAmostra;VE;FC; FCMed" and a line per sample, for the heart-rate log.
    const QStringList& heartRateLog() const { return m_log; }

private:
    void keepTime();
    void countReading();
    void takeHeartRate(quint16 period);
    void buildSample();
    void warnOfStageChange();
    void beginRecovery();
    bool ended() const;
    void updateClock();
    void show(LiveValue value, const QString& text);
    // The percentage of the age-predicted maximum ("% FC Máx. Idade") of a heart rate.
    QString percentOfMaximum(int fc) const;
    QString stageLoadText(int stage) const;

    TDados& m_dados;
    const TProtocolo& m_protocolo;
    const RunSettings m_settings;
    RunWindow& m_window;
    RunDialogs& m_dialogs;
    LiveGraph& m_graph;
    TCFSTimer m_timer;
    HeartRateFilter m_filter;

    qint64 m_elapsedCount = 0; // ms since the start, or readings in the current second
    // Whole seconds since the start. Wider than the 16 bits of old: a run of 17280 samples lasts
    // up to 48 hours, and a wrapped count would stop the samples after 18.
    qint32 m_elapsedSeconds = 0;
    qint32 m_clockSeconds = 0; // what the clock last showed
    int m_secondsInSample = 0;
    int m_stage = 1;
    int m_warnedStage = 0; // the stage whose end was last announced
    quint16 m_pulseTotal = 0;
    bool m_recovery = false;
    bool m_recoveryRequest = false;
    bool m_endRequest = false;
    QStringList m_log;
    std::array<QString, std::size_t(LiveValue::Status) + 1> m_texts;
};
