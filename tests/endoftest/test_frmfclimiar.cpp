// The threshold dialog driven as the evaluator drives it. With AERION_SHOTS_DIR set, the dialog
// with a picked threshold is also saved there as a PNG.

#include "endoftest/frmfclimiar.h"
#include "endoftest/thresholdrules.h"
#include "endoftest/thresholdtable.h"
#include "graphs/grafico.h"
#include "support/evaluationcases.h"
#include "support/messagerecorder.h"
#include "support/stricttest.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cmath>

namespace {

// Treadmill speed unit, used both for the fixture's protocol and for the treadmill row of the load
// conversions.
const QString kmh = QStringLiteral("km/h");
// Expected error texts, compared verbatim with what the dialog shows, including the carriage
// return between its two sentences.
const QString limiar1Undefined =
    QStringLiteral("FC Limiar1 não definida!\rUtilize o gráfico ou a tabela abaixo para definí-la");
const QString limiar2Undefined =
    QStringLiteral("FC Limiar2 não definida!\rUtilize o gráfico ou a tabela abaixo para definí-la");
const QString limiar1Invalid =
    QStringLiteral("FC Limiar1 inválida. Valor deve ser maior que 0 e menor ou igual a 97% da FC Limiar2! ");
const QString heartRateZero = QStringLiteral("Frequência Cardíaca não pode ser 0!");

// Heart rate given to sample k, so every sample has its own value and a shown value names its
// sample: sample 5 gives 115, sample 9 gives 127.
int HeartRate(int k)
{
    return 100 + 3 * k;
}

} // namespace

// Each slot starts from the evaluation built in init and gets a dialog only when it calls
// openDialog, so anything the dialog must see at construction is set on m_dados first.
class TestFrmFCLimiar : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithTheEvaluation();
    void pickOnTheGraph();
    void pickByDoubleClick();
    void enterOnARowPicks();
    void graphPointerKeys_data();
    void graphPointerKeys();
    void pointingOutsideTheSamples();
    void pointerMapping_data();
    void pointerMapping();
    void noPickingInEditMode();
    void tableEditing();
    void typedValuesAreChecked();
    void cutOff_data();
    void cutOff();
    void deletionAnsweredNoStillWritesEdits();
    void loadConversions_data();
    void loadConversions();
    void tableKeys();
    void curveChoices();
    void prefill_data();
    void prefill();
    void confirmChecks_data();
    void confirmChecks();
    void confirmAskedNoStaysOpen();
    void otherClosesAreRefused();
    void afterTestEntry();

private:
    // x on the graph of the middle of sample n's time.
    int xOfSample(int n) const;
    // Builds the dialog over m_dados with a 10 second sample interval and waits until it is on
    // screen, since pointer and pixel checks need its laid-out graph.
    void openDialog();
    QLineEdit* edit(const char* name) const { return m_dialog->findChild<QLineEdit*>(name); }
    QPushButton* button(const char* name) const { return m_dialog->findChild<QPushButton*>(name); }
    QTableView* grid() const { return m_dialog->findChild<QTableView*>("dbInfo"); }
    // The graph widget; mouse and key events go to it, while graph() on the dialog gives the
    // drawing state the tests inspect.
    QWidget* graph() const { return m_dialog->findChild<QWidget*>("imGfc"); }
    // The pointer moved over the graph to x.
    void moveTo(int x);

    TProtocolo m_protocolo;
    // The evaluation the dialog works on; picks, saved table edits and confirmed thresholds are
    // read back from here.
    std::unique_ptr<TDados> m_dados;
    std::unique_ptr<MessageRecorder> m_messages;
    // Reset in cleanup before the recorder, so the dialog never outlives the recorder that
    // captured its messages.
    std::unique_ptr<TfrmFCLimiar> m_dialog;
};

void TestFrmFCLimiar::init()
{
    StrictTest::init();
    // Treadmill protocol in km/h; loadConversions replaces it with other ergometers and units.
    m_protocolo = RegularProtocol(u'E', kmh, 3, 60);
    // 18 samples 10 seconds apart with heart rates from HeartRate; the staged VE of table row r is
    // 20.5 + 0.5 r, so row 2 shows 21,5 and row 4 shows 22,5.
    m_dados = StagedEvaluation(m_protocolo, 18, 10, HeartRate);
    m_dados->FCMaxAtingida = 154;
    // Thresholds already picked at samples 10 and 15; noPickingInEditMode expects 10 to survive
    // and cutOff expects 15 to be deleted.
    m_dados->FCLimiar1Amostra = 10;
    m_dados->FCLimiarAmostra = 15;
    // A fresh recorder per test so queued answers and recorded texts never carry over.
    m_messages = std::make_unique<MessageRecorder>();
}

void TestFrmFCLimiar::cleanup()
{
    // The dialog goes first so it is gone before the recorder it reported to.
    m_dialog.reset();
    m_messages.reset();
}

