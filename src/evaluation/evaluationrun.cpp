/*
 * Drives one test from the Interface's readings, with step called once per reading. Time comes
 * from a high-resolution counter (keepTime) when there is one, or else from the readings
 * themselves (countReading, ten a second). Pulses are summed, and a sample is built each
 * samplingPeriod seconds. Within step, the sample comes first, then the stage warning, then the
 * switch to recovery. Every displayed value goes through show, which sends a text to the window
 * only when it changed. resetDisplays, begin and finish frame the run, and the confirm and step
 * methods take the evaluator's typed heart rate and load.
 */
#include "evaluation/evaluationrun.h"

#include "core/format.h"
#include "core/formulas.h"
#include "core/loadunits.h"
#include "evaluation/livegraph.h"
#include "evaluation/rundialogs.h"
#include "evaluation/samplebuilder.h"
#include "link/sensorstatus.h"
#include "ui/messages.h"

namespace {

// The Interface sends this many readings a second, each with the pulses counted since the one before;
// without a high-resolution counter they keep the time.
constexpr int ReadingsPerSecond = 10;
// 100 ms per reading; with a counter, readings in the first 100 ms of the stopwatch add no pulses.
constexpr int ReadingMs = 1000 / ReadingsPerSecond;
// The 30-second heart-rate line is written at every multiple of this.
constexpr int ThirtySeconds = 30;

const QString CollectingText = QStringLiteral(
    "Coletando... (SHIFT+F2 - Finalizar Avaliação e Iniciar Recuperação com Cargas Zeradas | SHIFT+ESC - "
    "Encerrar a Avaliação)");
const QString RecoveryText =
    QStringLiteral("Recuperação com Cargas Zeradas... (Pressione SHIFT+ESC para Encerrar a Avaliação)");
const QString InvalidHeartRateText = QStringLiteral("A Frequência Cardíaca informada não é válida!");

} // namespace

EvaluationRun::EvaluationRun(TDados& dados, const TProtocolo& protocolo, const RunSettings& settings,
                             const Clock* counter, RunWindow& window, RunDialogs& dialogs, LiveGraph& graph)
    : m_dados(dados), m_protocolo(protocolo), m_settings(settings), m_window(window), m_dialogs(dialogs),
      m_graph(graph), m_timer(counter)
{
    // The predicted maxima are filled first, because percentOfMaximum reads them.
    FillAgePredictedMaxima(m_dados);
    m_graph.setup(m_settings.curves);
    m_window.setRunButtons(true, true);
    m_window.showHeartRateEntry(!m_settings.heartRateAutomatic);
    // The log's header; with heartRateLog set, buildSample adds one line per sample.
    m_log << QStringLiteral("SeqAmostra;VE;FC; FCMed");
}

void EvaluationRun::resetDisplays()
{
    m_window.prepareLivePanels(QStringLiteral("Carga (") + m_protocolo.UnidCarga + u')',
                               m_protocolo.TipoErgometro == u'E',
                               m_settings.heartRateAutomatic && m_settings.thirtySecondLine);
    const std::pair<LiveValue, const char*> initial[] = {
        {LiveValue::Clock, "00:00:00"}, {LiveValue::VE, "0,0"},   {LiveValue::VEMed, "0,0"},
        {LiveValue::FC, "--"},          {LiveValue::FCMed, "--"}, {LiveValue::FC30s, ""},
        {LiveValue::PFCMax, "0,0"},     {LiveValue::VO2, "0,0"},  {LiveValue::Carga, "0,00"},
        {LiveValue::Inclinacao, "0,00"}};
    // Every text is written, whatever the last run left.
    for (const auto& [value, shown] : initial) {
        // m_texts is set directly rather than through show, so the window gets the text even when
        // it equals the stored one.
        m_texts[std::size_t(value)] = QString::fromLatin1(shown);
        m_window.showValue(value, text(value));
    }
    m_window.showLoadEntry(false);
}

