// A treadmill protocol run on virtual time with a treadmill that records what the run asks of it:
// the speed and grade of every stage at its start, the recovery's, the stop at every end, the
// laboratory's limits refusing a protocol, and the emergency stop. Then the same run with the
// station's board link against the board simulator on a pseudo-terminal: the frames the board
// receives, the incline's moves and pause, and the final stop.

#include "board/treadmill.h"
#include "board/treadmilllink.h"
#include "core/loadunits.h"
#include "evaluation/liveevaluation.h"
#include "link/qtserialio.h"
#include "link/sensorstatus.h"
#include "runfixture.h"
#include "store/paths.h"
#include "support/boardtrace.h"
#include "support/messagerecorder.h"
#include "support/simulatorprocess.h"
#include "support/stricttest.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What the run asked, as "<second> drive <km/h> <grade>", "<second> recover", "<second> halt".
class RecordingTreadmill : public Treadmill
{
public:
    // Holds references to the clock and the message recorder, so both must outlive this treadmill.
    RecordingTreadmill(const Clock& clock, const MessageRecorder& messages)
        : m_clock(clock), m_messages(messages)
    {}

    // Reported by driven(); false stands for a station with no board port.
    bool board = true;
    QString refusalText;
    QStringList calls;
    int messagesAtHalt = -1; // message boxes shown when the first halt came

    bool driven() const override { return board; }
    QString refusal(const TProtocolo&) const override { return refusalText; }
    void drive(double kmh, double grade) override
    {
        // The second is the virtual time divided down, so 70500 ms reads "70". Values are written
        // with ValorText, as in "6,50".
        calls << QStringLiteral("%1 drive %2 %3").arg(second(), ValorText(kmh), ValorText(grade));
    }
    void halt() override
    {
        // Only the first halt is stamped, so a later halt cannot hide whether a message box came
        // before the belt stopped.
        if (messagesAtHalt < 0)
            messagesAtHalt = int(m_messages.messages().size());
        calls << second() + QStringLiteral(" halt");
    }
    void recover() override { calls << second() + QStringLiteral(" recover"); }

private:
    QString second() const { return QString::number(m_clock.nowMs() / 1000); }

    const Clock& m_clock;
    const MessageRecorder& m_messages;
};

// Three stages of 60 s: 5 km/h flat, 6,5 km/h at 2 %, 8 km/h at 4 %.
TProtocolo TreadmillProtocol()
{
    // Stages are numbered from 1. Stage 1 keeps a grade of 0, and stages 2 and 3 are given 2 % and
    // 4 %.
    TProtocolo protocolo = MakeProtocol(u'E', UnidKmh, 60, {5, 6.5, 8});
    protocolo.Estagios[2].Inclinacao = 2;
    protocolo.Estagios[3].Inclinacao = 4;
    return protocolo;
}

// Upper bound for starting the simulator and for every QTRY wait on the board.
constexpr int PatienceMs = 15'000;

// The station's board link on the board simulator (ergosim --trace), which traces what it receives.
struct BoardOnSimulator
{
    // The simulator is started first, because the link is built on its device. The link runs on a
    // system clock because the board and its incline move in real time, not on the test's virtual
    // clock.
    explicit BoardOnSimulator(double pauseSeconds)
        : simulator(QStringLiteral("ergosim"), {QStringLiteral("--trace")}, PatienceMs),
          link(QtSerialFactory(), std::make_shared<SystemClock>(), Settings(simulator.device(), pauseSeconds),
               QString())
    {}

    // 0,01 % a pulse of S2 and motor speed 100: the incline moves 0,1 % every reading.
    static TreadmillSettings Settings(const QString& device, double pauseSeconds)
    {
        TreadmillSettings settings;
        settings.serial = device;
        settings.pausaInclinacao = pauseSeconds;
        return settings;
    }
    // Each change the board received once: the keep-alive repeats the running configuration.
    QStringList commands()
    {
        // Keeps a command only when it differs from the one before it, so runs of repeats collapse
        // into one entry.
        QStringList changes;
        for (const QString& command : TracedCommands(simulator.output()))
            if (changes.isEmpty() || changes.last() != command)
                changes << command;
        return changes;
    }

    // Member order fixes construction order: the simulator must exist before the link asks it for
    // its device.
    SimulatorProcess simulator;
    TreadmillLink link;
};

} // namespace

class TestTreadmillRun : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wholeProtocolWithRecovery();
    void everyEndStopsTheBelt_data();
    void everyEndStopsTheBelt();
    void limitsRefuseTheProtocol();
    void nothingWithoutABoardOrOnACycle_data();
    void nothingWithoutABoardOrOnACycle();
    void emergencyStopStartsRecoveryAndKeepsTheBeltStopped();
    void wholeProtocolReachesTheBoard();
    void lostInterfaceStopsTheBelt();

