// Editing a stored evaluation's header: the loads derived again from the protocol, the dialog's
// checks, and the evaluation stored again in place.

#include "browserfixture.h"
#include "evaluationform/evaluationchoices.h"
#include "review/editingrules.h"
#include "review/frmeditaravaliacao.h"
#include "support/dialogchecks.h"
#include "support/stricttest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>

namespace {

// One sample of a protocol of two 60-s stages, recalculated.
struct Recalculated
{
    int estagio;
    double carga;
    double cargaKgfm;
    double inclinacao;
    double vo2;
};

// Builds a one-sample record weighing 60 at `tempoTotal` seconds, lets RecalcularCargas fill in
// stage and loads from `protocolo`, and returns sample 1's values. The weight 60 matches the /60
// in the table's VO2 examples.
Recalculated RecalculatedSample(const TProtocolo& protocolo, const QString& individuo, int tempoTotal)
{
    auto dados = std::make_unique<TDados>();
    dados->Peso = 60;
    dados->Individuo = individuo;
    dados->NumAmostras = 1;
    // Samples are numbered from 1, so NumAmostras = 1 covers Amostras[1] only.
    dados->Amostras[1].TempoTotal = tempoTotal;
    RecalcularCargas(*dados, protocolo);
    const TAmostra& a = dados->Amostras[1];
    // VO2 is rounded to two decimals so it compares exactly with the table, e.g. 24.6049 becomes
    // 2460.49, then 2460, then 24.6.
    return {a.Estagio, a.Carga, a.CargaKgfm, a.Inclinacao, std::round(a.VO2RelCarga * 100) / 100};
}

} // namespace

// Qt test case for the evaluation editor: pure checks of load recalculation and index formatting,
// then dialog runs opened from the browser against a fresh station's database.
class TestFrmEditarAvaliacao : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_station.reset(); }

    void loadsFromTheProtocol_data();
    void loadsFromTheProtocol();
    void stagesAdvanceOnePerSample();
    void zeroCadenceIsFlagged();
    void correctionIndexText_data();
    void correctionIndexText();

    void showsTheStoredHeader();
    void untouchedSaveKeepsTheEvaluation();
    void changedProtocolDerivesTheSamplesAgain();
    void veCorrectionAndCyclistKept();
    void checks_data();
    void checks();
    void cancelChangesNothing();

private:
    // Opens the editor from the browser for evaluation n and runs `inDialog` on it.
    void edit(int n, const std::function<void(QWidget*)>& inDialog);

    // Made anew in init and dropped in cleanup, so each test starts from an empty station and
    // database.
    std::unique_ptr<BrowserStation> m_station;
};

void TestFrmEditarAvaliacao::init()
{
    StrictTest::init();
    m_station = std::make_unique<BrowserStation>();
}

void TestFrmEditarAvaliacao::edit(int n, const std::function<void(QWidget*)>& inDialog)
{
    auto browser = m_station->browser();
    browser->show();
    QVERIFY(browser->selectAvaliacao(n));
    // The step is registered before the click because the dialog runs modally inside click(); when
    // click() returns, done() tells whether it ran.
    ModalSteps steps({[&](QWidget* window) {
        QCOMPARE(window->objectName(), "frmEditarAvaliacao");
        QCOMPARE(window->windowTitle(), "Editar Avaliação");
        inDialog(window);
    }});
    Control<QPushButton>(browser.get(), "btEditarAvaliacao")->click();
    QCOMPARE(steps.done(), 1);
    // The browser's selection must still be on n after the dialog closes.
    QCOMPARE(browser->avaliacaoAtual(), n);
}

