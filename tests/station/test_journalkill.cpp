// A station killed outright (SIGKILL) in the middle of a test against the Interface simulator, then
// started again: the recovery is accepted, the threshold dialog and the test type confirmed, and
// every sample the killed station had taken is in the database file.

#include "evaluation/acquisitionjournal.h"
#include "station/journalrecovery.h"
#include "station/mainwindow.h"
#include "stationcase.h"
#include "store/settings.h"
#include "support/linkdevices.h"
#include "support/simulatorprocess.h"
#include "support/stricttest.h"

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

} // namespace

class TestJournalKill : public StrictTest
{
    Q_OBJECT

private slots:
    void killedStationRecoversItsSamples();
};

void TestJournalKill::killedStationRecoversItsSamples()
{
    QTemporaryDir root;
    QVERIFY(InstallStationPaths(StationPaths::underRoot(root.path())));
    MessageRecorder messages;
    {
        StationSettings settings = StationSettings::current();
        QVERIFY(settings.setTempoAmostragem(QStringLiteral("05")));
        QVERIFY(settings.setTempoRegressivo(0));
    }
    // Stages long enough that the test is still running when it is killed.
    QVERIFY(SeedStation(600));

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

QTEST_MAIN(TestJournalKill)
#include "test_journalkill.moc"
