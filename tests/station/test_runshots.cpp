// The main window during a test as the evaluator sees it: the panels, the graph with its curves,
// the clock, the 30-second line and the stage-change window; then in recovery with a typed
// load; and with the warning of a journal the disk does not take. The person is the simulator's,
// on virtual time. With AERION_SHOTS_DIR set, both views
// are saved there as PNG (run under a real display, such as xvfb-run, to see the platform's look).

#include "evaluation/grapharea.h"
#include "evaluation/livepanels.h"
#include "evaluation/valueentry.h"
#include "personmodel.h"
#include "store/paths.h"
#include "store/settings.h"
#include "support/fulldisk.h"
#include "support/messagerecorder.h"
#include "support/stricttest.h"
#include "ui/look.h"
#include "windowrun.h"

#include <QDialog>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>

namespace {

// The stage-change window as a plain dialog showing what the run gave it.
class ShownStageWindow : public StandInDialogs
{
public:
    // Builds a form with four rows: the stages and time labels, a caption label beside a load
    // label, and a cancel button. The layout parents every label to m_dialog, so the raw pointers
    // live as long as the dialog.
    ShownStageWindow()
    {
        m_dialog.setWindowTitle(QStringLiteral("Mudança de Estágio"));
        auto* form = new QFormLayout(&m_dialog);
        form->addRow(QStringLiteral("Estágios Restantes"), m_stages = new QLabel);
        form->addRow(QStringLiteral("Tempo Restante"), m_time = new QLabel);
        form->addRow(m_caption = new QLabel, m_load = new QLabel);
        form->addRow(new QPushButton(QStringLiteral("C&ancelar")));
    }

    // Calls the base first so the base class still handles the warning. It then fills the labels
    // and shows the dialog without blocking, so the run keeps delivering readings while the window
    // is up.
    void showStageWindow(const StageWarning& warning) override
    {
        StandInDialogs::showStageWindow(warning);
        m_stages->setText(warning.remainingStages);
        // Pads the seconds to two digits with zeros: 7 shows as "00:07" and 30 as "00:30".
        m_time->setText(QStringLiteral("00:%1").arg(warning.remainingSeconds, 2, 10, QLatin1Char('0')));
        m_caption->setText(warning.loadCaption);
        m_load->setText(warning.loadText);
        m_dialog.show();
    }
    // Hiding the dialog makes isVisible false, so Composite leaves it out of the later picture.
    void hideStageWindow() override
    {
        StandInDialogs::hideStageWindow();
        m_dialog.hide();
    }

    QDialog& dialog() { return m_dialog; }

private:
    QDialog m_dialog;
    QLabel* m_stages;
    QLabel* m_time;
    QLabel* m_caption;
    QLabel* m_load;
};

// The main window with the stage-change window over it where the screen would show it.
QImage Composite(QWidget& main, QDialog& dialog)
{
    // A visible stage window is painted onto a copy of the main window's picture, so one PNG shows
    // both.
    QImage image = main.grab().toImage();
    if (dialog.isVisible()) {
        QPainter painter(&image);
        const QPixmap window = dialog.grab();
        // Centred across and a third of the way down. For an image of 1280×800 and a dialog of
        // 400×200, the position is ((1280-400)/2, (800-200)/3) = (440, 200).
        const QPoint at((image.width() - window.width()) / 2, (image.height() - window.height()) / 3);
        // The dark rectangle is two pixels larger on every side and is drawn first, so only a thin
        // frame shows around the dialog's picture.
        painter.fillRect(QRect(at, window.size()).adjusted(-2, -2, 2, 2), Qt::darkGray);
        painter.drawPixmap(at, window);
    }
    return image;
}

void Save(const QImage& image, const QString& name)
{
    // Without the variable, or with it empty, nothing is written and the test passes the same. A
    // failed save fails the test.
    const QString folder = qEnvironmentVariable("AERION_SHOTS_DIR");
    if (!folder.isEmpty())
        QVERIFY(image.save(QDir(folder).filePath(name)));
}

} // namespace

class TestRunShots : public StrictTest
{
    Q_OBJECT

private slots:
    void runningTestAndRecovery();
    void journalWarningOnTheLiveWindow();
};

