// A stored evaluation brought back for its thresholds and stored again.

#include "core/endoftest.h"
#include "endoftest/frmfclimiar.h"
#include "endoftest/storedevaluation.h"
#include "storecase.h"
#include "support/stricttest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Tests that an evaluation stored once can be loaded back from the database, have its heart-rate
// thresholds edited in the threshold dialog, and be stored again. init stores evaluation 8 as a
// submaximal test through StoreEvaluation, so every test starts from one stored row with 54
// samples and 16 projected samples. The load test first fills the output objects with unrelated
// values, so it fails if LoadStoredEvaluation merges into them instead of replacing them. The
// dialog tests drive TfrmFCLimiar through whenDialogShown, which has to be called before the call
// that opens the dialog modally.
const QString kgfm = QStringLiteral("kgfm");

} // namespace

class TestStoredEvaluation : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_case.reset(); }

    void loadsTheEvaluationAsStored();
    void samplingPeriod_data();
    void samplingPeriod();
    void nothingToLoad();
    void thresholdsStoredAgain();
    void cancelledLeavesTheStoredEvaluation();

private:
    // Runs `inDialog` on the threshold dialog once it is shown modally.
    void whenDialogShown(const std::function<void(TfrmFCLimiar*)>& inDialog);

    std::unique_ptr<ReviewStore> m_case;
    TProtocolo m_protocolo;
};

void TestStoredEvaluation::init()
{
    StrictTest::init();
    m_case = std::make_unique<ReviewStore>();
    // A cycle protocol of nine stages. loadsTheEvaluationAsStored expects these values back, with
    // 60 as stage 1's RPM, so changing them here means changing its checks.
    m_protocolo = RegularProtocol(u'C', kgfm, 9, 60);
    m_protocolo.Protocolo = 3;
    QVERIFY(m_case->store.dm.SaveProtocolo(m_protocolo, true));
    // 54 samples 10 s apart with heart rate 100 + k, so sample 4 has 104 and the stored sampling
    // period comes out as 10.
    auto dados = StagedEvaluation(m_protocolo, 54, 10, [](int k) { return 100 + k; });
    dados->Avaliacao = 8;
    dados->Sexo = u'F';
    dados->Avaliador = QStringLiteral("2");
    StoreSettings settings;
    settings.ic = 0.0298;
    settings.heartRateAutomatic = false;
    // The one queued answer makes the test submaximal, which is why the row gets 16 projected
    // samples (AmostrasAcrescidas) that later checks expect to be kept.
    m_case->answers = {TipoTeste::Submaximo};
    m_case->messages.expect(QStringLiteral("Avaliação 8 foi salva com sucesso!"));
    QCOMPARE(StoreEvaluation(*dados, m_protocolo, settings, m_case->services), StoreResult::Stored);
    QCOMPARE(m_case->row(8, "AmostrasAcrescidas").toInt(), 16);
}

void TestStoredEvaluation::whenDialogShown(const std::function<void(TfrmFCLimiar*)>& inDialog)
{
    // A zero-delay timer fires only when an event loop runs, and that is the dialog's own modal
    // loop, so activeModalWidget is the dialog by then. A failing QVERIFY here returns only from
    // this lambda.
    QTimer::singleShot(0, this, [inDialog] {
        auto* dialog = qobject_cast<TfrmFCLimiar*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        inDialog(dialog);
    });
}

