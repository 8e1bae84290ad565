// The suggested ventilatory thresholds in the threshold dialog: marked on the graph, filled in by
// "&Sugerir" as picks would fill them, never stored without "&Confirmar". With AERION_SHOTS_DIR
// set, the dialog with its marks is also saved there as a PNG.

#include "endoftest/frmfclimiar.h"
#include "endoftest/thresholdrules.h"
#include "graphs/grafico.h"
#include "simulatedevaluation.h"
#include "support/evaluationcases.h"
#include "support/messagerecorder.h"
#include "support/stricttest.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

constexpr int Period = 10;
const QColor markColour(0, 128, 0);

// A cycle test of 14 minutes at 10 s with recovery, thresholds at 45 % and 80 % of the ramp.
std::unique_ptr<TDados> SimulatedRecord()
{
    SimulatedTest test;
    test.person.age = 25;
    test.person.rampSeconds = 840;
    test.person.threshold1 = 0.45;
    test.person.threshold2 = 0.8;
    test.samplingPeriod = Period;
    test.recoverySeconds = 120;
    test.ventilationNoise = 0.02;
    auto dados = test.record();
    dados->FCLimiar1 = 130;
    dados->FCLimiar = 150;
    return dados;
}

} // namespace

class TestThresholdSuggestion : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void marksOnTheGraph();
    void suggestFillsAsPicksWould();
    void storedOnlyWhenConfirmed();
    void noSuggestionWithoutClearBreakpoints();
    void notWhileEditing();
    void followsTheCutOff();

private:
    void openDialog();
    QLineEdit* edit(const char* name) const { return m_dialog->findChild<QLineEdit*>(name); }
    QPushButton* button(const char* name) const { return m_dialog->findChild<QPushButton*>(name); }
    QWidget* graph() const { return m_dialog->findChild<QWidget*>("imGfc"); }
    int xOfSample(int n) const { return GraphXOfSample(n, m_dialog->graph(), Period); }
    // Whether a dashed line of the marks' colour runs down the graph at x.
    bool markedAt(int x) const;

    TProtocolo m_protocolo = RegularProtocol(u'C', QStringLiteral("watts"), 1, 960);
    std::unique_ptr<TDados> m_dados;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<TfrmFCLimiar> m_dialog;
};

void TestThresholdSuggestion::init()
{
    StrictTest::init();
    m_dados = SimulatedRecord();
    m_messages = std::make_unique<MessageRecorder>();
}

void TestThresholdSuggestion::cleanup()
{
    m_dialog.reset();
    m_messages.reset();
}

