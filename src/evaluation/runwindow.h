#pragma once

#include "evaluation/heartratefilter.h"

#include <QString>

// The texts of the live displays an evaluation run writes.
enum class LiveValue {
    Clock,      // toolbar clock, "00:00:00"
    VE,         // "VE (l/min)"
    VEMed,      // "VE Média Min."
    FC,         // "FC (bpm)"
    FCMed,      // "FC Med"
    PFCMax,     // "% FC Máx. Idade"
    Carga,      // the load panel
    Inclinacao, // "% Inclinação"
    VO2,        // "VO2"
    FC30s,      // the 30-second heart-rate line above the graph
    Status,     // the status bar
};

// What an evaluation run needs of the station's main window: its commands, the Interface poller
// and status icons, and the live panels and graph. The main window gives it its own; tests
// record what the run asks.
class RunWindow
{
public:
    virtual ~RunWindow() = default;

    // The shell.
    virtual void setCommandsEnabled(bool on) = 0;
    virtual void enableSensorPolling(bool on) = 0;
    virtual int sensorIcon(int group) const = 0; // SensorGroup -> SensorCode
    virtual void setSensorIcon(int group, int code) = 0;

    // The evaluation area instead of the logo.
    virtual void showRunPanels() = 0;
    // The person's name above the graph.
    virtual void setPersonName(const QString& name) = 0;
    // A run starts: the load panel's caption and, on a treadmill, the incline toggle; whether the
    // 30-second line is shown.
    virtual void prepareLivePanels(const QString& loadCaption, bool treadmill, bool thirtySecondLine) = 0;
    virtual void showValue(LiveValue value, const QString& text) = 0;
    virtual void showHeart(HeartPicture picture) = 0;
    // The spin and OK buttons of the heart-rate panel (typed heart rate) and of the load panel
    // (typed load in recovery).
    virtual void showHeartRateEntry(bool shown) = 0;
    virtual void showLoadEntry(bool shown) = 0;
    // "Recuperação" and "Encerrar".
    virtual void setRunButtons(bool recovery, bool end) = 0;
    // The live graph's picture changed.
    virtual void graphDrawn() = 0;
    // A warning that stays on the live window while the test goes on (the journal cannot be
    // written); empty removes it.
    virtual void showJournalWarning(const QString& text) = 0;
};