private:
    void feedUntil(int seconds, const InterfaceReading& reading = Reading(20, 500));

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<TDados> m_dados;
    TProtocolo m_protocolo;
    TProtocolo m_chosen; // what the new-evaluation dialog loads
    std::unique_ptr<VirtualClock> m_clock;
    RecordingWindow m_window;
    StandInDialogs m_dialogs;
    LiveGraph m_graph;
    HandFedSource m_source;
    std::unique_ptr<RecordingTreadmill> m_treadmill;
    std::unique_ptr<LiveEvaluation> m_evaluation;
    // The treadmill's calls as they stood when the start wait opened.
    QStringList m_callsAtStartWait;
};

void TestTreadmillRun::init()
{
    StrictTest::init();
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(InstallStationPaths(StationPaths::underRoot(m_root->path())));
    m_messages = std::make_unique<MessageRecorder>();
    m_dados = std::make_unique<TDados>();
    m_clock = std::make_unique<VirtualClock>();
    m_window = RecordingWindow();
    m_dialogs = StandInDialogs();
    m_chosen = TreadmillProtocol();
    // The set-up returns m_chosen, so a test can change the protocol before calling
    // NovaAvaliacaoExecute.
    m_dialogs.fill = [this](TDados& dados, TProtocolo& protocolo) {
        dados.Idade = 30;
        dados.Peso = 70;
        dados.FCRepouso = 65;
        protocolo = m_chosen;
    };
    m_callsAtStartWait.clear();
    m_dialogs.onStart = [this] { m_callsAtStartWait = m_treadmill->calls; };
    m_source = HandFedSource();
    m_graph.setSize(QSize(300, 200));
    // Built on the virtual clock, so each recorded call is stamped with the run's own second.
    m_treadmill = std::make_unique<RecordingTreadmill>(*m_clock, *m_messages);
    m_evaluation =
        std::make_unique<LiveEvaluation>(*m_dados, m_protocolo, m_window, m_graph, m_source, m_clock.get());
    m_evaluation->setDialogs(&m_dialogs);
    m_evaluation->setTreadmill(m_treadmill.get());
    m_evaluation->setEndOfTest([](const FinishedEvaluation&) { return TestFate::Stored; });
}

void TestTreadmillRun::cleanup()
{
    // The evaluation goes before the treadmill it was given.
    m_evaluation.reset();
    m_treadmill.reset();
    m_messages.reset();
    m_root.reset();
}

void TestTreadmillRun::feedUntil(int seconds, const InterfaceReading& reading)
{
    while (m_evaluation->collecting() && m_clock->nowMs() < qint64(seconds) * 1000) {
        m_clock->advance(100);
        m_source.deliver(reading);
    }
}

void TestTreadmillRun::wholeProtocolWithRecovery()
{
    m_evaluation->NovaAvaliacaoExecute(false, false);
    QVERIFY(m_evaluation->collecting());
    // Nothing reaches the belt before the countdown has ended.
    QCOMPARE(m_callsAtStartWait, QStringList());
    QCOMPARE(m_dialogs.countdowns.size(), 0);
    // The first stage's speed and grade reach the belt at second 0, once collection starts.
    QCOMPARE(m_treadmill->calls, QStringList{"0 drive 5,00 0,00"});

    // Each stage's values at its start: the first sample past the stage's end (T = 10 s).
    feedUntil(150);
    QCOMPARE(m_treadmill->calls,
             (QStringList{"0 drive 5,00 0,00", "70 drive 6,50 2,00", "130 drive 8,00 4,00"}));

    m_evaluation->requestRecovery(); // Shift+F2
    feedUntil(151);
    m_evaluation->requestEnd();
    feedUntil(152);
    QVERIFY(!m_evaluation->collecting());
    // Recovery is asked for at 150 s and the end at 151 s, and each reaches the belt at the next
    // reading.
    QCOMPARE(m_treadmill->calls, (QStringList{"0 drive 5,00 0,00", "70 drive 6,50 2,00",
                                              "130 drive 8,00 4,00", "150 recover", "151 halt"}));
}

void TestTreadmillRun::everyEndStopsTheBelt_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    // The first three rows end with no message box. The last two end on an Interface error, which
    // the recorder is told to expect.
    QTest::newRow("protocol's end") << "time"
                                    << "";
    QTest::newRow("Shift+Esc") << "end"
                               << "";
    QTest::newRow("Interromper Avaliação?") << "interrupt"
                                            << "";
    QTest::newRow("Interface silent")
        << "failures"
        << "Erro de Comunicação com a Interface Aerion.\rA Avaliação será encerrada!";
    QTest::newRow("Interface's port gone")
        << "port"
        << "Erro de Comunicação com a Interface Aerion.\rA Avaliação será encerrada!";
}

