// Storing, reading back and discarding evaluations.

#include "storefixture.h"
#include "support/stricttest.h"

// Each test function gets a fresh store through init and cleanup, so stored evaluation numbers
// never carry over between tests.
class TestEvaluations : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storedEvaluationReadsBack();
    void replaceRewritesRowAndSamples();
    void appendRefusesANumberInUse();
    void failedWriteLeavesNothingOfTheEvaluation_data();
    void failedWriteLeavesNothingOfTheEvaluation();
    void discardDeletesNothing();
    void readingStopsAtTheSampleLimit();

private:
    // Every stored value of one evaluation, for comparing before and after.
    QVariantList snapshot(int avaliacao);

    std::optional<StoreCase> m_store;
};

void TestEvaluations::init()
{
    StrictTest::init();
    m_store.emplace();
    QVERIFY(m_store->dm.opened());
}

void TestEvaluations::cleanup()
{
    m_store.reset();
}

QVariantList TestEvaluations::snapshot(int avaliacao)
{
    return EvaluationSnapshot(m_store->folder.file(), avaliacao);
}

// Stores 360 samples with a few values changed from the defaults. It then checks the progress
// calls, the samples read back and the raw AVALIACOES row.
void TestEvaluations::storedEvaluationReadsBack()
{
    auto stored = MakeEvaluation(3, 360);
    stored->Amostras[360].VE4 = 12.3456;
    stored->Amostras[360].DifVE4 = -0.5;
    stored->Amostras[17].CargaKgfm = 2.5;
    EvaluationRowExtras extras = MakeExtras();
    extras.CargaMaxTempoSeg = 605;
    extras.CargaMaxTempoMin = 10;
    QList<int> progress;
    // The callback runs once per stored sample, from 1 up to the last, so 360 samples give 360
    // calls ending at 360.
    QVERIFY(m_store->dm.StoreEvaluationRows(*stored, extras, EvaluationWrite::Append,
                                            [&](int k) { progress.append(k); }));
    QCOMPARE(progress.size(), 360);
    QCOMPARE(progress.last(), 360);

    auto loaded = MakeEvaluation(99, 400); // leftovers beyond the stored samples must go
    QVERIFY(m_store->dm.LoadSamples(3, *loaded));
    QCOMPARE(loaded->NumAmostras, 360);
    QCOMPARE(loaded->Avaliacao, 99); // the header is the caller's
    // pVO2CARGA is not compared as stored; it is worked out on load. For example, a VO2RelCarga of
    // 30 with VO2Maximo 40 gives 75, while 50 with 40 gives 125 and is capped at 100.
    for (int k = 1; k <= 360; ++k) {
        TAmostra expected = stored->Amostras[k];
        expected.pVO2CARGA = std::min(expected.VO2RelCarga / stored->VO2Maximo * 100, 100.0);
        QCOMPARE(loaded->Amostras[k], expected);
    }
    // The sample just past the loaded count must be back to default, so leftovers from the 400
    // samples made earlier are cleared.
    QCOMPARE(loaded->Amostras[361], TAmostra());

    RawDb raw(m_store->folder.file());
    QSqlQuery row(raw.db());
    QVERIFY(row.exec("SELECT Observacao, Data, Sexo, Peso, Avaliador, CargaMaxTempoMin, FCLimiar1, TipoTeste "
                     "FROM AVALIACOES"));
    QVERIFY(row.next());
    // These checks read the table directly and compare the stored text and number forms. The date,
    // for example, is stored as text in "yyyy-MM-dd hh:mm:ss" form.
    QCOMPARE(row.value(0).toString(), QString("SEM QUEIXAS|0.027000"));
    QCOMPARE(row.value(1).toString(), QString("2024-03-14 09:30:00"));
    QCOMPARE(row.value(2).toString(), QString("M"));
    QCOMPARE(row.value(3).toDouble(), 70.5);
    QCOMPARE(row.value(4).toString(), QString("1"));
    QCOMPARE(row.value(5).toDouble(), 10.0);
    QCOMPARE(row.value(6).toInt(), 128);
    QCOMPARE(row.value(7).toString(), QString("MÁXIMO"));
}

