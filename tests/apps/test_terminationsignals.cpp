// SIGTERM, SIGINT and SIGHUP end both programs as their own close does. Started as processes:
// KinProtocolo reading from the board simulator sends speed 0, incline off and the stop frame
// before it ends, also with a message open; the station against the Interface simulator writes its
// backup count and ends without the backup reminder. In this process: a command's window open at
// the signal is closed first, and a test being collected is finished and stored before the
// station closes.
#include "apps/terminationsignals.h"
#include "evaluation/liveevaluation.h"
#include "link/qtserialio.h"
#include "station/mainwindow.h"
#include "station/stationcase.h"
#include "store/inifile.h"
#include "store/settings.h"
#include "support/linkdevices.h"
#include "support/simulatorprocess.h"
#include "support/stricttest.h"

#include <QAction>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

constexpr int PatienceMs = 30000; // nothing waits this long when all is well

// One frame as the board simulator read it: its bytes in hex, "0a" first.
using TracedFrame = QStringList;

QList<TracedFrame> BoardTrace(const QString& output)
{
    QList<TracedFrame> frames;
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() > 2 && fields[0] == QStringLiteral("rx"))
            frames.append(fields.mid(2));
    }
    return frames;
}

// A program's environment with its folders (settings, data, documents) under root.
QProcessEnvironment UnderRoot(const QString& root)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), root);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/AppData"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// Waits until the program prints line (true), or ends first (false).
bool WaitForLine(QProcess& program, const QByteArray& line, QByteArray& output)
{
    QDeadlineTimer deadline(PatienceMs);
    while (!output.contains(line + '\n') && !deadline.hasExpired()) {
        if (program.state() == QProcess::NotRunning)
            return false;
        program.waitForReadyRead(100);
        output += program.readAllStandardOutput();
    }
    return output.contains(line + '\n');
}

void AddSignalRows(const std::function<void(const char* name, int number)>& row)
{
    row("SIGTERM", SIGTERM);
    row("SIGINT", SIGINT);
    row("SIGHUP", SIGHUP);
}

TerminationSignals::Closing StationClosing(station::TfrmPrincipal& window)
{
    return {[&window] { return window.mayCloseWindows(); },
            [&window] { return window.closeWithoutReminder(); },
            [&window] { window.evaluation().stopTreadmill(); }};
}

} // namespace

class TestTerminationSignals : public StrictTest
{
    Q_OBJECT

private slots:
    void benchStopsTheBoard_data();
    void benchStopsTheBoard();
    void stationEndsAsFecharDoes_data();
    void stationEndsAsFecharDoes();
    void stationClosesTheOpenWindowFirst();
    void stationFinishesTheTestFirst();
    void whatMustNotWaitRunsAtOnce();
};

void TestTerminationSignals::benchStopsTheBoard_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("messageOpen");
    AddSignalRows([](const char* name, int number) { QTest::newRow(name) << number << false; });
    QTest::newRow("SIGTERM over a message") << int(SIGTERM) << true;
}

