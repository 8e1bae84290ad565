// A station killed outright (SIGKILL) in the middle of a test against the Interface simulator, then
// started again: the recovery is accepted, the threshold dialog and the test type confirmed, and
// every sample the killed station had taken is in the database file. And a station killed while it
// drives the treadmill: the board's watchdog stops the belt, as nothing else can.

#include "evaluation/acquisitionjournal.h"
#include "station/journalrecovery.h"
#include "station/mainwindow.h"
#include "stationcase.h"
#include "store/settings.h"
#include "support/boardtrace.h"
#include "support/linkdevices.h"
#include "support/simulatorprocess.h"
#include "support/stricttest.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

constexpr int PatienceMs = 60000;
constexpr int SamplesBeforeKill = 3;

struct TakenSample
{
    int tempoTotal = 0;
    int fc = 0;
};

// A station under root that samples every 5 s, starts without a countdown, and has its person,
// group, evaluator and a protocol of stages long enough to be still running when it is killed.
bool PrepareStation(const QTemporaryDir& root, QChar ergometro)
{
    if (!InstallStationPaths(StationPaths::underRoot(root.path())))
        return false;
    StationSettings settings = StationSettings::current();
    return settings.setTempoAmostragem(QStringLiteral("05")) && settings.setTempoRegressivo(0) &&
           SeedStation(600, ergometro);
}

} // namespace

class TestJournalKill : public StrictTest
{
    Q_OBJECT

private slots:
    void killedStationRecoversItsSamples();
    void killedStationLeavesTheBeltToTheWatchdog();
};

void TestJournalKill::killedStationRecoversItsSamples()
{
    QTemporaryDir root;
    MessageRecorder messages;
    QVERIFY(PrepareStation(root, u'C'));

    SimulatorProcess simulator(QStringLiteral("interface-sim"),
                               QStringList{QStringLiteral("--ramp"), QStringLiteral("20")}, PatienceMs);
    QVERIFY(!simulator.device().isEmpty());
    QProcess station;
    station.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    station.start(QStringLiteral(JOURNAL_STATION), {root.path(), simulator.device()});
    QVERIFY(station.waitForStarted());

    // The samples it reports, each one taken and journalled.
    QMap<int, TakenSample> taken;
    QByteArray pending;
    const auto readReports = [&] {
        pending += station.readAllStandardOutput();
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QList<QByteArray> words = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            if (words.size() == 4 && words[0] == "SAMPLE")
                taken[words[1].toInt()] = {words[2].toInt(), words[3].toInt()};
        }
    };
    QTRY_VERIFY_WITH_TIMEOUT(
        (readReports(), taken.size() >= SamplesBeforeKill || station.state() == QProcess::NotRunning),
        PatienceMs);
    QCOMPARE(station.state(), QProcess::Running);
    ::kill(pid_t(station.processId()), SIGKILL);
    QVERIFY(station.waitForFinished());
    readReports();
    QCOMPARE(station.exitStatus(), QProcess::CrashExit);
    const QString journal = JournalFile(Paths().configFolder);
    QVERIFY(QFile::exists(journal));

    // Started again, in this process: recovery, thresholds, test type.
    station::TfrmPrincipal window(NoPorts());
    QVERIFY(window.started());
    window.show();
    bool thresholdsShown = false;
    bool typeAsked = false;
    WhenModal([&](QDialog* thresholds) {
        thresholdsShown = thresholds->objectName() == QStringLiteral("frmFCLimiar");
        WhenModal([&](QDialog* type) {
            typeAsked = type->objectName() == QStringLiteral("frmTipoTeste");
            Button(*type, "btConfirmar")->click();
        });
        Button(*thresholds, "btConfirmar")->click();
    });
    messages.answerNext(ui::MessageButton::Yes); // "Deseja recuperar esta avaliação?"
    messages.answerNext(ui::MessageButton::Yes); // "Salvar Avaliação?"
    RecoverInterruptedTest(window);
    QVERIFY(thresholdsShown && typeAsked);
    QVERIFY(messages.takeText().endsWith(QStringLiteral(" foi salva com sucesso!")));
    QVERIFY2(messages.messages().first().text.contains(
                 QStringLiteral("Amostras coletadas: %1").arg(window.dados().NumAmostras)),
             qPrintable(messages.messages().first().text));
    QVERIFY(!QFile::exists(journal));

    // Every sample reported before the kill, read back from the database file.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("readback"));
        db.setDatabaseName(Paths().databaseFile);
        QVERIFY(db.open());
        QSqlQuery rows(db);
        QVERIFY(rows.exec(QStringLiteral("SELECT SeqAmostra, TempoTotal, FC FROM AVALIACOESDADOS WHERE "
                                         "Avaliacao = 1 ORDER BY SeqAmostra")));
        QMap<int, TakenSample> stored;
        while (rows.next())
            stored[rows.value(0).toInt()] = {rows.value(1).toInt(), rows.value(2).toInt()};
        QVERIFY2(stored.size() >= taken.size(), qPrintable(QString::number(stored.size())));
        for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
            QVERIFY2(stored.contains(it.key()), qPrintable(QString::number(it.key())));
            QCOMPARE(stored[it.key()].tempoTotal, it->tempoTotal);
            QCOMPARE(stored[it.key()].fc, it->fc);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("readback"));
}

void TestJournalKill::killedStationLeavesTheBeltToTheWatchdog()
{
    if (!QFileInfo::exists(SimulatorProcess::ProgramPath(QStringLiteral("ergosim"))))
        QSKIP("the board simulator is not built");
    QTemporaryDir root;
    MessageRecorder messages;
    QVERIFY(PrepareStation(root, u'E'));
    SimulatorProcess interface(QStringLiteral("interface-sim"),
                               QStringList{QStringLiteral("--ramp"), QStringLiteral("20")}, PatienceMs);
    SimulatorProcess board(QStringLiteral("ergosim"),
                           QStringList{QStringLiteral("--trace"), QStringLiteral("--watchdog"),
                                       QStringLiteral("1500"), QStringLiteral("--belt-lag"),
                                       QStringLiteral("50")},
                           PatienceMs);
    QVERIFY(!interface.device().isEmpty() && !board.device().isEmpty());
    QProcess station;
    station.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    station.start(QStringLiteral(JOURNAL_STATION), {root.path(), interface.device(), board.device()});
    QVERIFY(station.waitForStarted());

    // The test runs its first stage (5 km/h: 500 divisions) and the station keeps the watchdog off.
    QTRY_COMPARE_WITH_TIMEOUT(TracedBelt(board.output()), 500, PatienceMs);
    QTest::qWait(3000);
    QVERIFY(!board.output().contains(QStringLiteral("watchdog")));
    QCOMPARE(station.state(), QProcess::Running);

    ::kill(pid_t(station.processId()), SIGKILL);
    QVERIFY(station.waitForFinished());
    QTRY_VERIFY_WITH_TIMEOUT(board.output().contains(QStringLiteral("watchdog")), PatienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(TracedBelt(board.output()), 0, PatienceMs);
    // No frame told the belt to stop: the watchdog did.
    QVERIFY(!TracedCommands(board.output()).contains(QStringLiteral("0 0")));
}

QTEST_MAIN(TestJournalKill)
#include "test_journalkill.moc"