// Evaluation 1 goes from 5 samples to 3, so a replace must delete the samples it no longer has,
// not just overwrite the first ones. Evaluation 2 must stay exactly as it was.
void TestEvaluations::replaceRewritesRowAndSamples()
{
    QVERIFY(m_store->dm.StoreEvaluationRows(*MakeEvaluation(1, 5), MakeExtras(), EvaluationWrite::Append));
    QVERIFY(m_store->dm.StoreEvaluationRows(*MakeEvaluation(2, 4), MakeExtras(), EvaluationWrite::Append));
    const QVariantList other = snapshot(2);
    auto edited = MakeEvaluation(1, 3);
    edited->FCLimiar = 160;
    QVERIFY(m_store->dm.StoreEvaluationRows(*edited, MakeExtras(), EvaluationWrite::Replace));
    RawDb raw(m_store->folder.file());
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM AVALIACOES WHERE Avaliacao = 1").toInt(), 1);
    QCOMPARE(raw.scalar("SELECT FCLimiar FROM AVALIACOES WHERE Avaliacao = 1").toInt(), 160);
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM AVALIACOESDADOS WHERE Avaliacao = 1").toInt(), 3);
    QCOMPARE(snapshot(2), other);
    // The grids follow.
    QCOMPARE(m_store->dm.qAvaliacoes()->rowCount(), 2);
    // Row 0 is expected to be evaluation 1, so the grid was reloaded after the replace.
    QCOMPARE(m_store->dm.qAvaliacoes()->value(0, "FCLimiar").toInt(), 160);
}

void TestEvaluations::appendRefusesANumberInUse()
{
    QVERIFY(m_store->dm.StoreEvaluationRows(*MakeEvaluation(1, 5), MakeExtras(), EvaluationWrite::Append));
    const QVariantList before = snapshot(1);
    // An append onto an existing number fails with a message instead of merging or overwriting,
    // and the stored evaluation stays unchanged.
    const Outcome refused =
        m_store->dm.StoreEvaluationRows(*MakeEvaluation(1, 8), MakeExtras(), EvaluationWrite::Append);
    QVERIFY(!refused);
    QCOMPARE(refused.error, QString("A Avaliação 1 já existe"));
    QCOMPARE(snapshot(1), before);
}

void TestEvaluations::failedWriteLeavesNothingOfTheEvaluation_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("closeConnection");
    QTest::newRow("new, duplicate sample") << false << false;
    QTest::newRow("re-save, duplicate sample") << true << false;
    QTest::newRow("new, connection lost") << false << true;
    QTest::newRow("re-save, connection lost") << true << true;
}

// The four rows cover a new or a re-saved evaluation 2, failing either on a key clash or on a lost
// connection. Each failure happens halfway through 500 samples, and neither may change any stored
// evaluation.
void TestEvaluations::failedWriteLeavesNothingOfTheEvaluation()
{
    QFETCH(bool, replace);
    QFETCH(bool, closeConnection);
    // Evaluation 2 is stored beforehand only for the re-save rows. For new rows its snapshot is
    // empty, and evaluations 1 and 3 surround it in both cases.
    for (int n : {1, 2, 3})
        if (n != 2 || replace)
            QVERIFY(m_store->dm.StoreEvaluationRows(*MakeEvaluation(n, 50 + n), MakeExtras(),
                                                    EvaluationWrite::Append));
    const QVariantList first = snapshot(1), second = snapshot(2), third = snapshot(3);

    auto failing = MakeEvaluation(2, 500);
    failing->FCLimiar = 171;
    std::function<void(int)> onSample;
    if (closeConnection) {
        // Qt warns of the statements tried on the closed connection.
        for (int i = 0; i < 2; ++i)
            QTest::ignoreMessage(QtWarningMsg, "QSqlQuery::prepare: database not open");
        // Closes the connection from inside the progress callback, so the write loses it after
        // sample 250 has been reported.
        onSample = [this](int k) {
            if (k == 250)
                m_store->dm.connection().db().close();
        };
    } else {
        // Sample 249 already uses this sequence number, so inserting sample 250 clashes with its
        // key.
        failing->Amostras[250].SeqAmostra = 249; // the sample key is taken: the insert fails mid-way
    }
    const Outcome outcome = m_store->dm.StoreEvaluationRows(
        *failing, MakeExtras(), replace ? EvaluationWrite::Replace : EvaluationWrite::Append, onSample);
    QVERIFY(!outcome);

    QCOMPARE(snapshot(1), first);
    QCOMPARE(snapshot(2), second); // the earlier version, or nothing for a new one
    QCOMPARE(snapshot(3), third);
    QCOMPARE(second.isEmpty(), !replace);
    // Only the database file may remain in the folder after the failed write.
    QCOMPARE(QDir(m_store->folder.dir.path()).entryList(QDir::Files), QStringList{"aerion.db"});
}

