/*
 * Shows the evaluation run's dialogs over the station's main window and takes a finished test to
 * its fate. setUp numbers and dates a new evaluation, then lets the set-up dialog fill the record
 * and the protocol. waitForStart and countDown only report whether their modal dialog was
 * accepted. The stage window is the one window kept between calls, held by a guarded pointer that
 * becomes null once the window is deleted. StoreFinishedTest runs the threshold dialog, then the
 * store, and turns the store's result into a TestFate.
 */
#include "station/stationdialogs.h"

#include "board/treadmill.h"
#include "endoftest/frmfclimiar.h"
#include "endoftest/storeevaluation.h"
#include "evaluation/liveevaluation.h"
#include "evaluation/runsettings.h"
#include "link/stationlink.h"
#include "output/exportaftertest.h"
#include "setup/frminicio.h"
#include "setup/frmnovaavaliacao.h"
#include "setup/frmparametros.h"
#include "setup/frmtempointervalo.h"
#include "setup/frmtemporegressivo.h"
#include "setup/frmtipoteste.h"
#include "station/stationshell.h"
#include "store/datamodule.h"
#include "store/paths.h"
#include "store/settings.h"

#include <QDateTime>

StationDialogs::~StationDialogs()
{
    // This deletes at once rather than later; when the window is already gone, data() is null and
    // the delete does nothing.
    delete m_stageWindow.data();
}

std::optional<EvaluationSetup> StationDialogs::setUp(TDados& dados, TProtocolo& protocolo)
{
    dados.Avaliacao = static_cast<qint32>(m_window.dataModule().NextKey(Table::Avaliacoes));
    dados.Data = QDateTime::currentDateTime();

    TfrmNovaAvaliacao dialog(m_window.dataModule(), *m_window.link().link(), &m_window);
    dialog.setParametersOpener([this](QWidget* parent) {
        TfrmParametros parametros(m_window.link(), parent);
        parametros.exec();
        // The heart-rate settings are read again when the parameters dialog closes, so the set-up
        // and the run use what it saved.
        m_window.ReloadHeartRateSettings();
    });
    // A protocol the laboratory's treadmill may not run is refused before the dialog closes.
    dialog.setProtocolCheck([this](const TProtocolo& chosen) {
        const Treadmill& treadmill = m_window.treadmill();
        // Only a driven treadmill checks an 'E' protocol; a null QString accepts it, and any other
        // text is the treadmill's refusal.
        return treadmill.driven() && chosen.TipoErgometro == u'E' ? treadmill.refusal(chosen) : QString();
    });
    dialog.Prepare(dados.Avaliacao, dados.Data, m_window.heartRateAutomatic());
    // When the dialog is closed any other way, dados keeps only its new number and date.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    const NewEvaluation chosen = dialog.evaluation();
    chosen.fill(dados);
    protocolo = dialog.protocolo();
    return EvaluationSetup{chosen.nomeAvaliado, chosen.exportarAutoExcel, chosen.planilhaModelo};
}

bool StationDialogs::waitForStart()
{
    TfrmInicio dialog(m_window.link(), &m_window);
    return dialog.exec() == QDialog::Accepted;
}

bool StationDialogs::countDown(int seconds)
{
    TfrmTempoRegressivo dialog(*m_window.link().link(), &m_window);
    dialog.StartCountdown(seconds);
    return dialog.exec() == QDialog::Accepted;
}

void StationDialogs::createStageWindow(StageWindowEvents events)
{
    // Any earlier window is hidden and scheduled for deletion first, so at most one is held.
    releaseStageWindow();
    m_stageWindow = new TfrmTempoIntervalo(&m_window);
    m_stageWindow->setOnInterrupt(std::move(events.interrupt));
    m_stageWindow->setOnCountdownOver(std::move(events.countdownEnded));
}

void StationDialogs::showStageWindow(const StageWarning& warning)
{
    // This does nothing when there is no window; toInt gives 0 when remainingStages is not a
    // number.
    if (m_stageWindow)
        m_stageWindow->ShowStageChange(warning.remainingStages.toInt(), warning.remainingSeconds,
                                       StageLoad{warning.loadCaption, warning.loadText});
}

void StationDialogs::hideStageWindow()
{
    if (m_stageWindow)
        m_stageWindow->hide();
}

void StationDialogs::releaseStageWindow()
{
    // The window may be running its own interrupt handler: it goes once that has returned.
    if (m_stageWindow) {
        m_stageWindow->hide();
        m_stageWindow->deleteLater();
    }
    m_stageWindow = nullptr;
}

StoreServices StationStoreServices(StationShell& window, QWidget* parent)
{
    StoreServices services;
    services.dm = &window.dataModule();
    // An unanswered question gives nullopt; yes gives a maximal test and no a submaximal one.
    services.askTestType = [parent]() -> std::optional<TipoTeste> {
        const std::optional<bool> maximal = AskMaximalTest(parent);
        if (!maximal)
            return std::nullopt;
        return *maximal ? TipoTeste::Maximo : TipoTeste::Submaximo;
    };
    // This captures window by reference, so the services must not outlive it; each stored
    // evaluation adds one to the backup count.
    services.countSaved = [&window] { window.setBackupCount(window.backupCount() + 1); };
    services.logsFolder = Paths().logsFolder;
    services.parent = parent;
    return services;
}

TestFate StoreFinishedTest(StationShell& window, const FinishedEvaluation& finished)
{
    const RunSettings run = RunSettings::Read(StationSettings::current(), false, false);
    // Cancelling the threshold dialog discards the test once the evaluator confirms it there.
    if (!DetermineThresholdsAfterTest(finished.dados, finished.protocolo, finished.samplingPeriod, &window))
        return TestFate::Discarded;

    StoreSettings settings;
    settings.samplingPeriod = finished.samplingPeriod;
    settings.ic = run.ic;
    settings.heartRateAutomatic = window.heartRateAutomatic();
    settings.heartRateLog = window.heartRateLog();
    settings.logLines = finished.heartRateLog;

    StoreServices services = StationStoreServices(window, &window);
    // A test that cannot be stored keeps its journal (TestFate::Kept), when it has one.
    if (!finished.journal.isEmpty())
        services.keptNote = QStringLiteral(
            "Os dados do teste foram mantidos e serão oferecidos novamente quando o Aerion for iniciado.");
    if (finished.setup.exportarAutoExcel)
        services.exportAfterStore = [&window, modelo = finished.setup.planilhaModelo](const TDados& dados) {
            ExportarAposTeste(window.dataModule(), dados.Avaliacao, modelo, Paths().templatesFolder,
                              Paths().exportFolder, &window);
        };
    // Stored keeps the test. NoSamples or a cancelled store discards it. Failed, and any value not
    // listed, falls through to Kept.
    switch (StoreEvaluation(finished.dados, finished.protocolo, settings, services)) {
    case StoreResult::Stored:
        return TestFate::Stored;
    case StoreResult::NoSamples:
    case StoreResult::Cancelled:
        return TestFate::Discarded;
    case StoreResult::Failed:
        break;
    }
    return TestFate::Kept;
}
