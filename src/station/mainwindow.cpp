/*
 * Builds and runs the station's main window. The constructor opens the database module first and
 * stops there if that fails; otherwise it creates the treadmill and station links, the commands
 * from the Commands table, their menus and toolbar, the stacked central area and the live
 * evaluation, in that order, since each part uses those before it. Every command's dialog runs
 * modally through RunCommand, which pauses the commands and sensor polling around it. Closing goes
 * through the Fechar command, which saves the backup counter and may first suggest a backup.
 */
#include "station/mainwindow.h"

#include "board/treadmilllink.h"
#include "calibration/frmafericao.h"
#include "core/version.h"
#include "evaluation/acquisitionjournal.h"
#include "evaluation/grapharea.h"
#include "evaluation/liveevaluation.h"
#include "evaluation/livegraph.h"
#include "evaluation/livepanels.h"
#include "evaluation/readingpump.h"
#include "graphs/frmconfgrafico.h"
#include "output/frmexportarcampos.h"
#include "output/frmexportarexcel.h"
#include "output/frmrelatorio.h"
#include "registries/frmcadavaliados.h"
#include "registries/frmcadgrupos.h"
#include "registries/frmcadlaboratorio.h"
#include "registries/frmcadprotocolos.h"
#include "registries/laboratoryrules.h"
#include "review/frmconsulta.h"
#include "setup/comdialog.h"
#include "setup/frmbackup.h"
#include "setup/frmparametros.h"
#include "station/frmsobre.h"
#include "station/liverunwindow.h"
#include "station/sensoricongroup.h"
#include "station/stationdialogs.h"
#include "station/treadmillpanel.h"
#include "store/databasefault.h"
#include "store/datamodule.h"
#include "store/paths.h"
#include "store/settings.h"
#include "store/treadmillsettings.h"
#include "ui/centeronmain.h"
#include "ui/inputfilters.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/pictures.h"
#include "ui/progbar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace station {

namespace {

// A backup is suggested from this many evaluations saved since the last one.
constexpr int BackupReminderCount = 10;

// One command as the table lists it: the name becomes the action's object name and its key in
// m_actions; an empty QKeyCombination gives no shortcut.
struct CommandRow
{
    const char* name;
    const char* caption;
    const char* hint;
    QKeyCombination shortcut;
    const char* picture; // toolbar pictures name; nullptr for a menu-only command
};

// Every row becomes one action in createActions; the menus, the toolbar and the connections then
// find actions by these names.
const CommandRow Commands[] = {
    {"CadAvaliados", "&Avaliados", "Cadastro de Avaliados", Qt::CTRL | Qt::SHIFT | Qt::Key_A,
     "imCadAvaliados"},
    {"CadGrupos", "&Grupos", "Cadastro de Grupos", Qt::CTRL | Qt::SHIFT | Qt::Key_G, "imCadGrupos"},
    {"CadProtocolos", "&Protocolos", "Cadastro de Protocolos", Qt::CTRL | Qt::SHIFT | Qt::Key_P,
     "imCadProtocolos"},
    {"CadLaboratorio", "&Laboratório", "", Qt::CTRL | Qt::SHIFT | Qt::Key_L, nullptr},
    {"NovaAvaliacao", "&Nova", "Nova Avaliação", Qt::CTRL | Qt::ALT | Qt::Key_N, "imNovaAvaliacao"},
    {"VisualizarAvaliacao", "&Visualizar", "Visualizar Avaliações", Qt::CTRL | Qt::ALT | Qt::Key_V,
     "imVisualizarAvaliacao"},
    {"Comunicacao", "&Comunicação", "Configurar Comunicação", Qt::CTRL | Qt::ALT | Qt::Key_C,
     "imComunicacao"},
    {"Parametros", "&Parâmetros", "Parâmetros do Sistema", Qt::CTRL | Qt::ALT | Qt::Key_P, "imParametros"},
    {"ConfigGrafico", "&Gráfico", "Configuração do Gráfico", Qt::CTRL | Qt::ALT | Qt::Key_G,
     "imConfigGrafico"},
    {"Backup", "&Backup", "Backup do Sistema", Qt::CTRL | Qt::ALT | Qt::Key_B, "imBackup"},
    {"Fechar", "&Fechar", "Finalizar o Sistema", Qt::CTRL | Qt::Key_F, "imFechar"},
    {"Sobre", "&Sobre o Aerion", "", QKeyCombination(), nullptr},
    {"TesteSensor", "Teste do &Sensor", "", Qt::CTRL | Qt::ALT | Qt::Key_S, nullptr},
};

} // namespace

