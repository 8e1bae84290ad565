// The end of a test as the station takes it, with its own threshold dialog, test-type question and
// store: a test recovered from its journal is stored with the sampling period of its samples,
// whatever the setting says by then; and the threshold dialog's "Cancelar Avaliação?" keeps the
// test on Enter.

#include "endoftest/frmfclimiar.h"
#include "evaluation/acquisitionjournal.h"
#include "station/journalrecovery.h"
#include "station/mainwindow.h"
#include "store/paths.h"
#include "store/settings.h"
#include "store/storefixture.h"
#include "support/evaluationcases.h"
#include "support/linkdevices.h"
#include "support/messagerecorder.h"
#include "support/modalsteps.h"
#include "support/questionkeys.h"
#include "support/stricttest.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestEndOfTest : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void recoveredTestKeepsItsSamplingPeriod();
    void thresholdDialogCancelKeepsTheTestOnEnter();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestEndOfTest::init()
{
    StrictTest::init();
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(InstallStationPaths(StationPaths::underRoot(m_root->path())));
    m_messages = std::make_unique<MessageRecorder>();
}

void TestEndOfTest::cleanup()
{
    m_messages.reset();
    m_root.reset();
}

void TestEndOfTest::recoveredTestKeepsItsSamplingPeriod()
{
    // A treadmill test of 30 samples taken every 5 s (5 km/h in its first minute), interrupted;
    // the sampling period was set to 10 s before the station started again.
    const TProtocolo protocolo = RegularProtocol(u'E', QStringLiteral("km/h"), 3, 60);
    auto dados = StagedEvaluation(protocolo, 30, 5, [](int k) { return 120 + k; });
    // As the samples left it: the thresholds proposed come from it.
    dados->FCMaxAtingida = 150;
    dados->FCMaxAmostra = 30;
    {
        const QString file = JournalFile(Paths().configFolder);
        AcquisitionJournal journal(file);
        const int samples = dados->NumAmostras;
        dados->NumAmostras = 0;
        QVERIFY(journal.start(*dados, protocolo, {QStringLiteral("ANA"), false, QString()}, {}));
        dados->NumAmostras = samples;
        QVERIFY(journal.append(*dados, {}));
    }
    QVERIFY(StationSettings::current().setTempoAmostragem(QStringLiteral("10")));

    station::TfrmPrincipal window(NoPorts());
    // Recovered (the question answered Yes), its thresholds and its type confirmed.
    const auto confirm = [](QWidget* dialog) { Control<QPushButton>(dialog, "btConfirmar")->click(); };
    ModalSteps steps({confirm, confirm});
    m_messages->answerNext(ui::MessageButton::Yes); // "Deseja recuperar esta avaliação?"
    m_messages->answerNext(ui::MessageButton::Yes); // "Salvar Avaliação?"
    RecoverInterruptedTest(window);
    QCOMPARE(steps.done(), 2);
    QCOMPARE(m_messages->takeText(), QStringLiteral("Avaliação 1 foi salva com sucesso!"));
    QVERIFY(!QFile::exists(JournalFile(Paths().configFolder)));

    RawDb db(Paths().databaseFile);
    const auto stored = [&db](const char* column, int k) {
        return db
            .scalar(QStringLiteral("SELECT %1 FROM AVALIACOESDADOS WHERE Avaliacao = 1 AND SeqAmostra = ?")
                        .arg(QLatin1String(column)),
                    {k})
            .toDouble();
    };
    // 5 km/h for 5 s.
    QCOMPARE(stored("DistanciaPerAmostra", 3), 5 / 3.6 * 5);
    // The minute's mean ventilation is over its twelve samples (VE 20 + k/2), not the last six.
    QCOMPARE(stored("VEMed", 12), 20 + 6.5 / 2);
    QCOMPARE(stored("VEMed", 6), 0.0);
}

void TestEndOfTest::thresholdDialogCancelKeepsTheTestOnEnter()
{
    const TProtocolo protocolo = RegularProtocol(u'C', QStringLiteral("watts"), 3, 60);
    auto dados = StagedEvaluation(protocolo, 18, 10, [](int k) { return 120 + k; });
    TfrmFCLimiar dialog(*dados, protocolo, 10);
    dialog.show();
    ui::SetMessagePresenter(nullptr);
    const EnterOnQuestion answered =
        PressEnterOnQuestion([&dialog] { Control<QPushButton>(&dialog, "btCancelar")->click(); });
    ui::SetMessagePresenter(m_messages.get());
    QCOMPARE(answered.question, QStringLiteral("Cancelar Avaliação?"));
    QVERIFY(answered.defaultNo);
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(TestEndOfTest)
#include "test_endoftest.moc"
