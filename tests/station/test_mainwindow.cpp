/*
 * Drives the main window with no serial ports, or with scripted ports on a virtual clock, and
 * checks its title, command table, menus, toolbar and status icons. It also checks how commands
 * behave: a command's window turns every other command off, a locked database gives a message
 * instead of a window, and Fechar asks about a backup from ten evaluations. Pure layout functions
 * are tested with tables of worked numbers. Each test gets a fresh temporary root with the station
 * paths installed under it, and a recorder for the message boxes; expected texts are taken from it
 * with takeText.
 */
#include "core/version.h"
#include "evaluation/grapharea.h"
#include "evaluation/livepanels.h"
#include "evaluation/runfixture.h"
#include "setup/comdialog.h"
#include "station/mainwindow.h"
#include "station/stationstart.h"
#include "store/datamodule.h"
#include "store/paths.h"
#include "store/settings.h"
#include "store/storefixture.h"
#include "support/fulldisk.h"
#include "support/linkdevices.h"
#include "support/messagerecorder.h"
#include "support/scriptedinterface.h"
#include "support/stricttest.h"
#include "support/virtualclock.h"
#include "ui/progbar.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWheelEvent>
#include <unistd.h>

// Needed so ui::MessageButton can be a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(ui::MessageButton)

namespace {

// All 13 commands, the same as the rows of commandsOfTheTable_data. They are used to check that
// every command is off while a command window is open, and on again after it.
const QStringList CommandNames = {
    "CadAvaliados", "CadGrupos",  "CadProtocolos", "CadLaboratorio", "NovaAvaliacao", "VisualizarAvaliacao",
    "Comunicacao",  "Parametros", "ConfigGrafico", "Backup",         "Fechar",        "Sobre",
    "TesteSensor"};

// Separators show as "-", so the menu comparisons check where they fall as well as the captions.
QStringList Captions(const QList<QAction*>& actions)
{
    QStringList captions;
    for (QAction* action : actions)
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

} // namespace

class TestMainWindow : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAndTitle();
    void databaseThatDoesNotOpenEndsTheProgram();
    void commandsOfTheTable_data();
    void commandsOfTheTable();
    void menusAndToolbar();
    void commandWindowHasEverythingElseOff();
    void closedDatabaseOpensAgainOrSaysWhy_data();
    void closedDatabaseOpensAgainOrSaysWhy();
    void commandsOpenTheirWindows_data();
    void commandsOpenTheirWindows();
    void fecharRemindsFromTenEvaluations_data();
    void fecharRemindsFromTenEvaluations();
    void fecharSaysWhenTheCountIsNotWritten();
    void ownCloseButtonNeitherCountsNorAsks();
    void testeSensorNeedsTheInterface();
    void startReadsTheSettings();
    void statusIconsShowThePoller();
    void wheelMovesAsArrowKeys();
    void panelsAndGraphArea();
    void panelLayoutRules_data();
    void panelLayoutRules();
    void panelToggle_data();
    void panelToggle();
    void thirtySecondFontSize_data();
    void thirtySecondFontSize();
    void comunicacaoReconnectsOnTheChosenPort();
    void secondStationIsRefused();
    void readOnlyFolderIsNotASecondStation_data();
    void readOnlyFolderIsNotASecondStation();
    void foldersThatCannotBeMadeEndTheProgram();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestMainWindow::init()
{
    StrictTest::init();
    // A new root per test, so settings, database and lock files never carry over from one test to
    // the next.
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(InstallStationPaths(StationPaths::underRoot(m_root->path())));
    m_messages = std::make_unique<MessageRecorder>();
}

void TestMainWindow::cleanup()
{
    m_messages.reset();
    m_root.reset();
}

void TestMainWindow::windowAndTitle()
{
    station::TfrmPrincipal window(NoPorts());
    const QString title = QStringLiteral("Aerion 7.0 [Versão: 7.0.1.1]");
    QCOMPARE(station::TfrmPrincipal::Title(), title);
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(ui::ApplicationTitle(), title);
    // No application display name is set: the platform would append it to every other window's
    // title and every message box's caption.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("sonda"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("sonda"));
    QCoreApplication::setApplicationName(name);
    QCOMPARE(window.minimumSize(), QSize(652, 439));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(255, 188, 96));
    QCOMPARE(window.clock()->text(), QStringLiteral("00:00:00"));
    QVERIFY(window.clock()->font().bold());
    QCOMPARE(window.clock()->font().family(), QStringLiteral("Courier New"));
    // Construction must not leave a wait cursor behind.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestMainWindow::databaseThatDoesNotOpenEndsTheProgram()
{
    // A folder where the database file should be.
    QVERIFY(QDir().mkpath(Paths().databaseFile));
    m_messages->expect(QStringLiteral("Erro ao ativar sessão do banco de dados!"));
    station::TfrmPrincipal window(NoPorts());
    QVERIFY(!window.started());
    QVERIFY(!m_messages->messages().isEmpty());
    const ui::Message& last = m_messages->messages().last();
    QCOMPARE(last.caption, QStringLiteral("Erro"));
    QCOMPARE(last.icon, ui::MessageIcon::Error);
    QCOMPARE(m_messages->takeText(),
             QStringLiteral("Ocorreu um erro ao acessar o Banco de Dados!\rExecute este programa com "
                            "privilégios de Administrador.\rO programa será encerrado.\r") +
                 QDir::toNativeSeparators(Paths().databaseFile));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestMainWindow::commandsOfTheTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QKeySequence>("shortcut");

    // The name serves as both the row tag and the action name. An empty hint skips the tooltip
    // check, and empty keys give the empty sequence that Sobre must have.
    const auto row = [](const char* name, const char* caption, const char* hint, const char* keys) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption)
                            << QString::fromUtf8(hint) << QKeySequence(QString::fromLatin1(keys));
    };
    row("CadAvaliados", "&Avaliados", "Cadastro de Avaliados", "Ctrl+Shift+A");
    row("CadGrupos", "&Grupos", "Cadastro de Grupos", "Ctrl+Shift+G");
    row("CadProtocolos", "&Protocolos", "Cadastro de Protocolos", "Ctrl+Shift+P");
    row("CadLaboratorio", "&Laboratório", "", "Ctrl+Shift+L");
    row("NovaAvaliacao", "&Nova", "Nova Avaliação", "Ctrl+Alt+N");
    row("VisualizarAvaliacao", "&Visualizar", "Visualizar Avaliações", "Ctrl+Alt+V");
    row("Comunicacao", "&Comunicação", "Configurar Comunicação", "Ctrl+Alt+C");
    row("Parametros", "&Parâmetros", "Parâmetros do Sistema", "Ctrl+Alt+P");
    row("ConfigGrafico", "&Gráfico", "Configuração do Gráfico", "Ctrl+Alt+G");
    row("Backup", "&Backup", "Backup do Sistema", "Ctrl+Alt+B");
    row("Fechar", "&Fechar", "Finalizar o Sistema", "Ctrl+F");
    row("Sobre", "&Sobre o Aerion", "", "");
    row("TesteSensor", "Teste do &Sensor", "", "Ctrl+Alt+S");
}

