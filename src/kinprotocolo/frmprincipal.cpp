/*
 * The bench control window: it builds its controls, restores them from the settings file, and
 * drives a BoardSession that owns the serial conversation with the board. Every request reaches
 * the session as a queued call through toSession, and every report comes back as a queued signal,
 * whether or not the session has its own thread. A configuration frame is rebuilt from the current
 * controls and the speed and incline helpers each time something changes. Each reading updates the
 * monitor fields, may switch the incline off at its target, and may stop the readings at a set
 * time. Closing saves the settings first, then disconnects through the session and closes again
 * once it reports back.
 */
#include "kinprotocolo/frmprincipal.h"

#include "core/format.h"
#include "kinprotocolo/updownarrows.h"
#include "link/portlist.h"
#include "ui/filedialog.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QToolButton>

namespace bench {
namespace {

const QString MessageCaption = QStringLiteral("KinProtocolo");

// This text goes into the sent-data log and, unless the window is closing, into a message box.
QString BoardLostText(const QString& port)
{
    return QStringLiteral("A comunicação com a placa foi perdida (porta %1). Verifique o cabo e conecte "
                          "novamente.")
        .arg(port);
}

// The save dialog of the logs: text files proposed, in the settings file's folder.
QString AskSaveFile(QWidget* parent, const QString& proposedPath)
{
    ui::FileDialog dialog(
        parent, QFileDialog::AcceptSave, QString(),
        {QStringLiteral("Arquivos de Texto (*.txt)"), QStringLiteral("Todos os arquivos (*.*)")});
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // Folder and file name are set separately, so the dialog opens in the proposed folder with the
    // proposed name.
    dialog.setDirectory(QFileInfo(proposedPath).absolutePath());
    dialog.selectFile(QFileInfo(proposedPath).fileName());
    return dialog.choose();
}

} // namespace

TfrmPrincipal::TfrmPrincipal(BenchServices services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_settingsFile(m_services.settingsPath)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Kinetra - Protocolo ") + QLatin1String(BenchVersion));
    // Numbers in the boxes with the decimal comma.
    setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // A caller may supply its own file chooser in the services; otherwise the real save dialog is
    // used.
    if (!m_services.chooseSaveFile)
        m_services.chooseSaveFile = AskSaveFile;

    // Must run before the connections and loadSettings, which all use the controls it creates.
    buildLayout();
    resize(1024, 723);
    setMinimumSize(1024, 600);

    // Created without a parent so that it can be moved to another thread.
    m_session = new BoardSession(m_services.serialFactory, *m_services.clock);
    if (m_services.ownThread) {
        m_thread = new QThread(this);
        m_thread->setObjectName(QStringLiteral("BoardSession"));
        m_session->moveToThread(m_thread);
        // The session is deleted on its own thread once that thread finishes, which the destructor
        // brings about with quit and wait; without a thread the session is a child of the window
        // instead.
        connect(m_thread, &QThread::finished, m_session, &QObject::deleteLater);
        m_thread->start();
    } else {
        m_session->setParent(this);
    }
    connectSession();
    connectControls();

    refreshPorts();
    loadSettings();
}

// Waits for the session's thread to end, so the session never outlives the window while running.
TfrmPrincipal::~TfrmPrincipal()
{
    if (m_thread) {
        m_thread->quit();
        m_thread->wait();
    }
}

// Queued even on the same thread, so the call runs after the current handler returns. The lambdas
// passed in capture values only, never widgets, because they may run on the session's thread.
template <typename F> void TfrmPrincipal::toSession(F&& call)
{
    QMetaObject::invokeMethod(m_session, std::forward<F>(call), Qt::QueuedConnection);
}

void TfrmPrincipal::connectSession()
{
    // Queued also without a thread of its own, so the window sees the same order either way.
    const auto queued = Qt::QueuedConnection;
    connect(m_session, &BoardSession::frameLogged, this, &TfrmPrincipal::logMessage, queued);
    connect(m_session, &BoardSession::connectFailed, this, &TfrmPrincipal::onConnectFailed, queued);
    connect(m_session, &BoardSession::connected, this, &TfrmPrincipal::onConnected, queued);
    connect(m_session, &BoardSession::disconnected, this, &TfrmPrincipal::onDisconnected, queued);
    connect(m_session, &BoardSession::boardLost, this, &TfrmPrincipal::onBoardLost, queued);
    connect(
        m_session, &BoardSession::deviceIdentified, this,
        [this](quint8 number) { cpDispositivo->setText(QString::number(number)); }, queued);
    connect(m_session, &BoardSession::readingsStarted, this, &TfrmPrincipal::onReadingsStarted, queued);
    connect(m_session, &BoardSession::readingReceived, this, &TfrmPrincipal::onReading, queued);
}

void TfrmPrincipal::connectControls()
{
    // The chosen port is saved at once, not together with the other settings on close.
    connect(cpCOM, &QComboBox::activated, this, [this] {
        m_portName = cpCOM->currentText();
        if (!m_settingsFile.saveSerialPort(m_portName))
            reportSettingsNotSaved();
    });
    connect(btAtualizarCOM, &QToolButton::clicked, this, &TfrmPrincipal::refreshPorts);
    connect(btConectar, &QPushButton::clicked, this, &TfrmPrincipal::onConectar);
    connect(btIdentificacao, &QPushButton::clicked, this, &TfrmPrincipal::onIdentificacao);
    // Only a non-negative whole number enables the send button.
    connect(cpCodDisp, &QLineEdit::textChanged, this, [this](const QString& text) {
        const auto number = ParseInteger(text);
        btCodDisp->setEnabled(number && *number >= 0);
    });
    connect(btCodDisp, &QPushButton::clicked, this, &TfrmPrincipal::onCodDisp);

    connect(cpModoAutomatico, &QRadioButton::clicked, this, [this] { sendConfiguration(); });
    connect(cpModoManual, &QRadioButton::clicked, this, [this] { sendConfiguration(); });
    connect(cbReleAcionado, &QCheckBox::clicked, this, &TfrmPrincipal::applyRelayEnabling);
    // The trigger button is usable only in configuration mode and only while the relay controls
    // are enabled.
    for (QRadioButton* relayMode : {rbReleInic, rbReleConfig})
        connect(relayMode, &QRadioButton::clicked, this, [this] {
            btReleAcionar->setEnabled(rbReleConfig->isChecked() && rbReleConfig->isEnabled());
        });
    connect(btReleAcionar, &QPushButton::clicked, this, [this] { sendConfiguration(); });

    // Enter in a text box passes true, so the focus moves to Iniciar after a send; the arrows, the
    // spin boxes and the stop button pass false.
    connect(cpDivisoes, &QLineEdit::returnPressed, this,
            [this] { applySpeed(m_speed.enterDivisions(cpDivisoes->text()), true); });
    connect(udDivisoes, &UpDownArrows::up, this,
            [this] { applySpeed(m_speed.stepDivisions(cpDivisoes->text(), 1), false); });
    connect(udDivisoes, &UpDownArrows::down, this,
            [this] { applySpeed(m_speed.stepDivisions(cpDivisoes->text(), -1), false); });
    // The enum value i indexes cpMult, cpUnit, udUnit and lbUnit alike.
    for (SpeedUnit unit : SpeedUnits) {
        const auto i = static_cast<std::size_t>(unit);
        // This connection already exists when loadSettings calls setValue, so restoring a
        // multiplier also goes through changeMultiplier.
        connect(cpMult[i], &QDoubleSpinBox::valueChanged, this,
                [this, unit](double value) { applySpeed(m_speed.changeMultiplier(unit, value), false); });
        connect(cpUnit[i], &QLineEdit::returnPressed, this,
                [this, unit, i] { applySpeed(m_speed.enterUnit(unit, cpUnit[i]->text()), true); });
        connect(udUnit[i], &UpDownArrows::up, this,
                [this, unit] { applySpeed(m_speed.stepUnit(unit, true), false); });
        connect(udUnit[i], &UpDownArrows::down, this,
                [this, unit] { applySpeed(m_speed.stepUnit(unit, false), false); });
    }
    connect(btVelocParar, &QPushButton::clicked, this, [this] { applySpeed(m_speed.stop(), false); });

    // Each button's "tag" property holds its incline command code.
    for (QRadioButton* button : {rbIncliSobe, rbIncliDesce, rbIncliDesliga})
        connect(button, &QRadioButton::clicked, this,
                [this, button] { onIncline(static_cast<quint8>(button->property("tag").toInt())); });
    connect(btIncliParar, &QPushButton::clicked, this, [this] {
        rbIncliDesliga->setChecked(true);
        onIncline(InclineOff);
    });
    // The pause of a reversal is over: the helper moves on to the new direction, that frame is
    // sent, and the timer is stopped so it fires only once.
    connect(tmIncliIntervalo, &QTimer::timeout, this, [this] {
        m_incline.pauseOver();
        sendConfiguration();
        tmIncliIntervalo->stop();
    });

    connect(btIniciar, &QPushButton::clicked, this, &TfrmPrincipal::onIniciar);
    connect(Relogio, &QTimer::timeout, this, &TfrmPrincipal::tickClock);

    // The shown count is cleared at once instead of waiting for the next reading.
    connect(btS1Zerar, &QPushButton::clicked, this, [this] {
        m_monitor.zeroS1();
        cpS1Cont->setText(QStringLiteral("0"));
    });
    connect(btS2Zerar, &QPushButton::clicked, this, [this] {
        m_monitor.zeroS2();
        cpS2_a->setText(QStringLiteral("0"));
    });
    connect(btPotenciometroZerar, &QPushButton::clicked, this, [this] {
        m_monitor.zeroPot();
        cpPotenciometro_a->setText(QStringLiteral("0"));
    });

    connect(cpExibirTrafego, &QCheckBox::toggled, this, [this](bool on) {
        m_traffic.setEnabled(on);
        btLimparTrafego->setEnabled(on);
        btSalvarTrafego->setEnabled(on);
    });
    connect(btLimparTrafego, &QToolButton::clicked, this, [this] {
        m_traffic.clear();
        cpTrafegoDadosEnviados->clear();
        cpTrafegoDadosRecebidos->clear();
    });
    connect(btSalvarTrafego, &QToolButton::clicked, this,
            [this] { saveLog(QStringLiteral("TrafegoDados-"), m_traffic.combined()); });
    connect(cpExibirTrafegoS3, &QCheckBox::toggled, this, [this](bool on) {
        btLimparS3->setEnabled(on);
        btSalvarS3->setEnabled(on);
    });
    connect(btLimparS3, &QToolButton::clicked, cpTrafegoS3Log, &QPlainTextEdit::clear);
    // An empty log gives no lines at all, because splitting an empty text would give one empty
    // line.
    connect(btSalvarS3, &QToolButton::clicked, this, [this] {
        const QString text = cpTrafegoS3Log->toPlainText();
        saveLog(QStringLiteral("TrafegoPulsos-"),
                text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
    });
}

// A release on the confirmation label toggles its check box, so the label works as the box's
// caption.
bool TfrmPrincipal::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbEnviarConfirmacao && event->type() == QEvent::MouseButtonRelease) {
        cbEnviarConfirmacao->toggle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- settings -------------------------------------------------------------------------------

void TfrmPrincipal::refreshPorts()
{
    // Rebuilding the list reselects the saved port. If that port is not in the list, findText
    // gives -1 and nothing is selected, yet m_portName still holds the saved name.
    cpCOM->clear();
    cpCOM->addItems(SplitPortList(ListSerialPorts()));
    m_portName = m_settingsFile.serialPort();
    cpCOM->setCurrentIndex(cpCOM->findText(m_portName));
}

void TfrmPrincipal::loadSettings()
{
    BenchSettings s;
    m_settingsFile.load(s);

    (s.modoAutomatico ? cpModoAutomatico : cpModoManual)->setChecked(true);
    cbEnviarConfirmacao->setChecked(s.enviarConfirmacao);
    cbReleAcionado->setChecked(s.releAcionado);
    (s.releConfig ? rbReleConfig : rbReleInic)->setChecked(true);
    // Called explicitly because the relay connection listens to clicked, which setChecked does not
    // emit.
    applyRelayEnabling();
    cpReleTempo->setValue(NumberOr(s.tempoRele, 0));

    cpDivisoes->setText(s.divisoes);
    // The box keeps the saved text as it was, but the speed helper gets a number: any text outside
    // 0 to 4000 becomes 4000.
    m_speed.setDivisions(static_cast<quint16>(DivisionsOr4000(s.divisoes)));
    // Each row pairs one unit's saved texts with the numbers used when they do not parse. The rows
    // follow the index order of SpeedUnit, because units[i] is looked up by the enum value.
    const struct
    {
        const QString& mult;
        double defaultMult;
        const QString& caption;
        const QString& value;
        double defaultValue;
    } units[] = {
        {s.vMult, 400, s.lbV, s.v, 10},
        {s.hzMult, 20, s.lbHz, s.hz, 200},
        {s.kmhMult, 100, s.lbKmh, s.kmh, 40},
    };
    for (SpeedUnit unit : SpeedUnits) {
        const auto i = static_cast<std::size_t>(unit);
        cpMult[i]->setValue(NumberOr(units[i].mult, units[i].defaultMult));
        // The value is read back from the box, so the helper gets the number after the box's own
        // range limits have applied.
        m_speed.setMultiplier(unit, cpMult[i]->value());
        lbUnit[i]->setText(units[i].caption);
        cpUnit[i]->setText(units[i].value);
        m_speed.setValue(unit, ReadUnitText(unit, units[i].value).value_or(units[i].defaultValue));
    }

    cpIncliIntervalo->setValue(s.incliIntervalo);
    rbIncliSobe->setChecked(s.incliSobe);
    cpIncliSobe->setValue(NumberOr(s.incliSobeAlvo, 0));
    rbIncliDesce->setChecked(s.incliDesce);
    cpIncliDesce->setValue(NumberOr(s.incliDesceAlvo, 0));
    rbIncliDesliga->setChecked(s.incliDesliga);
    // The command follows the restored choice, so what is shown is what the next configuration sends.
    for (QRadioButton* button : {rbIncliSobe, rbIncliDesce, rbIncliDesliga})
        if (button->isChecked())
            m_incline.setCommand(static_cast<quint8>(button->property("tag").toInt()));
    (s.incliS2 ? rbIncliS2 : rbIncliPot)->setChecked(true);
    cpIncliVelMotor->setValue(s.incliVelMotor);

    lbS1Desc->setText(s.lbS1Desc);
    lbS2Desc->setText(s.lbS2Desc);
    cpS1_b->setValue(NumberOr(s.s1Mult, 1));
    cpS2_b->setValue(NumberOr(s.s2Mult, 1));
    cpPotenciometro_b->setValue(NumberOr(s.potMult, 1));
    cpExibirTrafego->setChecked(s.exibirTrafego);
    cpExibirTrafegoS3->setChecked(s.exibirTrafegoS3);
}

// The texts are taken as the controls show them, so numbers are stored with the decimal comma. The
// two incline targets keep their defaults here, since save never writes them.
void TfrmPrincipal::saveSettings()
{
    BenchSettings s;
    s.modoAutomatico = cpModoAutomatico->isChecked();
    s.enviarConfirmacao = cbEnviarConfirmacao->isChecked();
    s.releAcionado = cbReleAcionado->isChecked();
    s.releConfig = rbReleConfig->isChecked();
    s.tempoRele = cpReleTempo->text();
    s.divisoes = cpDivisoes->text();
    s.vMult = cpMult[0]->text();
    s.lbV = lbUnit[0]->text();
    s.v = cpUnit[0]->text();
    s.hzMult = cpMult[1]->text();
    s.lbHz = lbUnit[1]->text();
    s.hz = cpUnit[1]->text();
    s.kmhMult = cpMult[2]->text();
    s.lbKmh = lbUnit[2]->text();
    s.kmh = cpUnit[2]->text();
    s.incliIntervalo = cpIncliIntervalo->value();
    s.incliSobe = rbIncliSobe->isChecked();
    s.incliDesce = rbIncliDesce->isChecked();
    s.incliDesliga = rbIncliDesliga->isChecked();
    s.incliS2 = rbIncliS2->isChecked();
    s.incliVelMotor = cpIncliVelMotor->value();
    s.lbS1Desc = lbS1Desc->text();
    s.lbS2Desc = lbS2Desc->text();
    s.s1Mult = cpS1_b->text();
    s.s2Mult = cpS2_b->text();
    s.potMult = cpPotenciometro_b->text();
    s.exibirTrafego = cpExibirTrafego->isChecked();
    s.exibirTrafegoS3 = cpExibirTrafegoS3->isChecked();
    if (!m_settingsFile.save(s))
        reportSettingsNotSaved();
    // Set even when writing failed, so a later close does not try to save again.
    m_settingsSaved = true;
}

void TfrmPrincipal::reportSettingsNotSaved()
{
    ui::ShowError(QStringLiteral("Não foi possível salvar as configurações em \"%1\".")
                      .arg(QDir::toNativeSeparators(m_settingsFile.path())),
                  this);
}

// ---- commands -------------------------------------------------------------------------------

void TfrmPrincipal::setConnectButton(bool connected)
{
    btConectar->setText(connected ? QStringLiteral("&Desconectar") : QStringLiteral("C&onectar"));
    // Clears the busy flag set by onConectar; every session report that ends a connect or a
    // disconnect passes through here.
    m_linkBusy = false;
    btConectar->setEnabled(true);
    cpCOM->setEnabled(!connected);
    btAtualizarCOM->setEnabled(!connected);
}

void TfrmPrincipal::onConectar()
{
    // The button waits for the board conversation to finish connecting or disconnecting.
    m_linkBusy = true;
    btConectar->setEnabled(false);
    if (m_connected) {
        // The last frame sent before disconnecting carries zero divisions and the incline switched
        // off.
        m_speed.setDivisions(0);
        m_incline.setCommand(InclineOff);
        const BenchFrame last = BuildConfigurationFrame(configuration());
        toSession([session = m_session, last] { session->disconnectBoard(last); });
    } else {
        // The port name is copied into the call, since the call may run on the session's thread.
        toSession([session = m_session, name = m_portName] { session->connectBoard(name); });
    }
}

// Each link outcome calls continueClosing, so a close that is waiting on the link can go on.
void TfrmPrincipal::onConnectFailed()
{
    cpTrafegoDadosEnviados->appendPlainText(QStringLiteral("Não foi possível conectar"));
    setConnectButton(false);
    continueClosing();
}

void TfrmPrincipal::onConnected()
{
    m_connected = true;
    setConnectButton(true);
    continueClosing();
}

void TfrmPrincipal::onDisconnected()
{
    m_connected = false;
    setConnectButton(false);
    continueClosing();
}

void TfrmPrincipal::onBoardLost()
{
    // Disconnected, and not reading: the clock stops and "Iniciar" starts afresh.
    Relogio->stop();
    m_reading = false;
    btIniciar->setText(QStringLiteral("Inici&ar"));
    m_connected = false;
    setConnectButton(false);
    const QString text = BoardLostText(m_portName);
    cpTrafegoDadosEnviados->appendPlainText(text);
    if (!m_closing)
        ui::ShowMessage({MessageCaption, ui::MessageIcon::Error, ui::MessageButton::Ok, text}, this);
    continueClosing();
}

void TfrmPrincipal::onIdentificacao()
{
    if (m_connected)
        toSession([session = m_session] { session->identify(); });
}

// The same check as the one that enables the button, repeated because the text may change before
// the click is handled.
void TfrmPrincipal::onCodDisp()
{
    const auto number = ParseInteger(cpCodDisp->text());
    if (m_connected && number && *number >= 0)
        toSession([session = m_session, n = unsigned(*number)] { session->codeDevice(n); });
}

void TfrmPrincipal::applyRelayEnabling()
{
    const bool on = cbReleAcionado->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(rbReleConfig), static_cast<QWidget*>(rbReleInic),
                             static_cast<QWidget*>(btReleAcionar), static_cast<QWidget*>(cpReleTempo)})
        control->setEnabled(on);
}