// Used both as this window's title and as the application title of message boxes.
QString TfrmPrincipal::Title()
{
    return QStringLiteral("Aerion 7.0 [Versão: ") + FileVersionText() + u']';
}

QString TfrmPrincipal::DatabaseFailureText(const QString& databaseFile)
{
    return QStringLiteral(
               "Ocorreu um erro ao acessar o Banco de Dados!\rExecute este programa com privilégios de "
               "Administrador.\rO programa será encerrado.\r") +
           QDir::toNativeSeparators(databaseFile);
}

// The database comes before anything else; the devices are moved into StationLink only after the
// treadmill link has taken their factory and clock.
TfrmPrincipal::TfrmPrincipal(LinkDevices devices, QWidget* parent) : StationShell(parent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(Title());
    // The application's title, not Qt's application display name: Qt would append that to the
    // title of every other window and message box.
    ui::SetApplicationTitle(Title());

    // The one progress window every long operation reports to, an upgrade at the opening first.
    m_progBar = new TfrmProgBar(this);
    // Without its database the station cannot run.
    const QString databaseFile = Paths().databaseFile;
    m_dataModule = std::make_unique<TfrmDM>(
        databaseFile, [this](const QString& text) { ui::ShowError(text, this); }, m_progBar);
    // On failure the constructor returns here, leaving no actions, menus, links or evaluation;
    // closeEvent lets the window close when there is no Fechar action.
    if (!m_dataModule->opened()) {
        ui::ShowError(DatabaseFailureText(databaseFile), this);
        QApplication::restoreOverrideCursor();
        return;
    }
    // The reports fall back on the maker's logo, which a new installation does not have yet.
    InstallDefaultLogo(Paths().makerLogoFile);
    // The clock is kept before devices is moved, and is later passed to the live evaluation.
    m_linkClock = devices.clock;
    const TreadmillSettingsRead treadmill = ReadTreadmillSettings(Paths().configFile);
    // Any problem met reading the treadmill settings is handed on to the link along with the
    // settings.
    m_treadmill = std::make_unique<TreadmillLink>(devices.factory, devices.clock, treadmill.settings,
                                                  treadmill.problem);
    // devices is moved here and must not be used after this line.
    m_link = std::make_unique<StationLink>(std::move(devices));
    setMinimumSize(652, 439);
    ui::ApplyWindowLook(this);

    // Order matters: the menus and toolbar look actions up by name, the toolbar and central area
    // ask the treadmill link whether it is driven, and createEvaluation needs the panels and graph
    // area the central area creates.
    createActions();
    createMenus();
    createToolbar();
    createCentralArea();
    createEvaluation();
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("stStatus"));
    m_status->setFont(QFont(QStringLiteral("Lucida Console")));
    statusBar()->addWidget(m_status, 1);
    ui::SetMainWindow(this, m_toolbar);

    // Settings are read once the panels exist, since showing the heart-rate settings lays them out
    // and the link is configured from them.
    readSettings();
    connect(m_link.get(), &StationLink::iconsChanged, this, [this](const SensorIcons& icons) {
        m_interfaceIcon->showIcons(icons);
        m_heartIcon->showIcons(icons);
    });
    // The current icons are shown once now; the connection above covers only later changes.
    m_interfaceIcon->showIcons(m_link->icons());
    m_heartIcon->showIcons(m_link->icons());
    // Whenever the link finds the Interface, its port and hardware code become the saved settings.
    connect(m_link.get(), &StationLink::interfaceFound, this, &TfrmPrincipal::saveLinkSettings);

    SetCommandsEnabled(true);
    // Lists and fields move with the mouse wheel as with the arrow keys.
    qApp->installEventFilter(new ui::WheelToArrowKeys(this));
    QApplication::restoreOverrideCursor();
}