void TestTreadmillRun::everyEndStopsTheBelt()
{
    QFETCH(QString, end);
    QFETCH(QString, message);
    m_evaluation->NovaAvaliacaoExecute(false, false);
    QVERIFY(m_evaluation->collecting());
    feedUntil(30);
    if (!message.isEmpty())
        m_messages->expect(message);
    if (end == QStringLiteral("time")) {
        feedUntil(200);
    } else if (end == QStringLiteral("end")) {
        m_evaluation->requestEnd();
        feedUntil(31);
    } else if (end == QStringLiteral("interrupt")) {
        m_dialogs.interrupt();
    } else if (end == QStringLiteral("failures")) {
        // A single reading that carries one failure more than the limit ends the run at once.
        m_source.deliver(Failure(EvaluationRun::MaxLinkFailures + 1));
    } else {
        InterfaceReading gone;
        // A reading from a port that has closed.
        gone.portOpen = false;
        m_source.deliver(gone);
    }
    QVERIFY(!m_evaluation->collecting());
    // Every kind of end halts the belt exactly once, and the halt is the last call.
    QCOMPARE(m_treadmill->calls.filter(QStringLiteral("halt")).size(), 1);
    QVERIFY(m_treadmill->calls.last().endsWith(QStringLiteral(" halt")));
    // The belt stops before any message waits for the evaluator.
    QCOMPARE(m_treadmill->messagesAtHalt, 0);
}

void TestTreadmillRun::limitsRefuseTheProtocol()
{
    // A non-empty refusal for the chosen protocol must stop the run before anything reaches the
    // belt or a countdown starts.
    m_treadmill->refusalText =
        QStringLiteral("O estágio 3 do protocolo pede 8,00 km/h; a esteira do laboratório "
                       "permite de 0 a 7,00 km/h.\rA avaliação não pode ser iniciada.");
    m_messages->expect(ui::MessageIcon::Error, m_treadmill->refusalText);
    m_evaluation->NovaAvaliacaoExecute(false, false);
    QCOMPARE(m_evaluation->state(), LiveEvaluation::State::Idle);
    QCOMPARE(m_treadmill->calls, QStringList());
    QCOMPARE(m_dialogs.countdowns.size(), 0);
    QVERIFY(m_window.commandsEnabled);
    QVERIFY(m_window.polling);
}

void TestTreadmillRun::nothingWithoutABoardOrOnACycle_data()
{
    QTest::addColumn<bool>("board");
    QTest::addColumn<QChar>("ergometro");
    QTest::newRow("no board port") << false << QChar(u'E');
    QTest::newRow("cycle protocol") << true << QChar(u'C');
}

void TestTreadmillRun::nothingWithoutABoardOrOnACycle()
{
    QFETCH(bool, board);
    QFETCH(QChar, ergometro);
    m_treadmill->board = board;
    // If refusal were consulted, this text would block the start, so a collecting run shows it was
    // never asked.
    m_treadmill->refusalText = QStringLiteral("never asked");
    // The cycle row uses a three-stage protocol in watts, which drives no treadmill even though a
    // board is present.
    m_chosen = ergometro == u'E' ? TreadmillProtocol() : MakeProtocol(u'C', UnidWatts, 60, {50, 100, 150});
    m_evaluation->NovaAvaliacaoExecute(false, false);
    QVERIFY(m_evaluation->collecting());
    feedUntil(100);
    m_evaluation->requestRecovery();
    feedUntil(101);
    m_evaluation->requestEnd();
    feedUntil(102);
    QVERIFY(!m_evaluation->collecting());
    QCOMPARE(m_treadmill->calls, QStringList());
}

void TestTreadmillRun::emergencyStopStartsRecoveryAndKeepsTheBeltStopped()
{
    // Before any test, the key stops the belt all the same.
    m_evaluation->stopTreadmill();
    QCOMPARE(m_treadmill->calls, QStringList{"0 halt"});
    m_treadmill->calls.clear();

    m_evaluation->NovaAvaliacaoExecute(false, false);
    feedUntil(40);
    // The stop at 40 s halts the belt and starts recovery; the stage change at 70 s and the end at
    // 101 s add no further calls.
    m_evaluation->stopTreadmill();
    feedUntil(41);
    QVERIFY(m_evaluation->run()->recovery());
    // The stages that would have come and the end drive nothing more.
    feedUntil(100);
    m_evaluation->requestEnd();
    feedUntil(101);
    QVERIFY(!m_evaluation->collecting());
    QCOMPARE(m_treadmill->calls, (QStringList{"0 drive 5,00 0,00", "40 halt"}));
}