void TestFrmEditarAvaliacao::loadsFromTheProtocol_data()
{
    QTest::addColumn<QChar>("ergometro");
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<QString>("individuo");
    QTest::addColumn<double>("carga");
    QTest::addColumn<double>("cargaKgfm");
    QTest::addColumn<double>("vo2");

    // 10 km/h at 2 % for 300 s: (0.85 x (0.525542 + 31.63 + 2.209) + 2.8) x 1.025.
    QTest::newRow("treadmill") << QChar(u'E') << "km/h"
                               << "ATIVO/ATLETA" << 10.0 << 0.0 << 32.81;
    // 2 kgf at 50 rpm: 98 W; (12 x 98 + 300) / 60.
    QTest::newRow("cycle in kgfm") << QChar(u'C') << "kgfm"
                                   << "SEDENTÁRIO" << 98.0 << 2.0 << 24.6;
    // 150 W at 50 rpm: 3.06 kgf; a cyclist's 12 x 150 / 60.
    QTest::newRow("cycle in watts, cyclist") << QChar(u'C') << "W"
                                             << "CICLISTA" << 150.0 << 150 / 0.98 / 50 << 30.0;
}

void TestFrmEditarAvaliacao::loadsFromTheProtocol()
{
    QFETCH(QChar, ergometro);
    QFETCH(QString, unidade);
    QFETCH(QString, individuo);
    QFETCH(double, carga);
    QFETCH(double, cargaKgfm);
    QFETCH(double, vo2);
    // Two 60-s stages, as the data rows' comments assume; stage 1 is then replaced with the row's
    // own loads.
    TProtocolo p = RegularProtocol(ergometro, unidade, 2, 60, 50);
    // The 2 in this stage comes back as the treadmill's 2 % inclination, while the cycle's
    // inclination reads 0. The treadmill gets 0 where the cycle rows get 50.
    p.Estagios[1] = {60, 60, carga, cargaKgfm, 0, ergometro == u'E' ? 0 : 50, 2, 0};
    if (unidade == QLatin1String("kgfm"))
        p.Estagios[1].Carga = 0;                                        // the brake load is what counts
    // 300 − 240 = 60 s is stage 1's end. A stage's end second still counts inside it, as stage k
    // ending at 30k s in changedProtocolDerivesTheSamplesAgain.
    const Recalculated r = RecalculatedSample(p, individuo, 300 - 240); // within stage 1
    QCOMPARE(r.estagio, 1);
    QCOMPARE(r.carga, carga);
    // A tolerance is needed because 150 / 0.98 / 50 ≈ 3.0612 is not exact in binary.
    QVERIFY(std::abs(r.cargaKgfm - cargaKgfm) < 1e-9);
    QCOMPARE(r.inclinacao, ergometro == u'E' ? 2.0 : 0.0);
    if (ergometro == u'E') {
        // The treadmill's VO2 grows with the elapsed time: the example is at 300 s.
        auto dados = std::make_unique<TDados>();
        dados->NumAmostras = 1;
        dados->Amostras[1].TempoTotal = 300;
        // Stretching stage 1 to 300 s keeps the sample at 300 s inside it, where the row's 32.81
        // was worked out.
        p.Estagios[1].DuracaoFim = 300;
        RecalcularCargas(*dados, p);
        QCOMPARE(std::round(dados->Amostras[1].VO2RelCarga * 100) / 100, vo2);
    } else {
        QCOMPARE(r.vo2, vo2);
    }
}

void TestFrmEditarAvaliacao::stagesAdvanceOnePerSample()
{
    // Stages of 30 s, samples every 60 s: the stage still advances by one per sample only, and
    // past the last stage the loads are those of an empty stage.
    const TProtocolo p = RegularProtocol(u'E', "km/h", 3, 30);
    auto dados = std::make_unique<TDados>();
    dados->NumAmostras = 6;
    for (int k = 1; k <= 6; ++k)
        dados->Amostras[k].TempoTotal = 60 * k;
    // A false return means no flag; the cycle with zero cadence below returns true.
    QVERIFY(!RecalcularCargas(*dados, p));
    QList<int> stages;
    QList<double> loads;
    for (int k = 1; k <= 6; ++k) {
        stages.append(dados->Amostras[k].Estagio);
        loads.append(dados->Amostras[k].Carga);
    }
    // Sample 1 at 60 s ends stage 2 (stages end at 30, 60 and 90 s). Sample 2 at 120 s reaches
    // stage 3, not 4: one stage per sample.
    QCOMPARE(stages, QList<int>({2, 3, 4, 5, 6, 7}));
    // Stages 4 to 7 lie past the protocol's three, so their load is 0.
    QCOMPARE(loads, QList<double>({6, 7, 0, 0, 0, 0}));

    // Far past the record's 240 stages nothing beyond them is read.
    dados->NumAmostras = 300;
    for (int k = 1; k <= 300; ++k)
        dados->Amostras[k].TempoTotal = 60 * k;
    RecalcularCargas(*dados, p);
    // Sample 300 is in stage 301, beyond the 240 stages, and its load still reads 0.
    QCOMPARE(dados->Amostras[300].Estagio, 301);
    QCOMPARE(dados->Amostras[300].Carga, 0.0);
}