void TestMainWindow::commandsOfTheTable()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QKeySequence, shortcut);

    station::TfrmPrincipal window(NoPorts());
    QAction* action = window.action(name);
    QVERIFY(action);
    QCOMPARE(action->objectName(), name);
    QCOMPARE(action->text(), caption);
    if (!hint.isEmpty())
        QCOMPARE(action->toolTip(), hint);
    QCOMPARE(action->shortcut(), shortcut);
    QVERIFY(action->isEnabled());
}

void TestMainWindow::menusAndToolbar()
{
    station::TfrmPrincipal window(NoPorts());
    // Direct children only, so each menu's own submenus do not enter the list of titles.
    const QList<QMenu*> menus = window.menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    QStringList titles;
    for (QMenu* menu : menus)
        titles << menu->title();
    QCOMPARE(titles, (QStringList{"&Cadastros", "&Avaliações", "C&onfigurações", "A&juda"}));
    QCOMPARE(Captions(menus[0]->actions()),
             (QStringList{"&Avaliados", "&Grupos", "&Protocolos", "-", "&Laboratório", "-", "&Fechar"}));
    QCOMPARE(Captions(menus[1]->actions()), (QStringList{"&Nova", "&Visualizar"}));
    QCOMPARE(Captions(menus[2]->actions()), (QStringList{"&Comunicação", "&Gráfico", "&Parâmetros", "-",
                                                         "Teste do &Sensor", "-", "&Backup"}));
    QCOMPARE(Captions(menus[3]->actions()), (QStringList{"&Sobre o Aerion"}));

    auto* toolbar = window.findChild<QToolBar*>(QStringLiteral("tbPrincipal"));
    QVERIFY(toolbar);
    QStringList items;
    // Separators become "|". An action shown by a widget is listed by the action's name, or, when
    // the action has none, by the widget's name, as with the labels and images. Actions with no
    // widget are left out.
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator())
            items << QStringLiteral("|");
        else if (QWidget* widget = toolbar->widgetForAction(action);
                 widget && !action->objectName().isEmpty())
            items << action->objectName();
        else if (widget)
            items << toolbar->widgetForAction(action)->objectName();
    }
    QCOMPARE(items, (QStringList{"CadAvaliados", "CadGrupos", "CadProtocolos", "|", "NovaAvaliacao",
                                 "VisualizarAvaliacao", "|", "Comunicacao", "Parametros", "ConfigGrafico",
                                 "|", "Backup", "|", "Fechar", "lbEspaco", "imStatusInterface", "imStatusFC",
                                 "lbRelogio", "imLogo"}));
}

