// "Nova" from the set-up to the end step, with stand-ins for the window, the dialogs and the
// Interface: every way a run can start, be abandoned and end, and what it leaves behind.

#include "evaluation/liveevaluation.h"
#include "journalchecks.h"
#include "runfixture.h"
#include "store/paths.h"
#include "store/settings.h"
#include "support/messagerecorder.h"
#include "support/stricttest.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

Q_DECLARE_METATYPE(TestFate)

class TestLiveEvaluation : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cancelledSetUpChangesNothing();
    void cancelledStartWait();
    void interfaceMissingAtTheStart();
    void countdown_data();
    void countdown();
    void runEndsAndHandsTheSamplesOn();
    void communicationLostKeepsTheSamples();
    void noSamplesNoHandOff();
    void shellComesBackAfterAFailedHandOff();
    void stageWindowInterruptsInsideItsHandler();
    void requestsOnlyWhileCollecting();
    void journalFollowsTheTestsFate_data();
    void journalFollowsTheTestsFate();
    void journalWarningWhileTheDiskRefuses();

private:
    // A run of a two-stage cycle protocol (2 x 60 s) set up and started, T = 10.
    void startRun();
    // Readings every 100 ms until `seconds`, or the run is no longer collecting.
    void feedUntil(int seconds, const InterfaceReading& reading = Reading(20, 500));

    // Fresh temporary root for each test, with the station paths installed under it, so journals
    // and settings never carry over from one test to the next.
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<TDados> m_dados;
    TProtocolo m_protocolo;
    std::unique_ptr<VirtualClock> m_clock;
    RecordingWindow m_window;
    StandInDialogs m_dialogs;
    LiveGraph m_graph;
    HandFedSource m_source;
    std::unique_ptr<LiveEvaluation> m_evaluation;
    QList<int> m_handedOn; // NumAmostras of each finished evaluation handed on
    // Two entries for each hand-off: the command state, then the poller state, as the window had
    // them when the callback ran.
    QStringList m_windowDuringHandOff;
};

void TestLiveEvaluation::init()
{
    StrictTest::init();
    m_root = std::make_unique<QTemporaryDir>();
    // A failed QVERIFY here returns from init, so the test body runs without station paths and its
    // own checks fail.
    QVERIFY(InstallStationPaths(StationPaths::underRoot(m_root->path())));
    m_messages = std::make_unique<MessageRecorder>();
    m_dados = std::make_unique<TDados>();
    m_clock = std::make_unique<VirtualClock>();
    m_window = RecordingWindow();
    m_dialogs = StandInDialogs();
    // What the set-up dialog enters: a cycle protocol in watts with two 60 s stages of 50 and 100
    // W, which is the run that startRun assumes.
    m_dialogs.fill = [](TDados& dados, TProtocolo& protocolo) {
        dados.Idade = 30;
        dados.Peso = 70;
        dados.FCRepouso = 65;
        protocolo = MakeProtocol(u'C', UnidWatts, 60, {50, 100});
    };
    m_source = HandFedSource();
    m_handedOn.clear();
    m_windowDuringHandOff.clear();
    m_graph.setSize(QSize(300, 200));
    // The evaluation is built last, once the data, protocol, window, graph, source and clock it is
    // given have been reset.
    m_evaluation =
        std::make_unique<LiveEvaluation>(*m_dados, m_protocolo, m_window, m_graph, m_source, m_clock.get());
    m_evaluation->setDialogs(&m_dialogs);
    m_evaluation->setEndOfTest([this](const FinishedEvaluation& finished) {
        // QCOMPARE returns from the function it sits in, and the outer lambda must still return a
        // TestFate, so the checks run in an inner lambda. A failed check leaves only that inner
        // lambda, and the outer one still reports Stored.
        [&] {
            m_handedOn << finished.dados.NumAmostras;
            m_windowDuringHandOff << (m_window.commandsEnabled ? "commands on" : "commands off")
                                  << (m_window.polling ? "polling on" : "polling off");
            QCOMPARE(finished.setup.avaliadoNome, QStringLiteral("ANA PAULA"));
            QCOMPARE(finished.heartRateLog.first(), QStringLiteral("SeqAmostra;VE;FC; FCMed"));
        }();
        return TestFate::Stored;
    });
}