void TestFrmFCLimiar::openDialog()
{
    // The 10 is the sample interval, the same one xOfSample and the staged evaluation use.
    m_dialog = std::make_unique<TfrmFCLimiar>(*m_dados, m_protocolo, 10);
    m_dialog->show();
    // Without this wait the graph may have no geometry yet, and xOfSample would map to wrong
    // pixels.
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

int TestFrmFCLimiar::xOfSample(int n) const
{
    const TGrafico& g = m_dialog->graph();
    // Sample n lies at n × 10 seconds along the time series; with left 42 and 0.5 pixels per
    // second, sample 3 lands at 42 + 15 = 57.
    return static_cast<int>(std::lround(g.geometry.left + n * 10 * g.horizontal.series[1].pixelsPerUnit));
}

void TestFrmFCLimiar::moveTo(int x)
{
    // Only x selects a sample, so any height inside the graph works; 100 is used for every hover
    // and click.
    const QPoint at(x, 100);
    // A move with no button pressed, as plain hovering; sendEvent delivers it at once, so the
    // readout is updated before the next check.
    QMouseEvent move(QEvent::MouseMove, at, graph()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(graph(), &move);
}

void TestFrmFCLimiar::opensWithTheEvaluation()
{
    m_dados->Observacao = QStringLiteral("JOELHO DIREITO");
    openDialog();
    QCOMPARE(m_dialog->windowTitle(), QString("Frequência Cardíaca do Limiar Anaeróbio"));
    QCOMPARE(m_dialog->size(), QSize(920, 504));
    QCOMPARE(grid()->model()->rowCount(), 18);
    const QAbstractItemModel* model = grid()->model();
    // Row 8 is sample 9, so its time is 9 × 10 = 90 s, shown as 01:30, and its heart rate is 100 +
    // 27 = 127; numbers use a comma as decimal separator.
    QCOMPARE(model->index(8, ThresholdTable::Seq).data().toString(), QString("01:30"));
    QCOMPARE(model->index(8, ThresholdTable::Carga).data().toString(), QString("6,0"));
    QCOMPARE(model->index(8, ThresholdTable::Inclinacao).data().toString(), QString("1,50"));
    QCOMPARE(model->index(8, ThresholdTable::VE).data().toString(), QString("24,5"));
    QCOMPARE(model->index(8, ThresholdTable::FC).data().toString(), QString("127"));
    QCOMPARE(m_dialog->findChild<QPlainTextEdit*>("cpObs")->toPlainText(), QString("JOELHO DIREITO"));
    // Before the pointer has moved the readout shows the zero-padded placeholder.
    QCOMPARE(edit("cpFCGrafico")->text(), QString("000"));
    QVERIFY(m_dialog->findChild<QRadioButton*>("rbFCLimiar1")->isChecked());
    QVERIFY(m_dialog->findChild<QRadioButton*>("rbVE")->isChecked());
    // In browse mode saving and cancelling table edits is hidden and deletion is disabled;
    // tableEditing checks the opposite in edit mode.
    QVERIFY(!button("btSalvarDados")->isVisible());
    QVERIFY(!button("btCancelarDados")->isVisible());
    QVERIFY(!button("btExcluirRegistros")->isEnabled());
    QCOMPARE(m_dialog->graph().style, QString("L"));
    // One time point per sample.
    QCOMPARE(m_dialog->graph().horizontal.series[1].pointCount, 18);
    // Every control lies inside the window.
    for (QWidget* child : m_dialog->findChildren<QWidget*>())
        if (child->isVisible())
            QVERIFY2(m_dialog->rect().contains(QRect(child->mapTo(m_dialog.get(), QPoint()), child->size())),
                     qPrintable(child->objectName()));
}

void TestFrmFCLimiar::pickOnTheGraph()
{
    openDialog();
    // Hovering updates the readout and moves the table to row sample − 1, here row 4, without
    // picking.
    moveTo(xOfSample(5));
    QCOMPARE(edit("cpFCGrafico")->text(), QString::number(HeartRate(5)));
    QCOMPARE(grid()->currentIndex().row(), 4);
    // A click stores the hovered sample for the threshold whose radio button is checked, threshold
    // 1 by default.
    QTest::mouseClick(graph(), Qt::LeftButton, {}, QPoint(xOfSample(5), 100));
    QCOMPARE(edit("cpFCLimiar1")->text(), QString::number(HeartRate(5)));
    QCOMPARE(m_dados->FCLimiar1Amostra, 5);

    // A new pick replaces both.
    QTest::mouseClick(graph(), Qt::LeftButton, {}, QPoint(xOfSample(9), 100));
    QCOMPARE(edit("cpFCLimiar1")->text(), QString::number(HeartRate(9)));
    QCOMPARE(m_dados->FCLimiar1Amostra, 9);

    // After switching the radio, clicks go to threshold 2 and threshold 1 keeps sample 9.
    m_dialog->findChild<QRadioButton*>("rbFCLimiar2")->setChecked(true);
    QTest::mouseClick(graph(), Qt::LeftButton, {}, QPoint(xOfSample(14), 100));
    QCOMPARE(edit("cpFCLimiar2")->text(), QString::number(HeartRate(14)));
    QCOMPARE(m_dados->FCLimiarAmostra, 14);
    QCOMPARE(edit("cpFCLimiar1")->text(), QString::number(HeartRate(9)));
    QCOMPARE(m_dados->FCLimiar1Amostra, 9);
    QVERIFY(m_messages->messages().isEmpty());

    // Clicking a box chooses its threshold.
    QTest::mouseClick(edit("cpFCLimiar1"), Qt::LeftButton);
    QVERIFY(m_dialog->findChild<QRadioButton*>("rbFCLimiar1")->isChecked());

    // Screenshots are written only when the variable names a folder; the second shot adds the
    // heart-rate curve.
    if (const QString shots = qEnvironmentVariable("AERION_SHOTS_DIR"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        QVERIFY(m_dialog->grab().save(QDir(shots).filePath("frmfclimiar.png")));
        m_dialog->findChild<QCheckBox*>("cbExibirFC")->setChecked(true);
        QVERIFY(m_dialog->grab().save(QDir(shots).filePath("frmfclimiar-fc.png")));
    }
}

void TestFrmFCLimiar::pickByDoubleClick()
{
    // Amostras is indexed by sample number, so this is sample 7, shown in table row 6.
    m_dados->Amostras[7].FC = 7;
    openDialog();
    m_dialog->findChild<QRadioButton*>("rbFCLimiar2")->setChecked(true);
    const QRect cell = grid()->visualRect(grid()->model()->index(6, ThresholdTable::VE));
    // The single click makes the cell current before the double-click picks its row's sample.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    // A one-digit heart rate is copied zero-padded as the table shows it, not as the plain number.
    QCOMPARE(edit("cpFCLimiar2")->text(), QString("07")); // as the table shows it
    QCOMPARE(m_dados->FCLimiarAmostra, 7);
}

void TestFrmFCLimiar::enterOnARowPicks()
{
    openDialog();
    m_dialog->findChild<QRadioButton*>("rbFCLimiar2")->setChecked(true);
    grid()->setFocus();
    grid()->setCurrentIndex(grid()->model()->index(6, ThresholdTable::VE));
    // Return on row 6 picks sample 7 for the checked threshold, and the dialog stays open instead
    // of treating Enter as confirmation.
    QTest::keyClick(grid(), Qt::Key_Return);
    QCOMPARE(edit("cpFCLimiar2")->text(), QString::number(HeartRate(7)));
    QCOMPARE(m_dados->FCLimiarAmostra, 7);
    QCOMPARE(grid()->currentIndex().row(), 6);
    QVERIFY(m_dialog->isVisible());
    QVERIFY(m_messages->messages().isEmpty());

    // While the table is edited, Enter moves down and picks nothing.
    button("btEditarTabela")->click();
    grid()->setFocus();
    // In edit mode Return only advances from row 6 to row 7; the pick stays at 7.
    QTest::keyClick(grid(), Qt::Key_Return);
    QCOMPARE(grid()->currentIndex().row(), 7);
    QCOMPARE(m_dados->FCLimiarAmostra, 7);

    // The tip says how, for the mouse and for the keyboard.
    const auto* tip = m_dialog->findChild<QLabel*>("imTip");
    QVERIFY(tip);
    const QString hint = tip->toolTip();
    QVERIFY(hint.startsWith(
        "Clique com o mouse sobre o gráfico para definir a Frequência Cardíaca do Limiar Anaeróbio\n"));
    QVERIFY(hint.contains("Enter numa linha da tabela define a FC Limiar escolhida"));
    QVERIFY(hint.contains("as setas"));
}

void TestFrmFCLimiar::graphPointerKeys_data()
{
    // The graph pointer starts at the sample of the table's current row: row 4 is sample 5.
    QTest::addColumn<int>("tableRow"); // where the table stands when the graph takes the focus
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("sample");
    QTest::newRow("from the table's row") << 4 << QList<int>{} << 5;
    // Two steps right from sample 5 reach sample 7.
    QTest::newRow("right") << 4 << QList<int>{Qt::Key_Right, Qt::Key_Right} << 7;
    // From sample 2, three steps left stop at sample 1.
    QTest::newRow("left stops at the first")
        << 1 << QList<int>{Qt::Key_Left, Qt::Key_Left, Qt::Key_Left} << 1;
    QTest::newRow("right stops at the last") << 17 << QList<int>{Qt::Key_Right} << 18;
    // A minute at 10 seconds per sample is 6 samples, so sample 1 becomes 7.
    QTest::newRow("page down: a minute") << 0 << QList<int>{Qt::Key_PageDown} << 7;
    // From sample 4, six samples back would be −2, so it stops at sample 1.
    QTest::newRow("page up stops at the first") << 3 << QList<int>{Qt::Key_PageUp} << 1;
    QTest::newRow("end") << 3 << QList<int>{Qt::Key_End} << 18;
    QTest::newRow("home") << 9 << QList<int>{Qt::Key_End, Qt::Key_Home} << 1;
}

void TestFrmFCLimiar::graphPointerKeys()
{
    QFETCH(int, tableRow);
    QFETCH(QList<int>, keys);
    QFETCH(int, sample);
    openDialog();
    // The window must be active for key clicks to reach the focused graph.
    m_dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    // Set before the graph takes focus, because the pointer starts from this row.
    grid()->setCurrentIndex(grid()->model()->index(tableRow, 0));
    graph()->setFocus();
    for (int key : keys)
        QTest::keyClick(graph(), Qt::Key(key));
    QCOMPARE(edit("cpFCGrafico")->text(), QString::number(HeartRate(sample)));
    // The table follows the pointer, standing on row sample − 1.
    QCOMPARE(grid()->currentIndex().row(), sample - 1);
    // The pointer is drawn where the sample lies.
    const QImage shown = graph()->grab().toImage();
    // The pointer marker is drawn in black two pixels above the plot's bottom at the sample's x.
    QCOMPARE(shown.pixelColor(xOfSample(sample), m_dialog->graph().geometry.plotBottom - 2),
             QColor(Qt::black));

    // Return on the graph picks for threshold 1 and keeps the focus on the graph.
    QTest::keyClick(graph(), Qt::Key_Return);
    QCOMPARE(edit("cpFCLimiar1")->text(), QString::number(HeartRate(sample)));
    QCOMPARE(m_dados->FCLimiar1Amostra, sample);
    QCOMPARE(QApplication::focusWidget(), graph()); // Enter picked instead of moving on
    QVERIFY(m_messages->messages().isEmpty());

    // Only the "right" row saves a keyboard screenshot, so one image is written rather than one
    // per row.
    if (const QString shots = qEnvironmentVariable("AERION_SHOTS_DIR");
        !shots.isEmpty() && QTest::currentDataTag() == QLatin1String("right")) {
        QDir().mkpath(shots);
        QVERIFY(m_dialog->grab().save(QDir(shots).filePath("frmfclimiar-teclado.png")));
    }

    // In edit mode the keys still point, but Enter picks nothing.
    button("btEditarTabela")->click();
    graph()->setFocus();
    QTest::keyClick(graph(), Qt::Key_Home);
    QCOMPARE(edit("cpFCGrafico")->text(), QString::number(HeartRate(1)));
    QTest::keyClick(graph(), Qt::Key_Return);
    QCOMPARE(m_messages->takeTexts(),
             QStringList{"Para selecionar a FC Limiar os dados da Avaliação (tabela ao lado) não devem "
                         "estar em modo de Edição!\rSalve ou Cancele as Alterações"});
    QCOMPARE(m_dados->FCLimiar1Amostra, sample);
}

void TestFrmFCLimiar::pointingOutsideTheSamples()
{
    openDialog();
    // Past sample 18 the readout shows 0 and the table stays on its last row, 17.
    moveTo(xOfSample(40)); // right of the last sample
    QCOMPARE(edit("cpFCGrafico")->text(), QString("0"));
    QCOMPARE(grid()->currentIndex().row(), 17);
    // Left of the plot is slot 0: readout 0 and table row 0.
    moveTo(5); // left of the plot: slot 0
    QCOMPARE(edit("cpFCGrafico")->text(), QString("0"));
    QCOMPARE(grid()->currentIndex().row(), 0);
}

void TestFrmFCLimiar::pointerMapping_data()
{
    QTest::addColumn<double>("pixelsPerSecond");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("sample");
    // The plot starts at x 42, so x minus 42 is pixels, divided by pixels per second gives
    // seconds, divided by 10 gives the sample: (57 − 42) / 0.5 = 30 s, sample 3.
    QTest::newRow("on sample 3") << 0.5 << 42 + 15 << 3;
    // 12 / 0.5 = 24 s, 2.4 samples, which rounds to 2.
    QTest::newRow("half way rounds to even") << 0.5 << 42 + 12 << 2; // 2.4 -> 2
    // 25 s is exactly 2.5 samples and goes to the even 2, while 35 s, 3.5 samples, goes to the
    // even 4.
    QTest::newRow("2.5 to 2") << 1.0 << 42 + 25 << 2;
    QTest::newRow("3.5 to 4") << 1.0 << 42 + 35 << 4;
    QTest::newRow("left of the plot") << 0.5 << 10 << 0;
    // With no scale yet the mapping gives slot 0 instead of dividing by zero.
    QTest::newRow("nothing drawn yet") << 0.0 << 300 << 0;
    // 518 / 0.0001 seconds is far past the record, and the result is capped one past the last
    // sample.
    QTest::newRow("beyond the record") << 0.0001 << 560 << MaxAmostras + 1;
}

void TestFrmFCLimiar::pointerMapping()
{
    QFETCH(double, pixelsPerSecond);
    QFETCH(int, x);
    QFETCH(int, sample);
    // A bare graph holding only the plot's left edge and scale, so the mapping is tested without a
    // dialog.
    auto g = std::make_unique<TGrafico>();
    g->geometry.left = 42;
    g->horizontal.series[1].pixelsPerUnit = pixelsPerSecond;
    QCOMPARE(SampleUnderPointer(x, *g, 10), sample);
    // A record filled to MaxAmostras with heart rate 120, so the pointed rate is 120 on every real
    // sample and 0 on slots 0 and MaxAmostras + 1.
    auto full = StagedEvaluation(m_protocolo, MaxAmostras, 10, [](int) { return 120; });
    QCOMPARE(PointedHeartRate(*full, sample), sample >= 1 && sample <= MaxAmostras ? 120 : 0);
}

void TestFrmFCLimiar::noPickingInEditMode()
{
    openDialog();
    // A typed threshold that must survive the refused click.
    edit("cpFCLimiar1")->setText("120");
    button("btEditarTabela")->click();
    moveTo(xOfSample(5));
    QCOMPARE(grid()->currentIndex().row(), 0); // the table does not follow while it is edited
    QTest::mouseClick(graph(), Qt::LeftButton, {}, QPoint(xOfSample(5), 100));
    QCOMPARE(m_messages->takeTexts(),
             QStringList{"Para selecionar a FC Limiar os dados da Avaliação (tabela ao lado) não devem "
                         "estar em modo de Edição!\rSalve ou Cancele as Alterações"});
    QCOMPARE(m_messages->messages().first().caption, QString("Erro"));
    QCOMPARE(edit("cpFCLimiar1")->text(), QString("120"));
    // Still the sample 10 set in init.
    QCOMPARE(m_dados->FCLimiar1Amostra, 10);
    // A double-click edits the cell instead of picking.
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {},
                       grid()->visualRect(grid()->model()->index(3, ThresholdTable::FC)).center());
    QCOMPARE(edit("cpFCLimiar1")->text(), QString("120"));
}

void TestFrmFCLimiar::tableEditing()
{
    openDialog();
    QAbstractItemModel* model = grid()->model();
    button("btEditarTabela")->click();
    QVERIFY(m_dialog->editMode());
    QVERIFY(!button("btEditarTabela")->isVisible());
    QVERIFY(button("btSalvarDados")->isVisible());
    QVERIFY(button("btCancelarDados")->isVisible());
    QVERIFY(button("btExcluirRegistros")->isEnabled());
    // Seq is derived from time and cannot be edited; VE can.
    QVERIFY(!(model->flags(model->index(0, ThresholdTable::Seq)) & Qt::ItemIsEditable));
    QVERIFY(model->flags(model->index(0, ThresholdTable::VE)) & Qt::ItemIsEditable);

    QVERIFY(model->setData(model->index(2, ThresholdTable::VE), "40,5"));
    QVERIFY(model->setData(model->index(2, ThresholdTable::FC), "150"));
    // Answering No to the save question leaves the table in edit mode and writes nothing, so
    // sample 3 keeps its staged 21.5.
    m_messages->answerNext(ui::MessageButton::No);
    button("btSalvarDados")->click();
    QCOMPARE(m_messages->takeTexts(), QStringList{"Salvar alterações na Tabela?"});
    QVERIFY(m_dialog->editMode());
    QCOMPARE(m_dados->Amostras[3].VE, 21.5);

    m_messages->answerNext(ui::MessageButton::Yes);
    button("btSalvarDados")->click();
    QVERIFY(!m_dialog->editMode());
    QVERIFY(button("btEditarTabela")->isVisible());
    QVERIFY(!button("btExcluirRegistros")->isEnabled());
    QCOMPARE(m_dados->Amostras[3].VE, 40.5);
    // VE4 is recomputed from the saved VE: 40.5⁴ / 10⁷.
    QCOMPARE(m_dados->Amostras[3].VE4, std::pow(40.5, 4) / 10000000);
    QCOMPARE(m_dados->Amostras[3].FC, quint16(150));
    // Row 2 is sample 3 at 3 × 10 = 30 s; saving does not touch the time.
    QCOMPARE(m_dados->Amostras[3].TempoTotal, 30);                  // never written back
    // The graph's values are indexed by sample number, so sample 3 shows the new VE.
    QCOMPARE(m_dialog->graph().vertical.series[1].values[3], 40.5); // drawn again

    // Cancelar drops the edits.
    button("btEditarTabela")->click();
    QVERIFY(model->setData(model->index(4, ThresholdTable::VE), "99"));
    // Cancelling, once confirmed, reloads the table from the evaluation, so row 4 shows its staged
    // 22,5 again.
    m_messages->answerNext(ui::MessageButton::Yes);
    button("btCancelarDados")->click();
    QCOMPARE(m_messages->takeTexts().last(), QString("Cancelar alterações na Tabela?"));
    QCOMPARE(model->index(4, ThresholdTable::VE).data().toString(), QString("22,5"));
    QCOMPARE(m_dados->Amostras[5].VE, 22.5);
    QVERIFY(!m_dialog->editMode());
}

void TestFrmFCLimiar::typedValuesAreChecked()
{
    openDialog();
    QAbstractItemModel* model = grid()->model();
    // In browse mode the model refuses every edit.
    QVERIFY(!model->setData(model->index(0, ThresholdTable::VE), "30")); // not while browsing
    button("btEditarTabela")->click();
    // Refused: a second comma, a dot as decimal separator, a fraction for heart rate and a heart
    // rate of 1000; the cell keeps 20,5.
    QVERIFY(!model->setData(model->index(0, ThresholdTable::VE), "3,0,1"));
    QVERIFY(!model->setData(model->index(0, ThresholdTable::VE), "3.5"));
    QVERIFY(!model->setData(model->index(0, ThresholdTable::FC), "12,5"));
    QVERIFY(!model->setData(model->index(0, ThresholdTable::FC), "1000"));
    QCOMPARE(model->index(0, ThresholdTable::VE).data().toString(), QString("20,5"));
    // An empty load is accepted and shown as 0,0.
    QVERIFY(model->setData(model->index(0, ThresholdTable::Carga), ""));
    QCOMPARE(model->index(0, ThresholdTable::Carga).data().toString(), QString("0,0"));

    // Typed into a cell: a refused value is reported and the cell keeps its value.
    const QModelIndex cell = model->index(1, ThresholdTable::VE);
    grid()->setCurrentIndex(cell);
    grid()->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(grid()->indexWidget(cell));
    QVERIFY(editor);
    // Text left in the open editor is committed when saving, so the refused value is reported
    // there.
    editor->setText("1,,2");
    m_messages->answerNext(ui::MessageButton::Yes); // "Salvar alterações na Tabela?"
    button("btSalvarDados")->click();
    // The invalid-value message comes before the save question, and sample 2 keeps its staged
    // 21.0.
    QCOMPARE(m_messages->takeTexts().first(), QString("'1,,2' não é um valor válido."));
    QCOMPARE(m_dados->Amostras[2].VE, 21.0);
}

void TestFrmFCLimiar::cutOff_data()
{
    // fromRow is the sample number where deletion starts; the table row selected is fromRow − 1.
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<bool>("cleared");
    // Deleting from sample 12 removes the threshold 1 pick at 12; from 13 it survives.
    QTest::newRow("from the picked sample") << 12 << true;
    QTest::newRow("after the picked sample") << 13 << false;
}

void TestFrmFCLimiar::cutOff()
{
    QFETCH(int, fromRow);
    QFETCH(bool, cleared);
    openDialog();
    QTest::mouseClick(graph(), Qt::LeftButton, {}, QPoint(xOfSample(12), 100));
    QCOMPARE(m_dados->FCLimiar1Amostra, 12);
    // Set directly so the test can see the value cleared together with its sample.
    m_dados->FCLimiar1 = 136;
    button("btEditarTabela")->click();
    grid()->setCurrentIndex(grid()->model()->index(fromRow - 1, ThresholdTable::FC));
    m_messages->answerNext(ui::MessageButton::Yes);
    button("btExcluirRegistros")->click();
    QCOMPARE(m_messages->takeTexts(), QStringList{"Confirma a exclusão?"});
    // The selected sample and all after it are removed: from 12, 11 samples remain.
    QCOMPARE(m_dados->NumAmostras, fromRow - 1);
    QCOMPARE(grid()->model()->rowCount(), fromRow - 1);
    // The first removed slot is reset to an empty sample.
    QCOMPARE(m_dados->Amostras[fromRow], TAmostra());
    QVERIFY(m_dialog->editMode());
    QCOMPARE(m_dialog->graph().horizontal.series[1].pointCount, fromRow - 1);
    QCOMPARE(edit("cpFCLimiar1")->text().isEmpty(), cleared);
    QCOMPARE(m_dados->FCLimiar1Amostra, cleared ? 0 : 12);
    QCOMPARE(m_dados->FCLimiar1, qint16(cleared ? 0 : 136));
    // Threshold 2 at sample 15 lies past both cuts, so it is cleared in both rows.
    QCOMPARE(m_dados->FCLimiarAmostra, 0); // picked at 15, cut off as well
}

void TestFrmFCLimiar::deletionAnsweredNoStillWritesEdits()
{
    openDialog();
    QAbstractItemModel* model = grid()->model();
    button("btEditarTabela")->click();
    // A pending edit on row 2, which is sample 3.
    QVERIFY(model->setData(model->index(2, ThresholdTable::Inclinacao), "7,25"));
    grid()->setCurrentIndex(model->index(10, ThresholdTable::FC));
    // Declining deletion keeps all 18 samples, yet the pending edit is written back and edit mode
    // stays.
    m_messages->answerNext(ui::MessageButton::No);
    button("btExcluirRegistros")->click();
    QCOMPARE(m_dados->NumAmostras, 18);
    QCOMPARE(m_dados->Amostras[3].Inclinacao, 7.25);
    QVERIFY(m_dialog->editMode());
}

void TestFrmFCLimiar::loadConversions_data()
{
    QTest::addColumn<QChar>("ergometro");
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<int>("rpm");
    QTest::addColumn<double>("carga");
    QTest::addColumn<double>("cargaKgfm");
    // Treadmill: the typed load is stored as is and the kgfm value is 0.
    QTest::newRow("treadmill") << QChar(u'E') << kmh << 0 << 2.0 << 0.0;
    // Typed 2 kgfm at 60 rpm: Carga is 2 × 0.98 × 60 = 117.6 and CargaKgfm keeps 2.
    QTest::newRow("kgfm at 60 rpm") << QChar(u'C') << "kgfm" << 60 << 2 * 0.98 * 60 << 2.0;
    // Typed 2 watts at 60 rpm: Carga keeps 2 and CargaKgfm is 2 / 0.98 / 60.
    QTest::newRow("watts at 60 rpm") << QChar(u'C') << "watts" << 60 << 2.0 << 2 / 0.98 / 60;
    // At 0 rpm the converted side is 0 instead of a division by zero.
    QTest::newRow("kgfm at 0 rpm") << QChar(u'C') << "kgfm" << 0 << 0.0 << 2.0;
    QTest::newRow("watts at 0 rpm") << QChar(u'C') << "watts" << 0 << 2.0 << 0.0;
}

void TestFrmFCLimiar::loadConversions()
{
    QFETCH(QChar, ergometro);
    QFETCH(QString, unidade);
    QFETCH(int, rpm);
    QFETCH(double, carga);
    QFETCH(double, cargaKgfm);
    // The fixture's protocol and evaluation are replaced so the table is built for this row's
    // ergometer, unit and rpm.
    m_protocolo = RegularProtocol(ergometro, unidade, 3, 60, rpm);
    m_dados = StagedEvaluation(m_protocolo, 18, 10, HeartRate);
    m_dados->Amostras[18].Estagio = MaxEstagios + 5; // a stage number past the record converts as no cadence
    // The table alone, without a dialog: filled from the evaluation, made editable, edited, then
    // written back.
    ThresholdTable table;
    table.fill(*m_dados, m_protocolo);
    table.setEditable(true);
    // Row 0 is sample 1, which is checked; row 17 is sample 18, which has the out-of-range stage.
    for (int row : {0, 17})
        QVERIFY(table.setData(table.index(row, ThresholdTable::Carga), "2"));
    table.write(*m_dados, m_protocolo);
    QCOMPARE(m_dados->Amostras[1].Carga, carga);
    QCOMPARE(m_dados->Amostras[1].CargaKgfm, cargaKgfm);
    const TAmostra& noStage = m_dados->Amostras[18];
    QVERIFY(std::isfinite(noStage.Carga) && std::isfinite(noStage.CargaKgfm));
    // For this ergometer the converted side of sample 18 must be 0, as with no cadence.
    if (ergometro == u'C')
        QCOMPARE(unidade == "kgfm" ? noStage.Carga : noStage.CargaKgfm, 0.0);
}

void TestFrmFCLimiar::tableKeys()
{
    openDialog();
    QTableView* view = grid();
    button("btEditarTabela")->click();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(3, ThresholdTable::VE));
    // In edit mode Return moves down one row and keeps the column.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(view->currentIndex().row(), 4);
    QCOMPARE(view->currentIndex().column(), int(ThresholdTable::VE));
    // Delete and Insert neither remove nor add rows.
    QTest::keyClick(view, Qt::Key_Delete);
    QTest::keyClick(view, Qt::Key_Insert);
    QCOMPARE(view->model()->rowCount(), 18);
    view->setCurrentIndex(view->model()->index(17, ThresholdTable::VE));
    // At the last row Down and Tab leave the current cell where it is and append no row.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(view->currentIndex(), view->model()->index(17, ThresholdTable::VE));
    QCOMPARE(view->model()->rowCount(), 18);
}

void TestFrmFCLimiar::curveChoices()
{
    openDialog();
    // The VE4 radio swaps the plotted variable but keeps the single-line style.
    m_dialog->findChild<QRadioButton*>("rbVE4")->setChecked(true);
    QCOMPARE(m_dialog->graph().vertical.series[1].code, quint16(VarVE4));
    QCOMPARE(m_dialog->graph().style, QString("L"));
    // Showing heart rate switches to style "C1" with a second vertical series of 18 points.
    m_dialog->findChild<QCheckBox*>("cbExibirFC")->setChecked(true);
    QCOMPARE(m_dialog->graph().style, QString("C1"));
    QCOMPARE(m_dialog->graph().vertical.count, 2);
    QCOMPARE(m_dialog->graph().vertical.series[2].code, quint16(VarFC));
    QCOMPARE(m_dialog->graph().vertical.series[2].pointCount, 18);
}

void TestFrmFCLimiar::prefill_data()
{
    QTest::addColumn<int>("fcMax");
    QTest::addColumn<QString>("limiar1");
    QTest::addColumn<QString>("limiar2");
    // The expected boxes equal 0.765 × FCMax and 0.9 × FCMax: for 190, 145.35 gives 145 and 171.
    QTest::newRow("190") << 190 << "145"
                         << "171";
    // 0.765 × 100 = 76.5 goes to the even 76, and numbers below 100 are padded with a leading
    // space to three characters.
    QTest::newRow("100: 76.5 to the even 76") << 100 << " 76"
                                              << " 90";
    QTest::newRow("170: 130.05 and 153") << 170 << "130"
                                         << "153";
}

void TestFrmFCLimiar::prefill()
{
    QFETCH(int, fcMax);
    QFETCH(QString, limiar1);
    QFETCH(QString, limiar2);
    m_dados->FCMaxAtingida = static_cast<qint16>(fcMax);
    openDialog();
    // Proposed values come from FCMaxAtingida, set just before the dialog opens.
    m_dialog->PrefillProposed();
    QCOMPARE(edit("cpFCLimiar1")->text(), limiar1);
    QCOMPARE(edit("cpFCLimiar2")->text(), limiar2);
    // The stored values then replace the proposed ones and do not depend on fcMax.
    m_dialog->PrefillStored();
    QCOMPARE(edit("cpFCLimiar1")->text(), QString("130"));
    QCOMPARE(edit("cpFCLimiar2")->text(), QString("150"));
}

void TestFrmFCLimiar::confirmChecks_data()
{
    QTest::addColumn<QString>("limiar1");
    QTest::addColumn<QString>("limiar2");
    QTest::addColumn<bool>("zeroHeartRate");
    QTest::addColumn<QStringList>("errors");
    // focus is the box expected to hold the focus after the errors; empty means it is not checked.
    QTest::addColumn<QString>("focus");
    // 194 / 200 is exactly 97 % and passes; 195 is over the limit.
    QTest::newRow("194 of 200 is 97 %") << "194"
                                        << "200" << false << QStringList() << "";
    QTest::newRow("195 of 200 is more") << "195"
                                        << "200" << false << QStringList{limiar1Invalid} << "cpFCLimiar1";
    // Padded values from prefill pass, and the stored numbers are trimmed.
    QTest::newRow("prefilled blanks") << " 76"
                                      << " 90" << false << QStringList() << "";
    QTest::newRow("threshold 1 is 0") << "0"
                                      << "150" << false << QStringList{limiar1Invalid} << "cpFCLimiar1";
    QTest::newRow("both empty") << ""
                                << "" << false << QStringList{limiar1Undefined, limiar2Undefined}
                                << "cpFCLimiar2";
    // With threshold 2 zero or empty, threshold 1 is not compared with it, so only threshold 2 is
    // reported.
    QTest::newRow("threshold 2 is 0: no comparison")
        << "150"
        << "0" << false << QStringList{"FC Limiar2 inválida!"} << "cpFCLimiar2";
    QTest::newRow("threshold 2 empty: no comparison")
        << "190"
        << "" << false << QStringList{limiar2Undefined} << "cpFCLimiar2";
    QTest::newRow("a sample without heart rate") << "120"
                                                 << "150" << true << QStringList{heartRateZero} << "";
    // Messages come in a fixed order, heart rate, then threshold 1, then threshold 2, and the
    // focus ends on the last failing box.
    QTest::newRow("everything wrong")
        << ""
        << "0" << true << QStringList{heartRateZero, limiar1Undefined, "FC Limiar2 inválida!"}
        << "cpFCLimiar2";
}

void TestFrmFCLimiar::confirmChecks()
{
    QFETCH(QString, limiar1);
    QFETCH(QString, limiar2);
    QFETCH(bool, zeroHeartRate);
    QFETCH(QStringList, errors);
    QFETCH(QString, focus);
    if (zeroHeartRate)
        m_dados->Amostras[6].FC = 0;
    openDialog();
    m_dialog->activateWindow();
    edit("cpFCLimiar1")->setText(limiar1);
    edit("cpFCLimiar2")->setText(limiar2);
    m_dialog->findChild<QPlainTextEdit*>("cpObs")->setPlainText("SEM DOR");
    // The save question is asked only when every check passes, so an answer is queued only then.
    if (errors.isEmpty())
        m_messages->answerNext(ui::MessageButton::Yes); // "Salvar Avaliação?"
    button("btConfirmar")->click();
    if (errors.isEmpty()) {
        QCOMPARE(m_messages->takeTexts(), QStringList{"Salvar Avaliação?"});
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QVERIFY(!m_dialog->isVisible());
        // The stored thresholds are the typed texts trimmed and read as numbers.
        QCOMPARE(m_dados->FCLimiar1, qint16(limiar1.trimmed().toInt()));
        QCOMPARE(m_dados->FCLimiar, qint16(limiar2.trimmed().toInt()));
        QCOMPARE(m_dados->Observacao, QString("SEM DOR"));
        return;
    }
    QCOMPARE(m_messages->takeTexts(), errors);
    for (const ui::Message& m : m_messages->messages()) {
        QCOMPARE(m.caption, QString("Erro"));
        QCOMPARE(m.icon, ui::MessageIcon::Error);
    }
    QVERIFY(m_dialog->isVisible());
    // A refused confirmation leaves the threshold at the evaluation's existing 130.
    QCOMPARE(m_dados->FCLimiar1, qint16(130));
    // The focus comparison is skipped when no widget holds focus in the test environment.
    if (!focus.isEmpty() && QApplication::focusWidget())
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
}

void TestFrmFCLimiar::confirmAskedNoStaysOpen()
{
    openDialog();
    edit("cpFCLimiar1")->setText("120");
    edit("cpFCLimiar2")->setText("150");
    button("btEditarTabela")->click();
    QVERIFY(grid()->model()->setData(grid()->model()->index(0, ThresholdTable::VE), "33"));
    // Confirming while the table is edited first asks to save the table; Yes writes VE 33 to
    // sample 1 and leaves edit mode.
    m_messages->answerNext(ui::MessageButton::Yes); // "Salvar alterações na Tabela?"
    // Declining to save the evaluation keeps the dialog open and threshold 1 at 130.
    m_messages->answerNext(ui::MessageButton::No);  // "Salvar Avaliação?"
    button("btConfirmar")->click();
    QCOMPARE(m_messages->takeTexts(), QStringList({"Salvar alterações na Tabela?", "Salvar Avaliação?"}));
    QVERIFY(m_dialog->isVisible());
    QVERIFY(!m_dialog->editMode());
    QCOMPARE(m_dados->Amostras[1].VE, 33.0);
    QCOMPARE(m_dados->FCLimiar1, qint16(130));
}

void TestFrmFCLimiar::otherClosesAreRefused()
{
    openDialog();
    // Neither close() nor Escape closes the dialog; only Cancel does.
    m_dialog->close();
    QVERIFY(m_dialog->isVisible());
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    QVERIFY(m_dialog->isVisible());
    // Cancel asks first; No keeps the dialog open, and Yes rejects it.
    m_messages->answerNext(ui::MessageButton::No);
    button("btCancelar")->click();
    QVERIFY(m_dialog->isVisible());
    m_messages->answerNext(ui::MessageButton::Yes);
    button("btCancelar")->click();
    QCOMPARE(m_messages->takeTexts(), QStringList({"Cancelar Avaliação?", "Cancelar Avaliação?"}));
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
}

void TestFrmFCLimiar::afterTestEntry()
{
    m_dados->FCMaxAtingida = 190;
    QString shown1, shown2;
    // The timer fires only once an event loop runs, so it finds the dialog
    // DetermineThresholdsAfterTest shows modally, records the prefilled boxes and confirms.
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<TfrmFCLimiar*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        shown1 = dialog->findChild<QLineEdit*>("cpFCLimiar1")->text();
        shown2 = dialog->findChild<QLineEdit*>("cpFCLimiar2")->text();
        dialog->findChild<QPushButton*>("btConfirmar")->click();
    });
    // Answers the save question asked by the confirmation inside the timer.
    m_messages->answerNext(ui::MessageButton::Yes); // "Salvar Avaliação?"
    QVERIFY(DetermineThresholdsAfterTest(*m_dados, m_protocolo, 10, nullptr));
    // The boxes opened with the values proposed for FCMax 190, 145 and 171, as in prefill.
    QCOMPARE(shown1, QString("145"));
    QCOMPARE(shown2, QString("171"));
    QCOMPARE(m_dados->FCLimiar1, qint16(145));
    QCOMPARE(m_dados->FCLimiar, qint16(171));
}

// Creates the application the dialogs need and runs every slot; the moc include is required
// because the test class is declared in this file.
QTEST_MAIN(TestFrmFCLimiar)
#include "test_frmfclimiar.moc"