void TestStoredEvaluation::loadsTheEvaluationAsStored()
{
    // Left over from another evaluation: none of it may reach the re-save.
    auto dados = StagedEvaluation(RegularProtocol(u'E', "km/h", 2, 30), 100, 5, [](int) { return 90; });
    dados->Idade = 71;
    dados->AmostrasAcrescidas = 99;
    dados->CargaMaxProjetada = 1234;
    TProtocolo protocolo = RegularProtocol(u'E', "km/h", 20, 30);
    StoreSettings settings;
    settings.heartRateLog = true;
    settings.logLines = {"SeqAmostra;VE;FC; FCMed"};
    settings.veCorrection = 1.2;
    // 5 is passed as the configured period, but the period found is 10, because it comes from the
    // times of the stored samples.
    QVERIFY(LoadStoredEvaluation(m_case->store.dm, 8, 5, *dados, protocolo, settings));

    QCOMPARE(dados->NumAmostras, 54);
    // Slots past the loaded count are cleared rather than keeping the leftover 100-sample data.
    QCOMPARE(dados->Amostras[55], TAmostra());
    QCOMPARE(dados->Avaliacao, 8);
    QCOMPARE(dados->Data, QDateTime(QDate(2024, 5, 20), QTime(14, 0)));
    QCOMPARE(dados->Idade, qint16(40));
    QCOMPARE(dados->Sexo, QChar(u'F'));
    QCOMPARE(dados->Avaliador, QString("2"));
    QCOMPARE(dados->Peso, 70.0);
    QCOMPARE(dados->Gordura, 15.0);
    QCOMPARE(dados->FCRepouso, qint16(60));
    QCOMPARE(dados->Individuo, QString("ATIVO/ATLETA"));
    QCOMPARE(dados->Observacao, QString("SEM QUEIXAS"));
    QCOMPARE(dados->FCLimiar1, qint16(130));
    QCOMPARE(dados->FCLimiar1Amostra, 20);
    QCOMPARE(dados->FCLimiar, qint16(150));
    QCOMPARE(dados->FCLimiarAmostra, 30);
    QCOMPARE(dados->AmostrasAcrescidas, 16);
    QCOMPARE(dados->CargaMaxProjetada, m_case->row(8, "CargaMaxProjetada").toDouble());
    QCOMPARE(dados->VO2Maximo, m_case->row(8, "VO2Maximo").toDouble());

    QCOMPARE(protocolo.Protocolo, 3);
    QCOMPARE(protocolo.TipoErgometro, QChar(u'C'));
    QCOMPARE(protocolo.UnidCarga, kgfm);
    QCOMPARE(protocolo.NumEstagios, 9);
    QCOMPARE(protocolo.Estagios[1].RPM, 60);
    QCOMPARE(protocolo.Estagios[10], TEstagio());

    QCOMPARE(settings.ic, 0.0298);
    QVERIFY(!settings.heartRateAutomatic);
    QVERIFY(!settings.heartRateLog);
    QVERIFY(settings.logLines.isEmpty());
    QCOMPARE(settings.veCorrection, 1.0);
    // The load marks the settings as a re-save, so storing them again takes the path that replaces
    // the stored row instead of adding one.
    QVERIFY(settings.resave);
    QCOMPARE(settings.samplingPeriod, 10);
}

void TestStoredEvaluation::samplingPeriod_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("period");
    // Samples 1 and 2 at 10 s and 20 s give a period of 20 - 10 = 10.
    QTest::newRow("from the first two samples") << 3 << 20 << 10;
    QTest::newRow("a single sample: the configured period") << 1 << 0 << 15;
    QTest::newRow("no time between them: the configured period") << 2 << 10 << 15;
}

void TestStoredEvaluation::samplingPeriod()
{
    QFETCH(int, samples);
    QFETCH(int, second);
    QFETCH(int, period);
    auto dados = std::make_unique<TDados>();
    dados->NumAmostras = samples;
    dados->Amostras[1].TempoTotal = 10;
    dados->Amostras[2].TempoTotal = second;
    // 15 is the configured period. It is the fallback when there is no second sample or when the
    // first two samples have the same time.
    QCOMPARE(StoredSamplingPeriod(*dados, 15), period);
}

void TestStoredEvaluation::nothingToLoad()
{
    auto dados = std::make_unique<TDados>();
    StoreSettings settings;
    // Evaluation 99 was never stored, so nothing is loaded.
    QVERIFY(!LoadStoredEvaluation(m_case->store.dm, 99, 10, *dados, m_protocolo, settings));
    // A stored row without samples.
    RawDb(m_case->file()).exec("DELETE FROM AVALIACOESDADOS WHERE Avaliacao = 8");
    // The raw delete bypasses the data module, so its Avaliacoes table is refreshed before the
    // edit reads it.
    m_case->store.dm.refresh(Table::Avaliacoes);
    QCOMPARE(EditStoredThresholds(8, 10, *dados, m_protocolo, m_case->services), StoreResult::NoSamples);
    QCOMPARE(dados->NumAmostras, 0);
}