// Unregisters the main window from ui and detaches the progress window, a child of this one, from
// the data module before both go.
TfrmPrincipal::~TfrmPrincipal()
{
    ui::SetMainWindow(nullptr, nullptr);
    if (m_dataModule)
        m_dataModule->setProgress(nullptr);
}

void TfrmPrincipal::createActions()
{
    // Each icon holds both the toolbar picture and its "Menu" variant; commands without a picture
    // get no icon.
    for (const CommandRow& row : Commands) {
        auto* action = new QAction(QString::fromUtf8(row.caption), this);
        action->setObjectName(QString::fromLatin1(row.name));
        action->setToolTip(QString::fromUtf8(row.hint));
        if (row.shortcut != QKeyCombination())
            action->setShortcut(QKeySequence(row.shortcut));
        if (row.picture) {
            const QString picture = QString::fromLatin1(row.picture);
            QIcon icon = ui::ToolbarIcon(picture);
            icon.addPixmap(ui::Picture(picture + QStringLiteral("Menu")));
            action->setIcon(icon);
        }
        m_actions.insert(action->objectName(), action);
    }
    // Sobre has no toolbar picture, so it gets only its menu picture.
    m_actions.value(QStringLiteral("Sobre"))->setIcon(ui::Picture(QStringLiteral("imSobreMenu")));

    // Connects a named action's triggered signal to a lambda or a member slot of this window.
    const auto on = [this](const char* name, auto slot) {
        connect(m_actions.value(QString::fromLatin1(name)), &QAction::triggered, this, slot);
    };
    // Commands whose windows come with their own parts open them through setCommandWindow.
    for (const char* name : {"ConfigGrafico", "Backup", "Sobre"}) {
        const QString action = QString::fromLatin1(name);
        // The factory is looked up when the action fires, so the windows registered below are
        // found although they are set after these connections.
        on(name, [this, action] { runWindowOf(action); });
    }
    // Windows that show the database's rows open only on an open database: empty windows would
    // look like lost data.
    for (const char* name :
         {"CadAvaliados", "CadGrupos", "CadProtocolos", "CadLaboratorio", "VisualizarAvaliacao"}) {
        const QString action = QString::fromLatin1(name);
        on(name, [this, action] {
            // DatabaseReady shows its own error, so a failed reopen just skips the window.
            if (DatabaseReady())
                runWindowOf(action);
        });
    }
    on("Parametros", [this] {
        // The heart-rate settings are reloaded after the parameters window closes, however it was
        // closed.
        runWindowOf(QStringLiteral("Parametros"), [this](QDialog*) { ReloadHeartRateSettings(); });
    });
    setCommandWindow(QStringLiteral("ConfigGrafico"),
                     [](QWidget* parent) { return std::make_unique<TfrmConfGrafico>(parent); });
    setCommandWindow(QStringLiteral("CadAvaliados"), [this](QWidget* parent) {
        return std::make_unique<TfrmCadAvaliados>(*m_dataModule, parent);
    });
    setCommandWindow(QStringLiteral("CadGrupos"), [this](QWidget* parent) {
        return std::make_unique<TfrmCadGrupos>(*m_dataModule, parent);
    });
    setCommandWindow(QStringLiteral("CadProtocolos"), [this](QWidget* parent) {
        return std::make_unique<TfrmCadProtocolos>(*m_dataModule, parent);
    });
    setCommandWindow(QStringLiteral("CadLaboratorio"), [this](QWidget* parent) {
        return std::make_unique<TfrmCadLaboratorio>(*m_dataModule, parent);
    });
    setCommandWindow(QStringLiteral("Backup"), [this](QWidget* parent) {
        auto window = std::make_unique<TfrmBackup>(*m_dataModule, parent);
        // Each backup window resets the count through its signal, so the next reminder waits for
        // another BackupReminderCount saves.
        connect(window.get(), &TfrmBackup::counterReset, this, [this] { m_backupCount = 0; });
        return window;
    });
    setCommandWindow(QStringLiteral("VisualizarAvaliacao"), [this](QWidget* parent) {
        // The browser gets the data module and the live records by reference, plus the station's
        // store services.
        StoreServices services = StationStoreServices(*this, parent);
        BrowserOutputs outputs;
        // Printing hands the browser's Fechar button, found by its object name, to
        // PrintEvaluation.
        outputs.imprimir = [](TfrmConsulta& browser, int avaliacao) {
            PrintEvaluation(browser.dm(), avaliacao, &browser,
                            browser.findChild<QWidget*>(QStringLiteral("btFechar")));
        };
        outputs.exportarExcel = [](TfrmConsulta& browser, int avaliacao) {
            ExportarExcel(browser.dm(), avaliacao, &browser);
        };
        outputs.exportarTexto = [](TfrmConsulta& browser, int avaliacao) {
            ExportarTexto(browser.dm(), avaliacao, &browser);
        };
        return std::make_unique<TfrmConsulta>(*m_dataModule, *m_dados, std::move(services),
                                              std::move(outputs), parent);
    });
    setCommandWindow(QStringLiteral("Sobre"),
                     [](QWidget* parent) { return std::make_unique<TfrmSobre>(parent); });
    setCommandWindow(QStringLiteral("Parametros"),
                     [this](QWidget* parent) { return std::make_unique<TfrmParametros>(*m_link, parent); });
    // This window opens only through TesteSensorExecute, which first checks the Interface icon.
    setCommandWindow(QStringLiteral("TesteSensor"),
                     [this](QWidget* parent) { return std::make_unique<TfrmAfericao>(*m_link, parent); });
    on("NovaAvaliacao", [this] {
        // Passes whether the mean heart rate is shown and whether FC/FCMed logging is on, both as
        // last read from the settings.
        if (DatabaseReady())
            m_evaluation->NovaAvaliacaoExecute(m_panels->meanHeartRateShown(), m_logFCFCMed);
    });
    // Comunicacao has no registered window; ComunicacaoExecute builds its own.
    on("Comunicacao", &TfrmPrincipal::ComunicacaoExecute);
    on("TesteSensor", &TfrmPrincipal::TesteSensorExecute);
    // The command reminds of backups; closeWithoutReminder closes without asking.
    on("Fechar", [this] { FecharExecute(true); });
}

