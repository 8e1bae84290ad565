#pragma once

#include "core/records.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;
class TfrmDM;

// Storing a finished or edited evaluation: the whole-test values are completed, the test type is
// asked, the evaluation row and its samples are written in one transaction, and the heart-rate log,
// the success message and the count of evaluations since the last backup follow. The end of a
// live test, the threshold dialog opened from the browser and the evaluation editor all store
// through StoreEvaluation.

enum class TipoTeste { Maximo, Submaximo };

// The AVALIACOES text of a test type: "MÁXIMO" or "SUBMÁXIMO".
QString TipoTesteText(TipoTeste tipo);

// What the caller hands in besides the evaluation and its protocol.
struct StoreSettings
{
    int samplingPeriod = 10;        // T, s
    double ic = 0.027;              // calibration index recorded with the evaluation
    double veCorrection = 1.0;      // 1.0 after a live test; the editor's VE correction index
    bool heartRateAutomatic = true; // "AUTOMÁTICA", else "MANUAL"
    bool heartRateLog = false;      // "LogFCFCMed": write the test's heart-rate log
    QStringList logLines;           // that log ("SeqAmostra;VE;FC; FCMed" and one line per sample)
    bool resave = false;            // the evaluation is stored already: its row and samples are replaced
};

// Who the store talks to.
struct StoreServices
{
    TfrmDM* dm = nullptr; // the data module; its progress reporter shows the store's progress
    // "Selecionar Tipo do Teste...": the type chosen, nothing when the evaluator cancelled.
    std::function<std::optional<TipoTeste>()> askTestType;
    // "BackupCont" + 1, kept in memory until the program closes.
    std::function<void()> countSaved;
    // After a new evaluation (not a re-save) is stored: the automatic spreadsheet export, when it
    // was chosen at set-up. Empty for none.
    std::function<void(const TDados&)> exportAfterStore;
    QString logsFolder; // where heart-rate logs go (documents folder + "Logs/")
    // What the evaluator is told is kept of the evaluation when it cannot be stored (the journal
    // of a live test); empty for nothing.
    QString keptNote;
    QWidget* parent = nullptr; // of the messages
};

enum class StoreResult {
    Stored,
    NoSamples, // "Erro - Sem dados para salvar!"
    Cancelled, // the test-type question was cancelled: nothing written
    Failed,    // the write failed; what was written of the evaluation has been discarded
};

// Stores the evaluation: completes it, asks the test type and writes it. When the write fails,
// whatever was written of the evaluation is discarded and it is stored once more as a new
// evaluation, with the type answered the first time, without asking again and without applying
// the VE correction a second time; a failure of that second attempt is reported.
StoreResult StoreEvaluation(TDados& dados, const TProtocolo& protocolo, const StoreSettings& settings,
                            StoreServices& services);

// The heart-rate log's file in the logs folder: "LogFC-Avaliação<number>.txt".
QString HeartRateLogFile(const QString& logsFolder, int avaliacao);