void TestMainWindow::commandWindowHasEverythingElseOff()
{
    station::TfrmPrincipal window(NoPorts());
    window.show();
    // NoPorts finds no Interface, so red is the settled state before the command.
    QTRY_COMPARE(window.GetSensorIcon(SensorInterface), int(SensorRed));

    QStringList enabledDuring;
    bool closedDuring = true;
    bool waitCursorDuring = true;
    int iconsDuring = 0;
    // The checks run on a zero timer, which fires while the window shows the dialog, since trigger
    // only returns after it. They then accept the dialog, so trigger returns.
    window.setCommandWindow(QStringLiteral("CadAvaliados"), [&](QWidget* parent) {
        auto dialog = std::make_unique<QDialog>(parent);
        QTimer::singleShot(0, dialog.get(), [&, dialog = dialog.get()] {
            for (const QString& name : CommandNames)
                if (window.action(name)->isEnabled())
                    enabledDuring << name;
            for (QMenu* menu : window.menuBar()->findChildren<QMenu*>())
                if (menu->menuAction()->isEnabled())
                    enabledDuring << menu->title();
            closedDuring = window.close();
            waitCursorDuring = QApplication::overrideCursor() != nullptr;
            // Both icons go into one number, interface * 10 + heart rate, so 44 covers both at
            // once.
            iconsDuring = window.GetSensorIcon(SensorInterface) * 10 + window.GetSensorIcon(SensorHeartRate);
            dialog->accept();
        });
        return dialog;
    });

    window.action(QStringLiteral("CadAvaliados"))->trigger();

    // Collected names join to an empty string only if no command and no menu was on.
    QCOMPARE(enabledDuring.join(u','), QString());
    QVERIFY(!closedDuring);
    QVERIFY(!waitCursorDuring);
    QCOMPARE(iconsDuring, 44); // polling off: both grey
    QVERIFY(window.isVisible());
    for (const QString& name : CommandNames)
        QVERIFY(window.action(name)->isEnabled());
    QVERIFY(window.link().pollingEnabled());
    QTRY_COMPARE(window.GetSensorIcon(SensorInterface), int(SensorRed));
    QCOMPARE(m_messages->messages().size(), 0);
}

void TestMainWindow::closedDatabaseOpensAgainOrSaysWhy_data()
{
    QTest::addColumn<QString>("command");
    for (const char* command : {"CadAvaliados", "CadGrupos", "CadProtocolos", "CadLaboratorio",
                                "VisualizarAvaliacao", "NovaAvaliacao"})
        QTest::newRow(command) << command;
}

void TestMainWindow::closedDatabaseOpensAgainOrSaysWhy()
{
    QFETCH(QString, command);
    station::TfrmPrincipal window(NoPorts());
    QVERIFY(window.started());
    auto dialogs = std::make_unique<StandInDialogs>();
    // Counts calls to the setup dialog without giving it any data, so Nova opens nothing more.
    dialogs->setup = std::nullopt;
    const StandInDialogs& newEvaluation = *dialogs;
    window.setRunDialogs(std::move(dialogs));
    int opened = 0;
    // Nova goes through the run dialogs, not a command window, so the sum opened + setUps counts a
    // window for every row.
    if (command != "NovaAvaliacao")
        window.setCommandWindow(command, [&](QWidget*) {
            ++opened;
            return std::unique_ptr<QDialog>();
        });
    // A store that failed on a database another program holds left the tables closed.
    std::optional<RawDb> otherProgram(std::in_place, Paths().databaseFile);
    otherProgram->exec("BEGIN EXCLUSIVE");
    window.dataModule().CloseAllTables();

    window.action(command)->trigger();
    // Nothing may open while the tables are closed, and the command stays on so it can be tried
    // again.
    QCOMPARE(opened + newEvaluation.setUps, 0); // no window whose empty lists look like lost data
    QCOMPARE(m_messages->messages().size(), 1);
    QCOMPARE(m_messages->takeText(), "O banco de dados não pode ser aberto.\rO banco de dados " +
                                         QDir::toNativeSeparators(Paths().databaseFile) +
                                         " está bloqueado por outro programa.\rResolva o problema e tente de "
                                         "novo, ou reinicie o Aerion.");
    QVERIFY(window.action(command)->isEnabled());

    // Once the other program lets go, the command opens the tables again, and its window.
    otherProgram->exec("ROLLBACK");
    otherProgram.reset();
    window.action(command)->trigger();
    QCOMPARE(opened + newEvaluation.setUps, 1);
    QVERIFY(window.dataModule().isOpen());
    QCOMPARE(window.dataModule().qGrupos()->rowCount(), 1);
    QCOMPARE(m_messages->messages().size(), 1);
}

