/*
 * Drives one test on the station's live records, from "Nova" to its end. NovaAvaliacaoExecute
 * walks through set-up, the treadmill's limit check, the wait for start, the Interface check and
 * the countdown, then opens the stage window, starts the journal and finally the reading source.
 * Each reading then goes to onReading, which steps the EvaluationRun, lets the treadmill follow a
 * stage change or the start of recovery, appends to the journal, and calls EndEvaluation when the
 * run ends or communication is lost. m_state guards every entry point: Idle, SettingUp,
 * Collecting, Ending and back to Idle, with abandon returning to Idle before collecting starts.
 */
#include "evaluation/liveevaluation.h"

#include "board/treadmill.h"
#include "core/endoftest.h"
#include "evaluation/readingsource.h"
#include "evaluation/runwindow.h"
#include "link/sensorstatus.h"
#include "store/settings.h"
#include "ui/messages.h"

#include <QScopeGuard>

namespace {

const QString InterfaceMissingText =
    QStringLiteral("Interface do Aerion não encontrada! Verifique a Comunicação.");
const QString CommunicationLostText =
    QStringLiteral("Erro de Comunicação com a Interface Aerion.\rA Avaliação será encerrada!");
QString JournalNotWrittenText(const QString& file, const QString& problem)
{
    return QStringLiteral("Não foi possível gravar o diário da avaliação em\r") + file +
           QStringLiteral(" (") + problem +
           QStringLiteral(
               ").\rA avaliação continua, mas não poderá ser recuperada se o programa for interrompido.");
}
// Shown on the live window, which stays usable, for as long as the journal is behind.
QString JournalBehindText(int firstMissing, const QString& problem)
{
    return QStringLiteral(
               "O diário da avaliação não está sendo gravado (%1): se o programa for interrompido, "
               "as amostras a partir da %2 não poderão ser recuperadas.")
        .arg(problem)
        .arg(firstMissing);
}

} // namespace

LiveEvaluation::LiveEvaluation(TDados& dados, TProtocolo& protocolo, RunWindow& window, LiveGraph& graph,
                               ReadingSource& source, const Clock* counter)
    : m_dados(dados), m_protocolo(protocolo), m_window(window), m_graph(graph), m_source(source),
      m_counter(counter)
{}

LiveEvaluation::~LiveEvaluation()
{
    haltTreadmill();
    m_source.stop();
}