void TestLiveEvaluation::cleanup()
{
    // The evaluation is destroyed first, while the message recorder and the temporary root still
    // exist for anything it does as it goes.
    m_evaluation.reset();
    m_messages.reset();
    m_root.reset();
}

void TestLiveEvaluation::startRun()
{
    // A failed check in this helper returns only from the helper; the caller keeps going, but
    // QTest has already marked the test as failed.
    m_evaluation->NovaAvaliacaoExecute(false, false);
    QVERIFY(m_evaluation->collecting());
}

void TestLiveEvaluation::feedUntil(int seconds, const InterfaceReading& reading)
{
    // The limit is computed in qint64 milliseconds. The loop stops as soon as the run stops
    // collecting, so no reading is fed after the end. From time 0, feedUntil(25) delivers 250
    // readings, the last one at 25000 ms.
    while (m_evaluation->collecting() && m_clock->nowMs() < qint64(seconds) * 1000) {
        m_clock->advance(100);
        m_source.deliver(reading);
    }
}

void TestLiveEvaluation::cancelledSetUpChangesNothing()
{
    m_dados->NumAmostras = 5; // what the last run left is cleared all the same
    m_dialogs.setup.reset();
    m_evaluation->NovaAvaliacaoExecute(false, false);
    QCOMPARE(m_dialogs.setUps, 1);
    QCOMPARE(m_dados->NumAmostras, 0);
    // The poller and the commands are switched off while the dialog is open and switched back on,
    // in the same order, after it is cancelled.
    QCOMPARE(m_window.events, (QStringList{"polling off", "commands off", "polling on", "commands on"}));
    QVERIFY(!m_window.runPanels);
    QCOMPARE(m_evaluation->state(), LiveEvaluation::State::Idle);
    QCOMPARE(m_source.starts, 0);
}

void TestLiveEvaluation::cancelledStartWait()
{
    StationSettings::current().setAquisicaoFC(false);
    // The start wait is declined, so the run never reaches the countdown or the stage window.
    m_dialogs.start = false;
    m_evaluation->NovaAvaliacaoExecute(false, false);
    QCOMPARE(m_window.personName, QStringLiteral("ANA PAULA"));
    QVERIFY(m_window.commandsEnabled);
    // The poller went back on for the start wait and stays on.
    QVERIFY(m_window.polling);
    QVERIFY(!m_window.heartRateEntry);
    QVERIFY(!m_window.recoveryButton && !m_window.endButton);
    QVERIFY(!m_dialogs.stageWindowCreated);
    QCOMPARE(m_source.starts, 0);
    QCOMPARE(m_evaluation->state(), LiveEvaluation::State::Idle);
    QVERIFY(m_messages->messages().isEmpty());
}

void TestLiveEvaluation::interfaceMissingAtTheStart()
{
    // The poller, on again for the start wait, finds nothing.
    m_dialogs.fill = [this](TDados& dados, TProtocolo& protocolo) {
        dados.Idade = 30;
        protocolo = MakeProtocol(u'C', UnidWatts, 60, {50});
        // Turning the window's Interface icon red inside the set-up means the start wait, which
        // runs next, sees no Interface.
        m_window.icons.interfaceCode = SensorRed;
    };
    m_evaluation->NovaAvaliacaoExecute(false, false);
    QCOMPARE(m_messages->messages().size(), 1);
    QCOMPARE(m_messages->messages().first().caption, QStringLiteral("Erro"));
    QCOMPARE(m_messages->takeText(),
             QStringLiteral("Interface do Aerion não encontrada! Verifique a Comunicação."));
    QCOMPARE(m_source.starts, 0);
    QVERIFY(m_handedOn.isEmpty());
    QVERIFY(m_window.commandsEnabled && m_window.polling);
    QVERIFY(!m_window.runPanels);
}

void TestLiveEvaluation::countdown_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("runsOut");
    QTest::addColumn<bool>("collecting");
    // With 0 s no countdown dialog is shown. With 10 s one is shown and runs out. In the third row
    // the countdown is cancelled, so collection never begins.
    QTest::newRow("none") << 0 << true << true;
    QTest::newRow("10 s") << 10 << true << true;
    QTest::newRow("cancelled") << 10 << false << false;
}