void TestThresholdSuggestion::openDialog()
{
    m_dialog = std::make_unique<TfrmFCLimiar>(*m_dados, m_protocolo, Period);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

bool TestThresholdSuggestion::markedAt(int x) const
{
    const QImage shown = graph()->grab().toImage();
    const GraphGeometry& g = m_dialog->graph().geometry;
    int marked = 0;
    for (int y = (g.top + g.plotBottom) / 2; y < g.plotBottom; ++y)
        marked += shown.pixelColor(x, y) == markColour;
    return marked > (g.plotBottom - g.top) / 8;
}

void TestThresholdSuggestion::marksOnTheGraph()
{
    openDialog();
    const auto& suggestion = m_dialog->suggestion();
    QVERIFY(suggestion);
    QVERIFY(suggestion->limiar1 < suggestion->limiar2);
    QVERIFY(markedAt(xOfSample(suggestion->limiar1)));
    QVERIFY(markedAt(xOfSample(suggestion->limiar2)));
    QVERIFY(!markedAt(xOfSample(suggestion->limiar1) - 5));
    // The marks follow the graph when it is drawn again on another scale.
    m_dialog->findChild<QRadioButton*>("rbVE4")->setChecked(true);
    QVERIFY(markedAt(xOfSample(suggestion->limiar2)));
    QVERIFY(button("btSugerir")->isEnabled());
    if (const QString shots = qEnvironmentVariable("AERION_SHOTS_DIR"); !shots.isEmpty()) {
        m_dialog->findChild<QRadioButton*>("rbVE")->setChecked(true);
        m_dialog->PrefillProposed();
        QDir().mkpath(shots);
        QVERIFY(m_dialog->grab().save(QDir(shots).filePath("frmfclimiar-sugerir.png")));
    }
}

void TestThresholdSuggestion::suggestFillsAsPicksWould()
{
    // By hand: each threshold clicked on the graph at the suggested sample.
    openDialog();
    const SuggestedThresholds suggestion = *m_dialog->suggestion();
    for (const auto& [radio, sample] :
         {std::pair{"rbFCLimiar1", suggestion.limiar1}, std::pair{"rbFCLimiar2", suggestion.limiar2}}) {
        m_dialog->findChild<QRadioButton*>(radio)->setChecked(true);
        QTest::mouseClick(graph(), Qt::LeftButton, {}, QPoint(xOfSample(sample), 100));
    }
    const QStringList picked{edit("cpFCLimiar1")->text(), edit("cpFCLimiar2")->text()};
    const QList<int> pickedSamples{m_dados->FCLimiar1Amostra, m_dados->FCLimiarAmostra};
    QCOMPARE(pickedSamples, QList<int>({suggestion.limiar1, suggestion.limiar2}));

    // The same with one button, after the proposal of the end of a test.
    m_dados = SimulatedRecord();
    openDialog();
    m_dialog->PrefillProposed();
    QCOMPARE(edit("cpFCLimiar1")->text(), ProposedLimiar1Text(m_dados->FCMaxAtingida));
    QTest::mouseClick(button("btSugerir"), Qt::LeftButton);
    QCOMPARE(QStringList({edit("cpFCLimiar1")->text(), edit("cpFCLimiar2")->text()}), picked);
    QCOMPARE(QList<int>({m_dados->FCLimiar1Amostra, m_dados->FCLimiarAmostra}), pickedSamples);
    QCOMPARE(picked.first(), QString::number(m_dados->Amostras[suggestion.limiar1].FC));
}

void TestThresholdSuggestion::storedOnlyWhenConfirmed()
{
    openDialog();
    button("btSugerir")->click();
    const int limiar1 = edit("cpFCLimiar1")->text().toInt();
    const int limiar2 = edit("cpFCLimiar2")->text().toInt();
    QCOMPARE(m_dados->FCLimiar1, qint16(130));
    QCOMPARE(m_dados->FCLimiar, qint16(150));
    m_messages->answerNext(ui::MessageButton::No); // "Salvar Avaliação?"
    button("btConfirmar")->click();
    QCOMPARE(m_dados->FCLimiar1, qint16(130));
    m_messages->answerNext(ui::MessageButton::Yes);
    button("btConfirmar")->click();
    QCOMPARE(m_messages->takeText(), QString("Salvar Avaliação?"));
    QCOMPARE(m_dados->FCLimiar1, qint16(limiar1));
    QCOMPARE(m_dados->FCLimiar, qint16(limiar2));
}

void TestThresholdSuggestion::noSuggestionWithoutClearBreakpoints()
{
    // Ventilation rising in one straight line.
    for (int k = 1; k <= m_dados->NumAmostras; ++k)
        m_dados->Amostras[k].VE = 10 + 0.5 * k;
    openDialog();
    QVERIFY(!m_dialog->suggestion());
    QVERIFY(!button("btSugerir")->isEnabled());
    QVERIFY(!button("btSugerir")->toolTip().isEmpty());
    for (int x = 0; x < graph()->width(); x += 3)
        QVERIFY(!markedAt(x));
}

void TestThresholdSuggestion::notWhileEditing()
{
    openDialog();
    button("btEditarTabela")->click();
    QVERIFY(!button("btSugerir")->isEnabled());
    m_messages->answerNext(ui::MessageButton::Yes); // "Cancelar alterações na Tabela?"
    button("btCancelarDados")->click();
    QVERIFY(button("btSugerir")->isEnabled());
}

void TestThresholdSuggestion::followsTheCutOff()
{
    openDialog();
    const SuggestedThresholds before = *m_dialog->suggestion();
    // Cutting off the samples from the middle of the second piece on leaves too little of it.
    button("btEditarTabela")->click();
    auto* grid = m_dialog->findChild<QAbstractItemView*>("dbInfo");
    grid->setCurrentIndex(grid->model()->index((before.limiar1 + before.limiar2) / 2, 0));
    m_messages->answerNext(ui::MessageButton::Yes); // "Confirma a exclusão?"
    button("btExcluirRegistros")->click();
    QVERIFY(!m_dialog->suggestion() || m_dialog->suggestion()->limiar2 != before.limiar2);
    QVERIFY(!markedAt(xOfSample(before.limiar2)));
}

QTEST_MAIN(TestThresholdSuggestion)
#include "test_thresholdsuggestion.moc"