void EvaluationRun::showEmptyGraph()
{
    m_graph.drawEmpty(m_dados);
    m_window.graphDrawn();
}

void EvaluationRun::begin()
{
    m_filter.reset(m_dados.FCRepouso);
    show(LiveValue::Status, CollectingText);
    // The heart-rate panel starts at the rate at rest, as if typed.
    confirmHeartRate(QString::number(m_dados.FCRepouso));
    show(LiveValue::Carga, stageLoadText(1));
    show(LiveValue::Inclinacao, Format("%6.2f", m_protocolo.Estagios[1].Inclinacao));
    m_timer.Start();
}

void EvaluationRun::finish()
{
    m_timer.Stop();
}

RunOutcome EvaluationRun::step(const InterfaceReading& reading)
{
    // With a counter, time is taken at every reading, before the port is checked, so the clock
    // runs even on a lost link.
    if (m_timer.hasCounter())
        keepTime();
    if (!reading.portOpen)
        return RunOutcome::CommunicationLost;

    // A bad reading adds no pulses but still runs the sample schedule and the failure check.
    quint16 pulses = 0;
    if (reading.good) {
        m_window.setSensorIcon(SensorInterface, reading.pulses != 0 ? SensorGreen : SensorYellow);
        // Each reading carries the pulses of the tenth of a second before it. One that arrives
        // within the first tenth was partly counted before the stopwatch started; with it the first
        // sample would hold T x 10 + 1 readings where every later one holds T x 10.
        if (!m_timer.hasCounter() || m_elapsedCount >= ReadingMs)
            pulses = reading.pulses;
        if (!m_timer.hasCounter())
            countReading();
        if (m_settings.heartRateAutomatic)
            takeHeartRate(reading.heartPeriod);
    }
    if (reading.failures > MaxLinkFailures) {
        m_window.setSensorIcon(SensorInterface, SensorRed);
        if (m_settings.heartRateAutomatic)
            m_window.setSensorIcon(SensorHeartRate, SensorRed);
        return RunOutcome::CommunicationLost;
    }
    m_pulseTotal = quint16(m_pulseTotal + pulses);
    // A sample is built only when exactly samplingPeriod seconds have gathered; at MaxAmostras
    // none is built, and ended() reports the end.
    if (m_secondsInSample == m_settings.samplingPeriod && m_dados.NumAmostras < MaxAmostras)
        buildSample();

    if (!m_recovery)
        warnOfStageChange();
    // The evaluator's request takes effect after this reading's sample, so that sample is still
    // built with m_recovery false.
    if (!m_recovery && m_recoveryRequest)
        beginRecovery();
    return ended() ? RunOutcome::Ended : RunOutcome::Running;
}

void EvaluationRun::keepTime()
{
    m_timer.Lap();
    m_elapsedCount = m_timer.ElapsedMs();
    // For example, 12 345 ms gives 12 s; with samplingPeriod 5, two samples are due.
    m_elapsedSeconds = qint32(m_elapsedCount / 1000);
    const int due = m_elapsedSeconds / m_settings.samplingPeriod;
    // Behind time, a sample is due at every call until the samples catch up.
    if (due > 0 && due > m_dados.NumAmostras)
        m_secondsInSample = m_settings.samplingPeriod;
    updateClock();
}

void EvaluationRun::countReading()
{
    // The tenth reading brings the count to 10, so a second passes and the count restarts at 0.
    if (++m_elapsedCount < ReadingsPerSecond)
        return;
    m_elapsedCount = 0;
    ++m_elapsedSeconds;
    ++m_secondsInSample;
    updateClock();
}

void EvaluationRun::updateClock()
{
    // The clock moves only forward and only on a new whole second, so most calls send no text.
    if (m_elapsedSeconds <= m_clockSeconds)
        return;
    m_clockSeconds = m_elapsedSeconds;
    show(LiveValue::Clock, ClockText(m_elapsedSeconds));
}

