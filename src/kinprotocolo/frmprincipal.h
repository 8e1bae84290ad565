#pragma once

#include "board/boardsession.h"
#include "board/incline.h"
#include "board/speedsetpoint.h"
#include "kinprotocolo/benchsettings.h"
#include "kinprotocolo/readingmonitor.h"
#include "kinprotocolo/trafficlog.h"
#include "link/clock.h"
#include "link/serialio.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QThread;
class QTimer;
class QToolButton;

namespace bench {

// The bench tool's own four-number version, shown in its title.
inline constexpr char BenchVersion[] = "0.0.1.6";

class UpDownArrows;

// What the bench window works with; tests hand in scripted ports, a virtual clock and a temporary
// settings file.
struct BenchServices
{
    SerialFactory serialFactory;
    // Waits of the board conversation and the reading clock.
    Clock* clock = nullptr;
    QString settingsPath;
    // The board conversation on its own thread (the program); without, it runs on the window's
    // thread through the event loop (tests with scripted ports and virtual time).
    bool ownThread = true;
    // Asks where to save a log, proposing a path; empty when cancelled. Unset: the save dialog.
    std::function<QString(QWidget* parent, const QString& proposedPath)> chooseSaveFile;
};

// The bench tool's window: connects to the ergometer board, identifies and codes it, drives the
// speed, incline and relay, starts the readings and shows the sensors and the traffic.
class TfrmPrincipal : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmPrincipal(BenchServices services, QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the controls.
    void buildLayout();
    void buildComunicacao();
    void buildIdentificacao();
    void buildConfiguracao();
    void buildLeitura(QWidget* parent);
    void buildRele(QWidget* parent);
    void buildVelocidade(QWidget* parent);
    void buildInclinacao(QWidget* parent);
    void buildStartBlock();
    void buildMonitor();
    void buildTrafego();
    void connectControls();
    void connectSession();

    // Settings.
    void loadSettings();
    void saveSettings();
    void reportSettingsNotSaved();
    void refreshPorts();

    // Commands.
    void onConectar();
    void onIdentificacao();
    void onCodDisp();
    void applyRelayEnabling();
    void applySpeed(const SpeedChange& change, bool focusOnStart);
    void onIncline(quint8 command);
    void onIniciar();
    void stopReadings();
    void sendConfiguration();
    BoardConfiguration configuration() const;
    void saveLog(const QString& prefix, const QStringList& lines);
    void startClock();
    void tickClock();

    // What the board conversation reports.
    void logMessage(TrafficDirection direction, const BenchFrame& frame);
    void onConnectFailed();
    void onConnected();
    void onDisconnected();
    void onBoardLost();
    void onReadingsStarted();
    void onReading(const BenchFrame& frame);
    void continueClosing();
    void setConnectButton(bool connected);

    template <typename F> void toSession(F&& call);

    BenchServices m_services;
    BenchSettingsFile m_settingsFile;
    QThread* m_thread = nullptr;
    BoardSession* m_session = nullptr;

    SpeedSetPoint m_speed;
    InclineControl m_incline;
    ReadingMonitor m_monitor;
    TrafficLog m_traffic;
    QString m_portName;
    bool m_connected = false;
    bool m_linkBusy = false; // connecting or disconnecting
    bool m_reading = false;  // "Par&ar" shows
    bool m_closing = false;
    bool m_settingsSaved = false;
    qint64 m_clockStartMs = 0;

    // "Comunicação:"
    QComboBox* cpCOM = nullptr;
    QToolButton* btAtualizarCOM = nullptr;
    QPushButton* btConectar = nullptr;
    // "Identificação:"
    QLineEdit* cpCodDisp = nullptr;
    QPushButton* btCodDisp = nullptr;
    QPushButton* btIdentificacao = nullptr;
    QLineEdit* cpDispositivo = nullptr;
    // "Configuração:" reading and relay panels
    QRadioButton* cpModoAutomatico = nullptr;
    QRadioButton* cpModoManual = nullptr;
    QPushButton* btLerManual = nullptr;
    QCheckBox* cbEnviarConfirmacao = nullptr;
    QLabel* lbEnviarConfirmacao = nullptr;
    QCheckBox* cbReleAcionado = nullptr;
    QRadioButton* rbReleInic = nullptr;
    QRadioButton* rbReleConfig = nullptr;
    QPushButton* btReleAcionar = nullptr;
    QDoubleSpinBox* cpReleTempo = nullptr;
    // speed panel
    QPushButton* btVelocParar = nullptr;
    QLineEdit* cpDivisoes = nullptr;
    UpDownArrows* udDivisoes = nullptr;
    std::array<QDoubleSpinBox*, 3> cpMult{};
    std::array<QLabel*, 3> lbUnit{};
    std::array<QLineEdit*, 3> cplbUnit{};
    std::array<QLineEdit*, 3> cpUnit{};
    std::array<UpDownArrows*, 3> udUnit{};
    // incline panel
    QDoubleSpinBox* cpIncliIntervalo = nullptr;
    QRadioButton* rbIncliSobe = nullptr;
    QCheckBox* cbIncliSobe = nullptr;
    QDoubleSpinBox* cpIncliSobe = nullptr;
    QRadioButton* rbIncliDesce = nullptr;
    QCheckBox* cbIncliDesce = nullptr;
    QDoubleSpinBox* cpIncliDesce = nullptr;
    QRadioButton* rbIncliDesliga = nullptr;
    QPushButton* btIncliParar = nullptr;
    QRadioButton* rbIncliS2 = nullptr;
    QRadioButton* rbIncliPot = nullptr;
    QSpinBox* cpIncliVelMotor = nullptr;
    // start and clock
    QPushButton* btIniciar = nullptr;
    QCheckBox* cbPararCom = nullptr;
    QLineEdit* cpPararcom = nullptr;
    QLineEdit* cpRelogio = nullptr;
    QTimer* Relogio = nullptr;
    QTimer* tmIncliIntervalo = nullptr;
    // "Monitor:"
    QLabel* lbS1Desc = nullptr;
    QLabel* lbS2Desc = nullptr;
    QLineEdit* cplbS1Desc = nullptr;
    QLineEdit* cplbS2Desc = nullptr;
    QLineEdit* cpS1_a = nullptr;
    QLineEdit* cpS2_a = nullptr;
    QLineEdit* cpPotenciometro_a = nullptr;
    QLineEdit* cpAlarme_a = nullptr;
    QDoubleSpinBox* cpS1_b = nullptr;
    QDoubleSpinBox* cpS2_b = nullptr;
    QDoubleSpinBox* cpPotenciometro_b = nullptr;
    QLineEdit* cpS1_c = nullptr;
    QLineEdit* cpS2_c = nullptr;
    QLineEdit* cpPotenciometro_c = nullptr;
    QPushButton* btS1Zerar = nullptr;
    QPushButton* btS2Zerar = nullptr;
    QPushButton* btPotenciometroZerar = nullptr;
    QLabel* cpS1Cont = nullptr;
    QLabel* cpS1ContMin = nullptr;
    QLineEdit* cpAlarmeDescr = nullptr;
    QPushButton* btAlarmeUp = nullptr;
    QPushButton* btAlarmeDown = nullptr;
    std::array<QLineEdit*, S3WidthCount> cpS3{};
    QCheckBox* cpExibirTrafegoS3 = nullptr;
    QToolButton* btLimparS3 = nullptr;
    QToolButton* btSalvarS3 = nullptr;
    QPlainTextEdit* cpTrafegoS3Log = nullptr;
    // traffic panel
    QFrame* pnTrafego = nullptr;
    QLabel* lbTrafego = nullptr;
    QCheckBox* cpExibirTrafego = nullptr;
    QToolButton* btLimparTrafego = nullptr;
    QToolButton* btSalvarTrafego = nullptr;
    QLabel* cpLeituraCont = nullptr;
    QLabel* lbDadosEnviados = nullptr;
    QLabel* lbDadosRecebidos = nullptr;
    QPlainTextEdit* cpTrafegoDadosEnviados = nullptr;
    QPlainTextEdit* cpTrafegoDadosRecebidos = nullptr;
};

} // namespace bench