// Everything is read from the controls except three values: the divisions come from the speed
// helper, and the incline command, taken through sent(), from the incline helper.
BoardConfiguration TfrmPrincipal::configuration() const
{
    BoardConfiguration c;
    c.automatic = cpModoAutomatico->isChecked();
    c.relayEngaged = cbReleAcionado->isChecked();
    c.relayConfigMode = rbReleConfig->isChecked();
    c.divisions = m_speed.divisions();
    c.inclineCommand = m_incline.sent();
    c.inclineMotorSpeed = static_cast<quint8>(cpIncliVelMotor->value());
    c.relayTime = cpReleTempo->value();
    return c;
}

// When not connected, nothing is built and nothing is queued. The frame is built here on the
// window's thread, and only the finished frame crosses to the session.
void TfrmPrincipal::sendConfiguration()
{
    if (m_connected)
        toSession([session = m_session, frame = BuildConfigurationFrame(configuration())] {
            session->sendConfiguration(frame);
        });
}

// An error leaves every box unchanged. Otherwise only the boxes the change names get new text, so
// the other boxes keep whatever the user typed.
void TfrmPrincipal::applySpeed(const SpeedChange& change, bool focusOnStart)
{
    if (!change.error.isEmpty()) {
        ui::ShowMessage({MessageCaption, ui::MessageIcon::Error, ui::MessageButton::Ok, change.error}, this);
        return;
    }
    if (change.divisionsText)
        cpDivisoes->setText(*change.divisionsText);
    for (std::size_t i = 0; i < change.unitTexts.size(); ++i)
        if (change.unitTexts[i])
            cpUnit[i]->setText(*change.unitTexts[i]);
    if (change.send)
        sendConfiguration();
    if (change.send && focusOnStart)
        btIniciar->setFocus();
}