void TestMainWindow::commandsOpenTheirWindows_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::newRow("graph settings") << "ConfigGrafico"
                                    << "TfrmConfGrafico";
    QTest::newRow("persons") << "CadAvaliados"
                             << "TfrmCadAvaliados";
    QTest::newRow("groups") << "CadGrupos"
                            << "TfrmCadGrupos";
    QTest::newRow("protocols") << "CadProtocolos"
                               << "TfrmCadProtocolos";
    QTest::newRow("laboratory") << "CadLaboratorio"
                                << "TfrmCadLaboratorio";
    QTest::newRow("about") << "Sobre"
                           << "TfrmSobre";
    QTest::newRow("parameters") << "Parametros"
                                << "TfrmParametros";
    QTest::newRow("sensor check") << "TesteSensor"
                                  << "TfrmAfericao";
}

void TestMainWindow::commandsOpenTheirWindows()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    station::TfrmPrincipal main(NoPorts());
    main.show();
    QString opened;
    // Reads the class of whatever modal window the command opened, then rejects it, so trigger
    // returns.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        opened = dialog ? QString::fromLatin1(dialog->metaObject()->className()) : QString();
        if (auto* modal = qobject_cast<QDialog*>(dialog))
            modal->reject();
    });
    main.action(command)->trigger();
    QCOMPARE(opened, window);
    QVERIFY(main.action(command)->isEnabled());
}

void TestMainWindow::fecharRemindsFromTenEvaluations_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<ui::MessageButton>("answer");
    QTest::addColumn<bool>("closed");

    // Nine saved evaluations pass without a question. At 10 and above the reminder comes, and only
    // Yes runs Backup and keeps the window open.
    QTest::newRow("9") << 9 << false << ui::MessageButton::None << true;
    QTest::newRow("10, no backup") << 10 << true << ui::MessageButton::No << true;
    QTest::newRow("10, backup") << 10 << true << ui::MessageButton::Yes << false;
    QTest::newRow("300, no backup") << 300 << true << ui::MessageButton::No << true;
}

void TestMainWindow::fecharRemindsFromTenEvaluations()
{
    QFETCH(int, count);
    QFETCH(bool, asked);
    QFETCH(ui::MessageButton, answer);
    QFETCH(bool, closed);

    // Written before the window is built, so the window reads it at start.
    StationSettings(Paths().configFile).setBackupCont(count);
    station::TfrmPrincipal window(NoPorts());
    window.show();
    bool backupRan = false;
    // The Backup command is replaced by a flag, so a Yes runs nothing real.
    window.setCommandWindow(QStringLiteral("Backup"), [&](QWidget*) {
        backupRan = true;
        return std::unique_ptr<QDialog>();
    });
    if (asked)
        m_messages->answerNext(answer);

    window.action(QStringLiteral("Fechar"))->trigger();

    QCOMPARE(window.isVisible(), !closed);
    QCOMPARE(backupRan, answer == ui::MessageButton::Yes);
    // The reminder path leaves the stored count as it found it.
    QCOMPARE(StationSettings(Paths().configFile).backupCont(), count);
    QCOMPARE(m_messages->messages().size(), asked ? 1 : 0);
    if (asked) {
        const ui::Message& reminder = m_messages->messages().first();
        QCOMPARE(reminder.caption, QStringLiteral("Atenção"));
        QCOMPARE(reminder.icon, ui::MessageIcon::Warning);
        QCOMPARE(reminder.buttons, ui::MessageButton::Yes | ui::MessageButton::No);
        QCOMPARE(m_messages->takeText(),
                 QStringLiteral("Aconselhamos que sejam feitos backups regulares da Base de Dados (") +
                     QString::number(count) +
                     QStringLiteral(" avaliações salvas ou editadas desde o último Backup) \r\r"
                                    "Deseja realizar um novo Backup agora?"));
    }
}

