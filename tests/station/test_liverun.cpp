// A test as an evaluator runs it: the real main window and serial port against the Interface
// simulator on a pseudo-terminal, from "Nova" to the end step. The dialogs are stand-ins.

#include "evaluation/grapharea.h"
#include "evaluation/liveevaluation.h"
#include "evaluation/livepanels.h"
#include "evaluation/runfixture.h"
#include "evaluation/valueentry.h"
#include "link/qtserialio.h"
#include "station/mainwindow.h"
#include "store/paths.h"
#include "store/settings.h"
#include "support/messagerecorder.h"
#include "support/simulatorprocess.h"
#include "support/stricttest.h"
#include "support/threadrecordingserial.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>

namespace {

// The limit for every wait on the simulator or the window; the QTRY macros poll until it passes.
// runTest allows three times this for a whole test to reach its end step.
constexpr int PatienceMs = 20000; // nothing waits this long when all is well

// What the end step handed on of one sample.
struct Kept
{
    // Copied field by field from each TAmostra in the end-of-test callback, so the checks can read
    // them after the run has ended.
    int estagio = 0;
    int tempoTotal = 0;
    int fc = 0;
    double veBruto = 0;
};

} // namespace

// Each test function starts its own simulator and window through startStation. Cleanup resets the
// window before the simulator, so the window goes before the terminal it reads.
class TestLiveRun : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shortTestFromNovaToTheEnd();
    void dropOutEndsTheRunAndKeepsTheSamples();
    void keysTakeRecoveryAndTheEnd();

private:
    // The station on the simulator's terminal, found and reading, with stand-in dialogs that set
    // up a cycle test of two stages of `stageSeconds`.
    void startStation(const QStringList& simulatorArguments, int stageSeconds);
    void runTest();

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<SimulatorProcess> m_simulator;
    // Shared with ThreadRecordingFactory, which notes each thread that uses a port it makes;
    // runTest reads it to see where the Interface port was used.
    std::shared_ptr<ThreadLog> m_ports;
    std::unique_ptr<station::TfrmPrincipal> m_window;
    // Points into the StandInDialogs that the window owns after setRunDialogs; valid only while
    // m_window lives.
    StandInDialogs* m_dialogs = nullptr;
    QList<Kept> m_kept;
    // Set only by the end-of-test callback; runTest polls it to know that the run was handed on.
    bool m_handedOn = false;
    bool m_commandsOffDuringHandOff = false;
};

void TestLiveRun::init()
{
    StrictTest::init();
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(InstallStationPaths(StationPaths::underRoot(m_root->path())));
    m_messages = std::make_unique<MessageRecorder>();
    StationSettings settings = StationSettings::current();
    // Samples 5 s apart. For example, a 20 s test yields TempoTotal 5, 10, 15 and 20 in
    // shortTestFromNovaToTheEnd.
    settings.setTempoAmostragem(QStringLiteral("05"));
    // QtTest keeps one object for all test functions, so results from the previous test are
    // cleared here.
    m_kept.clear();
    m_handedOn = false;
}

void TestLiveRun::cleanup()
{
    m_window.reset();
    m_simulator.reset();
    m_messages.reset();
    m_root.reset();
}

void TestLiveRun::startStation(const QStringList& simulatorArguments, int stageSeconds)
{
    m_simulator =
        std::make_unique<SimulatorProcess>(QStringLiteral("interface-sim"), simulatorArguments, PatienceMs);
    // The simulator's pseudo-terminal; empty means it did not come up, and the test stops here.
    const QString device = m_simulator->device();
    QVERIFY(!device.isEmpty());
    m_ports = std::make_shared<ThreadLog>();
    // The port chooser always returns the simulator's device, and every port the serial factory
    // makes is recorded in m_ports.
    m_window = std::make_unique<station::TfrmPrincipal>(
        LinkDevices{ThreadRecordingFactory(QtSerialFactory(), m_ports), std::make_shared<SystemClock>(),
                    [device] { return device; }, true});
    m_window->resize(1024, 700);
    m_window->show();
    // No test starts before the link has found the Interface and shows it green.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->GetSensorIcon(SensorInterface) == SensorGreen, PatienceMs);

    auto dialogs = std::make_unique<StandInDialogs>();
    // Stands in for the setup dialog: a cycle protocol in watts with stages of 50 and 100. With
    // stageSeconds 10 the test lasts 20 s, with stage 1 up to 10 s and stage 2 up to 20 s.
    dialogs->fill = [stageSeconds](TDados& dados, TProtocolo& protocolo) {
        dados.Idade = 30;
        dados.Peso = 70;
        dados.FCRepouso = 65;
        dados.Individuo = QStringLiteral("ATIVO");
        protocolo = MakeProtocol(u'C', UnidWatts, stageSeconds, {50, 100});
    };
    m_dialogs = dialogs.get();
    m_window->setRunDialogs(std::move(dialogs));
    // Runs at hand-off, records whether Fechar was off at that moment, and copies samples
    // 1..NumAmostras, since Amostras counts from 1.
    m_window->setEndOfTest([this](const FinishedEvaluation& finished) {
        m_handedOn = true;
        m_commandsOffDuringHandOff = !m_window->action(QStringLiteral("Fechar"))->isEnabled();
        for (int k = 1; k <= finished.dados.NumAmostras; ++k) {
            const TAmostra& a = finished.dados.Amostras[k];
            m_kept.append({a.Estagio, a.TempoTotal, a.FC, a.VEBruto});
        }
        return TestFate::Stored;
    });
}