void TestLiveEvaluation::countdown()
{
    QFETCH(int, seconds);
    QFETCH(bool, runsOut);
    QFETCH(bool, collecting);

    StationSettings::current().setTempoRegressivo(seconds);
    m_dialogs.countdownRunsOut = runsOut;
    m_evaluation->NovaAvaliacaoExecute(false, false);
    // countdowns holds the seconds handed to each countdown dialog, so it stays empty when the
    // setting is zero.
    QCOMPARE(m_dialogs.countdowns, seconds ? QList<int>{seconds} : QList<int>{});
    QCOMPARE(m_evaluation->collecting(), collecting);
    QVERIFY(m_window.runPanels);
    QCOMPARE(m_window.drawings, 1); // the empty graph
    // The commands and the poller are off only while the run collects; a cancelled countdown
    // leaves both back on.
    QCOMPARE(m_window.commandsEnabled, !collecting);
    QCOMPARE(m_window.polling, !collecting);
    QCOMPARE(m_source.starts, collecting ? 1 : 0);
    if (collecting) {
        QVERIFY(m_dialogs.stageWindowCreated);
        QCOMPARE(m_window.icons.interfaceCode, int(SensorYellow));
        QCOMPARE(m_window.icons.heartCode, int(SensorYellow));
    } else {
        QVERIFY(!m_window.recoveryButton && !m_window.endButton);
    }
}

void TestLiveEvaluation::runEndsAndHandsTheSamplesOn()
{
    startRun();
    // Once collection starts, the poller is the last thing switched off.
    QCOMPARE(m_window.events.last(), QStringLiteral("polling off"));
    feedUntil(200);
    QVERIFY(!m_evaluation->collecting());
    // Two stages of 60 s sampled every T = 10 s give 120 / 10 = 12 samples. feedUntil stops on its
    // own once the protocol's time runs out, long before 200 s.
    QCOMPARE(m_dados->NumAmostras, 12);
    QCOMPARE(m_handedOn, QList<int>{12});
    // The threshold dialog and the store come before the commands and the poller.
    QCOMPARE(m_windowDuringHandOff, (QStringList{"commands off", "polling off"}));
    QVERIFY(m_window.commandsEnabled && m_window.polling);
    QCOMPARE(m_window.events.mid(m_window.events.size() - 2), (QStringList{"commands on", "polling on"}));
    QVERIFY(!m_source.running());
    QCOMPARE(m_window.text(LiveValue::Status), QString());
    QCOMPARE(m_window.heart, HeartPicture::Disabled);
    QVERIFY(!m_window.recoveryButton && !m_window.endButton);
    QVERIFY(!m_window.heartRateEntry && !m_window.loadEntry);
    QCOMPARE(m_dialogs.releases, 1);
    QVERIFY(!m_dialogs.stageWindowAlive);
    QVERIFY(m_messages->messages().isEmpty());
    // Readings still on their way change nothing.
    m_clock->advance(10000);
    m_source.kept(Reading(20, 500));
    QCOMPARE(m_dados->NumAmostras, 12);
    QCOMPARE(m_handedOn.size(), 1);
}

void TestLiveEvaluation::communicationLostKeepsTheSamples()
{
    startRun();
    feedUntil(25);
    // By 25 s, samples have closed at 10 s and 20 s.
    QCOMPARE(m_dados->NumAmostras, 2);
    for (int failures = 1; failures <= 21; ++failures) {
        // Twenty-one failed reads, 2 s apart, cover 42 s of virtual time, and each carries its
        // running count of failures.
        m_clock->advance(2000);
        m_source.deliver(Failure(failures));
    }
    QVERIFY(!m_evaluation->collecting());
    QCOMPARE(m_messages->messages().size(), 1);
    QCOMPARE(m_messages->messages().first().caption, QStringLiteral("Erro"));
    QCOMPARE(m_messages->takeText(),
             QStringLiteral("Erro de Comunicação com a Interface Aerion.\rA Avaliação será encerrada!"));
    // Time went on while the reads failed; their samples hold no pulses.
    QVERIFY(m_dados->NumAmostras >= 2);
    QCOMPARE(m_handedOn, QList<int>{m_dados->NumAmostras});
    QVERIFY(m_window.commandsEnabled && m_window.polling);
}

