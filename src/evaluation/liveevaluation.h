#pragma once

#include "evaluation/acquisitionjournal.h"
#include "evaluation/evaluationrun.h"
#include "evaluation/rundialogs.h"

#include <QStringList>
#include <functional>
#include <memory>

class Clock;
class LiveGraph;
class Treadmill;
class ReadingSource;
class RunWindow;

// A finished test with at least one sample, as the threshold dialog and the store take it.
struct FinishedEvaluation
{
    TDados& dados;
    const TProtocolo& protocolo;
    EvaluationSetup setup;
    QStringList heartRateLog; // "SeqAmostra;VE;FC; FCMed" and a line per sample
    int samplingPeriod = 10;  // T the samples were taken with, s
    QString journal;          // the file that keeps the test until it is done with; empty for none
};

// The "Nova" command from the new-evaluation dialog to the end of the test: set-up, the wait for
// the Interface, the countdown, collecting and recovery (EvaluationRun), and the end step. The
// threshold dialog and the store come in through the end-of-test handler.
class LiveEvaluation
{
public:
    enum class State { Idle, SettingUp, Collecting, Ending };

    // Returns what became of the test, which its journal follows (SettleJournal): a stored test's
    // journal goes, a discarded one's is set aside, a failed store keeps it for the next start.
    using EndOfTest = std::function<TestFate(const FinishedEvaluation&)>;

    // counter: the stopwatch's high-resolution counter, nullptr for none. dados and protocolo are
    // the station's live records, which only the user-interface thread touches.
    LiveEvaluation(TDados& dados, TProtocolo& protocolo, RunWindow& window, LiveGraph& graph,
                   ReadingSource& source, const Clock* counter);
    ~LiveEvaluation();

    // The dialogs a run opens; without them "Nova" does nothing.
    void setDialogs(RunDialogs* dialogs) { m_dialogs = dialogs; }
    // Called at the end of a test that has samples, before the commands and the poller come back:
    // the threshold dialog and the store.
    void setEndOfTest(EndOfTest endOfTest) { m_endOfTest = std::move(endOfTest); }
    // The treadmill a test on a treadmill protocol drives; nullptr (the default) or one without a
    // board drives none.
    void setTreadmill(Treadmill* treadmill) { m_treadmill = treadmill; }
    // Where a test's journal goes while it runs; empty (the default) keeps none.
    void setJournalFile(const QString& file) { m_journalFile = file; }

    // The end of a test recovered from its journal into the live records: the same end-of-test
    // handler as a live test's, with the sampling period of its samples (the setting may have
    // changed since); what became of it (Kept without a handler).
    TestFate endRecoveredTest(const EvaluationSetup& setup, const QStringList& heartRateLog,
                              const QString& journal);

    // "Nova": meanHeartRate and heartRateLog as the station last read "AquisicaoFCMed" and
    // "LogFCFCMed". Returns when the test has started, or when it was abandoned before.
    void NovaAvaliacaoExecute(bool meanHeartRate, bool heartRateLog);

    // "Recuperação", Shift+F2, "Encerrar", Shift+Esc: taken by the next reading.
    void requestRecovery();
    void requestEnd();
    // "PARAR ESTEIRA", F12, Pause: the belt stops at once, whatever the run's state, and stays
    // stopped until the next test; a test being collected goes into recovery as by Shift+F2.
    void stopTreadmill();

    State state() const { return m_state; }
    bool collecting() const { return m_state == State::Collecting; }
    // The run being collected, or the last one; nullptr before the first.
    EvaluationRun* run() const { return m_run.get(); }

private:
    void onReading(const InterfaceReading& reading);
    // Back to idle before the test started: the run's buttons off, the commands on.
    void abandon();
    // The end step; `communicationLost` shows the message first.
    void EndEvaluation(bool communicationLost = false);
    void startJournal();
    // After a step: the treadmill follows a stage change or the start of recovery.
    void followStage(int stageBefore, bool recoveryBefore);
    void haltTreadmill();
    // The journal's warning on the live window while samples are missing from it.
    void showJournalState();

    TDados& m_dados;
    TProtocolo& m_protocolo;
    RunWindow& m_window;
    LiveGraph& m_graph;
    ReadingSource& m_source;
    const Clock* m_counter;
    RunDialogs* m_dialogs = nullptr;
    EndOfTest m_endOfTest;
    EvaluationSetup m_setup;
    std::unique_ptr<EvaluationRun> m_run;
    QString m_journalFile;
    std::optional<AcquisitionJournal> m_journal;
    QString m_journalWarning; // as shown
    Treadmill* m_treadmill = nullptr;
    bool m_drivesTreadmill = false; // this test drives the treadmill (a treadmill protocol, a board)
    State m_state = State::Idle;
};