void TestMainWindow::fecharSaysWhenTheCountIsNotWritten()
{
    FullDisk disk;
    // Paths under a filesystem that the test can fill.
    QVERIFY(InstallStationPaths(StationPaths::underRoot(disk.path())));
    StationSettings(Paths().configFile).setBackupCont(3);
    station::TfrmPrincipal window(NoPorts());
    window.show();
    // Differs from the stored 3, so Fechar has something to write. The write is made to fail by
    // filling the disk first.
    window.setBackupCount(4);
    const QByteArray before = ReadFile(Paths().configFile);
    QVERIFY(disk.fill());
    window.action(QStringLiteral("Fechar"))->trigger();
    disk.release();

    // The window still closes; the failure is only reported.
    QVERIFY(!window.isVisible());
    QCOMPARE(m_messages->messages().size(), 1);
    QCOMPARE(m_messages->takeText(), QStringLiteral("Não foi possível gravar o arquivo ") +
                                         QDir::toNativeSeparators(Paths().configFile));
    QCOMPARE(ReadFile(Paths().configFile), before); // not emptied: the count it had stays
}

void TestMainWindow::ownCloseButtonNeitherCountsNorAsks()
{
    station::TfrmPrincipal window(NoPorts());
    window.setBackupCount(12);
    window.show();

    // With commands off, the window refuses to close.
    window.SetCommandsEnabled(false);
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());

    window.SetCommandsEnabled(true);
    QVERIFY(window.close());
    QCOMPARE(m_messages->messages().size(), 0);
    // The window's own close neither asks nor writes its count of 12, so the file still gives 0.
    QCOMPARE(StationSettings(Paths().configFile).backupCont(), 0);
}

void TestMainWindow::testeSensorNeedsTheInterface()
{
    station::TfrmPrincipal window(NoPorts());
    int opened = 0;
    window.setCommandWindow(QStringLiteral("TesteSensor"), [&](QWidget*) {
        ++opened;
        return std::unique_ptr<QDialog>();
    });

    // A red Interface icon blocks the sensor check with a message. Once it is green the window
    // opens, and no second message comes.
    window.SetSensorIcon(SensorInterface, SensorRed);
    window.action(QStringLiteral("TesteSensor"))->trigger();
    QCOMPARE(opened, 0);
    QCOMPARE(m_messages->messages().size(), 1);
    QCOMPARE(m_messages->messages().first().caption, QStringLiteral("Erro"));
    QCOMPARE(m_messages->messages().first().icon, ui::MessageIcon::Error);
    QCOMPARE(m_messages->takeText(),
             QStringLiteral("Interface do Aerion não encontrada! Verifique a Comunicação!"));

    window.SetSensorIcon(SensorInterface, SensorGreen);
    window.action(QStringLiteral("TesteSensor"))->trigger();
    QCOMPARE(opened, 1);
    QCOMPARE(m_messages->messages().size(), 1);
}

void TestMainWindow::startReadsTheSettings()
{
    {
        StationSettings settings(Paths().configFile);
        settings.setAquisicaoFC(false);
        settings.setAquisicaoFCMed(true);
        settings.setSerial(QStringLiteral("/dev/ttyUSB4"));
        settings.setHardwareLimiar(1);
        settings.setBackupCont(7);
    }
    station::TfrmPrincipal window(NoPorts());
    QCOMPARE(StationSettings(Paths().configFile).versao(), FileVersionText());
    // Long operations of the data module report to the shared progress window; the maker's logo
    // is in place for the reports.
    QVERIFY(dynamic_cast<TfrmProgBar*>(&window.dataModule().progress()));
    QVERIFY(QFile::exists(Paths().makerLogoFile));
    QCOMPARE(window.savedPort(), QStringLiteral("/dev/ttyUSB4"));
    QCOMPARE(window.hardwareCode(), 1);
    QCOMPARE(window.backupCount(), 7);
    QVERIFY(!window.heartRateAutomatic());
    // Automatic heart rate is off, so its panel is hidden, and the mean is shown as set.
    QVERIFY(window.panels()->heart()->isHidden());
    QVERIFY(window.panels()->meanHeartRateShown());

    // After the parameters: read again.
    StationSettings(Paths().configFile).setAquisicaoFC(true);
    StationSettings(Paths().configFile).setAquisicaoFCMed(false);
    // The dialog is rejected, yet the window still reads the settings again afterwards.
    QTimer::singleShot(0, [] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject(); });
    window.action(QStringLiteral("Parametros"))->trigger();
    QVERIFY(window.heartRateAutomatic());
    QVERIFY(!window.panels()->heart()->isHidden());
    QVERIFY(!window.panels()->meanHeartRateShown());
}

