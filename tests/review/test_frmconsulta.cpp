// The evaluation browser on a real database whose evaluations were stored as finished tests.

#include "browserfixture.h"
#include "graphs/frmvisugrafico.h"
#include "graphs/grafico.h"
#include "output/frmexportarcampos.h"
#include "review/browserrules.h"
#include "support/dialogchecks.h"
#include "support/stricttest.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

// These six commands need a current evaluation, so the empty-database test expects every one of
// them to be off.
const QStringList actionButtons{"btImprimir",        "btExpExcel",         "btExpTxt",
                                "btEditarAvaliacao", "btExcluirAvaliacao", "btEditarDados"};

// Finds a table view among the window's children by its object name.
QTableView* Grid(QWidget& window, const char* name)
{
    return Control<QTableView>(&window, name);
}

// Clicks 4 px inside the left edge of the column's header section, halfway down the header. The
// browser reacts to title clicks: the list's titles open the criterion dialog, and the samples'
// titles draw a graph.
void ClickTitle(QTableView* grid, int column)
{
    QHeaderView* header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
}

// Answers the criterion dialog: the operator, the value, then the button.
ModalSteps::Step Answer(int criterion, const QString& value, const char* button)
{
    // Captures by value, so the step can run after the caller returns. The captured button pointer
    // must stay valid until then, which is why criterionDialog keeps buttonName alive in a local.
    return [=](QWidget* window) {
        QCOMPARE(window->windowTitle(), "Critério de Seleção");
        Control<QComboBox>(window, "cpCriterio")->setCurrentIndex(criterion);
        Control<QLineEdit>(window, "cpValor")->setText(value);
        Control<QPushButton>(window, button)->click();
    };
}

} // namespace

// init builds a fresh BrowserStation for each test and cleanup drops it, so stored evaluations and
// criteria do not carry over.
class TestFrmConsulta : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_station.reset(); }

    void emptyDatabaseDisablesEverything();
    void buttonsAndOutputs();
    void columnsFollowTheErgometer_data();
    void columnsFollowTheErgometer();
    void criterionDialog_data();
    void criterionDialog();
    void criteriaCompareNumbersAndDates_data();
    void criteriaCompareNumbersAndDates();
    void unreadableCriteriaKeepTheDialogOpen_data();
    void unreadableCriteriaKeepTheDialogOpen();
    void reopeningDropsTheCriteria();
    void graphLoadsTheSamplesOnce();
    void loadedSamplesAreTheGridRows();
    void moreSamplesThanTheBufferHolds();
    void titlesThatDrawNothing_data();
    void titlesThatDrawNothing();
    void deletingAsksFirst();
    void returnOnTheLastRowAppendsNothing();
    void thresholdsEditedAndStoredAgain();
    void textExportFromTheBrowser();
    void looksAsDesigned();

private:
    std::unique_ptr<BrowserStation> m_station;
};

void TestFrmConsulta::init()
{
    StrictTest::init();
    m_station = std::make_unique<BrowserStation>();
}

// With nothing stored, every action is off, the samples grid is empty and the current evaluation
// is 0.
void TestFrmConsulta::emptyDatabaseDisablesEverything()
{
    auto browser = m_station->browser();
    browser->show();
    for (const QString& name : actionButtons)
        QVERIFY2(!browser->findChild<QWidget*>(name)->isEnabled(), qPrintable(name));
    QVERIFY(!browser->findChild<QWidget*>("btExcluirRegistros")->isEnabled());
    QCOMPARE(Grid(*browser, "dbResultados")->model()->rowCount(), 0);
    QCOMPARE(browser->avaliacaoAtual(), 0);

    // A graph needs an evaluation.
    ClickTitle(Grid(*browser, "dbResultados"), 10);
    QCOMPARE(m_station->messages.takeText(), "Pelo menos uma avaliação deve ser selecionada!");
    QVERIFY(m_station->messages.messages().last().icon == ui::MessageIcon::Error);
    QVERIFY(!browser->visuGrafico().isVisible());
}

