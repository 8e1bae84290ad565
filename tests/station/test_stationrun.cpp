// A whole test with the station's own windows: the real main window and serial port against the
// Interface simulator, "Nova Avaliação" filled in as an evaluator does, "Início...", the run, the
// threshold dialog, the test type and the store, read back from the database file; the chosen
// spreadsheet export follows.

#include "evaluation/liveevaluation.h"
#include "link/qtserialio.h"
#include "output/exportdialogs.h"
#include "output/readback.h"
#include "station/mainwindow.h"
#include "stationcase.h"
#include "store/settings.h"
#include "support/simulatorprocess.h"
#include "support/stricttest.h"

#include <QAction>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The wait for each step; the whole run gets three times this.
constexpr int PatienceMs = 20000;

// Clicks the button once it is enabled (the start waits for the Interface).
void ClickWhenEnabled(QDialog* dialog, const char* name)
{
    // A missing button fails with its name. Otherwise the button is polled until enabled or until
    // PatienceMs passes.
    QPushButton* button = Button(*dialog, name);
    QVERIFY2(button, name);
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), PatienceMs);
    button->click();
}

} // namespace

class TestStationRun : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void novaToTheStoredEvaluation();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<SimulatorProcess> m_simulator;
    std::unique_ptr<station::TfrmPrincipal> m_window;
    QStringList m_opened;
};

void TestStationRun::init()
{
    StrictTest::init();
    m_root = std::make_unique<QTemporaryDir>();
    // Each test gets a fresh root, so the database starts empty and the first evaluation is number
    // 1.
    QVERIFY(InstallStationPaths(StationPaths::underRoot(m_root->path())));
    m_messages = std::make_unique<MessageRecorder>();
    StationSettings settings = StationSettings::current();
    QVERIFY(settings.setTempoAmostragem(QStringLiteral("05")));
    QVERIFY(settings.setTempoRegressivo(0));
    QVERIFY(SeedStation(10));
    // Opening a file only records its path, so the offer to show the exported sheet can be checked
    // without a viewer.
    SetFileOpener([this](const QString& path) {
        m_opened.append(path);
        return true;
    });
}

void TestStationRun::cleanup()
{
    // Teardown runs in the reverse order of set-up. The window closes before the simulator whose
    // device it holds, and the root directory goes last, after everything using its files.
    SetFileOpener({});
    m_window.reset();
    m_simulator.reset();
    m_messages.reset();
    m_root.reset();
}

