#pragma once

#include <QMainWindow>

class GraphArea;
class LivePanels;
class QLabel;
class StationLink;
class TfrmDM;
class Treadmill;

// The main window as the evaluation run's window and dialogs use it: the link and its status
// icons, the data module, the commands, the evaluation area, the heart-rate settings, the backup
// count and the treadmill. They see this and not the whole window, which in turn makes them.
class StationShell : public QMainWindow
{
public:
    using QMainWindow::QMainWindow;

    virtual StationLink& link() = 0;
    // The treadmill's board link (driving nothing when no board port is set).
    virtual Treadmill& treadmill() = 0;
    // The data module (frmDM), open for the program's life.
    virtual TfrmDM& dataModule() = 0;

    // All actions, the menus and the "Fechar" item on or off; off also refuses the close button.
    virtual void SetCommandsEnabled(bool on) = 0;

    // Status icons of the toolbar (SensorGroup, SensorCode), kept by the link.
    virtual int GetSensorIcon(int group) const = 0;
    virtual void SetSensorIcon(int group, int code) = 0;
    virtual void EnableSensorPolling(bool on) = 0;

    // "BackupCont": evaluations saved since the last backup, written when the program closes.
    virtual int backupCount() const = 0;
    virtual void setBackupCount(int count) = 0;

    // The evaluation area instead of the logo (during an evaluation run), or the logo.
    virtual void SetRunPanelsVisible(bool visible) = 0;
    virtual LivePanels* panels() const = 0;
    virtual GraphArea* graphArea() const = 0;
    virtual QLabel* clock() const = 0;
    // The status bar's single text.
    virtual void setStatusText(const QString& text) = 0;

    // Reads "AquisicaoFC", "AquisicaoFCMed" and "LogFCFCMed" again and shows what they choose:
    // the small heart, the "FC Med" panel, the heart-rate icon's mode.
    virtual void ReloadHeartRateSettings() = 0;
    virtual bool heartRateAutomatic() const = 0;
    virtual bool heartRateLog() const = 0;
};