void TestMainWindow::statusIconsShowThePoller()
{
    station::TfrmPrincipal window(NoPorts());
    auto* interfaceIcon = window.findChild<QLabel*>(QStringLiteral("imStatusInterface"));
    auto* heartIcon = window.findChild<QLabel*>(QStringLiteral("imStatusFC"));
    // Before show the poller has not run, so both icons show their disabled texts.
    QCOMPARE(interfaceIcon->toolTip(), QStringLiteral("Interface do Aerion desabilitada!"));
    QCOMPARE(heartIcon->toolTip(), QStringLiteral("Frequencímetro desabilitado! "));

    window.show();
    // With NoPorts the first poll finds no ports, and both tooltips say so.
    QTRY_COMPARE(window.GetSensorIcon(SensorHeartRate), int(SensorRed));
    QCOMPARE(interfaceIcon->toolTip(), QStringLiteral("Portas Seriais não encontradas!"));
    QCOMPARE(heartIcon->toolTip(), QStringLiteral("Portas Seriais não encontradas!"));

    window.SetSensorIcon(SensorHeartRate, SensorBlack);
    QCOMPARE(heartIcon->toolTip(),
             QStringLiteral("Aquisição Manual selecionada! Frequencímetro desabilitado."));
}

void TestMainWindow::wheelMovesAsArrowKeys()
{
    station::TfrmPrincipal window(NoPorts());
    QListWidget list;
    list.addItems({"a", "b", "c"});
    list.setCurrentRow(0);
    list.show();
    list.setFocus();
    QApplication::setActiveWindow(&list);
    QTRY_VERIFY(list.hasFocus());

    // One notch towards the user, delta -120, moves the list one row down, from 0 to 1, as the
    // Down key would. The list is not the window's child, so the handling reaches widgets outside
    // it.
    QWheelEvent towardsUser(QPointF(5, 5), list.mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton,
                            Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &towardsUser);
    QCOMPARE(list.currentRow(), 1);
}

void TestMainWindow::panelsAndGraphArea()
{
    station::TfrmPrincipal window(NoPorts());
    window.resize(1024, 700);
    window.SetRunPanelsVisible(true);
    window.show();
    LivePanels* panels = window.panels();
    const auto value = [&](const char* name) { return window.findChild<QLabel*>(QString::fromLatin1(name)); };
    QCOMPARE(value("instVE")->text(), QStringLiteral("0,0"));
    QCOMPARE(value("instFC")->text(), QStringLiteral("--"));
    QCOMPARE(value("instFCMed")->text(), QStringLiteral("0"));
    QCOMPARE(value("instPFCMax")->text(), QStringLiteral("0,0"));
    QCOMPARE(value("instInclinacao")->text(), QStringLiteral("0"));
    QCOMPARE(value("instFC")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(value("instFCMed")->palette().color(QPalette::WindowText), QColor(72, 72, 255));
    QVERIFY(value("instVE")->font().bold());
    QCOMPARE(value("instVE")->font().family(), QStringLiteral("Courier New"));

    // The layout depends only on the panels' height and whether the mean is shown. VO2 sits where
    // the load panel is and stays hidden while the load panel is visible.
    const PanelLayout layout = ComputePanelLayout(panels->height(), false);
    QCOMPARE(panels->currentLayout(), layout);
    QCOMPARE(panels->ventilation()->height(), layout.panelHeight);
    QCOMPARE(panels->meanVentilation()->y(), layout.panelHeight + layout.gap);
    QCOMPARE(panels->load()->y(), panels->vo2()->y());
    QVERIFY(panels->load()->isVisible());
    QVERIFY(!panels->vo2()->isVisible());
    // The value label is always 25 px shorter than its panel.
    QCOMPARE(value("instVE")->height(), layout.panelHeight - 25);

    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lbAvaliado"))->text(), QStringLiteral(" Avaliado: "));
    QVERIFY(!window.graphArea()->recoveryButton()->isEnabled());
    QCOMPARE(window.graphArea()->thirtySecondLine()->font().pointSize(), 22);
    auto* status = window.findChild<QLabel*>(QStringLiteral("stStatus"));
    QCOMPARE(status->text(), QString());
    QCOMPARE(status->font().family(), QStringLiteral("Lucida Console"));
}

void TestMainWindow::panelLayoutRules_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("mean");
    QTest::addColumn<int>("panelHeight");
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("fontSize");

    // The value label height is panelHeight - 25, which is what the row names give. For example,
    // 337 gives 45 - 25 = 20 px, with font 26, and 260 gives 25 - 25 = 0 px. At 1000 the gap stops
    // at 30, and with the mean shown the panels are smaller, such as 82 at 600.
    QTest::newRow("500") << 500 << false << 85 << 8 << 32;
    QTest::newRow("600") << 600 << false << 105 << 13 << 32;
    QTest::newRow("1000, gap capped") << 1000 << false << 105 << 30 << 32;
    QTest::newRow("260: label 0 px") << 260 << false << 25 << 8 << 32;
    QTest::newRow("337: label 20 px") << 337 << false << 45 << 8 << 26;
    QTest::newRow("377: label 30 px") << 377 << false << 55 << 8 << 28;
    QTest::newRow("393: label 34 px") << 393 << false << 59 << 8 << 30;
    QTest::newRow("mean, 600") << 600 << true << 82 << 8 << 32;
    QTest::newRow("mean, 700") << 700 << true << 100 << 10 << 32;
    QTest::newRow("mean, 1000") << 1000 << true << 100 << 30 << 32;
}