void TfrmPrincipal::onIncline(quint8 command)
{
    const InclineDecision decision = m_incline.choose(command, cpIncliIntervalo->value());
    if (!decision.reversal) {
        sendConfiguration();
        return;
    }
    // Reversing the motor: off now, the new direction after the pause. The board conversation
    // counts the pause from when the off frame has gone out, however late that is.
    tmIncliIntervalo->setInterval(decision.pauseMs);
    tmIncliIntervalo->start();
    if (m_connected)
        toSession([session = m_session, frame = BuildConfigurationFrame(configuration()),
                   pause = decision.pauseMs] { session->pauseIncline(frame, pause); });
}

// A press while reading stops the readings. Otherwise the configuration goes first and readings
// start only when connected; the clock starts later, on readingsStarted.
void TfrmPrincipal::onIniciar()
{
    if (m_reading) {
        stopReadings();
        return;
    }
    sendConfiguration();
    if (!m_connected)
        return;
    m_monitor.reset();
    toSession([session = m_session] { session->startReadings(); });
    m_reading = true;
    btIniciar->setText(QStringLiteral("Par&ar"));
}

// Does nothing at all when not connected.
void TfrmPrincipal::stopReadings()
{
    if (!m_connected)
        return;
    Relogio->stop();
    toSession([session = m_session] { session->stopReadings(); });
    m_reading = false;
    btIniciar->setText(QStringLiteral("Inici&ar"));
}