void LiveEvaluation::NovaAvaliacaoExecute(bool meanHeartRate, bool heartRateLog)
{
    // Without dialogs, or while a test is being set up, collected or ended, a second "Nova" cannot
    // start another run.
    if (!m_dialogs || m_state != State::Idle)
        return;
    m_state = State::SettingUp;
    m_window.enableSensorPolling(false);
    m_window.setCommandsEnabled(false);
    // Cleared before the set-up dialogs fill them, so nothing of the last test carries into this
    // one.
    ClearDados(m_dados, ClearAll, -1, MaxAmostras);

    const std::optional<EvaluationSetup> setup = m_dialogs->setUp(m_dados, m_protocolo);
    // Set-up cancelled: the poller and the commands come back and nothing else has changed.
    if (!setup) {
        m_state = State::Idle;
        m_window.enableSensorPolling(true);
        m_window.setCommandsEnabled(true);
        return;
    }
    m_setup = *setup;
    // Driven only for a protocol whose TipoErgometro is 'E', and only when a treadmill is set and
    // reports itself driven.
    m_drivesTreadmill = m_treadmill && m_treadmill->driven() && m_protocolo.TipoErgometro == u'E';
    if (m_drivesTreadmill) {
        // Nothing outside the laboratory's limits ever reaches the board.
        const QString refusal = m_treadmill->refusal(m_protocolo);
        if (!refusal.isEmpty()) {
            ui::ShowError(refusal);
            m_drivesTreadmill = false;
            m_state = State::Idle;
            m_window.enableSensorPolling(true);
            m_window.setCommandsEnabled(true);
            return;
        }
    }
    m_window.setPersonName(m_setup.avaliadoNome);

    const RunSettings settings = RunSettings::Read(StationSettings::current(), meanHeartRate, heartRateLog);
    m_run = std::make_unique<EvaluationRun>(m_dados, m_protocolo, settings, m_counter, m_window, *m_dialogs,
                                            m_graph);
    m_run->resetDisplays();
    m_window.enableSensorPolling(true);
    // Nothing has been sent to the belt yet, so abandon only resets the state and the buttons.
    if (!m_dialogs->waitForStart()) {
        abandon();
        return;
    }
    // The full end step is used here rather than abandon, because the run and its displays already
    // exist; no reading has been taken, so the end-of-test handler is only reached if the records
    // hold samples.
    if (m_window.sensorIcon(SensorInterface) == SensorRed) {
        ui::ShowError(InterfaceMissingText);
        m_window.showHeartRateEntry(false);
        EndEvaluation();
        return;
    }

    m_window.showRunPanels();
    m_run->showEmptyGraph();
    if (settings.countdown > 0 && !m_dialogs->countDown(settings.countdown)) {
        abandon();
        return;
    }
    // Both callbacks check collecting(), so a click arriving after the end step has begun does
    // nothing.
    m_dialogs->createStageWindow({[this] {
                                      if (collecting())
                                          EndEvaluation();
                                  },
                                  [this](const QString& loadText) {
                                      if (collecting())
                                          m_run->takeStageWindowLoad(loadText);
                                  }});
    // The run reads the Interface itself from here on: the poller stops (its icons grey), then
    // the run's own icons show.
    m_window.enableSensorPolling(false);
    m_window.setSensorIcon(SensorInterface, SensorYellow);
    m_window.setSensorIcon(SensorHeartRate, settings.heartRateAutomatic ? SensorYellow : SensorBlack);
    // Started before begin() and before the state becomes Collecting, so the start records hold
    // the header and protocol as collecting starts, and the first reading's append finds the
    // journal ready.
    startJournal();
    m_run->begin();
    m_state = State::Collecting;
    // The first stage's speed and grade go when the countdown has ended, never before.
    if (m_drivesTreadmill)
        m_treadmill->drive(m_protocolo.Estagios[1].Carga, m_protocolo.Estagios[1].Inclinacao);
    // Started last: onReading drops every reading until the state is Collecting.
    m_source.start([this](const InterfaceReading& reading) { onReading(reading); });
}

void LiveEvaluation::startJournal()
{
    // The last test's journal is dropped; with no file set, this test keeps none and onReading
    // skips the appends.
    m_journal.reset();
    if (m_journalFile.isEmpty())
        return;
    m_journal.emplace(m_journalFile);
    // Told before the clock starts: the evaluator may still stop the test.
    if (!m_journal->start(m_dados, m_protocolo, m_setup, m_run->heartRateLog()))
        ui::ShowWarning(JournalNotWrittenText(m_journalFile, m_journal->problem()));
    showJournalState();
}

void LiveEvaluation::showJournalState()
{
    // Example: with 12 samples on disk, the warning names sample 13 as the first that could not be
    // recovered.
    const QString warning = m_journal && m_journal->behind()
                                ? JournalBehindText(m_journal->samplesOnDisk() + 1, m_journal->problem())
                                : QString();
    // Compared with the text already shown, so the window and the log change only when the warning
    // does, not at every reading.
    if (warning == m_journalWarning)
        return;
    m_journalWarning = warning;
    m_window.showJournalWarning(warning);
    if (!warning.isEmpty())
        qWarning("The evaluation's journal could not be written: %s", qPrintable(m_journalFile));
}

void LiveEvaluation::abandon()
{
    m_state = State::Idle;
    // Clearing the flag keeps haltTreadmill and the destructor from halting a belt this test never
    // drove.
    m_drivesTreadmill = false; // nothing was sent yet
    m_window.showHeartRateEntry(false);
    m_window.setRunButtons(false, false);
    m_window.setCommandsEnabled(true);
}

void LiveEvaluation::requestRecovery()
{
    if (collecting())
        m_run->requestRecovery();
}

void LiveEvaluation::requestEnd()
{
    if (collecting())
        m_run->requestEnd();
}

void LiveEvaluation::stopTreadmill()
{
    // Acts on any driven treadmill, even one this test does not drive; clearing the flag stops
    // followStage from sending anything more, and requestRecovery does nothing unless collecting.
    if (!m_treadmill || !m_treadmill->driven())
        return;
    m_treadmill->halt();
    m_drivesTreadmill = false;
    requestRecovery();
}