void TestStoredEvaluation::thresholdsStoredAgain()
{
    const int savedBefore = m_case->saved;
    auto dados = std::make_unique<TDados>();
    TProtocolo protocolo;
    QString shown1, shown2;
    whenDialogShown([&](TfrmFCLimiar* dialog) {
        shown1 = dialog->findChild<QLineEdit*>("cpFCLimiar1")->text();
        shown2 = dialog->findChild<QLineEdit*>("cpFCLimiar2")->text();
        dialog->findChild<QLineEdit*>("cpFCLimiar1")->setText("125");
        dialog->findChild<QPushButton*>("btConfirmar")->click();
    });
    m_case->answers = {TipoTeste::Maximo};
    // Answers the "Salvar Avaliação?" question asked before the store. The queued Maximo answer
    // then decides the test type.
    m_case->messages.answerNext(ui::MessageButton::Yes);
    QCOMPARE(EditStoredThresholds(8, 10, *dados, protocolo, m_case->services), StoreResult::Stored);
    QCOMPARE(shown1, QString("130"));
    QCOMPARE(shown2, QString("150"));

    RawDb raw(m_case->file());
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM AVALIACOES").toInt(), 1);
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM AVALIACOESDADOS WHERE Avaliacao = 8").toInt(), 54);
    QCOMPARE(m_case->row(8, "FCLimiar1").toInt(), 125);
    QCOMPARE(m_case->row(8, "TipoTeste").toString(), QString("MÁXIMO"));
    // What the dialog does not show is kept as stored.
    QCOMPARE(m_case->row(8, "Idade").toInt(), 40);
    QCOMPARE(m_case->row(8, "Sexo").toString(), QString("F"));
    QCOMPARE(m_case->row(8, "Avaliador").toString(), QString("2"));
    QCOMPARE(m_case->row(8, "AquisicaoFC").toString(), QString("MANUAL"));
    // The IC of 0.0298 from init is kept after the observation, written with a comma and six
    // decimals.
    QCOMPARE(m_case->row(8, "Observacao").toString(), QString("SEM QUEIXAS|0,029800"));
    QCOMPARE(m_case->row(8, "AmostrasAcrescidas").toInt(), 16); // a maximal re-save keeps the projection
    // 20 + 4/2 as staged: the re-save applies no VE correction, because the load reset it to 1.0.
    QCOMPARE(raw.scalar("SELECT VE FROM AVALIACOESDADOS WHERE Avaliacao = 8 AND SeqAmostra = 4").toDouble(),
             22.0);
    // Sample 4's heart rate of 104 is now taken as a percentage of the edited threshold, 125,
    // which is 83.2.
    QCOMPARE(raw.scalar("SELECT PFCLimiar1 FROM AVALIACOESDADOS WHERE Avaliacao = 8 AND SeqAmostra = 4")
                 .toDouble(),
             104 * 100.0 / 125);
    QCOMPARE(m_case->messages.takeTexts(),
             QStringList({"Salvar Avaliação?", "Avaliação 8 foi salva com sucesso!"}));
    QCOMPARE(m_case->saved - savedBefore, 1);
    QCOMPARE(m_case->exported, QList<int>{8}); // only the first store: a re-save is not exported
    // The load turned heart-rate logging off, so no log file is written.
    QVERIFY(!QFile::exists(HeartRateLogFile(m_case->services.logsFolder, 8)));
}

void TestStoredEvaluation::cancelledLeavesTheStoredEvaluation()
{
    const QVariantList before = m_case->snapshot(8);
    auto dados = std::make_unique<TDados>();
    TProtocolo protocolo;
    whenDialogShown([](TfrmFCLimiar* dialog) {
        dialog->findChild<QLineEdit*>("cpFCLimiar1")->setText("100");
        dialog->findChild<QPushButton*>("btCancelar")->click();
    });
    // Cancelling asks first whether to cancel. Answering Yes ends the edit without writing
    // anything.
    m_case->messages.answerNext(ui::MessageButton::Yes); // "Cancelar Avaliação?"
    QCOMPARE(EditStoredThresholds(8, 10, *dados, protocolo, m_case->services), StoreResult::Cancelled);
    QCOMPARE(m_case->snapshot(8), before);
}

QTEST_MAIN(TestStoredEvaluation)
#include "test_storedevaluation.moc"