void TestLiveEvaluation::noSamplesNoHandOff()
{
    startRun();
    // The end is requested at 5 s, before the first sample closes at 10 s, so the run ends with no
    // sample and nothing is handed on.
    feedUntil(5);
    m_evaluation->requestEnd();
    feedUntil(6);
    QVERIFY(!m_evaluation->collecting());
    QCOMPARE(m_dados->NumAmostras, 0);
    QVERIFY(m_handedOn.isEmpty());
    QVERIFY(m_window.commandsEnabled && m_window.polling);
}

void TestLiveEvaluation::shellComesBackAfterAFailedHandOff()
{
    m_evaluation->setEndOfTest(
        [](const FinishedEvaluation&) -> TestFate { throw std::runtime_error("store failed"); });
    startRun();
    m_evaluation->requestEnd();
    // Fifteen seconds of virtual time put one sample into the run. With no sample there is no
    // hand-off, and the callback would never throw.
    m_clock->advance(15000);
    // The callback's exception comes out of the deliver call that ends the run. The checks after
    // it show that the window and the state are restored even so.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_source.deliver(Reading()));
    QVERIFY(m_window.commandsEnabled && m_window.polling);
    QCOMPARE(m_evaluation->state(), LiveEvaluation::State::Idle);
    // And the next "Nova" runs.
    m_evaluation->setEndOfTest({});
    startRun();
}

void TestLiveEvaluation::stageWindowInterruptsInsideItsHandler()
{
    startRun();
    // At 56 s, five samples (10 s to 50 s) have closed and the stage window is already showing.
    feedUntil(56);
    QVERIFY(m_dialogs.stageWindowShown);
    QVERIFY(m_dialogs.interrupt());
    QVERIFY(!m_evaluation->collecting());
    QCOMPARE(m_dialogs.releases, 1);
    QVERIFY(!m_dialogs.stageWindowAlive);
    QCOMPARE(m_handedOn, QList<int>{5});
    QVERIFY(m_window.commandsEnabled && m_window.polling);
}

void TestLiveEvaluation::requestsOnlyWhileCollecting()
{
    // These requests come before any run exists and must have no effect: the run started next is
    // still collecting and is not in recovery at 15 s.
    m_evaluation->requestRecovery();
    m_evaluation->requestEnd();
    startRun();
    feedUntil(15);
    QVERIFY(!m_evaluation->run()->recovery());
    m_evaluation->requestRecovery();
    // The request takes effect at the next reading, so recovery shows after one more second of
    // readings.
    feedUntil(16);
    QVERIFY(m_evaluation->run()->recovery());
    // The stage window's load goes to the panel only outside recovery.
    m_dialogs.events.countdownEnded(QStringLiteral("100,00"));
    QCOMPARE(m_window.text(LiveValue::Carga), QStringLiteral("0"));
}

void TestLiveEvaluation::journalFollowsTheTestsFate_data()
{
    QTest::addColumn<TestFate>("fate");
    QTest::newRow("stored") << TestFate::Stored;
    QTest::newRow("discarded by the evaluator") << TestFate::Discarded;
    QTest::newRow("store failed") << TestFate::Kept;
}