void TfrmPrincipal::createMenus()
{
    // Menus are kept in m_menus so that SetCommandsEnabled can disable their titles too.
    const auto menu = [this](const char* name, const QString& title) {
        QMenu* menu = menuBar()->addMenu(title);
        menu->setObjectName(QString::fromLatin1(name));
        m_menus.append(menu);
        return menu;
    };
    QMenu* cadastros = menu("mnCadastros", QStringLiteral("&Cadastros"));
    cadastros->addActions({action(QStringLiteral("CadAvaliados")), action(QStringLiteral("CadGrupos")),
                           action(QStringLiteral("CadProtocolos"))});
    cadastros->addSeparator();
    cadastros->addAction(action(QStringLiteral("CadLaboratorio")));
    cadastros->addSeparator();
    cadastros->addAction(action(QStringLiteral("Fechar")));

    QMenu* avaliacoes = menu("mnAvaliacoes", QStringLiteral("&Avaliações"));
    avaliacoes->addActions(
        {action(QStringLiteral("NovaAvaliacao")), action(QStringLiteral("VisualizarAvaliacao"))});

    QMenu* configuracoes = menu("mnConfiguracoes", QStringLiteral("C&onfigurações"));
    configuracoes->addActions({action(QStringLiteral("Comunicacao")), action(QStringLiteral("ConfigGrafico")),
                               action(QStringLiteral("Parametros"))});
    configuracoes->addSeparator();
    configuracoes->addAction(action(QStringLiteral("TesteSensor")));
    configuracoes->addSeparator();
    configuracoes->addAction(action(QStringLiteral("Backup")));

    menu("mnAjuda", QStringLiteral("A&juda"))->addAction(action(QStringLiteral("Sobre")));
}