void TestFrmConsulta::buttonsAndOutputs()
{
    m_station->store(1, m_station->esteira, 30);
    m_station->store(2, m_station->ciclo, 30);
    {
        // Without output commands their buttons stay off, hints kept.
        auto browser = m_station->browser(false);
        browser->show();
        // Without output callbacks the three output buttons stay off. Editing the data stays on.
        for (const char* name : {"btImprimir", "btExpExcel", "btExpTxt"})
            QVERIFY(!browser->findChild<QWidget*>(name)->isEnabled());
        QCOMPARE(browser->findChild<QWidget*>("btExpTxt")->toolTip(),
                 "Exportar Avaliação para arquivo Texto...");
        QVERIFY(browser->findChild<QWidget*>("btEditarDados")->isEnabled());
    }
    auto browser = m_station->browser();
    browser->show();
    // The newest evaluation is current at first.
    QCOMPARE(browser->avaliacaoAtual(), 2);
    // browser() wires only the two exports, so printing stays off even here.
    QVERIFY(!browser->findChild<QWidget*>("btImprimir")->isEnabled());
    QVERIFY(!browser->findChild<QWidget*>("btExcluirRegistros")->isEnabled());
    // Evaluation 2 is exported to Excel while it is current. Evaluation 1 is then selected and
    // exported as text, and each callback records the number it receives.
    Control<QToolButton>(browser.get(), "btExpExcel")->click();
    QVERIFY(browser->selectAvaliacao(1));
    Control<QToolButton>(browser.get(), "btExpTxt")->click();
    QCOMPARE(m_station->exportedExcel, QList<int>{2});
    QCOMPARE(m_station->exportedText, QList<int>{1});
}

void TestFrmConsulta::columnsFollowTheErgometer_data()
{
    QTest::addColumn<bool>("cycle");
    QTest::newRow("treadmill") << false;
    QTest::newRow("cycle") << true;
}

void TestFrmConsulta::columnsFollowTheErgometer()
{
    QFETCH(bool, cycle);
    m_station->store(1, m_station->esteira, 12);
    m_station->store(2, m_station->ciclo, 18);
    auto browser = m_station->browser();
    browser->show();
    QVERIFY(browser->selectAvaliacao(cycle ? 2 : 1));
    QTableView* samples = Grid(*browser, "dbResultados");
    // One grid row per stored sample: 18 for the cycle evaluation, 12 for the treadmill.
    QCOMPARE(samples->model()->rowCount(), cycle ? 18 : 12);
    // Column 0 is always hidden. Column 4 appears only for the cycle, columns 5 to 9 only for the
    // treadmill, and the other listed columns in both.
    QVERIFY(samples->isColumnHidden(0));
    QCOMPARE(!samples->isColumnHidden(4), cycle);
    for (int position = 5; position <= 9; ++position)
        QCOMPARE(samples->isColumnHidden(position), cycle);
    for (int position : {1, 2, 3, 10, 33, 34})
        QVERIFY(!samples->isColumnHidden(position));
    QCOMPARE(samples->horizontalHeader()->height(), 34);
    QCOMPARE(SampleColumnTitle(3, cycle).second, cycle ? "(W)" : "(Km/h)");
    // The shown stage and time of the last sample, as stored.
    const int last = samples->model()->rowCount() - 1;
    // Samples are taken every 10 s, so the last one is at 12 × 10 s = 02:00 on the treadmill and
    // 18 × 10 s = 03:00 on the cycle.
    QCOMPARE(samples->model()->index(last, 2).data().toString(), cycle ? "03:00" : "02:00");
}