void TestMainWindow::panelLayoutRules()
{
    QFETCH(int, height);
    QFETCH(bool, mean);
    QFETCH(int, panelHeight);
    QFETCH(int, gap);
    QFETCH(int, fontSize);

    const PanelLayout layout = ComputePanelLayout(height, mean);
    QCOMPARE(layout.panelHeight, panelHeight);
    QCOMPARE(layout.gap, gap);
    QCOMPARE(layout.valueHeight, panelHeight - 25);
    QCOMPARE(layout.valueFontSize, fontSize);
}

void TestMainWindow::panelToggle_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("treadmill");
    QTest::addColumn<int>("next");

    // On a cycle, load goes straight to VO2 and skips incline (state 2). On a treadmill the states
    // run 1, 2, 3 and back to 1.
    QTest::newRow("load, cycle") << 1 << false << 3;
    QTest::newRow("load, treadmill") << 1 << true << 2;
    QTest::newRow("incline") << 2 << true << 3;
    QTest::newRow("VO2") << 3 << true << 1;
}

void TestMainWindow::panelToggle()
{
    QFETCH(int, state);
    QFETCH(bool, treadmill);
    QFETCH(int, next);
    QCOMPARE(NextPanelToggleState(state, treadmill), next);
}

void TestMainWindow::thirtySecondFontSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("fontSize");

    // The sizes do not grow with the width: 1279 gives 22, smaller than both 1023 and 1360.
    QTest::newRow("1023") << 1023 << 26;
    QTest::newRow("1279") << 1279 << 22;
    QTest::newRow("1360") << 1360 << 24;
}

void TestMainWindow::thirtySecondFontSize()
{
    QFETCH(int, width);
    QFETCH(int, fontSize);
    QCOMPARE(ThirtySecondFontSize(width), fontSize);
}

void TestMainWindow::comunicacaoReconnectsOnTheChosenPort()
{
    const QString port = QStringLiteral("/dev/ttyUSB0");
    auto clock = std::make_shared<VirtualClock>();
    ScriptedPorts ports(*clock);
    ScriptedLine& line = ports.line(port);
    // The scripted line answers as the Interface would, so the link reaches LinkReading before the
    // dialog.
    AnswerAsInterface(line);
    station::TfrmPrincipal window({ports.factory(), clock, [port] { return port; }, true});
    window.show();
    QTRY_COMPARE_WITH_TIMEOUT(window.link().status().linkState, int(LinkReading), 10000);

    // In the dialog: the stored port's row, clicked again, may be confirmed.
    bool confirmed = false;
    // A std::function, so the lambda can schedule itself again by name. It retries every 10 ms
    // until the dialog and its port list have rows.
    std::function<void()> drive = [&] {
        auto* dialog = qobject_cast<TfrmConfCOM*>(QApplication::activeModalWidget());
        auto* list = dialog ? dialog->findChild<QTreeWidget*>(QStringLiteral("lbPortas")) : nullptr;
        if (!list || list->topLevelItemCount() == 0) {
            QTimer::singleShot(10, drive);
            return;
        }
        // The stored port's row carries a '*'.
        QCOMPARE(list->topLevelItem(0)->text(0), port + u'*');
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(0)).center());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btConfirmar")), Qt::LeftButton);
        confirmed = true;
    };
    QTimer::singleShot(0, drive);
    // Cleared so that written() holds only what was sent from the command on, which must begin
    // with the stop frame.
    line.clearWritten();
    window.action(QStringLiteral("Comunicacao"))->trigger();

    QVERIFY(confirmed);
    QCOMPARE(StationSettings(Paths().configFile).serial(), port);
    // Confirming stores both the port and the hardware kind.
    QCOMPARE(StationSettings(Paths().configFile).hardwareLimiar(), HardwareInterface);
    // Stopped and closed before the dialog; reconnected on the chosen port after it.
    QVERIFY(line.written().startsWith(FrameStop()));
    QTRY_COMPARE_WITH_TIMEOUT(window.link().status().linkState, int(LinkReading), 10000);
    QVERIFY(window.action(QStringLiteral("Comunicacao"))->isEnabled());
}