void TestRunShots::runningTestAndRecovery()
{
    // Every station path lies under this temporary directory, so settings and files are removed
    // when it goes out of scope.
    QTemporaryDir root;
    QVERIFY(InstallStationPaths(StationPaths::underRoot(root.path())));
    MessageRecorder messages;
    {
        StationSettings settings = StationSettings::current();
        settings.setAquisicaoFCMed(true);
        settings.setExibirFC30s(true);
        settings.setGraficoVE4(true);
        settings.setGraficoVO2(true);
    }
    ShownStageWindow dialogs;
    dialogs.setup = EvaluationSetup{QStringLiteral("ANA PAULA DE SOUZA"), false, QString()};
    dialogs.fill = [](TDados& dados, TProtocolo& protocolo) {
        dados.Idade = 30;
        dados.Peso = 62;
        dados.FCRepouso = 68;
        dados.Individuo = QStringLiteral("ATLETA");
        QList<double> loads;
        // Twelve loads rising by 25: s = 0 gives 50 and s = 11 gives 325. The check at 596 s
        // expects 275, which is s = 9.
        for (int s = 0; s < 12; ++s)
            loads << 50 + 25 * s;
        protocolo = MakeProtocol(u'C', UnidWatts, 60, loads);
    };
    WindowRun run(QSize(1280, 800), dialogs);
    QVERIFY(run.exposed());
    station::TfrmPrincipal& window = run.window;
    LiveEvaluation& evaluation = run.evaluation;
    VirtualClock& clock = run.clock;
    const LiveGraph& graph = run.graph;
    evaluation.NovaAvaliacaoExecute(true, false);
    QVERIFY(evaluation.collecting());
    // The empty graph is there at once, as large as its control.
    QVERIFY(graph.grafico().drawnOnce);
    // The graph is drawn once before any reading, at the exact size of its widget.
    QCOMPARE(graph.image().size(), window.graphArea()->graph()->size());

    // Readings of the simulated person every 100 ms for almost ten minutes.
    PersonModel person;
    // Fractional pulses carry over from one 100 ms step to the next, so no flow is lost to the
    // integer field.
    double pulses = 0;
    qint64 nextBeatMs = 400;
    const auto feedUntil = [&](int seconds) {
        // The loop stops early if collection ends. It processes events once at the end so the
        // window updates before the checks.
        while (evaluation.collecting() && clock.nowMs() < qint64(seconds) * 1000) {
            clock.advance(100);
            const double t = clock.nowMs() / 1000.0;
            // The sine term adds a ripple of up to ±8% to the person's ventilation.
            pulses += person.ventilation(t) * (1 + 0.08 * std::sin(t * 1.7)) / 600 / 0.027;
            InterfaceReading reading;
            reading.good = true;
            reading.pulses = quint16(pulses);
            // The integer part is delivered and the rest is kept. 3.7 pulses send 3 and leave 0.7
            // for the next step.
            pulses -= reading.pulses;
            // A reading carries a heart period only when a beat is due. The period in ms is 60000
            // over the rate: 118 bpm plus a sine term of 2 gives 60000/120 = 500 ms. nextBeatMs
            // then moves forward by that period.
            if (clock.nowMs() >= nextBeatMs) {
                reading.heartPeriod = quint16(std::lround(60000 / (person.heartRate(t) + 2 * std::sin(t))));
                nextBeatMs += reading.heartPeriod;
            }
            run.source.deliver(reading);
        }
        QCoreApplication::processEvents();
    };
    // 596 s is 9 min 56 s, the clock text checked below, shortly before a stage change at 600 s.
    feedUntil(596);

    LivePanels* panels = window.panels();
    QCOMPARE(window.clock()->text(), QStringLiteral("00:09:56"));
    QVERIFY(panels->ventilation()->value()->text() != QStringLiteral("0,0"));
    QVERIFY(panels->meanHeartRate()->isVisible());
    QVERIFY(window.graphArea()->thirtySecondLine()->isVisible());
    // The 30-second line names the last whole half-minute reached, 00:09:30, followed by the heart
    // rate.
    QVERIFY(window.graphArea()->thirtySecondLine()->text().startsWith(QStringLiteral("| 00:09:30 - FC ")));
    QVERIFY(dialogs.dialog().isVisible());
    QCOMPARE(panels->load()->header()->caption(), QStringLiteral("Carga (watts)"));
    QCOMPARE(panels->load()->value()->text(), QStringLiteral("275,00"));
    // Six curves, each somewhere on the picture.
    QCOMPARE(graph.grafico().vertical.count, 6);
    Save(Composite(window, dialogs.dialog()), QStringLiteral("run-collecting.png"));

    // Recovery by the button, then a load typed into the load panel.
    QTest::mouseClick(window.graphArea()->recoveryButton(), Qt::LeftButton);
    // Feeding up to 600 s lets the click take effect before the checks. Recovery is then on and
    // the stage window has closed.
    feedUntil(600);
    QVERIFY(evaluation.run()->recovery());
    QVERIFY(!dialogs.dialog().isVisible());
    ValueEntry* load = panels->loadEntry();
    QVERIFY(load->okButton()->isVisible());
    // A click on the shown value opens the entry for editing.
    QTest::mouseClick(panels->load()->value(), Qt::LeftButton);
    QVERIFY(load->editing());
    // Selecting everything first makes the typed text replace the current value instead of adding
    // to it.
    load->field()->selectAll();
    QTest::keyClicks(load->field(), QStringLiteral("0,5"));
    QTest::mouseClick(load->okButton(), Qt::LeftButton);
    // The entry's "0,5" comes back with two decimals and a comma, as "0,50".
    QCOMPARE(panels->load()->value()->text(), QStringLiteral("0,50"));
    feedUntil(690);
    const TDados& dados = window.dados();
    QCOMPARE(dados.Amostras[dados.NumAmostras].Carga, 0.5);
    QCOMPARE(
        window.findChild<QLabel*>(QStringLiteral("stStatus"))->text(),
        QStringLiteral("Recuperação com Cargas Zeradas... (Pressione SHIFT+ESC para Encerrar a Avaliação)"));
    Save(Composite(window, dialogs.dialog()), QStringLiteral("run-recovery.png"));

    evaluation.requestEnd();
    // The end is asked for, then the clock runs on so the run can finish. The recorder stays empty
    // only if no message box came up during the whole test.
    feedUntil(700);
    QVERIFY(!evaluation.collecting());
    QVERIFY(messages.messages().isEmpty());
}