void TestLiveRun::runTest()
{
    // Collection must start at once and shut the commands. After hand-off the commands and the
    // polling must be back.
    m_window->action(QStringLiteral("NovaAvaliacao"))->trigger();
    QVERIFY(m_window->evaluation().collecting());
    QVERIFY(!m_window->action(QStringLiteral("Fechar"))->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(m_handedOn, 3 * PatienceMs);
    QVERIFY(m_commandsOffDuringHandOff);
    QVERIFY(m_window->action(QStringLiteral("Fechar"))->isEnabled());
    QVERIFY(m_window->link().pollingEnabled());
    // The Interface port was used on the link thread alone.
    QVERIFY(!m_ports->threads().isEmpty());
    QVERIFY(!m_ports->threads().contains(QThread::currentThread()));
}

void TestLiveRun::shortTestFromNovaToTheEnd()
{
    // A person whose load rises to the maximum in 20 s.
    startStation({QStringLiteral("--ramp"), QStringLiteral("20")}, 10);
    runTest();

    // Samples at 5, 10, 15 and 20 s give four. The first two fall in stage 1 and the others in
    // stage 2, as k <= 2 states.
    QCOMPARE(m_kept.size(), 4);
    for (int k = 1; k <= 4; ++k) {
        QCOMPARE(m_kept[k - 1].tempoTotal, 5 * k);
        QCOMPARE(m_kept[k - 1].estagio, k <= 2 ? 1 : 2);
    }
    // Heart rate and ventilation rise with the load.
    QVERIFY2(m_kept[3].fc > m_kept[0].fc + 5,
             qPrintable(QStringLiteral("FC %1 -> %2").arg(m_kept[0].fc).arg(m_kept[3].fc)));
    QVERIFY2(m_kept[3].veBruto > m_kept[0].veBruto * 1.3,
             qPrintable(QStringLiteral("VE %1 -> %2").arg(m_kept[0].veBruto).arg(m_kept[3].veBruto)));
    QVERIFY(m_kept[0].fc > 60 && m_kept[3].fc < 200);
    // The stage-change window came before each stage's end.
    QCOMPARE(m_dialogs->warnings.size(), 2);
    QCOMPARE(m_dialogs->warnings[0].remainingStages, QStringLiteral("01"));
    QCOMPARE(m_dialogs->warnings[0].loadText, QStringLiteral("100,00"));
    QCOMPARE(m_dialogs->releases, 1);
    QVERIFY(m_messages->messages().isEmpty());
    QCOMPARE(m_window->clock()->text(), QStringLiteral("00:00:20"));
}

void TestLiveRun::dropOutEndsTheRunAndKeepsTheSamples()
{
    // The cable is pulled 14 s after the simulator started, some 12 s into the test.
    startStation({QStringLiteral("--unplug"), QStringLiteral("14")}, 30);
    runTest();

    QCOMPARE(m_messages->messages().size(), 1);
    QCOMPARE(m_messages->messages().first().caption, QStringLiteral("Erro"));
    QCOMPARE(m_messages->takeText(),
             QStringLiteral("Erro de Comunicação com a Interface Aerion.\rA Avaliação será encerrada!"));
    QVERIFY2(!m_kept.isEmpty() && m_kept.size() < 12, qPrintable(QString::number(m_kept.size())));
    QVERIFY(m_kept.first().veBruto > 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->GetSensorIcon(SensorInterface), int(SensorRed), PatienceMs);
}

void TestLiveRun::keysTakeRecoveryAndTheEnd()
{
    startStation({}, 30);
    m_window->action(QStringLiteral("NovaAvaliacao"))->trigger();
    QVERIFY(m_window->evaluation().collecting());
    // Made active so the key clicks are taken as this window's shortcuts.
    QApplication::setActiveWindow(m_window.get());
    QTRY_VERIFY_WITH_TIMEOUT(m_window->dados().NumAmostras >= 1, PatienceMs);

    // Shift+F2 starts recovery. The samples after it must carry load 0, and Shift+Esc then ends
    // the test before the 60 s protocol does.
    QTest::keyClick(m_window.get(), Qt::Key_F2, Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->evaluation().run()->recovery(), PatienceMs);
    const int atRecovery = m_window->dados().NumAmostras;
    // Begun by the keys, recovery also offers the load panel's spin and OK buttons.
    QVERIFY(m_window->panels()->loadEntry()->okButton()->isVisible());
    QVERIFY(!m_window->graphArea()->recoveryButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(m_window->dados().NumAmostras > atRecovery, PatienceMs);

    QTest::keyClick(m_window.get(), Qt::Key_Escape, Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(m_handedOn, PatienceMs);
    QCOMPARE(m_kept.size(), m_window->dados().NumAmostras);
    QVERIFY(m_kept.size() < 12);
    for (int k = atRecovery + 1; k <= m_window->dados().NumAmostras; ++k)
        QCOMPARE(m_window->dados().Amostras[k].Carga, 0.0);
    QVERIFY(m_messages->messages().isEmpty());
}

QTEST_MAIN(TestLiveRun)
#include "test_liverun.moc"
