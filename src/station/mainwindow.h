#pragma once

#include "board/treadmilllink.h"
#include "link/stationlink.h"
#include "station/stationshell.h"

#include <QHash>
#include <functional>
#include <memory>

class TfrmProgBar;

class GraphArea;
class LiveEvaluation;
class LiveGraph;
class LivePanels;
class LiveRunWindow;
class ReadingPump;
class RunDialogs;
struct FinishedEvaluation;
enum class TestFate;
struct TDados;
struct TProtocolo;
class QAction;
class QDialog;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolBar;
class SensorIconGroup;
class TfrmDM;

// The station's main window: its menus, toolbar and commands, the status icons of the Interface
// link, the clock, and the evaluation area (live panels and graph) that the evaluation run fills.
//
// It owns the Interface link (StationLink) for the program's life: polling runs while the window
// is shown and no command has a window open.
namespace station {

class TfrmPrincipal : public StationShell
{
    Q_OBJECT
public:
    // Makes the window a command opens, as a child of parent; nullptr when the command has no
    // window (yet).
    using WindowFactory = std::function<std::unique_ptr<QDialog>(QWidget* parent)>;

    // The folders must be installed (InstallStationPaths) before. When the database cannot be
    // opened, the window says so and is left unbuilt: started() is false and the program ends.
    explicit TfrmPrincipal(LinkDevices devices, QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    // "Aerion 7.0 [Versão: a.b.c.d]": the window's caption and the application's title.
    static QString Title();
    // The message when the database at that path cannot be opened.
    static QString DatabaseFailureText(const QString& databaseFile);

    bool started() const { return m_link != nullptr; }

    // What the run's window and dialogs use (see StationShell).
    StationLink& link() override { return *m_link; }
    TfrmDM& dataModule() override { return *m_dataModule; }
    void SetCommandsEnabled(bool on) override;
    int GetSensorIcon(int group) const override { return m_link->GetSensorIcon(group); }
    void SetSensorIcon(int group, int code) override { m_link->SetSensorIcon(group, code); }
    void EnableSensorPolling(bool on) override { m_link->EnableSensorPolling(on); }
    int backupCount() const override { return m_backupCount; }
    void setBackupCount(int count) override { m_backupCount = count; }
    void SetRunPanelsVisible(bool visible) override;
    LivePanels* panels() const override { return m_panels; }
    GraphArea* graphArea() const override { return m_graphArea; }
    QLabel* clock() const override { return m_clock; }
    void setStatusText(const QString& text) override;
    void ReloadHeartRateSettings() override;
    bool heartRateAutomatic() const override { return m_aquisicaoFC; }
    bool heartRateLog() const override { return m_logFCFCMed; }

    // The commands: the twelve actions of the table and TesteSensor, by their action names.
    QAction* action(const QString& name) const;

    // The pattern of the commands: wait cursor, commands and polling off, the window centred on
    // this one and shown modally, afterWindow (with the window, or nullptr), polling and commands
    // on again.
    void RunCommand(const WindowFactory& makeWindow, const std::function<void(QDialog*)>& afterWindow = {});
    // The window of a command that opens one through RunCommand (action name as above).
    void setCommandWindow(const QString& action, WindowFactory factory);
    // Whether the data module's tables are open, opening them again when a failure closed them
    // (a store on a locked database or a full disk); otherwise the cause is shown and false.
    bool DatabaseReady();

    // The link settings as last saved: "Serial" and "HardwareLimiar".
    QString savedPort() const { return m_savedPort; }
    int hardwareCode() const { return m_hardwareCode; }

    // Closing when the program is asked to end (a termination signal), with nobody perhaps there
    // to answer. The windows over this one may be closed unanswered unless a test is being
    // collected or ended (thresholds, store): that stays the evaluator's, and the station closes
    // after it. Then Fechar without the backup reminder, whose count is written and reminds at
    // the next Fechar; false while Fechar is off (a command's window is still open).
    bool mayCloseWindows() const;
    bool closeWithoutReminder();

    // The live evaluation record and its protocol, which the run, the browser and the threshold
    // dialog share; only the user-interface thread touches them.
    TDados& dados() { return *m_dados; }
    TProtocolo& protocolo() { return *m_protocolo; }
    // "Nova": the evaluation run, the dialogs it opens, and what takes a finished test (the
    // threshold dialog and the store). The station's own are set at construction; tests may
    // replace them.
    LiveEvaluation& evaluation() { return *m_evaluation; }
    // The treadmill's board link ("[Esteira]"); it drives nothing without a port.
    TreadmillLink& treadmill() override { return *m_treadmill; }
    void setRunDialogs(std::unique_ptr<RunDialogs> dialogs);
    void setEndOfTest(std::function<TestFate(const FinishedEvaluation&)> endOfTest);

    // Sizes the live panels and the 30-second line to the window.
    void LayoutPanels();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolbar();
    void createCentralArea();
    void createEvaluation();
    void readSettings();
    // Reads "AquisicaoFC", "AquisicaoFCMed" and "LogFCFCMed" and shows what they choose.
    void showHeartRateSettings();
    // Keeps the link settings and writes them as "Serial" and "HardwareLimiar".
    void saveLinkSettings(const QString& port, int hardwareCode);
    void runWindowOf(const QString& action, const std::function<void(QDialog*)>& afterWindow = {});

    void ComunicacaoExecute();
    void TesteSensorExecute();
    // remind: the backup reminder when the count calls for it.
    void FecharExecute(bool remind);

    // Freed last: the link closes its port first.
    std::unique_ptr<TfrmDM> m_dataModule;
    TfrmProgBar* m_progBar = nullptr;
    std::unique_ptr<StationLink> m_link;
    // The treadmill's board link; freed after the live evaluation, which stops the belt.
    std::unique_ptr<TreadmillLink> m_treadmill;
    SensorIconGroup* m_treadmillIcon = nullptr;
    QHash<QString, QAction*> m_actions;
    QHash<QString, WindowFactory> m_windows;
    QList<QMenu*> m_menus;
    QToolBar* m_toolbar = nullptr;
    SensorIconGroup* m_interfaceIcon = nullptr;
    SensorIconGroup* m_heartIcon = nullptr;
    QLabel* m_clock = nullptr;
    QStackedWidget* m_central = nullptr;
    LivePanels* m_panels = nullptr;
    GraphArea* m_graphArea = nullptr;
    QLabel* m_status = nullptr;
    bool m_shownOnce = false;

    // The live evaluation; freed before the link, the run first.
    std::shared_ptr<Clock> m_linkClock; // also the stopwatch's counter
    std::unique_ptr<TDados> m_dados;
    std::unique_ptr<TProtocolo> m_protocolo;
    std::unique_ptr<LiveGraph> m_liveGraph;
    LiveRunWindow* m_runWindow = nullptr;
    ReadingPump* m_pump = nullptr;
    std::unique_ptr<RunDialogs> m_runDialogs;
    std::unique_ptr<LiveEvaluation> m_evaluation;

    QString m_savedPort;
    int m_hardwareCode = 3;
    bool m_aquisicaoFC = true;
    bool m_logFCFCMed = false;
    int m_backupCount = 0;
};

} // namespace station