void TfrmPrincipal::startClock()
{
    cpRelogio->setText(QStringLiteral("00:00:00:000"));
    m_clockStartMs = m_services.clock->nowMs();
    Relogio->start();
}

void TfrmPrincipal::tickClock()
{
    // Elapsed milliseconds since startClock, formatted by ClockTextMs.
    cpRelogio->setText(ClockTextMs(m_services.clock->nowMs() - m_clockStartMs));
}

// The proposed file sits beside the settings file, named with the prefix and the current time. An
// empty path from the chooser means the user cancelled.
void TfrmPrincipal::saveLog(const QString& prefix, const QStringList& lines)
{
    const QString folder = QFileInfo(m_settingsFile.path()).absolutePath();
    const QString proposed = QDir(folder).filePath(LogFileName(prefix, QDateTime::currentDateTime()));
    const QString path = m_services.chooseSaveFile(this, proposed);
    if (path.isEmpty())
        return;
    QString error;
    if (!WriteLogLines(path, lines, &error))
        ui::ShowError(error, this);
}

// ---- what the board conversation reports ----------------------------------------------------

void TfrmPrincipal::logMessage(TrafficDirection direction, const BenchFrame& frame)
{
    // No line means the traffic log takes nothing for this frame, so no box is touched.
    const auto line = m_traffic.log(direction, frame);
    if (!line)
        return;
    (direction == TrafficDirection::Sent ? cpTrafegoDadosEnviados : cpTrafegoDadosRecebidos)
        ->appendPlainText(*line);
}