void EvaluationRun::takeHeartRate(quint16 period)
{
    const HeartRateFilter::Step step = m_filter.take(period);
    m_window.setSensorIcon(SensorHeartRate, step.beat ? SensorGreen : SensorYellow);
    if (step.picture)
        m_window.showHeart(*step.picture);
    if (step.updated) {
        // An invalid rate shows "--" for the rate and 0,0 for the percentage.
        show(LiveValue::FC, step.valid ? QString::number(m_filter.filtered()) : QStringLiteral("--"));
        show(LiveValue::PFCMax, step.valid ? percentOfMaximum(m_filter.filtered()) : QStringLiteral("0,0"));
    }
    if (m_settings.meanHeartRate) {
        m_filter.takeMean(period);
        show(LiveValue::FCMed, QString::number(m_filter.mean()));
    }
}

void EvaluationRun::buildSample()
{
    SampleInputs inputs;
    inputs.samplingPeriod = m_settings.samplingPeriod;
    inputs.ic = m_settings.ic;
    inputs.pulses = m_pulseTotal;
    inputs.recovery = m_recovery;
    // The load panel's text is read back, so a typed recovery load is recorded as shown; text that
    // does not parse records 0.
    inputs.recoveryLoad = ParseNumber(text(LiveValue::Carga)).value_or(0);
    // With typed rates the panel's text is the rate, and text that does not parse records 0.
    inputs.fc =
        m_settings.heartRateAutomatic ? m_filter.filtered() : ParseInteger(text(LiveValue::FC)).value_or(0);
    inputs.fcMed = m_settings.meanHeartRate ? m_filter.mean() : 0;
    // When BuildSample returns true, the stage window closes and the load of m_stage, as
    // BuildSample left it, is shown.
    if (BuildSample(m_dados, m_protocolo, m_stage, inputs)) {
        m_dialogs.hideStageWindow();
        show(LiveValue::Carga, stageLoadText(m_stage));
    }
    const int k = m_dados.NumAmostras;
    const TAmostra& sample = m_dados.Amostras[k];
    // VEMed is shown only when the sample falls on a whole minute of the test.
    if (sample.TempoTotal % 60 == 0)
        show(LiveValue::VEMed, Format("%4.1f", sample.VEMed));

    m_graph.draw(m_dados);
    m_window.graphDrawn();

    show(LiveValue::VE, Trim(Format("%6.1f", sample.VE)));
    show(LiveValue::FC, sample.FC == 0 ? QStringLiteral("--") : Trim(Format("%3d", sample.FC)));
    show(LiveValue::VO2, Trim(Format("%6.1f", sample.VO2RelCarga)));
    show(LiveValue::Inclinacao, Format("%6.2f", sample.Inclinacao));
    // For example, at 90 s the line shows the clock and FC as this sample left them.
    if (m_elapsedSeconds > 0 && m_elapsedSeconds % ThirtySeconds == 0)
        show(LiveValue::FC30s, QStringLiteral("| ") + text(LiveValue::Clock) + QStringLiteral(" - FC ") +
                                   text(LiveValue::FC) + QStringLiteral(" (bmp) | "));
    if (m_settings.heartRateLog)
        m_log << QString::number(k) + u';' + text(LiveValue::VE) + u';' + QString::number(sample.FC) + u';' +
                     QString::number(sample.FCMed);
    // The counts restart only here, so readings after the period closes belong to the next sample.
    m_secondsInSample = 0;
    m_pulseTotal = 0;
}