// DiscardEvaluation runs a recovery of the database. The test checks that it leaves every stored
// evaluation, reopens the store and reports progress from 0 to 100 through the recorder.
void TestEvaluations::discardDeletesNothing()
{
    for (int n : {11, 12, 13})
        QVERIFY(
            m_store->dm.StoreEvaluationRows(*MakeEvaluation(n, 20), MakeExtras(), EvaluationWrite::Append));
    const QVariantList eleven = snapshot(11), twelve = snapshot(12), thirteen = snapshot(13);
    ProgressRecorder progress;
    m_store->dm.setProgress(&progress);
    // A failed write stored nothing: what has number 12 is an earlier store, which stays.
    m_store->dm.DiscardEvaluation(12);

    // The recovery sets this flag; the store must be open again and the grid must still list all
    // three evaluations.
    QVERIFY(m_store->dm.recoveryFlag());
    QCOMPARE(snapshot(11), eleven);
    QCOMPARE(snapshot(12), twelve);
    QCOMPARE(snapshot(13), thirteen);
    QVERIFY(m_store->dm.isOpen());
    QCOMPARE(m_store->dm.qAvaliacoes()->rowCount(), 3);
    QCOMPARE(progress.captions(),
             QStringList({"Recuperando BD... %15", "Recuperando BD... %25", "Recuperando BD... %45",
                          "Recuperando BD... %55", "Recuperando BD... %75", "Recuperando BD... %95",
                          "Recuperando BD... %100"}));
    QCOMPARE(progress.calls.first(), QString("range:0-100"));
    QVERIFY(progress.calls.contains("show"));
    // The run must end by reaching 100, holding at 100 and closing, in that order.
    QCOMPARE(progress.calls.mid(progress.calls.size() - 3),
             QStringList({"position:100", "hold:100", "close"}));
}

void TestEvaluations::readingStopsAtTheSampleLimit()
{
    // Evaluation 5 is stored with no samples, so the raw inserts below are its only samples.
    QVERIFY(m_store->dm.StoreEvaluationRows(*MakeEvaluation(5, 0), MakeExtras(), EvaluationWrite::Append));
    {
        // The block scope closes this direct connection before LoadSamples reads the same file.
        RawDb raw(m_store->folder.file());
        raw.exec("BEGIN");
        // Inserts one sample more than MaxAmostras, all in one transaction, with TempoTotal equal
        // to 10 times the sequence number.
        for (int k = 1; k <= MaxAmostras + 1; ++k)
            raw.exec("INSERT INTO AVALIACOESDADOS (Avaliacao, SeqAmostra, TempoTotal) VALUES (5, ?, ?)",
                     {k, 10 * k});
        raw.exec("COMMIT");
    }
    auto dados = std::make_unique<TDados>();
    const Outcome outcome = m_store->dm.LoadSamples(5, *dados);
    QVERIFY(!outcome);
    QCOMPARE(outcome.error,
             QString("Limite de sobreposição atingido!\rSelecione menos avaliações e tente novamente"));
    // The failed load still fills the object up to the limit. The last sample kept is number
    // MaxAmostras, so the extra sample is the one left out.
    QCOMPARE(dados->NumAmostras, MaxAmostras);
    QCOMPARE(dados->Amostras[MaxAmostras].TempoTotal, 10 * MaxAmostras);
}

QTEST_GUILESS_MAIN(TestEvaluations)
#include "test_evaluations.moc"