// A stored criterion is the operator's index followed by the value; for example, "0ANA" is
// operator 0 with ANA. An empty "after" means the criterion is removed.
void TestFrmConsulta::criterionDialog_data()
{
    QTest::addColumn<QString>("before"); // the entry for the person's name, empty for none
    QTest::addColumn<QString>("shownValue");
    QTest::addColumn<int>("criterion");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("after");

    // "  paula " with operator 2 is trimmed and upper-cased, giving "2PAULA".
    QTest::newRow("confirmed, trimmed and upper case") << ""
                                                       << "" << 2 << "  paula "
                                                       << "btConfirmar"
                                                       << "2PAULA";
    QTest::newRow("confirmed replaces") << "0ANA"
                                        << "ANA" << 1 << "AN"
                                        << "btConfirmar"
                                        << "1AN";
    QTest::newRow("cancelled keeps the old one") << "0ANA"
                                                 << "ANA" << 3 << "Z"
                                                 << "btCancelar"
                                                 << "0ANA";
    // A blank value removes the criterion even when the dialog is cancelled.
    QTest::newRow("empty value removes even when cancelled") << "0ANA"
                                                             << "ANA" << 0 << "   "
                                                             << "btCancelar"
                                                             << "";
    QTest::newRow("empty value removes when confirmed") << "2PA"
                                                        << "PA" << 2 << ""
                                                        << "btConfirmar"
                                                        << "";
    QTest::newRow("removed") << "2PA"
                             << "PA" << 2 << "PA"
                             << "btRemover"
                             << "";
}

void TestFrmConsulta::criterionDialog()
{
    QFETCH(QString, before);
    QFETCH(QString, shownValue);
    QFETCH(int, criterion);
    QFETCH(QString, value);
    QFETCH(QString, button);
    QFETCH(QString, after);
    m_station->store(1, m_station->esteira, 6);
    auto browser = m_station->browser();
    browser->show();
    // The criteria live in the data module, keyed by component name, so they can be preset before
    // the title click.
    Criteria& criteria = m_station->dm->slCriterios();
    if (!before.isEmpty())
        criteria.set("qAvaliacoesNomeAvaliado", before);

    QString campo;
    QString shown;
    int preselected = -1;
    // Kept in a local so the pointer passed to Answer stays valid while the step runs.
    const QByteArray buttonName = button.toLatin1();
    // The step records what the dialog shows before answering it.
    ModalSteps steps({[&](QWidget* window) {
        campo = Control<QLineEdit>(window, "cpCampo")->text();
        shown = Control<QLineEdit>(window, "cpValor")->text();
        preselected = Control<QComboBox>(window, "cpCriterio")->currentIndex();
        Answer(criterion, value, buttonName.constData())(window);
    }});
    // List column 1 is the person's name, which the dialog's field shows as "Avaliado".
    ClickTitle(Grid(*browser, "dbAvaliacoes"), 1);
    QCOMPARE(steps.done(), 1);
    QCOMPARE(campo, "Avaliado");
    QCOMPARE(shown, shownValue);
    // The operator preselected is the first character of the stored criterion, or 0 when there is
    // none.
    QCOMPARE(preselected, before.isEmpty() ? 0 : before.left(1).toInt());
    QCOMPARE(criteria.value("qAvaliacoesNomeAvaliado"), after);
}

void TestFrmConsulta::criteriaCompareNumbersAndDates_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("criterion");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<int>>("listed");

    // Ages 9, 30 and 100; dates 01/04/2024, 14/03/2024 and 20/01/2023.
    QTest::newRow("age at least 30") << 12 << 3 << "30" << QList<int>{2, 3};
    QTest::newRow("age at most 30") << 12 << 4 << "30" << QList<int>{1, 2};
    QTest::newRow("age equal 9") << 12 << 0 << "9" << QList<int>{1};
    // Dates are compared as dates, not as text. Only 01/04/2024 is on or after 15/03/2024.
    QTest::newRow("date at least") << 11 << 3 << "15/03/2024" << QList<int>{1};
    QTest::newRow("date at most") << 11 << 4 << "14/03/2024" << QList<int>{2, 3};
    // Starts-with compares the shown text, so "20/01" matches only 20/01/2023.
    QTest::newRow("date starts with, as shown") << 11 << 1 << "20/01" << QList<int>{3};
}