void EvaluationRun::warnOfStageChange()
{
    const TEstagio& estagio = m_protocolo.Estagios[m_stage];
    // The warning is given once per stage, and only when the elapsed time is exactly
    // StageWarningSeconds before the stage's end.
    if (m_warnedStage == m_stage || estagio.DuracaoFim != m_elapsedSeconds + StageWarningSeconds)
        return;
    m_warnedStage = m_stage;
    // After the last stage comes an empty one.
    const TEstagio next = m_stage < MaxEstagios ? m_protocolo.Estagios[m_stage + 1] : TEstagio();
    StageWarning warning;
    warning.remainingStages = ZeroPad(2, 0, m_protocolo.NumEstagios - m_stage);
    warning.remainingSeconds = estagio.DuracaoFim - m_elapsedSeconds;
    // Watts and the treadmill's km/h show the next stage's load as stored; any other unit shows
    // its load in kgfm.
    if (m_protocolo.UnidCarga == UnidWatts) {
        warning.loadCaption = QStringLiteral("Carga (watts)");
        warning.loadText = ValorText(next.Carga);
    } else if (m_protocolo.TipoErgometro == u'E') {
        warning.loadCaption = QStringLiteral("Carga (km/h)");
        warning.loadText = ValorText(next.Carga);
    } else {
        warning.loadCaption = QStringLiteral("Carga (kgfm)");
        warning.loadText = ValorText(next.CargaKgfm);
    }
    m_dialogs.showStageWindow(warning);
}

void EvaluationRun::beginRecovery()
{
    m_recovery = true;
    show(LiveValue::Carga, QStringLiteral("0"));
    show(LiveValue::Status, RecoveryText);
    m_window.setRunButtons(false, true);
    // However recovery began, a typed load can be confirmed; and no stage change is coming.
    m_window.showLoadEntry(true);
    m_dialogs.hideStageWindow();
}

bool EvaluationRun::ended() const
{
    // Any one of a full sample store, the end request or the protocol's total duration ends the
    // run.
    return m_dados.NumAmostras >= MaxAmostras || m_endRequest || m_elapsedSeconds >= m_protocolo.DuracaoTotal;
}

bool EvaluationRun::confirmHeartRate(const QString& text)
{
    const std::optional<int> value = ParseInteger(text);
    if (!value || *value < 0 || *value > MaxHeartRate) {
        ui::ShowError(InvalidHeartRateText);
        return false;
    }
    show(LiveValue::PFCMax, percentOfMaximum(*value));
    show(LiveValue::FC, QString::number(*value));
    return true;
}

void EvaluationRun::stepHeartRate(int delta)
{
    const int value = ParseInteger(text(LiveValue::FC)).value_or(0);
    // Nothing happens when stepping down from 0 or up from MaxHeartRate; otherwise the new value
    // goes through confirmHeartRate, which updates PFCMax too.
    if (delta > 0 ? value < MaxHeartRate : value > 0)
        confirmHeartRate(QString::number(value + delta));
}

void EvaluationRun::confirmLoad(const QString& text)
{
    // ValorText formats the load, so the panel shows it as buildSample will read it back; text
    // that does not parse shows as 0.
    show(LiveValue::Carga, ValorText(ParseNumber(text).value_or(0)));
}

void EvaluationRun::takeStageWindowLoad(const QString& loadText)
{
    // In recovery the load panel holds the load being recorded.
    if (!m_recovery)
        show(LiveValue::Carga, loadText);
}

void EvaluationRun::show(LiveValue value, const QString& text)
{
    QString& shown = m_texts[std::size_t(value)];
    // Unchanged texts skip the window call, since step runs ten times a second.
    if (shown == text)
        return;
    shown = text;
    m_window.showValue(value, text);
}

QString EvaluationRun::percentOfMaximum(int fc) const
{
    // The cycle ergometer uses the cycle maximum; every other ergometer type uses the treadmill
    // one.
    const int maximum =
        m_protocolo.TipoErgometro == u'C' ? m_dados.FCMaxPrevistaCiclo : m_dados.FCMaxPrevistaEsteira;
    return Format("%4.1f", PFCMaxIdade(fc, maximum));
}

QString EvaluationRun::stageLoadText(int stage) const
{
    return ValorText(CargaNaUnidade(m_protocolo.Estagios[stage], m_protocolo.UnidCarga));
}