void TestLiveEvaluation::journalFollowsTheTestsFate()
{
    QFETCH(TestFate, fate);
    // The journal file goes in the configuration folder under the temporary root.
    const QString file = JournalFile(Paths().configFolder);
    m_evaluation->setJournalFile(file);
    QString handedJournal;
    m_evaluation->setEndOfTest([fate, &handedJournal](const FinishedEvaluation& finished) {
        handedJournal = finished.journal;
        return fate;
    });
    startRun();
    feedUntil(35);
    // By 35 s, three samples have been journaled, so the file must exist before the end.
    QVERIFY(QFile::exists(file));
    m_evaluation->requestEnd();
    feedUntil(36);
    QVERIFY(!m_evaluation->collecting());
    QCOMPARE(handedJournal, file);

    // The journal stays in place only when the store failed (Kept). Stored removes it, and
    // Discarded renames it aside.
    QCOMPARE(QFile::exists(file), fate == TestFate::Kept);
    const QStringList aside =
        QDir(Paths().configFolder).entryList({QStringLiteral("AvaliacaoEmCurso-*")}, QDir::Files);
    QCOMPARE(aside.size(), fate == TestFate::Discarded ? 1 : 0);
    if (fate == TestFate::Discarded) {
        // Set aside whole, never deleted.
        QVERIFY(aside.first().startsWith(QStringLiteral("AvaliacaoEmCurso-descartado-")));
        const JournalReadBack read(Paths().configFolder + aside.first());
        QCOMPARE(read.state, JournalState::Read);
        // Samples closed at 10 s, 20 s and 30 s, before the end was requested at 35 s.
        QCOMPARE(read.dados->NumAmostras, 3);
    }
}

void TestLiveEvaluation::journalWarningWhileTheDiskRefuses()
{
    FullDisk disk;
    QVERIFY(disk.isValid());
    const QString file = disk.filePath(QStringLiteral("AvaliacaoEmCurso.diario"));
    m_evaluation->setJournalFile(file);
    m_evaluation->setEndOfTest([](const FinishedEvaluation&) { return TestFate::Kept; });
    // Ten minutes of stages: the disk may take a few samples more once it is full.
    m_dialogs.fill = [](TDados& dados, TProtocolo& protocolo) {
        dados.Idade = 30;
        // Ten stages of 60 s make a 600 s protocol, so the run cannot end inside the search loop,
        // which is capped at 300 s.
        protocolo = MakeProtocol(u'C', UnidWatts, 60, QList<double>(10, 50));
    };
    startRun();
    feedUntil(35);
    QCOMPARE(m_dados->NumAmostras, 3);
    QVERIFY(disk.fill());
    // The warning is declared as expected; QTest fails the test if it never appears.
    QTest::ignoreMessage(QtWarningMsg, qPrintable("The evaluation's journal could not be written: " + file));
    // Samples until one does not fit on the disk.
    int seconds = 35;
    // Readings go on in 10 s steps until a sample fails to fit and the window shows the warning.
    while (m_window.journalWarning.isEmpty() && seconds < 300)
        feedUntil(seconds += 10);
    // The test goes on, with the warning on the live window instead of a dialog.
    QVERIFY(m_evaluation->collecting());
    const int onDisk = JournalReadBack(file).dados->NumAmostras;
    // The disk holds every sample except the one that failed.
    QCOMPARE(onDisk, m_dados->NumAmostras - 1);
    QCOMPARE(
        m_window.journalWarning,
        QStringLiteral("O diário da avaliação não está sendo gravado (%1): se o programa for interrompido, "
                       "as amostras a partir da %2 não poderão ser recuperadas.")
            .arg(FullDiskProblem(disk))
            .arg(onDisk + 1));
    feedUntil(seconds += 10);
    QVERIFY(!m_window.journalWarning.isEmpty());

    // Tried again at the next sample, which the disk takes: the warning goes.
    disk.release();
    feedUntil(seconds += 10);
    QCOMPARE(m_window.journalWarning, QString());
    // The window's warning changed twice: it was set when writing failed and cleared when writing
    // worked again.
    QCOMPARE(m_window.journalWarnings.size(), 2);
    QVERIFY(m_messages->messages().isEmpty());
    m_evaluation->requestEnd();
    feedUntil(seconds + 1);
    QVERIFY(!m_evaluation->collecting());

    // Every sample is in the journal the failed store kept.
    const JournalReadBack read(file);
    QCOMPARE(read.state, JournalState::Read);
    QCOMPARE(read.dados->NumAmostras, m_dados->NumAmostras);
    QCOMPARE(read.extras.droppedLines, 0);
    // Samples are indexed from 1 through NumAmostras.
    for (int k = 1; k <= m_dados->NumAmostras; ++k)
        QVERIFY(read.dados->Amostras[k] == m_dados->Amostras[k]);
}

QTEST_MAIN(TestLiveEvaluation)
#include "test_liveevaluation.moc"
