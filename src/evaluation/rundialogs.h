#pragma once

#include "core/records.h"

#include <QString>
#include <functional>
#include <optional>

// The dialogs around an evaluation run, as the run calls them: the new-evaluation dialog, the
// start wait, the countdown and the stage-change window. The station gives the real windows;
// tests give stand-ins.

// What the new-evaluation dialog hands the run besides the TDados header and the protocol.
struct EvaluationSetup
{
    QString avaliadoNome;           // shown above the graph
    bool exportarAutoExcel = false; // export the stored evaluation to a spreadsheet at once
    QString planilhaModelo;         // the template of that export; empty for a blank workbook
};

// What the stage-change window shows five seconds before a stage ends.
struct StageWarning
{
    QString remainingStages; // stages after the current one, two digits ("03")
    int remainingSeconds = 0;
    QString loadCaption; // "Carga (watts)", "Carga (km/h)" or "Carga (kgfm)"
    QString loadText;    // the next stage's load, "%6.2f" trimmed
};

// What the stage-change window tells the run.
struct StageWindowEvents
{
    // "Interromper Avaliação?" answered Yes: the run ends at once, inside the window's handler.
    std::function<void()> interrupt;
    // The countdown ran out: the load it shows goes to the load panel.
    std::function<void(const QString& loadText)> countdownEnded;
};

class RunDialogs
{
public:
    virtual ~RunDialogs() = default;

    // The new-evaluation dialog, modal, on the cleared TDados: it shows the new evaluation's
    // number and date, pre-fills what "Manter dados" kept, checks the person's data and on
    // confirmation writes the kept entries back, fills the TDados header (evaluator, person,
    // group, age, sex, weight, height, rest heart rate, body fat, fitness class, observations)
    // and loads the chosen protocol. nullopt when cancelled.
    virtual std::optional<EvaluationSetup> setUp(TDados& dados, TProtocolo& protocolo) = 0;
    // "Início...", modal: true when the evaluator starts the test, which it allows only while the
    // Interface is found; false when cancelled.
    virtual bool waitForStart() = 0;
    // "Tempo Regressivo", modal, from `seconds` down (acknowledging the Interface each second):
    // true when it ran out, false when cancelled.
    virtual bool countDown(int seconds) = 0;

    // "Mudança de Estágio": created hidden at the start of the test, shown (not modal, on top)
    // with its one-second countdown, hidden, and freed at its end (also when none was created).
    // releaseStageWindow() may come from inside the window's own interrupt handler: the window
    // then goes only after that handler returns.
    virtual void createStageWindow(StageWindowEvents events) = 0;
    virtual void showStageWindow(const StageWarning& warning) = 0;
    virtual void hideStageWindow() = 0;
    virtual void releaseStageWindow() = 0;
};