void TfrmPrincipal::onReadingsStarted()
{
    startClock();
    m_traffic.addHeader();
}

void TfrmPrincipal::onReading(const BenchFrame& frame)
{
    logMessage(TrafficDirection::Received, frame);
    // The monitor scales the reading by the three multipliers and returns display texts. The
    // optional fields are set only when present, so otherwise they keep their last text.
    const MonitorDisplay shown =
        m_monitor.apply(DecodeReading(frame), {cpS1_b->value(), cpS2_b->value(), cpPotenciometro_b->value()});
    cpLeituraCont->setText(shown.readings);
    if (shown.s1PerGroup)
        cpS1ContMin->setText(*shown.s1PerGroup);
    cpS1Cont->setText(shown.s1Count);
    cpS1_a->setText(shown.s1);
    cpS1_c->setText(shown.s1Scaled);
    cpS2_a->setText(shown.s2);
    cpS2_c->setText(shown.s2Scaled);
    cpPotenciometro_a->setText(shown.pot);
    cpPotenciometro_c->setText(shown.potScaled);
    if (shown.alarmText)
        cpAlarmeDescr->setText(*shown.alarmText);
    cpAlarme_a->setText(shown.alarm);
    btAlarmeDown->setEnabled(shown.lowerLamp);
    btAlarmeUp->setEnabled(shown.upperLamp);
    for (std::size_t i = 0; i < cpS3.size(); ++i)
        cpS3[i]->setText(shown.s3[i]);
    if (cpExibirTrafegoS3->isChecked())
        cpTrafegoS3Log->appendPlainText(shown.s3LogLine);

    // The incline position is read from the scaled S2 text or the scaled potentiometer text, as
    // the choice says; a text that does not parse counts as 0.
    const QString& position = rbIncliS2->isChecked() ? shown.s2Scaled : shown.potScaled;
    const InclineTargets targets{cbIncliSobe->isChecked(), cpIncliSobe->value(), cbIncliDesce->isChecked(),
                                 cpIncliDesce->value()};
    // When a target is reached, the incline is switched off and the frame is sent at once.
    if (TargetReached(m_incline.command(), targets, ParseNumber(position).value_or(0))) {
        m_incline.setCommand(InclineOff);
        sendConfiguration();
    }
    // Sent for every reading, before the stop-time check can return early.
    toSession([session = m_session] { session->readingHandled(); });

    if (!m_reading || !cbPararCom->isChecked())
        return;
    if (Relogio->isActive())
        tickClock();
    // Compares the clock's first eight characters with the stop time, so "00:05:00:123" matches
    // "00:05:00"; tickClock runs first so the text is current, and only an exact match stops.
    if (cpRelogio->text().left(8) == cpPararcom->text())
        stopReadings();
}