void TestFrmConsulta::criteriaCompareNumbersAndDates()
{
    QFETCH(int, column);
    QFETCH(int, criterion);
    QFETCH(QString, value);
    QFETCH(QList<int>, listed);
    m_station->store(1, m_station->esteira, 6, 9, QDate(2024, 4, 1));
    m_station->store(2, m_station->esteira, 6, 30, QDate(2024, 3, 14));
    m_station->store(3, m_station->esteira, 6, 100, QDate(2023, 1, 20));
    auto browser = m_station->browser();
    browser->show();
    ModalSteps steps({Answer(criterion, value, "btConfirmar")});
    ClickTitle(Grid(*browser, "dbAvaliacoes"), column);
    QCOMPARE(steps.done(), 1);
    QCOMPARE(m_station->listed(), listed);
    // The samples grid follows the evaluation now current.
    QVERIFY(listed.contains(browser->avaliacaoAtual()));
    QCOMPARE(m_station->dm->qAvaliacoesDados()->value(0, "Avaliacao").toInt(), browser->avaliacaoAtual());
}

void TestFrmConsulta::unreadableCriteriaKeepTheDialogOpen_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("criterion");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");   // empty: taken at once
    QTest::addColumn<QString>("corrected"); // then typed instead, and taken

    // The texts are compared verbatim, including the \r break.
    const QString date = "O valor informado para Data não é uma data válida!\r"
                         "Informe o dia no formato dd/mm/aaaa (por exemplo 14/03/2024).";
    const QString number = "O valor informado para %1 não é um número válido!\r"
                           "Use a vírgula como separador decimal (por exemplo 63,5).";
    // A refused value leaves the dialog open. The corrected value is then typed into the same
    // dialog and accepted.
    QTest::newRow("a day February lacks") << 11 << 0 << "31/02/2024" << date << "29/02/2024";
    // A one-digit month is refused, because the day must be written as dd/mm/aaaa.
    QTest::newRow("the month in one digit") << 11 << 3 << "14/3/2024" << date << "14/03/2024";
    QTest::newRow("a date in words") << 11 << 4 << "MARCO" << date << "31/03/2024";
    // A decimal point is refused, because the comma is the separator. %1 is the field's caption.
    QTest::newRow("a decimal point") << 14 << 3 << "63.5" << number.arg("Peso") << "63,5";
    QTest::newRow("an age in words") << 12 << 0 << "TRINTA" << number.arg("Idade") << "30";
    // Starts-with and contains compare the shown text, which any value is.
    QTest::newRow("a date's beginning") << 11 << 1 << "14/3"
                                        << ""
                                        << "";
    // With starts-with or contains, the "corrected" column is never used, because the first value
    // is already accepted.
    QTest::newRow("a weight's fragment") << 14 << 2 << "63.5"
                                         << ""
                                         << "";
}

void TestFrmConsulta::unreadableCriteriaKeepTheDialogOpen()
{
    QFETCH(int, column);
    QFETCH(int, criterion);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, corrected);
    m_station->store(1, m_station->esteira, 6, 30, QDate(2024, 3, 14));
    m_station->store(2, m_station->esteira, 6, 40, QDate(2024, 4, 1));
    auto browser = m_station->browser();
    browser->show();
    const TableModel& list = *m_station->dm->qAvaliacoes();
    // The criterion's key is the component name of the field shown in that column.
    const QString name = list.componentName(list.fieldAt(column).name);
    // Only messages shown after this count are checked for the "Atenção" caption.
    const qsizetype before = m_station->messages.messages().size();

    bool stayedOpen = false;
    ModalSteps steps({[&](QWidget* window) {
        Answer(criterion, value, "btConfirmar")(window);
        // If the dialog is still visible after Confirm, the value was refused.
        stayedOpen = window->isVisible();
        if (stayedOpen)
            Answer(criterion, corrected, "btConfirmar")(window);
    }});
    ClickTitle(Grid(*browser, "dbAvaliacoes"), column);
    QCOMPARE(steps.done(), 1);
    QCOMPARE(stayedOpen, !message.isEmpty());
    for (const ui::Message& m : m_station->messages.messages().mid(before))
        QCOMPARE(m.caption, "Atenção");
    QCOMPARE(m_station->messages.takeTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    // The stored criterion is the operator's index followed by the value that was finally
    // accepted.
    QCOMPARE(m_station->dm->slCriterios().value(name),
             QString::number(criterion) + (message.isEmpty() ? value : corrected));
}