void TestTerminationSignals::benchStopsTheBoard()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, messageOpen);
    QTemporaryDir root;
    SimulatorProcess board(QStringLiteral("ergosim"), {QStringLiteral("--trace")}, PatienceMs);
    QVERIFY(!board.device().isEmpty());

    QProcess bench;
    QProcessEnvironment environment = UnderRoot(root.path());
    environment.insert(QStringLiteral("AERION_SERIAL_PORTS"), board.device());
    if (messageOpen)
        environment.insert(QStringLiteral("SIGNAL_BENCH_MESSAGE"), QStringLiteral("1"));
    bench.setProcessEnvironment(environment);
    bench.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bench.start(QStringLiteral(SIGNAL_BENCH), {});
    QByteArray said;
    QVERIFY2(WaitForLine(bench, messageOpen ? "MESSAGE" : "READING", said), said.constData());

    ::kill(pid_t(bench.processId()), signalNumber);
    QVERIFY(bench.waitForFinished(PatienceMs));
    QCOMPARE(bench.exitStatus(), QProcess::NormalExit);
    QCOMPARE(bench.exitCode(), 0);

    // The last frames the board read: the configuration with speed 0 and the incline off, then
    // the stop frame, and the stop frame again as the port closes.
    QTRY_VERIFY_WITH_TIMEOUT(BoardTrace(board.output()).size() >= 3 &&
                                 BoardTrace(board.output()).constLast().value(3) == QStringLiteral("06"),
                             PatienceMs);
    const QList<TracedFrame> frames = BoardTrace(board.output());
    const QList<TracedFrame> last = frames.mid(frames.size() - 3);
    QCOMPARE(last[0].mid(3, 7), (QStringList{"02", "07", "02", "00", "00", "00", "64"}));
    QCOMPARE(last[1].value(3), QStringLiteral("06"));
    QCOMPARE(last[2].value(3), QStringLiteral("06"));
    // The settings were saved as the window closed.
    QVERIFY(QFileInfo::exists(root.filePath(QStringLiteral("config/KinProtocolo/kinprotocolo.ini"))));
}

void TestTerminationSignals::stationEndsAsFecharDoes_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("backupCount"); // -1: none in the file yet
    AddSignalRows([](const char* name, int number) { QTest::newRow(name) << number << -1; });
    // Ten or more would ask for a backup: on a signal nobody may be there to answer.
    QTest::newRow("SIGTERM with a backup due") << int(SIGTERM) << 12;
}

void TestTerminationSignals::stationEndsAsFecharDoes()
{
    QFETCH(int, signalNumber);
    QFETCH(int, backupCount);
    QTemporaryDir root;
    // The paths the station finds from the environment below.
    QVERIFY(InstallStationPaths(StationPaths::underRoot(root.path())));
    if (backupCount >= 0)
        QVERIFY(StationSettings::current().setBackupCont(backupCount));
    SimulatorProcess interface(QStringLiteral("interface-sim"), {QStringLiteral("--verbose")}, PatienceMs);
    QVERIFY(!interface.device().isEmpty());

    QProcess station;
    QProcessEnvironment environment = UnderRoot(root.path());
    environment.insert(QStringLiteral("AERION_SERIAL_PORTS"), interface.device());
    station.setProcessEnvironment(environment);
    station.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    station.start(SimulatorProcess::ProgramPath(QStringLiteral("aerion")), {});
    // Reading from the Interface: the station's event loop runs.
    QTRY_VERIFY_WITH_TIMEOUT(interface.output().contains(QStringLiteral("<- 08")) ||
                                 station.state() == QProcess::NotRunning,
                             PatienceMs);
    QCOMPARE(station.state(), QProcess::Running);
    QVERIFY(QFileInfo::exists(Paths().configFolder + QStringLiteral("aerion.lock")));

    ::kill(pid_t(station.processId()), signalNumber);
    QVERIFY(station.waitForFinished(PatienceMs));
    QCOMPARE(station.exitStatus(), QProcess::NormalExit);
    QCOMPARE(station.exitCode(), 0);
    // Written as Fechar writes it (0 when it was not there).
    QCOMPARE(IniFile(Paths().configFile)
                 .readInteger(QStringLiteral("Parametros"), QStringLiteral("BackupCont"), -1),
             std::max(backupCount, 0));
    QVERIFY(!QFileInfo::exists(Paths().configFolder + QStringLiteral("aerion.lock")));
}

void TestTerminationSignals::stationClosesTheOpenWindowFirst()
{
    QTemporaryDir root;
    QVERIFY(InstallStationPaths(StationPaths::underRoot(root.path())));
    QVERIFY(StationSettings::current().setBackupCont(12));
    MessageRecorder messages;
    station::TfrmPrincipal window(NoPorts());
    window.show();
    const TerminationSignals endOnSignal(StationClosing(window));

    // The signal comes while "Sobre o Aerion" is open, and nobody closes it.
    bool shown = false;
    WhenModal([&shown](QDialog*) {
        shown = true;
        std::raise(SIGTERM);
    });
    window.action(QStringLiteral("Sobre"))->trigger();
    QVERIFY(shown);
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), PatienceMs);
    QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
    QCOMPARE(StationSettings::current().backupCont(), 12);
}