void TfrmPrincipal::createToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Comandos"));
    m_toolbar->setObjectName(QStringLiteral("tbPrincipal"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolbar->setIconSize(QSize(32, 32));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A separator goes between groups; none precedes the first, because the toolbar is still empty
    // then.
    const QList<QStringList> groups = {{"CadAvaliados", "CadGrupos", "CadProtocolos"},
                                       {"NovaAvaliacao", "VisualizarAvaliacao"},
                                       {"Comunicacao", "Parametros", "ConfigGrafico"},
                                       {"Backup"},
                                       {"Fechar"}};
    for (const QStringList& group : groups) {
        if (!m_toolbar->actions().isEmpty())
            m_toolbar->addSeparator();
        for (const QString& name : group) {
            m_toolbar->addAction(action(name));
            // widgetForAction needs the action already added, hence this order.
            m_toolbar->widgetForAction(action(name))->setToolTipDuration(HintDurationMs);
        }
    }

    auto* spacer = new QWidget(m_toolbar);
    spacer->setObjectName(QStringLiteral("lbEspaco"));
    // The expanding spacer pushes the sensor icons, the clock and the logo to the far end of the
    // toolbar.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(spacer);

    m_interfaceIcon = new SensorIconGroup(SensorInterface, m_toolbar);
    m_heartIcon = new SensorIconGroup(SensorHeartRate, m_toolbar);
    m_toolbar->addWidget(m_interfaceIcon);
    m_toolbar->addWidget(m_heartIcon);
    // The treadmill icon and its updates exist only for a driven treadmill; otherwise it is not
    // created.
    if (m_treadmill->driven()) {
        m_treadmillIcon = new SensorIconGroup(SensorTreadmill, m_toolbar);
        m_toolbar->addWidget(m_treadmillIcon);
        // Shows the current state once; stateChanged covers every later change.
        m_treadmillIcon->showCode(m_treadmill->sensorCode());
        connect(m_treadmill.get(), &TreadmillLink::stateChanged, m_treadmillIcon,
                [icon = m_treadmillIcon](int code) { icon->showCode(code); });
    }

    m_clock = new QLabel(QStringLiteral("00:00:00"), m_toolbar);
    m_clock->setObjectName(QStringLiteral("lbRelogio"));
    QFont clockFont(QStringLiteral("Courier New"));
    clockFont.setBold(true);
    clockFont.setPixelSize(26);
    m_clock->setFont(clockFont);
    m_clock->setStyleSheet(QStringLiteral("color: navy;"));
    m_clock->setContentsMargins(12, 0, 12, 0);
    m_toolbar->addWidget(m_clock);

    auto* logo = new QLabel(m_toolbar);
    logo->setObjectName(QStringLiteral("imLogo"));
    logo->setPixmap(ui::Picture(QStringLiteral("imLogo")));
    m_toolbar->addWidget(logo);
}

void TfrmPrincipal::createCentralArea()
{
    // Page 0 is the idle logo and page 1 the run; SetRunPanelsVisible depends on this order.
    m_central = new QStackedWidget(this);
    m_central->setObjectName(QStringLiteral("pnPrincipal"));

    auto* idle = new QLabel(m_central);
    idle->setObjectName(QStringLiteral("imLogoFundo"));
    idle->setPixmap(ui::Picture(QStringLiteral("imLogoFundo")));
    idle->setAlignment(Qt::AlignCenter);
    m_central->addWidget(idle);

    auto* run = new QWidget(m_central);
    run->setObjectName(QStringLiteral("pnAvaliacao"));
    m_panels = new LivePanels(run);
    m_graphArea = new GraphArea(run);
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(8);
    layout->addWidget(m_panels);
    // Stretch 1 gives the graph area all the spare width.
    layout->addWidget(m_graphArea, 1);
    auto* column = new QVBoxLayout(run);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(layout, 1);
    if (m_treadmill->driven()) {
        // The panel's stop and the stop keys both go through the live evaluation, which
        // createEvaluation builds later; the lambda reads m_evaluation only when called.
        const auto stop = [this] { m_evaluation->stopTreadmill(); };
        auto* panel = new TreadmillPanel(*m_treadmill, stop, run);
        column->addWidget(panel);
        qApp->installEventFilter(new TreadmillStopKeys(stop, this));
    }
    m_central->addWidget(run);

    setCentralWidget(m_central);
}

void TfrmPrincipal::createEvaluation()
{
    // The live records and the protocol are owned here and shared by reference with the evaluation
    // and the browser.
    m_dados = std::make_unique<TDados>();
    m_protocolo = std::make_unique<TProtocolo>();
    m_liveGraph = std::make_unique<LiveGraph>();
    // The run window and the pump are QObject children of this window; the pump reads from the
    // station link made in the constructor.
    m_runWindow = new LiveRunWindow(*this, *m_liveGraph);
    m_pump = new ReadingPump(*m_link->link(), this);
    // Everything passed by reference is owned by this window and must outlive the evaluation.
    m_evaluation = std::make_unique<LiveEvaluation>(*m_dados, *m_protocolo, *m_runWindow, *m_liveGraph,
                                                    *m_pump, m_linkClock.get());
    // The controls can be wired only once the evaluation exists.
    m_runWindow->connectControls(*m_evaluation);
    m_evaluation->setTreadmill(m_treadmill.get());
    setRunDialogs(std::make_unique<StationDialogs>(*this));
    // A finished test is stored by StoreFinishedTest, whose TestFate goes back to the evaluation.
    setEndOfTest([this](const FinishedEvaluation& finished) { return StoreFinishedTest(*this, finished); });
    // Journals are written in the configuration folder, whose kept journals RecoverInterruptedTest
    // offers at start-up.
    m_evaluation->setJournalFile(JournalFile(Paths().configFolder));
}

void TfrmPrincipal::setRunDialogs(std::unique_ptr<RunDialogs> dialogs)
{
    // The dialogs are owned here and the evaluation holds only a pointer, so both are replaced
    // together.
    m_runDialogs = std::move(dialogs);
    m_evaluation->setDialogs(m_runDialogs.get());
}

void TfrmPrincipal::setEndOfTest(std::function<TestFate(const FinishedEvaluation&)> endOfTest)
{
    m_evaluation->setEndOfTest(std::move(endOfTest));
}

void TfrmPrincipal::readSettings()
{
    StationSettings settings = StationSettings::current();
    // The version is written into the settings at every start.
    settings.setVersao(FileVersionText());
    m_hardwareCode = settings.hardwareLimiar();
    m_savedPort = settings.serial();
    m_backupCount = settings.backupCont();
    showHeartRateSettings();
    // Must follow showHeartRateSettings, which sets m_aquisicaoFC.
    m_link->link()->configure(m_savedPort, m_hardwareCode, m_aquisicaoFC);
}

void TfrmPrincipal::ReloadHeartRateSettings()
{
    showHeartRateSettings();
    // Only the heart-rate mode is passed on; the port and hardware code stay as they are.
    m_link->link()->setHeartRateAutomatic(m_aquisicaoFC);
}

void TfrmPrincipal::showHeartRateSettings()
{
    const StationSettings settings = StationSettings::current();
    m_aquisicaoFC = settings.aquisicaoFC();
    m_logFCFCMed = settings.logFCFCMed();
    // The heart is reset to the disabled picture each time and shown only with automatic
    // heart-rate acquisition.
    m_panels->heart()->setPixmap(ui::Picture(QStringLiteral("imIcnFCDisabled")));
    m_panels->heart()->setVisible(m_aquisicaoFC);
    m_panels->setMeanHeartRateShown(settings.aquisicaoFCMed());
    LayoutPanels();
}

// Called when the link finds the Interface and after the communication dialog; the members and the
// settings are updated together.
void TfrmPrincipal::saveLinkSettings(const QString& port, int hardwareCode)
{
    m_savedPort = port;
    m_hardwareCode = hardwareCode;
    StationSettings settings = StationSettings::current();
    settings.setSerial(port);
    settings.setHardwareLimiar(hardwareCode);
}

QAction* TfrmPrincipal::action(const QString& name) const
{
    // nullptr for an unknown name, and for every name when the constructor stopped at the
    // database.
    return m_actions.value(name);
}

void TfrmPrincipal::SetCommandsEnabled(bool on)
{
    // Disabling an action also disables its shortcut and toolbar button; menu titles go through
    // their menuAction.
    for (QAction* action : std::as_const(m_actions))
        action->setEnabled(on);
    for (QMenu* menu : std::as_const(m_menus))
        menu->menuAction()->setEnabled(on);
}

// Runs one modal command window: commands and sensor polling stay off the whole time and come back
// only after the window is destroyed. An empty factory opens nothing but still runs afterWindow,
// with nullptr.
void TfrmPrincipal::RunCommand(const WindowFactory& makeWindow,
                               const std::function<void(QDialog*)>& afterWindow)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetCommandsEnabled(false);
    EnableSensorPolling(false);
    std::unique_ptr<QDialog> window = makeWindow ? makeWindow(this) : nullptr;
    if (window)
        ui::CenterOnMain(window.get());
    // The wait cursor covers only the window's creation, not the time it is open.
    QApplication::restoreOverrideCursor();
    if (window)
        window->exec();
    if (afterWindow)
        afterWindow(window.get());
    // The window is destroyed before polling and commands resume.
    window.reset();
    EnableSensorPolling(true);
    SetCommandsEnabled(true);
}

