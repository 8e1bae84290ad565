#pragma once

#include "endoftest/storeevaluation.h"
#include "evaluation/rundialogs.h"

#include <QPointer>

class StationShell;
class TfrmTempoIntervalo;
struct FinishedEvaluation;
enum class TestFate;

// The evaluation run's dialogs as the station shows them, over its main window: "Nova
// Avaliação", "Início...", "Tempo Regressivo" and "Mudança de Estágio".
class StationDialogs : public RunDialogs
{
public:
    explicit StationDialogs(StationShell& window) : m_window(window) {}
    ~StationDialogs() override;

    // The new evaluation's number is the last stored one + 1 and its date is now; both go into
    // the header before the dialog shows them.
    std::optional<EvaluationSetup> setUp(TDados& dados, TProtocolo& protocolo) override;
    bool waitForStart() override;
    bool countDown(int seconds) override;

    void createStageWindow(StageWindowEvents events) override;
    void showStageWindow(const StageWarning& warning) override;
    void hideStageWindow() override;
    void releaseStageWindow() override;

private:
    StationShell& m_window;
    QPointer<TfrmTempoIntervalo> m_stageWindow;
};

// What the station's stores talk to: its data module (with the progress window), the test-type
// question over `parent`, the count of evaluations since the last backup and the logs folder.
StoreServices StationStoreServices(StationShell& window, QWidget* parent);

// The end of a live or recovered test with samples: the threshold dialog, then, when it is
// confirmed, the store (asking the test type), counting the evaluation for the next backup and
// exporting it to a spreadsheet when that was chosen at set-up. Stored; Discarded when the
// evaluator cancelled the threshold dialog or the test type; Kept when the store failed.
TestFate StoreFinishedTest(StationShell& window, const FinishedEvaluation& finished);