void TestTerminationSignals::stationFinishesTheTestFirst()
{
    QTemporaryDir root;
    QVERIFY(InstallStationPaths(StationPaths::underRoot(root.path())));
    MessageRecorder messages;
    {
        StationSettings settings = StationSettings::current();
        QVERIFY(settings.setTempoAmostragem(QStringLiteral("05")));
        QVERIFY(settings.setTempoRegressivo(0));
    }
    QVERIFY(SeedStation(5));
    SimulatorProcess interface(QStringLiteral("interface-sim"),
                               {QStringLiteral("--ramp"), QStringLiteral("10")}, PatienceMs);
    const QString device = interface.device();
    QVERIFY(!device.isEmpty());
    station::TfrmPrincipal window(
        LinkDevices{QtSerialFactory(), std::make_shared<SystemClock>(), [device] { return device; }, true});
    window.show();
    const TerminationSignals endOnSignal(StationClosing(window));
    QTRY_VERIFY_WITH_TIMEOUT(window.GetSensorIcon(SensorInterface) == SensorGreen, PatienceMs);

    WhenModal([](QDialog* nova) {
        QVERIFY(FillNova(*nova, false));
        Button(*nova, "btIniciar")->click();
        WhenModal([](QDialog* start) {
            QTRY_VERIFY_WITH_TIMEOUT(Button(*start, "btIniciar")->isEnabled(), PatienceMs);
            Button(*start, "btIniciar")->click();
        });
    });
    window.action(QStringLiteral("NovaAvaliacao"))->trigger();
    QVERIFY2(window.evaluation().collecting(), qPrintable(messages.lastText()));

    std::raise(SIGTERM);
    QTest::qWait(1000);
    QVERIFY(window.evaluation().collecting());
    QVERIFY(window.isVisible());

    // The test ends as usual, and the evaluator takes their time over the thresholds and the test
    // type: the dialogs stay. The station closes once the test is stored.
    const auto takeTime = [](QDialog* dialog) {
        QTest::qWait(5 * TerminationSignals::RetryMs);
        return dialog->isVisible();
    };
    bool thresholdsStayed = false;
    bool typeStayed = false;
    messages.answerNext(ui::MessageButton::Yes); // "Salvar Avaliação?"
    messages.expect(QStringLiteral("Avaliação 1 foi salva com sucesso!"));
    WhenModal([&](QDialog* thresholds) {
        thresholdsStayed = takeTime(thresholds);
        WhenModal([&](QDialog* type) {
            typeStayed = takeTime(type);
            Button(*type, "btConfirmar")->click();
        });
        Button(*thresholds, "btConfirmar")->click();
    });
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 3 * PatienceMs);
    QVERIFY(thresholdsStayed);
    QVERIFY(typeStayed);
    QCOMPARE(StationSettings::current().backupCont(), 1);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("readback"));
        db.setDatabaseName(Paths().databaseFile);
        QVERIFY(db.open());
        QSqlQuery stored(db);
        QVERIFY(stored.exec(QStringLiteral("SELECT COUNT(*) FROM AVALIACOES")));
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toInt(), 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("readback"));
}

void TestTerminationSignals::whatMustNotWaitRunsAtOnce()
{
    // A test in progress keeps the station open, but the treadmill stops at the signal.
    int closes = 0;
    int atOnce = 0;
    const TerminationSignals endOnSignal({[] { return false; },
                                          [&closes] {
                                              ++closes;
                                              return true;
                                          },
                                          [&atOnce] { ++atOnce; }});
    std::raise(SIGTERM);
    QTRY_COMPARE(atOnce, 1);
    QTest::qWait(3 * TerminationSignals::RetryMs);
    QCOMPARE(atOnce, 1);
    QCOMPARE(closes, 0);
}

QTEST_MAIN(TestTerminationSignals)
#include "test_terminationsignals.moc"