bool TfrmPrincipal::DatabaseReady()
{
    // Each call tries to reopen the database, so one that has become available again works without
    // a restart.
    const Outcome reopened = m_dataModule->Reopen();
    if (!reopened)
        ui::ShowError(QStringLiteral("O banco de dados não pode ser aberto.\r") +
                          DatabaseFailureCause(reopened, m_dataModule->databaseFile()) +
                          QStringLiteral("\rResolva o problema e tente de novo, ou reinicie o Aerion."),
                      this);
    return reopened.ok;
}

void TfrmPrincipal::setCommandWindow(const QString& action, WindowFactory factory)
{
    m_windows.insert(action, std::move(factory));
}

void TfrmPrincipal::runWindowOf(const QString& action, const std::function<void(QDialog*)>& afterWindow)
{
    // An action with no registered window hands an empty factory to RunCommand.
    RunCommand(m_windows.value(action), afterWindow);
}

void TfrmPrincipal::ComunicacaoExecute()
{
    // Goes straight to RunCommand because the dialog is built from the saved port and hardware
    // code at the moment it opens.
    RunCommand(
        [this](QWidget* parent) -> std::unique_ptr<QDialog> {
            // The dialog opens ports of its own: the Interface is stopped and its port closed
            // first, on the link thread, before the dialog's own work there.
            m_link->link()->stopInterface();
            return std::make_unique<TfrmConfCOM>(*m_link->link(), m_savedPort, m_hardwareCode, parent);
        },
        [this](QDialog* window) {
            // The cast relies on the factory above, which always makes a TfrmConfCOM.
            const auto* dialog = static_cast<TfrmConfCOM*>(window);
            // The port only when confirmed; the kind of Interface the dialog found in any case.
            saveLinkSettings(dialog->result() == QDialog::Accepted ? dialog->selectedPort() : m_savedPort,
                             dialog->hardwareCode());
            // The link reconnects in every case, with the confirmed port or the one saved before.
            m_link->link()->reconnect(m_savedPort, m_hardwareCode);
        });
}