// Criteria are set while the first browser is open and are gone once it is destroyed at the end of
// the block.
void TestFrmConsulta::reopeningDropsTheCriteria()
{
    m_station->store(1, m_station->esteira, 6, 9);
    m_station->store(2, m_station->esteira, 6, 40);
    {
        auto browser = m_station->browser();
        browser->show();
        ModalSteps steps({Answer(3, "30", "btConfirmar")});
        ClickTitle(Grid(*browser, "dbAvaliacoes"), 12);
        QCOMPARE(m_station->listed(), QList<int>{2});
    }
    QVERIFY(m_station->dm->slCriterios().isEmpty());
    auto browser = m_station->browser();
    // A browser built afterwards lists both evaluations again without being shown.
    QCOMPARE(m_station->listed(), QList<int>({1, 2}));
}

// Evaluation 2 is the newest, so it is current when the browser opens. Its 25 samples are loaded
// by the first graph request.
void TestFrmConsulta::graphLoadsTheSamplesOnce()
{
    m_station->store(1, m_station->esteira, 40);
    m_station->store(2, m_station->ciclo, 25);
    auto browser = m_station->browser();
    browser->show();
    QTableView* samples = Grid(*browser, "dbResultados");
    // Drawing the FC column loads the current evaluation's samples into the buffer.
    ClickTitle(samples, 15); // FC
    QCOMPARE(browser->loadsDone(), 1);
    QVERIFY(browser->visuGrafico().isVisible());
    QCOMPARE(browser->dados().NumAmostras, 25);
    QCOMPARE(browser->grafico().vertical.series[1].code, quint16(VarFC));
    // A second title on the same evaluation reuses the loaded samples, and series[1] switches to
    // the load.
    ClickTitle(samples, 3); // the same evaluation again
    QCOMPARE(browser->loadsDone(), 1);
    QCOMPARE(browser->grafico().vertical.series[1].title, "Carga");
    QCOMPARE(browser->grafico().vertical.series[1].shortName, "(W)");
    QVERIFY(browser->visuGrafico().picture() != QImage());

    // Selecting another evaluation forces a new load, which is counted here as the second.
    QVERIFY(browser->selectAvaliacao(1));
    ClickTitle(samples, 3);
    QCOMPARE(browser->loadsDone(), 2);
    QCOMPARE(browser->dados().NumAmostras, 40);
    QCOMPARE(browser->grafico().vertical.series[1].shortName, "(Km/h)");
}

void TestFrmConsulta::loadedSamplesAreTheGridRows()
{
    // Every stored quantity distinct (FillSample), pVO2CARGA worked out from VO2Maximo.
    m_station->addEvaluation(1, 30, false);
    m_station->addEvaluation(2, 20, true);
    auto browser = m_station->browser();
    browser->show();
    auto stored = std::make_unique<TDados>();
    for (int n : {1, 2}) {
        QVERIFY(browser->selectAvaliacao(n));
        QVERIFY(browser->CarregarAmostras());
        QVERIFY(m_station->dm->LoadSamples(n, *stored));
        QCOMPARE(browser->dados().NumAmostras, stored->NumAmostras);
        // Every slot from -1 to MaxAmostras is compared, so slots past NumAmostras must also match
        // what LoadSamples gives.
        for (int k = -1; k <= MaxAmostras; ++k)
            if (!(browser->dados().Amostras[k] == stored->Amostras[k]))
                QFAIL(qPrintable(QStringLiteral("evaluation %1, sample %2 differs").arg(n).arg(k)));
    }

    // The buffer is filled from the rows the grid shows, not from a second reading of the database.
    RawDb(m_station->paths.databaseFile).exec("UPDATE AVALIACOESDADOS SET VE = 99 WHERE Avaliacao = 2");
    QVERIFY(browser->CarregarAmostras());
    QCOMPARE(browser->dados().Amostras[3].VE, 8.003);
    QCOMPARE(m_station->dm->qAvaliacoesDados()->value(2, "VE").toDouble(), 8.003);
}