void TestRunShots::journalWarningOnTheLiveWindow()
{
    QTemporaryDir root;
    QVERIFY(InstallStationPaths(StationPaths::underRoot(root.path())));
    MessageRecorder messages;
    StandInDialogs dialogs;
    dialogs.fill = [](TDados& dados, TProtocolo& protocolo) {
        dados.Idade = 30;
        dados.Peso = 62;
        dados.FCRepouso = 68;
        // Ten loads from 50 to 275 in steps of 25.
        protocolo = MakeProtocol(u'C', UnidWatts, 60, {50, 75, 100, 125, 150, 175, 200, 225, 250, 275});
    };
    WindowRun run(QSize(1024, 700), dialogs);
    QVERIFY(run.exposed());
    FullDisk disk;
    QVERIFY(disk.isValid());
    const QString journal = disk.filePath(QStringLiteral("AvaliacaoEmCurso.diario"));
    // The journal path is set before the evaluation starts, on a disk the test can fill and
    // release.
    run.evaluation.setJournalFile(journal);
    run.evaluation.NovaAvaliacaoExecute(false, false);
    QVERIFY(run.evaluation.collecting());
    int seconds = 0;
    const auto feedFor = [&](int more) {
        // Seconds add up across calls: 35 at first, then 10 at a time.
        seconds += more;
        while (run.evaluation.collecting() && run.clock.nowMs() < qint64(seconds) * 1000) {
            run.clock.advance(100);
            run.source.deliver(Reading(12, 600));
        }
        QCoreApplication::processEvents();
    };
    QLabel* warning = run.window.graphArea()->journalWarning();
    feedFor(35);
    // While the disk has room, the journal is written and no warning shows.
    QVERIFY(!warning->isVisible());
    QVERIFY(disk.fill());
    // The journal failure must produce this warning once. QTest fails the test if the expected
    // message never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable("The evaluation's journal could not be written: " + journal));
    // Bounded at 300 s so a warning that never appears ends the loop, and the checks that follow
    // fail.
    while (!warning->isVisible() && seconds < 300)
        feedFor(10);
    QVERIFY(warning->text().contains(QStringLiteral("não poderão ser recuperadas")));
    // Above the graph, as wide as it, the whole text shown.
    QCOMPARE(warning->width(), run.window.graphArea()->graph()->width());
    // The label is at least as tall as its wrapped text needs at this width, so no line is cut
    // off.
    QVERIFY(warning->height() >= warning->heightForWidth(warning->width()));
    Save(run.window.grab().toImage(), QStringLiteral("run-journal-warning.png"));

    disk.release();
    // Once the disk has room again, ten more seconds of writing clear the warning.
    feedFor(10);
    QVERIFY(!warning->isVisible());
    run.evaluation.requestEnd();
    feedFor(1);
    QVERIFY(messages.messages().isEmpty());
}

QTEST_MAIN(TestRunShots)
#include "test_runshots.moc"