void TestFrmEditarAvaliacao::zeroCadenceIsFlagged()
{
    // Same as the cycle rows above, but with 0 where they pass 50.
    TProtocolo p = RegularProtocol(u'C', "W", 2, 60, 0);
    auto dados = std::make_unique<TDados>();
    dados->Peso = 70;
    dados->NumAmostras = 2;
    dados->Amostras[1].TempoTotal = 30;
    dados->Amostras[2].TempoTotal = 90;
    // True reports the zero cadence.
    QVERIFY(RecalcularCargas(*dados, p));
    QCOMPARE(dados->Amostras[2].Carga, 75.0);
    // The watt load is still set while the kgf value stays 0. The rows above derive kgf by
    // dividing by the cadence, e.g. 150 / 0.98 / 50.
    QCOMPARE(dados->Amostras[2].CargaKgfm, 0.0);
}

void TestFrmEditarAvaliacao::correctionIndexText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // ICVEText shows six decimals with a comma.
    QTest::newRow("one") << "1"
                         << "1,000000";
    // 1,0000005 rounds up at the sixth decimal.
    QTest::newRow("rounded") << "1,0000005"
                             << "1,000001";
    // A point is not read as the decimal separator, so this shows as zero, like the empty text.
    QTest::newRow("not a number") << "1.5"
                                  << "0,000000";
    QTest::newRow("empty") << ""
                           << "0,000000";
}

void TestFrmEditarAvaliacao::correctionIndexText()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QCOMPARE(ICVEText(typed), shown);
}

void TestFrmEditarAvaliacao::showsTheStoredHeader()
{
    // Evaluation 1 on the treadmill protocol with 20 samples; the third argument is the sample
    // count, as the 40 and 20 rows counted below show.
    m_station->store(1, m_station->esteira, 20);
    edit(1, [](QWidget* window) {
        QCOMPARE(Control<QLineEdit>(window, "cpAvaliacao")->text(), "1");
        QCOMPARE(Control<QLineEdit>(window, "cpData")->text(), "20/05/2024");
        QCOMPARE(Control<QComboBox>(window, "cpAvaliador")->currentText(), "MARTA REIS");
        QCOMPARE(Control<QComboBox>(window, "cpNome")->currentText(), "ANA PAULA");
        QCOMPARE(Control<QComboBox>(window, "cpApelido")->currentText(), "ANINHA");
        QCOMPARE(Control<QLineEdit>(window, "cpSexo")->text(), "FEMININO");
        QCOMPARE(Control<QLineEdit>(window, "cpAltura")->text(), "1,68");
        QCOMPARE(Control<QLineEdit>(window, "cpPeso")->text(), "70,0");
        QCOMPARE(Control<QLineEdit>(window, "cpGordura")->text(), "15,0");
        QCOMPARE(Control<QComboBox>(window, "cpIndividuo")->currentText(), "ATIVO/ATLETA");
        QCOMPARE(Control<QComboBox>(window, "cpGrupoNome")->currentText(), "SUB-20");
        QCOMPARE(Control<QComboBox>(window, "cpTemporada")->currentText(), "2024");
        QCOMPARE(Control<QComboBox>(window, "cpProtocoloNome")->currentText(), "ESTEIRA RAMPA");
        QCOMPARE(Control<QLineEdit>(window, "cpICVE")->text(), "1,000000");
        QCOMPARE(Control<QPlainTextEdit>(window, "cpObs")->toPlainText(), "SEM QUEIXAS");
        // No English text may remain in the dialog.
        QCOMPARE(EnglishTexts(*window), QStringList());
        SaveShot(*window, "frmEditarAvaliacao");
        // Cancelling closes the modal dialog, so edit() sees its one step done.
        Control<QPushButton>(window, "btCancelar")->click();
    });
}