// ---- closing and size -----------------------------------------------------------------------

void TfrmPrincipal::closeEvent(QCloseEvent* event)
{
    // The settings are saved once, on the first close attempt.
    if (!m_settingsSaved)
        saveSettings();
    m_closing = true;
    // While the board conversation still has the port, close it first and come back here.
    if (m_connected || m_linkBusy) {
        event->ignore();
        // The window is disabled while it waits for the link to close, so nothing else can be
        // pressed.
        setEnabled(false);
        // When a connect or disconnect is already under way, its report calls continueClosing, so
        // nothing more is started here.
        if (!m_linkBusy)
            onConectar();
        return;
    }
    event->accept();
}

// Runs after every link report. While closing, it disconnects a link that is still open; otherwise
// it calls close again, which now accepts because neither flag is set.
void TfrmPrincipal::continueClosing()
{
    if (!m_closing)
        return;
    if (m_connected)
        onConectar();
    else
        close();
}

void TfrmPrincipal::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The traffic panel starts at y 548 with 8 px margins on each side and below; at 1024 x 723 it
    // measures 1008 x 167.
    const int panelWidth = width() - 16;
    const int panelHeight = height() - 556;
    pnTrafego->setGeometry(8, 548, panelWidth, panelHeight);
    lbTrafego->move((panelWidth - 99) / 2 - 2, lbTrafego->y());
    cpLeituraCont->move(panelWidth - cpLeituraCont->width() - 8, cpLeituraCont->y());
    const int sentWidth = cpTrafegoDadosEnviados->width();
    // The received-data box takes the width left after the sent-data box and an 8 px gap, and both
    // boxes reach 4 px above the panel's bottom.
    const int receivedWidth = panelWidth - sentWidth - 8;
    const int memoHeight = panelHeight - cpTrafegoDadosEnviados->y() - 4;
    cpTrafegoDadosEnviados->resize(sentWidth, memoHeight);
    cpTrafegoDadosRecebidos->setGeometry(cpTrafegoDadosEnviados->x() + sentWidth + 2,
                                         cpTrafegoDadosEnviados->y(), receivedWidth, memoHeight);
    lbDadosEnviados->move(cpTrafegoDadosEnviados->x() + sentWidth / 2 - 42, lbDadosEnviados->y());
    lbDadosRecebidos->move(receivedWidth / 2 + sentWidth - 42, lbDadosRecebidos->y());
}

} // namespace bench