void TestFrmConsulta::moreSamplesThanTheBufferHolds()
{
    m_station->store(1, m_station->esteira, 3);
    {
        // A foreign database may hold more samples than an evaluation can have.
        RawDb raw(m_station->paths.databaseFile);
        // Adds SeqAmostra 4 to 17281 after the 3 stored samples, making 17281 rows in all.
        raw.exec("WITH RECURSIVE n(k) AS (SELECT 4 UNION ALL SELECT k + 1 FROM n WHERE k < 17281) "
                 "INSERT INTO AVALIACOESDADOS (Avaliacao, SeqAmostra, TempoTotal, FC) SELECT 1, k, 10 * k, "
                 "120 FROM n");
    }
    // The refresh makes the browser's queries see the rows added through the raw connection.
    QVERIFY(m_station->dm->refresh(Table::Avaliacoes));
    auto browser = m_station->browser();
    browser->show();
    QCOMPARE(Grid(*browser, "dbResultados")->model()->rowCount(), 17281);
    ClickTitle(Grid(*browser, "dbResultados"), 15);
    QCOMPARE(m_station->messages.takeText(),
             "Limite de sobreposição atingido!\rSelecione menos avaliações e tente novamente");
    QCOMPARE(m_station->messages.messages().last().caption, ui::ApplicationTitle());
    // The load stops at MaxAmostras samples and nothing is drawn.
    QCOMPARE(browser->dados().NumAmostras, MaxAmostras);
    // Nothing is drawn from the partial load, and the next request tries again.
    ClickTitle(Grid(*browser, "dbResultados"), 15);
    QCOMPARE(m_station->messages.takeText(),
             "Limite de sobreposição atingido!\rSelecione menos avaliações e tente novamente");
    // A failed load is not kept, so the second request loads again and the count becomes 2.
    QCOMPARE(browser->loadsDone(), 2);
}

void TestFrmConsulta::titlesThatDrawNothing_data()
{
    QTest::addColumn<int>("position");
    // Stage, time and % FC Limiar2 are titles that draw nothing: they load nothing, open no graph
    // and show no message.
    QTest::newRow("Estágio") << 1;
    QTest::newRow("Tempo") << 2;
    QTest::newRow("% FC Limiar2") << 34;
}

void TestFrmConsulta::titlesThatDrawNothing()
{
    QFETCH(int, position);
    m_station->store(1, m_station->esteira, 10);
    auto browser = m_station->browser();
    browser->show();
    const qsizetype shown = m_station->messages.messages().size();
    ClickTitle(Grid(*browser, "dbResultados"), position);
    QCOMPARE(browser->loadsDone(), 0);
    QVERIFY(!browser->visuGrafico().isVisible());
    QCOMPARE(m_station->messages.messages().size(), shown);
}