void LiveEvaluation::haltTreadmill()
{
    // The flag is cleared first, so a second call, such as the destructor's after EndEvaluation,
    // does nothing.
    if (!m_drivesTreadmill)
        return;
    m_drivesTreadmill = false;
    m_treadmill->halt();
}

void LiveEvaluation::followStage(int stageBefore, bool recoveryBefore)
{
    if (!m_drivesTreadmill)
        return;
    // The start of recovery wins over a stage change in the same step, and during recovery stage
    // changes send nothing: going from stage 2 to 3 on the reading that starts recovery sends only
    // recover().
    if (m_run->recovery() && !recoveryBefore)
        m_treadmill->recover();
    else if (!m_run->recovery() && m_run->stage() != stageBefore)
        m_treadmill->drive(m_protocolo.Estagios[m_run->stage()].Carga,
                           m_protocolo.Estagios[m_run->stage()].Inclinacao);
}

void LiveEvaluation::onReading(const InterfaceReading& reading)
{
    // Readings still on their way when the run ended are of no use.
    if (!collecting())
        return;
    // Read before the step, so followStage can tell what the step changed.
    const int stageBefore = m_run->stage();
    const bool recoveryBefore = m_run->recovery();
    const RunOutcome outcome = m_run->step(reading);
    // Only a running step moves the belt; an ending one leaves it to EndEvaluation, which halts
    // it.
    if (outcome == RunOutcome::Running)
        followStage(stageBefore, recoveryBefore);
    // The last step's samples reach the journal before EndEvaluation settles it.
    if (m_journal) {
        m_journal->append(m_dados, m_run->heartRateLog());
        showJournalState();
    }
    switch (outcome) {
    case RunOutcome::Running:
        break;
    case RunOutcome::Ended:
        EndEvaluation();
        break;
    case RunOutcome::CommunicationLost:
        EndEvaluation(true);
        break;
    }
}

void LiveEvaluation::EndEvaluation(bool communicationLost)
{
    // Guards against re-entry while the end step's messages and dialogs are open.
    if (m_state == State::Ending)
        return;
    m_state = State::Ending;
    // The commands and the poller come back whatever way this step is left.
    const auto back = qScopeGuard([this] {
        m_state = State::Idle;
        m_window.setCommandsEnabled(true);
        m_window.enableSensorPolling(true);
    });
    // First of all, before any message or dialog: the belt stops.
    haltTreadmill();
    m_source.stop();
    m_run->finish();
    if (communicationLost)
        ui::ShowError(CommunicationLostText);

    m_window.showValue(LiveValue::Status, QString());
    if (m_run->settings().heartRateAutomatic)
        m_window.showHeart(HeartPicture::Disabled);
    m_window.showHeartRateEntry(false);
    m_window.showLoadEntry(false);
    m_dialogs->releaseStageWindow();
    m_window.setRunButtons(false, false);

    m_journalWarning.clear();
    m_window.showJournalWarning(QString());

    // A test without samples counts as stored, so its journal is settled the way a stored test's
    // is. With samples but no handler, the test is Kept. The journal file is passed on only while
    // this journal owns it.
    TestFate fate = TestFate::Stored; // no samples: nothing to lose
    if (m_dados.NumAmostras > 0)
        fate = m_endOfTest ? m_endOfTest({m_dados, m_protocolo, m_setup, m_run->heartRateLog(),
                                          m_run->settings().samplingPeriod,
                                          m_journal && m_journal->owned() ? m_journalFile : QString()})
                           : TestFate::Kept;
    // Settled after the handler, so the journal follows the fate the handler returned.
    if (m_journal)
        m_journal->settle(fate);
    m_journal.reset();
}

TestFate LiveEvaluation::endRecoveredTest(const EvaluationSetup& setup, const QStringList& heartRateLog,
                                          const QString& journal)
{
    // Without a handler the test is Kept, and so is the journal it came from.
    if (!m_endOfTest)
        return TestFate::Kept;
    // Sample k was taken at T x k seconds: the first one tells T, also when it is the only one.
    const int samplingPeriod = StoredSamplingPeriod(m_dados, m_dados.Amostras[1].TempoTotal);
    return m_endOfTest({m_dados, m_protocolo, setup, heartRateLog, samplingPeriod, journal});
}