void TestTreadmillRun::wholeProtocolReachesTheBoard()
{
    // These two tests need the simulator program and are skipped when it is absent.
    if (!QFileInfo::exists(SimulatorProcess::ProgramPath(QStringLiteral("ergosim"))))
        QSKIP("the board simulator is not built");
    // A pause of 0,5 s before the incline reverses, checked against the trace at the end of the
    // test.
    BoardOnSimulator board(0.5);
    // Waits until the link reports the board as connected before the run is handed to it.
    QTRY_COMPARE_WITH_TIMEOUT(board.link.sensorCode(), int(SensorGreen), PatienceMs);
    m_evaluation->setTreadmill(&board.link);
    // The link goes with this function, also when a check fails half-way.
    const auto detach = qScopeGuard([this] { m_evaluation->setTreadmill(nullptr); });
    // Stage 3 goes flat again while stage 2's climb is still under way: a reversal.
    m_chosen.Estagios[3].Inclinacao = 0;
    const auto commands = [&board] { return board.commands(); };

    m_evaluation->NovaAvaliacaoExecute(false, false);
    QTRY_VERIFY_WITH_TIMEOUT(commands().contains(QStringLiteral("500 0")), PatienceMs);
    feedUntil(70);
    QTRY_VERIFY_WITH_TIMEOUT(commands().last() == QStringLiteral("650 1"), PatienceMs);
    // Real time, so the incline actually climbs before stage 3 asks for it to go flat.
    QTest::qWait(500); // the incline climbs
    feedUntil(130);
    // Off at once, down after the pause, off at the lower limit switch.
    QTRY_VERIFY_WITH_TIMEOUT(commands().endsWith(QStringLiteral("800 0")) &&
                                 commands().contains(QStringLiteral("800 2")),
                             PatienceMs);
    m_evaluation->requestRecovery();
    feedUntil(150);
    m_evaluation->requestEnd();
    feedUntil(151);
    QVERIFY(!m_evaluation->collecting());
    QTRY_VERIFY_WITH_TIMEOUT(commands().endsWith(QStringLiteral("stop")), PatienceMs);

    // The keep-alive and the connection can put stops between the changes. Stops are compared
    // apart: first and last here, and the rest of the sequence with them removed.
    QStringList expected{"stop", "500 0", "650 1", "800 0", "800 2", "800 0", "400 0", "0 0", "stop"};
    QStringList received = commands();
    received.removeAll(QStringLiteral("stop"));
    expected.removeAll(QStringLiteral("stop"));
    QCOMPARE(received, expected);
    QCOMPARE(commands().first(), QStringLiteral("stop")); // the connection's
    QCOMPARE(commands().last(), QStringLiteral("stop"));
    // The reversal rested for the pause.
    const QList<TracedCommand> traced = TracedCommandList(board.simulator.output());
    // The first time each of the two commands appears in the trace; the downward move must come at
    // least one pause, 500 ms, after the switch-off.
    double offAt = -1;
    double downAt = -1;
    for (const TracedCommand& command : traced) {
        if (command.command == QStringLiteral("800 0") && offAt < 0)
            offAt = command.ms;
        if (command.command == QStringLiteral("800 2") && downAt < 0)
            downAt = command.ms;
    }
    QVERIFY2(downAt - offAt >= 500, qPrintable(QString::number(downAt - offAt)));
}

void TestTreadmillRun::lostInterfaceStopsTheBelt()
{
    if (!QFileInfo::exists(SimulatorProcess::ProgramPath(QStringLiteral("ergosim"))))
        QSKIP("the board simulator is not built");
    // A one-second pause this time; the test checks only that the belt stops.
    BoardOnSimulator board(1);
    QTRY_COMPARE_WITH_TIMEOUT(board.link.sensorCode(), int(SensorGreen), PatienceMs);
    m_evaluation->setTreadmill(&board.link);
    const auto detach = qScopeGuard([this] { m_evaluation->setTreadmill(nullptr); });
    m_evaluation->NovaAvaliacaoExecute(false, false);
    feedUntil(80);
    QTRY_VERIFY_WITH_TIMEOUT(board.commands().contains(QStringLiteral("650 1")), PatienceMs);

    m_messages->expect(
        QStringLiteral("Erro de Comunicação com a Interface Aerion.\rA Avaliação será encerrada!"));
    // More failures than the limit in one reading ends the run, which must stop the belt.
    m_source.deliver(Failure(EvaluationRun::MaxLinkFailures + 1));
    QVERIFY(!m_evaluation->collecting());
    QTRY_VERIFY_WITH_TIMEOUT(board.commands().endsWith(QStringLiteral("stop")), PatienceMs);
    const QStringList commands = board.commands();
    QCOMPARE(commands.mid(commands.size() - 2), (QStringList{"0 0", "stop"}));
    // The simulator itself must report that the belt has come to rest, not only that it received
    // the stop.
    QTRY_COMPARE_WITH_TIMEOUT(TracedBelt(board.simulator.output()), 0, PatienceMs);
}

QTEST_MAIN(TestTreadmillRun)
#include "test_treadmillrun.moc"
