#pragma once

#include "evaluation/runwindow.h"

#include <QObject>

class LiveEvaluation;
class LiveGraph;
class StationShell;

// The main window as an evaluation run sees it (RunWindow), and the wiring of its run controls:
// "Recuperação" and "Encerrar" with Shift+F2 and Shift+Esc, the typed heart rate and the typed
// load of recovery.
class LiveRunWindow final : public QObject, public RunWindow
{
    Q_OBJECT
public:
    LiveRunWindow(StationShell& window, LiveGraph& graph);

    // The controls act on this evaluation.
    void connectControls(LiveEvaluation& evaluation);

    void setCommandsEnabled(bool on) override;
    void enableSensorPolling(bool on) override;
    int sensorIcon(int group) const override;
    void setSensorIcon(int group, int code) override;
    void showRunPanels() override;
    void setPersonName(const QString& name) override;
    void prepareLivePanels(const QString& loadCaption, bool treadmill, bool thirtySecondLine) override;
    void showValue(LiveValue value, const QString& text) override;
    void showHeart(HeartPicture picture) override;
    void showHeartRateEntry(bool shown) override;
    void showLoadEntry(bool shown) override;
    void setRunButtons(bool recovery, bool end) override;
    void graphDrawn() override;
    void showJournalWarning(const QString& text) override;

private:
    StationShell& m_window;
    LiveGraph& m_graph;
};