void TestMainWindow::secondStationIsRefused()
{
    // Both instances use the same paths, so the second must find the first one's hold.
    StationInstance first(Paths());
    StationInstance second(Paths());
    QVERIFY(first.acquire());
    QVERIFY(m_messages->messages().isEmpty());
    QVERIFY(!second.acquire());
    QCOMPARE(m_messages->messages().size(), 1);
    const ui::Message& message = m_messages->messages().last();
    QCOMPARE(message.caption, QStringLiteral("Atenção"));
    QCOMPARE(message.icon, ui::MessageIcon::Warning);
    QCOMPARE(m_messages->takeText(), QStringLiteral("O Aerion já está em execução!"));
}

void TestMainWindow::readOnlyFolderIsNotASecondStation_data()
{
    QTest::addColumn<bool>("deadStationsLock");
    QTest::newRow("no lock") << false;
    QTest::newRow("lock of a station that died") << true;
}

void TestMainWindow::readOnlyFolderIsNotASecondStation()
{
    QFETCH(bool, deadStationsLock);
    const QString folder = Paths().configFolder;
    // The lock file names a process and this machine, as a killed station leaves it, and it must
    // not read as a second station.
    if (deadStationsLock) {
        // As a station leaves it when it is killed: its process number, name and machine.
        QFile lock(folder + QStringLiteral("aerion.lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("999999\naerion\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    // The administrator ignores permission bits; the immutable attribute stops even it.
    const bool admin = geteuid() == 0;
    // For the administrator, permission bits do not block writes, so the immutable attribute is
    // used. Where chattr fails, the test is skipped.
    if (admin) {
        if (QProcess::execute("chattr", {"+i", folder}) != 0)
            QSKIP("cannot make the folder read-only for the administrator here");
    } else {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    bool acquired = true;
    {
        StationInstance instance(Paths());
        acquired = instance.acquire();
    }
    // Restored before any check, because a failing QVERIFY returns at once and would leave the
    // folder read-only for the temporary directory's removal.
    if (admin)
        QProcess::execute("chattr", {"-i", folder});
    else
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!acquired);
    QCOMPARE(m_messages->messages().size(), 1);
    const ui::Message& message = m_messages->messages().last();
    QCOMPARE(message.caption, QStringLiteral("Erro"));
    QCOMPARE(message.icon, ui::MessageIcon::Error);
    // A folder that cannot be written gives the database failure text, which also names the
    // folder.
    QCOMPARE(m_messages->takeText(), station::TfrmPrincipal::DatabaseFailureText(Paths().databaseFile));
    QVERIFY(message.text.contains(QDir::toNativeSeparators(folder)));
}

void TestMainWindow::foldersThatCannotBeMadeEndTheProgram()
{
    // A file where a folder above the configuration folder should be.
    const QString blocked = m_root->filePath(QStringLiteral("blocked"));
    QFile blocker(blocked);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const StationPaths paths = StationPaths::underRoot(blocked);
    // Making the folders fails on the file, and the message is the database failure text for that
    // root's database.
    QVERIFY(!InstallStationFolders(paths));
    QCOMPARE(m_messages->messages().size(), 1);
    const ui::Message& message = m_messages->messages().last();
    QCOMPARE(message.caption, QStringLiteral("Erro"));
    QCOMPARE(message.icon, ui::MessageIcon::Error);
    QCOMPARE(m_messages->takeText(), station::TfrmPrincipal::DatabaseFailureText(paths.databaseFile));

    // Where the folders can be made, nothing is said.
    QVERIFY(InstallStationFolders(StationPaths::underRoot(m_root->path())));
    QCOMPARE(m_messages->messages().size(), 1);
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