void TestFrmConsulta::deletingAsksFirst()
{
    m_station->store(1, m_station->esteira, 10);
    m_station->store(2, m_station->ciclo, 12);
    m_station->store(3, m_station->esteira, 14);
    auto browser = m_station->browser();
    browser->show();
    QVERIFY(browser->selectAvaliacao(2));
    // A snapshot of evaluation 2 as stored, used to show that answering No changes nothing.
    const QVariantList before = EvaluationSnapshot(m_station->paths.databaseFile, 2);

    m_station->messages.answerNext(ui::MessageButton::No);
    // The Delete key on the evaluations grid asks the same question as the delete button.
    QTest::keyClick(Grid(*browser, "dbAvaliacoes"), Qt::Key_Delete);
    QCOMPARE(m_station->messages.takeText(), "Deseja realmente Excluir a Avaliação 2?");
    QCOMPARE(m_station->messages.messages().last().buttons,
             ui::MessageButtons(ui::MessageButton::Yes | ui::MessageButton::No));
    QCOMPARE(EvaluationSnapshot(m_station->paths.databaseFile, 2), before);
    QCOMPARE(m_station->listed(), QList<int>({1, 2, 3}));

    m_station->messages.answerNext(ui::MessageButton::Yes);
    Control<QPushButton>(browser.get(), "btExcluirAvaliacao")->click();
    QVERIFY(EvaluationSnapshot(m_station->paths.databaseFile, 2).isEmpty());
    QCOMPARE(m_station->listed(), QList<int>({1, 3}));
    // The evaluation in its place is current, its samples shown.
    QCOMPARE(browser->avaliacaoAtual(), 3);
    QCOMPARE(Grid(*browser, "dbResultados")->model()->rowCount(), 14);
    QVERIFY(m_station->progress.calls.contains("caption:Excluindo..."));
}

void TestFrmConsulta::returnOnTheLastRowAppendsNothing()
{
    m_station->store(1, m_station->esteira, 3);
    auto browser = m_station->browser();
    browser->show();
    QTableView* samples = Grid(*browser, "dbResultados");
    samples->setFocus();
    // Row 1 of the 3 sample rows, in column 10.
    samples->setCurrentIndex(samples->model()->index(1, 10));
    const qsizetype shown = m_station->messages.messages().size();
    // Return moves down one row, onto the last one.
    QTest::keyClick(samples, Qt::Key_Return);
    QCOMPARE(samples->currentIndex().row(), 2);
    // On the last row, these keys neither move, append nor delete, and no messages appear.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Insert, Qt::Key_Delete})
        QTest::keyClick(samples, key);
    QCOMPARE(samples->currentIndex().row(), 2);
    QCOMPARE(samples->model()->rowCount(), 3);
    QCOMPARE(m_station->messages.messages().size(), shown);
    QCOMPARE(m_station->listed(), QList<int>{1});
}

void TestFrmConsulta::thresholdsEditedAndStoredAgain()
{
    m_station->store(1, m_station->esteira, 30);
    m_station->store(2, m_station->esteira, 30);
    auto browser = m_station->browser();
    browser->show();
    QVERIFY(browser->selectAvaliacao(1));
    // The threshold dialog opened by btEditarDados. Limiar 1 is stored in FCLimiar1 and Limiar 2
    // in FCLimiar.
    ModalSteps steps({[](QWidget* window) {
        QCOMPARE(window->objectName(), "frmFCLimiar");
        Control<QLineEdit>(window, "cpFCLimiar1")->setText("120");
        Control<QLineEdit>(window, "cpFCLimiar2")->setText("125");
        Control<QPushButton>(window, "btConfirmar")->click();
    }});
    // "Salvar Avaliação?" is answered Yes, and the success message for evaluation 1 is expected.
    m_station->messages.answerNext(ui::MessageButton::Yes); // "Salvar Avaliação?"
    m_station->messages.expect(QStringLiteral("Avaliação 1 foi salva com sucesso!"));
    Control<QPushButton>(browser.get(), "btEditarDados")->click();
    QCOMPARE(steps.done(), 1);
    RawDb raw(m_station->paths.databaseFile);
    // The evaluation is stored again in place: there are still two evaluations, and evaluation 1
    // keeps its 30 samples.
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM AVALIACOES").toInt(), 2);
    QCOMPARE(raw.scalar("SELECT FCLimiar FROM AVALIACOES WHERE Avaliacao = 1").toInt(), 125);
    QCOMPARE(raw.scalar("SELECT FCLimiar1 FROM AVALIACOES WHERE Avaliacao = 1").toInt(), 120);
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM AVALIACOESDADOS WHERE Avaliacao = 1").toInt(), 30);
    QCOMPARE(browser->avaliacaoAtual(), 1);
    QVERIFY(Grid(*browser, "dbAvaliacoes")->isEnabled());
}