void TestStationRun::novaToTheStoredEvaluation()
{
    m_simulator = std::make_unique<SimulatorProcess>(
        QStringLiteral("interface-sim"), QStringList{QStringLiteral("--ramp"), QStringLiteral("20")},
        PatienceMs);
    const QString device = m_simulator->device();
    QVERIFY(!device.isEmpty());
    m_window = std::make_unique<station::TfrmPrincipal>(
        LinkDevices{QtSerialFactory(), std::make_shared<SystemClock>(), [device] { return device; }, true});
    m_window->resize(1024, 700);
    m_window->show();
    // The run waits for a green Interface icon, because the start button in "Início..." stays
    // disabled until then.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->GetSensorIcon(SensorInterface) == SensorGreen, PatienceMs);

    bool startShown = false;
    // Each handler is registered before its dialog can open: the outer one before the action is
    // triggered, the inner one from inside the outer.
    WhenModal([&](QDialog* nova) {
        QCOMPARE(nova->windowTitle(), QStringLiteral("Nova Avaliação"));
        QCOMPARE(Field(*nova, "cpAvaliacao")->text(), QStringLiteral("1"));
        QVERIFY(FillNova(*nova, true));
        Button(*nova, "btIniciar")->click();
        WhenModal([&](QDialog* start) {
            startShown = start->objectName() == QStringLiteral("frmInicio");
            ClickWhenEnabled(start, "btIniciar");
        });
    });
    m_window->action(QStringLiteral("NovaAvaliacao"))->trigger();
    QVERIFY(startShown);
    // If collection did not start, the last recorded message is shown in the failure.
    QVERIFY2(m_window->evaluation().collecting(), qPrintable(m_messages->lastText()));
    QCOMPARE(m_window->dados().Avaliacao, 1);
    QCOMPARE(m_window->dados().Peso, 61.5);
    QCOMPARE(m_window->protocolo().Nome, QStringLiteral("CICLO CURTO"));

    bool thresholdsShown = false;
    bool typeAsked = false;
    // The answers are queued in the order the two questions are asked.
    m_messages->answerNext(ui::MessageButton::Yes); // "Salvar Avaliação?"
    m_messages->answerNext(ui::MessageButton::Yes); // "Deseja exibir a Planilha exportada?"
    WhenModal([&](QDialog* thresholds) {
        thresholdsShown = thresholds->objectName() == QStringLiteral("frmFCLimiar");
        ClickWhenEnabled(thresholds, "btConfirmar");
        WhenModal([&](QDialog* type) {
            typeAsked = type->objectName() == QStringLiteral("frmTipoTeste");
            ClickWhenEnabled(type, "btConfirmar");
        });
    });
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->evaluation().collecting() && typeAsked, 3 * PatienceMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->evaluation().state() == LiveEvaluation::State::Idle, PatienceMs);
    QVERIFY(thresholdsShown);
    QVERIFY(m_window->action(QStringLiteral("Fechar"))->isEnabled());
    QCOMPARE(m_window->backupCount(), 1);

    const QStringList texts = m_messages->takeTexts();
    QVERIFY2(texts.contains(QStringLiteral("Avaliação 1 foi salva com sucesso!")),
             qPrintable(texts.join(u'|')));

    // The stored rows, read on a connection of their own.
    {
        // The named connection is added here and removed after the block, so any default
        // connection is left alone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("readback"));
        db.setDatabaseName(Paths().databaseFile);
        QVERIFY(db.open());
        QSqlQuery row(db);
        QVERIFY(row.exec(
            QStringLiteral("SELECT Avaliado, Grupo, Protocolo, Avaliador, TipoTeste, Peso, FCLimiar, "
                           "FCLimiar1 FROM AVALIACOES")));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toInt(), 1);
        QCOMPARE(row.value(1).toInt(), 1);
        QCOMPARE(row.value(2).toInt(), 1);
        QCOMPARE(row.value(3).toString(), QStringLiteral("1"));
        QCOMPARE(row.value(4).toString(), QStringLiteral("MÁXIMO"));
        QCOMPARE(row.value(5).toDouble(), 61.5);
        // Both thresholds were stored, FCLimiar above FCLimiar1 and both positive.
        QVERIFY(row.value(6).toInt() > row.value(7).toInt() && row.value(7).toInt() > 0);
        QVERIFY(!row.next());
        QSqlQuery samples(db);
        QVERIFY(samples.exec(QStringLiteral("SELECT COUNT(*), MAX(TempoTotal) FROM AVALIACOESDADOS "
                                            "WHERE Avaliacao = 1")));
        QVERIFY(samples.next());
        QCOMPARE(samples.value(0).toInt(), 4);
        QCOMPARE(samples.value(1).toInt(), 20);
    }
    // Removed after the block, once the database object and its queries are gone, so Qt does not
    // report a connection still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("readback"));

    // The export chosen at set-up, offered to be shown.
    const QString exported = Paths().exportFolder + QStringLiteral("Aerion70-Avaliação1.xlsx");
    // Only the export was offered for opening, exactly once.
    QCOMPARE(m_opened, QStringList{exported});
    QCOMPARE(ReadWithOpenpyxl(exported).value(QStringLiteral("sheets")).toArray(),
             QJsonArray{QStringLiteral("Avaliação 1")});
}

QTEST_MAIN(TestStationRun)
#include "test_stationrun.moc"