void TestFrmEditarAvaliacao::untouchedSaveKeepsTheEvaluation()
{
    m_station->store(1, m_station->esteira, 40);
    m_station->store(2, m_station->esteira, 20);
    // Counts the questions asked so far, so the save's own question can be told apart.
    const int questions = m_station->questions;
    m_station->messages.expect(QStringLiteral("Avaliação 1 foi salva com sucesso!"));
    edit(1, [](QWidget* window) { Control<QPushButton>(window, "btSalvar")->click(); });
    // Saving asks exactly one question.
    QCOMPARE(m_station->questions, questions + 1);
    RawDb raw(m_station->paths.databaseFile);
    // Still one row for evaluation 1: the edit stores in place instead of adding a row.
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM AVALIACOES WHERE Avaliacao = 1").toInt(), 1);
    const QVariantList row = raw.column(
        "SELECT FCLimiar1 || ' ' || FCLimiar1Amostra || ' ' || FCLimiar || ' ' || FCLimiarAmostra || ' ' "
        "|| Peso || ' ' || Grupo || ' ' || Protocolo || ' ' || Observacao FROM AVALIACOES WHERE Avaliacao = "
        "1");
    // Thresholds, weight, group and protocol come back unchanged. Observacao holds the note and
    // the index together, joined by "|".
    QCOMPARE(row, QVariantList{"130 20 150 30 70.0 1 1 SEM QUEIXAS|0,027000"});
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM AVALIACOESDADOS WHERE Avaliacao = 1").toInt(), 40);
    // Neither evaluation's samples are touched by a header save without a protocol change.
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM AVALIACOESDADOS WHERE Avaliacao = 2").toInt(), 20);
}

void TestFrmEditarAvaliacao::changedProtocolDerivesTheSamplesAgain()
{
    // Protocol 3: stages of 30 s from 8 km/h, 1 km/h more each.
    TProtocolo curto = RegularProtocol(u'E', "km/h", 12, 30);
    curto.Protocolo = 3;
    curto.Nome = QStringLiteral("ESTEIRA CURTO");
    // Stage loads run 8 to 19 km/h.
    for (int s = 1; s <= 12; ++s)
        curto.Estagios[s].Carga = 7 + s;
    QVERIFY(m_station->dm->SaveProtocolo(curto, true));
    m_station->store(1, m_station->esteira, 12);
    m_station->messages.expect(QStringLiteral("Avaliação 1 foi salva com sucesso!"));
    edit(1, [](QWidget* window) {
        auto* protocolo = Control<QComboBox>(window, "cpProtocolo");
        protocolo->setCurrentIndex(protocolo->findText("3"));
        // setCurrentIndex does not emit activated, which Qt sends only on user selection. It is
        // emitted here so the dialog reacts as to a user's pick and fills in the protocol name.
        emit protocolo->activated(protocolo->currentIndex());
        QCOMPARE(Control<QComboBox>(window, "cpProtocoloNome")->currentText(), "ESTEIRA CURTO");
        Control<QPushButton>(window, "btSalvar")->click();
    });
    RawDb raw(m_station->paths.databaseFile);
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM AVALIACOES").toInt(), 1);
    QCOMPARE(raw.scalar("SELECT Protocolo FROM AVALIACOES").toInt(), 3);
    // Samples every 10 s: stage k ends at 30 k s.
    QCOMPARE(raw.column("SELECT Estagio FROM AVALIACOESDADOS ORDER BY SeqAmostra"),
             QVariantList({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}));
    // Sample 1 is in stage 1 (8 km/h), sample 4 in stage 2 (9 km/h) and sample 12 in stage 4 (7 +
    // 4 = 11 km/h).
    QCOMPARE(
        raw.column("SELECT Carga FROM AVALIACOESDADOS WHERE SeqAmostra IN (1, 4, 12) ORDER BY SeqAmostra"),
        QVariantList({8.0, 9.0, 11.0}));
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM AVALIACOESDADOS").toInt(), 12);
}