void TfrmPrincipal::TesteSensorExecute()
{
    // A red Interface icon refuses the test before the window is built.
    if (GetSensorIcon(SensorInterface) == SensorRed) {
        ui::ShowError(QStringLiteral("Interface do Aerion não encontrada! Verifique a Comunicação!"), this);
        return;
    }
    runWindowOf(QStringLiteral("TesteSensor"));
}

bool TfrmPrincipal::mayCloseWindows() const
{
    const LiveEvaluation::State state = m_evaluation->state();
    // Other windows may close except while a test is collecting or ending.
    return state != LiveEvaluation::State::Collecting && state != LiveEvaluation::State::Ending;
}

bool TfrmPrincipal::closeWithoutReminder()
{
    // false, and nothing closes, when Fechar is disabled, as during an evaluation or a command's
    // window.
    if (!action(QStringLiteral("Fechar"))->isEnabled())
        return false;
    FecharExecute(false);
    return true;
}

void TfrmPrincipal::FecharExecute(bool remind)
{
    // A count that is lost would keep the reminder from coming: say so, and close all the same.
    if (StationSettings settings = StationSettings::current(); !settings.setBackupCont(m_backupCount))
        ui::ShowNotWritten(QDir::toNativeSeparators(settings.path()), this);
    // Example: with 9 saves since the last backup it closes at once; with 10 the reminder comes,
    // and a yes opens the backup window instead of closing, so the station stays open.
    if (!remind || m_backupCount < BackupReminderCount) {
        close();
        return;
    }
    const QString reminder =
        QStringLiteral("Aconselhamos que sejam feitos backups regulares da Base de Dados (") +
        QString::number(m_backupCount) +
        QStringLiteral(" avaliações salvas ou editadas desde o último Backup) ") +
        QStringLiteral("\r\rDeseja realizar um novo Backup agora?");
    if (ui::AskYesNo(reminder, ui::MessageIcon::Warning, this))
        action(QStringLiteral("Backup"))->trigger();
    else
        close();
}

void TfrmPrincipal::SetRunPanelsVisible(bool visible)
{
    // Page 1 is the run area, page 0 the idle logo.
    m_central->setCurrentIndex(visible ? 1 : 0);
}

void TfrmPrincipal::setStatusText(const QString& text)
{
    m_status->setText(text);
}

void TfrmPrincipal::LayoutPanels()
{
    m_panels->layoutPanels();
    // The thirty-second line's font follows the window's width.
    m_graphArea->setThirtySecondFontSize(ThirtySecondFontSize(width()));
}

void TfrmPrincipal::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Polling starts only at the first show after started() reports true; later shows leave it to
    // RunCommand and the run.
    if (started() && !m_shownOnce) {
        m_shownOnce = true;
        EnableSensorPolling(true);
    }
}

void TfrmPrincipal::closeEvent(QCloseEvent* event)
{
    // Not during an evaluation or while a command's window is open.
    const QAction* fechar = action(QStringLiteral("Fechar"));
    // No Fechar action means construction stopped at the database, and closing is then allowed.
    if (!fechar || fechar->isEnabled())
        event->accept();
    else
        event->ignore();
}

void TfrmPrincipal::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The panels are laid out again for the new width.
    LayoutPanels();
}

} // namespace station