void TestFrmConsulta::textExportFromTheBrowser()
{
    m_station->store(1, m_station->esteira, 5);
    m_station->store(2, m_station->ciclo, 3);
    BrowserOutputs outputs;
    // This export is the real text export rather than a recorder.
    outputs.exportarTexto = [](TfrmConsulta& browser, int avaliacao) {
        ExportarTexto(browser.dm(), avaliacao, &browser);
    };
    TfrmConsulta browser(*m_station->dm, *m_station->buffer, m_station->services, outputs);
    browser.show();
    QVERIFY(browser.selectAvaliacao(2));
    const QString path = m_station->root.filePath("consulta.txt");
    // The path given to the save dialog.
    m_station->saveAnswers = {path};
    ModalSteps confirm({[](QWidget* window) { Control<QPushButton>(window, "btConfirmar")->click(); }});
    Control<QToolButton>(&browser, "btExpTxt")->click();
    QCOMPARE(confirm.done(), 1);
    // The file name offered is built from the evaluation's number.
    QCOMPARE(m_station->saveRequests.first().fileName, "Aerion70-Avaliação2");
    const QStringList lines = QString::fromUtf8(ReadFile(path)).split("\r\n");
    // The header lines, the titles, the units and the three samples of evaluation 2.
    QVERIFY2(lines.size() >= 9, qPrintable(lines.join('|')));
    QVERIFY(lines.join('\n').contains("ANA PAULA"));
    // The last item after splitting is what follows the final CRLF. The line before it is the
    // third sample, at 3 × 10 s = 00:30.
    QCOMPARE(lines[lines.size() - 2].split('\t').first(), "00:30");
}

// With AERION_SHOTS_DIR set, the browser with a treadmill and a cycle evaluation, a criterion
// applied, the criterion dialog and a graph are saved there.
void TestFrmConsulta::looksAsDesigned()
{
    m_station->store(1, m_station->esteira, 60, 9);
    m_station->store(2, m_station->ciclo, 54, 40);
    m_station->store(3, m_station->esteira, 40, 52);
    auto browser = m_station->browser();
    browser->resize(1150, 720);
    browser->show();
    QVERIFY(QTest::qWaitForWindowExposed(browser.get()));
    // No English text may appear in the browser.
    QCOMPARE(EnglishTexts(*browser), QStringList());
    QVERIFY(browser->selectAvaliacao(1));
    SaveShot(*browser, "frmConsulta-esteira");
    QVERIFY(browser->selectAvaliacao(2));
    SaveShot(*browser, "frmConsulta-ciclo");

    // Operator 3 (at least) with 30 on the age column keeps evaluations 2 (40) and 3 (52).
    ModalSteps steps({[](QWidget* window) {
        Control<QComboBox>(window, "cpCriterio")->setCurrentIndex(3);
        Control<QLineEdit>(window, "cpValor")->setText("30");
        SaveShot(*window, "frmCriterios");
        QCOMPARE(EnglishTexts(*window), QStringList());
        Control<QPushButton>(window, "btConfirmar")->click();
    }});
    ClickTitle(Grid(*browser, "dbAvaliacoes"), 12);
    QCOMPARE(m_station->listed(), QList<int>({2, 3}));
    SaveShot(*browser, "frmConsulta-criterio");

    // Column 10 opens the graph that is saved as the VE shot.
    ClickTitle(Grid(*browser, "dbResultados"), 10);
    QVERIFY(QTest::qWaitForWindowExposed(&browser->visuGrafico()));
    SaveShot(browser->visuGrafico(), "frmVisuGrafico-VE");
}

QTEST_MAIN(TestFrmConsulta)
#include "test_frmconsulta.moc"