void TestFrmEditarAvaliacao::veCorrectionAndCyclistKept()
{
    m_station->store(2, m_station->ciclo, 10);
    RawDb raw(m_station->paths.databaseFile);
    raw.exec("UPDATE AVALIACOES SET Individuo = 'CICLISTA'");
    // The change is made behind the data module's back, so it is refreshed before the dialog reads
    // it.
    QVERIFY(m_station->dm->refresh(Table::Avaliacoes));
    // Sample 5's VE before the edit, to check the correction against.
    const double ve = raw.scalar("SELECT VE FROM AVALIACOESDADOS WHERE SeqAmostra = 5").toDouble();
    m_station->messages.expect(QStringLiteral("Avaliação 2 foi salva com sucesso!"));
    edit(2, [](QWidget* window) {
        QCOMPARE(Control<QComboBox>(window, "cpIndividuo")->currentText(), "CICLISTA");
        auto* icve = Control<QLineEdit>(window, "cpICVE");
        icve->setFocus();
        icve->setText("1,1");
        Control<QPushButton>(window, "btSalvar")->click();
    });
    QCOMPARE(raw.scalar("SELECT Individuo FROM AVALIACOES").toString(), "CICLISTA");
    // The saved VE is the earlier value multiplied by the new index 1.1.
    QVERIFY(std::abs(raw.scalar("SELECT VE FROM AVALIACOESDADOS WHERE SeqAmostra = 5").toDouble() -
                     ve * 1.1) < 1e-6);
}

void TestFrmEditarAvaliacao::checks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Each row types 0 into one field and expects that field's warning.
    QTest::newRow("weight 0") << "cpPeso"
                              << "0"
                              << "O Peso deve ser maior que 0!";
    QTest::newRow("body fat 0") << "cpGordura"
                                << "0"
                                << "O % de Gordura deve ser entre 0 e 100!";
    QTest::newRow("index 0") << "cpICVE"
                             << "0"
                             << "O Índice de Correção da VE deve ser maior que 0!";
}

void TestFrmEditarAvaliacao::checks()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    m_station->store(1, m_station->esteira, 10);
    const QVariantList before = EvaluationSnapshot(m_station->paths.databaseFile, 1);
    // The byte array is kept in a named variable so constData() stays valid while the lambda runs.
    const QByteArray name = field.toLatin1();
    edit(1, [&](QWidget* window) {
        Control<QLineEdit>(window, name.constData())->setText(typed);
        Control<QPushButton>(window, "btSalvar")->click();
        QCOMPARE(m_station->messages.takeText(), message);
        QCOMPARE(m_station->messages.messages().last().caption, "Atenção");
        // A failed check leaves the dialog open.
        QVERIFY(window->isVisible());
        // Focus moves to the field that failed.
        QCOMPARE(window->focusWidget(), Control<QWidget>(window, name.constData()));
        Control<QPushButton>(window, "btCancelar")->click();
    });
    // The whole stored evaluation is byte-for-byte what it was before.
    QCOMPARE(EvaluationSnapshot(m_station->paths.databaseFile, 1), before);
}

void TestFrmEditarAvaliacao::cancelChangesNothing()
{
    m_station->store(1, m_station->esteira, 10);
    const QVariantList before = EvaluationSnapshot(m_station->paths.databaseFile, 1);
    const int questions = m_station->questions;
    edit(1, [](QWidget* window) {
        // The weight is changed but never saved.
        Control<QLineEdit>(window, "cpPeso")->setText("80");
        Control<QPushButton>(window, "btCancelar")->click();
    });
    QCOMPARE(EvaluationSnapshot(m_station->paths.databaseFile, 1), before);
    // Cancelling asks no question.
    QCOMPARE(m_station->questions, questions);
}

QTEST_MAIN(TestFrmEditarAvaliacao)
#include "test_frmeditaravaliacao.moc"
