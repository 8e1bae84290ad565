// Changing the registries through the data module: key numbering, the commit rule and the models
// that follow each change.

#include "storefixture.h"
#include "support/stricttest.h"

class TestRows : public StrictTest
{
    Q_OBJECT

private slots:
    // Each test starts from a fresh, opened store, which cleanup drops.
    void init();
    void cleanup();

    void firstPersonGetsOneAndTheHighestKeyIsFreedByDeleting();
    void evaluatorsAreNumberedFromTheLastStoredRow();
    void evaluatorNumberInUseFallsBackToTheHighest();
    void failedInsertIsRolledBackAndModelShowsStoredRows();
    void failedCommitIsRolledBack();
    void unknownColumnIsRefusedWithoutTouchingTheTable();
    void updateChangesTheRowAndItsLookups();
    void individualGroupIsNeverDeleted();
    void referencesFromEvaluations();
    void laboratoryUsesItsFirstRow();

private:
    std::optional<StoreCase> m_store;
};

void TestRows::init()
{
    StrictTest::init();
    m_store.emplace();
    QVERIFY(m_store->dm.opened());
}

void TestRows::cleanup()
{
    m_store.reset();
}

void TestRows::firstPersonGetsOneAndTheHighestKeyIsFreedByDeleting()
{
    TfrmDM& dm = m_store->dm;
    QCOMPARE(dm.NextKey(Table::Avaliados), 1);
    for (const char* nome : {"ANA", "BRUNO", "CARLA"})
        QVERIFY(dm.InsertRow(Table::Avaliados, {{"Avaliado", dm.NextKey(Table::Avaliados)}, {"Nome", nome}}));
    QCOMPARE(dm.qAvaliados()->rowCount(), 3);
    QCOMPARE(dm.qAvaliados()->value(2, "Nome").toString(), QString("CARLA"));
    // findRow returns the row index: key 2 is in row 1.
    QCOMPARE(dm.qAvaliados()->findRow("Avaliado", 2), 1);
    // The next key is the highest key plus one: 3 + 1 = 4.
    QCOMPARE(dm.NextKey(Table::Avaliados), 4);
    QVERIFY(dm.DeleteRow(Table::Avaliados, 3));
    // Deleting the highest key frees it. The highest left is 2, so 3 is offered again.
    QCOMPARE(dm.NextKey(Table::Avaliados), 3);
    QVERIFY(dm.DeleteRow(Table::Avaliados, 1));
    // Deleting a lower key leaves a gap that is not reused. The highest is still 2, so 3 is
    // offered.
    QCOMPARE(dm.NextKey(Table::Avaliados), 3);
    // Groups start after "INDIVIDUAL".
    QCOMPARE(dm.NextKey(Table::Grupos), 1);
}

void TestRows::evaluatorsAreNumberedFromTheLastStoredRow()
{
    // The data module's tables are closed so that the file can be rebuilt outside it.
    m_store->dm.CloseAllTables();
    // A database made elsewhere whose evaluators are not stored in number order.
    {
        RawDb raw(m_store->folder.file());
        raw.exec("DROP TABLE AVALIADORES");
        raw.exec("CREATE TABLE AVALIADORES (Avaliador INTEGER, Nome VARCHAR(255), Observacao VARCHAR(255))");
        // The rows are stored in the order 1, 5, 2.
        for (int key : {1, 5, 2})
            raw.exec("INSERT INTO AVALIADORES (Avaliador, Nome) VALUES (?, 'X')", {key});
    }
    QVERIFY(m_store->dm.OpenAllTables());
    // The model keeps the stored order, so its last row holds 2.
    QCOMPARE(m_store->dm.qAvaliadores()->value(2, "Avaliador").toInt(), 2);
    // The next evaluator follows the last stored row: 2 + 1 = 3, not the highest 5 + 1 = 6.
    QCOMPARE(m_store->dm.NextKey(Table::Avaliadores), 3);
}

void TestRows::evaluatorNumberInUseFallsBackToTheHighest()
{
    m_store->dm.CloseAllTables();
    {
        RawDb raw(m_store->folder.file());
        raw.exec("DROP TABLE AVALIADORES");
        raw.exec("CREATE TABLE AVALIADORES (Avaliador INTEGER, Nome VARCHAR(255), Observacao VARCHAR(255))");
        // In the stored order 1, 3, 2 the last row is 2. Since 2 + 1 = 3 is already used, the
        // highest plus one, 4, is offered instead.
        for (int key : {1, 3, 2})
            raw.exec("INSERT INTO AVALIADORES (Avaliador, Nome) VALUES (?, 'X')", {key});
    }
    QVERIFY(m_store->dm.OpenAllTables());
    // The last stored evaluator is 2, but 3 is taken: a duplicate number would mix two evaluators.
    QCOMPARE(m_store->dm.NextKey(Table::Avaliadores), 4);
}

void TestRows::failedInsertIsRolledBackAndModelShowsStoredRows()
{
    TfrmDM& dm = m_store->dm;
    QVERIFY(dm.InsertRow(Table::Avaliados, {{"Avaliado", 1}, {"Nome", "ANA"}}));
    // Reusing the same key is refused, and the reason is reported in Outcome.error.
    const Outcome duplicate = dm.InsertRow(Table::Avaliados, {{"Avaliado", 1}, {"Nome", "OUTRA"}});
    QVERIFY(!duplicate);
    QVERIFY(!duplicate.error.isEmpty());
    // After the refused insert, the model still shows only the stored row.
    QCOMPARE(dm.qAvaliados()->rowCount(), 1);
    QCOMPARE(dm.qAvaliados()->value(0, "Nome").toString(), QString("ANA"));
    // The connection is usable again: nothing was left pending.
    QVERIFY(dm.InsertRow(Table::Avaliados, {{"Avaliado", 2}, {"Nome", "BIA"}}));
    RawDb raw(m_store->folder.file());
    QCOMPARE(raw.column("SELECT Nome FROM AVALIADOS ORDER BY Avaliado"), QVariantList({"ANA", "BIA"}));
}

void TestRows::failedCommitIsRolledBack()
{
    TfrmDM& dm = m_store->dm;
    {
        // A deferred check that only the commit runs: the insert itself succeeds.
        RawDb raw(m_store->folder.file());
        // The trigger inserts 999 into Guarda whenever a person named RUIM is added. No person 999
        // exists, and the deferred reference is checked only at commit.
        raw.exec("CREATE TABLE Guarda (Avaliado INTEGER REFERENCES AVALIADOS(Avaliado) DEFERRABLE INITIALLY "
                 "DEFERRED)");
        raw.exec(
            "CREATE TRIGGER GuardaNomes AFTER INSERT ON AVALIADOS WHEN NEW.Nome = 'RUIM' BEGIN INSERT INTO "
            "Guarda VALUES (999); END");
    }
    // Foreign keys are switched on for the data module's own connection, because SQLite keeps this
    // setting per connection.
    QSqlQuery(dm.connection().db()).exec("PRAGMA foreign_keys = ON");
    const Outcome failed = dm.InsertRow(Table::Avaliados, {{"Avaliado", 1}, {"Nome", "RUIM"}});
    QVERIFY(!failed);
    // The failed commit rolls back the whole insert, so no person row appears.
    QCOMPARE(dm.qAvaliados()->rowCount(), 0);
    QVERIFY(dm.InsertRow(Table::Avaliados, {{"Avaliado", 1}, {"Nome", "BOM"}}));
    RawDb raw(m_store->folder.file());
    QCOMPARE(raw.column("SELECT Nome FROM AVALIADOS"), QVariantList({"BOM"}));
    // The trigger's row was rolled back together with the person.
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM Guarda").toInt(), 0);
}

void TestRows::unknownColumnIsRefusedWithoutTouchingTheTable()
{
    // A column name that is not in the table's definition refuses the whole insert.
    const Outcome refused =
        m_store->dm.InsertRow(Table::Avaliados, {{"Avaliado", 1}, {"Nome); DROP TABLE AVALIADOS; --", "X"}});
    QVERIFY(!refused);
    RawDb raw(m_store->folder.file());
    // The count query still works and returns 0, so the table still exists and is empty.
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM AVALIADOS").toInt(), 0);
}

void TestRows::updateChangesTheRowAndItsLookups()
{
    TfrmDM& dm = m_store->dm;
    QVERIFY(dm.InsertRow(Table::Avaliados,
                         {{"Avaliado", 1}, {"Nome", "ANA"}, {"Nascimento", QDate(1990, 5, 17)}}));
    // The fixture's evaluation refers to person 1, so its grid row looks up ANA.
    QVERIFY(dm.StoreEvaluationRows(*MakeEvaluation(1, 3), MakeExtras(), EvaluationWrite::Append));
    QCOMPARE(dm.qAvaliacoes()->displayText(0, "NomeAvaliado"), QString("ANA"));
    // Only the fields given are changed, so Nascimento keeps 17/05/1990.
    QVERIFY(dm.UpdateRow(Table::Avaliados, 1, {{"Nome", "ANA PAULA"}, {"Altura", 1.68}}));
    QCOMPARE(dm.qAvaliados()->displayText(0, "Nascimento"), QString("17/05/1990"));
    QCOMPARE(dm.qAvaliacoes()->displayText(0, "NomeAvaliado"), QString("ANA PAULA"));
    // The evaluation grid takes Altura from the person row, so the update appears there too, with
    // two decimals.
    QCOMPARE(dm.qAvaliacoes()->displayText(0, "Altura"), QString("1,68"));
    // Updating a key that has no row fails.
    QVERIFY(!dm.UpdateRow(Table::Avaliados, 7, {{"Nome", "NINGUEM"}}));
}

void TestRows::individualGroupIsNeverDeleted()
{
    // The delete reports success, yet group 0 remains.
    QVERIFY(m_store->dm.DeleteRow(Table::Grupos, 0));
    QCOMPARE(m_store->dm.qGrupos()->rowCount(), 1);
}

void TestRows::referencesFromEvaluations()
{
    TfrmDM& dm = m_store->dm;
    QVERIFY(dm.InsertRow(Table::Avaliadores, {{"Avaliador", 1}, {"Nome", "DR. LIMA"}}));
    QVERIFY(dm.InsertRow(Table::Avaliadores, {{"Avaliador", 2}, {"Nome", "DRA. REIS"}}));
    // The fixture's evaluation refers to evaluator 1, person 1, group 0 and protocol 1, as the
    // checks below show.
    QVERIFY(dm.StoreEvaluationRows(*MakeEvaluation(1, 2), MakeExtras(), EvaluationWrite::Append));
    QVERIFY(dm.UsedByAvaliacoes(Table::Avaliadores, 1));
    QVERIFY(!dm.UsedByAvaliacoes(Table::Avaliadores, 2));
    QVERIFY(dm.UsedByAvaliacoes(Table::Avaliados, 1));
    QVERIFY(dm.UsedByAvaliacoes(Table::Grupos, 0));
    QVERIFY(dm.UsedByAvaliacoes(Table::Protocolos, 1));
    QVERIFY(!dm.UsedByAvaliacoes(Table::Protocolos, 2));
    QCOMPARE(dm.qAvaliacoes()->displayText(0, "NomeAvaliador"), QString("DR. LIMA"));
    QCOMPARE(dm.qAvaliacoes()->displayText(0, "NomeGrupo"), QString("INDIVIDUAL"));
    // Deleting the evaluation takes its samples with it; then the evaluator is free.
    QVERIFY(dm.DeleteRow(Table::Avaliacoes, 1));
    QVERIFY(!dm.UsedByAvaliacoes(Table::Avaliadores, 1));
    RawDb raw(m_store->folder.file());
    // No samples of the deleted evaluation remain.
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM AVALIACOESDADOS").toInt(), 0);
}

void TestRows::laboratoryUsesItsFirstRow()
{
    TfrmDM& dm = m_store->dm;
    QVERIFY(dm.InsertRow(Table::Avaliadores, {{"Avaliador", 1}, {"Nome", "DR. LIMA"}}));
    // The laboratory table holds a single row: the first save creates it and later saves update
    // it.
    QVERIFY(dm.SaveLaboratorio({{"Nome", "LAB"}, {"AvaliadorPadrao", 1}, {"RelMargemInf", 10.0}}));
    // Only the fields given are changed: RelMargemInf keeps 10.0 and AvaliadorPadrao keeps 1 from
    // the first save.
    QVERIFY(dm.SaveLaboratorio({{"Nome", "LABORATORIO CENTRAL"}, {"RelRodape", "Rua A, 1"}}));
    QCOMPARE(dm.qLaboratorio()->rowCount(), 1);
    QCOMPARE(dm.qLaboratorio()->value(0, "Nome").toString(), QString("LABORATORIO CENTRAL"));
    QCOMPARE(dm.qLaboratorio()->value(0, "RelMargemInf").toDouble(), 10.0);
    QCOMPARE(dm.qLaboratorio()->value(0, "NomeAvaliadorPadrao").toString(), QString("DR. LIMA"));
    QVERIFY(dm.UpdateRow(Table::Avaliadores, 1, {{"Nome", "DR. LIMA NETO"}}));
    // The default evaluator's name is a lookup, so renaming the evaluator shows up in the
    // laboratory model.
    QCOMPARE(dm.qLaboratorio()->value(0, "NomeAvaliadorPadrao").toString(), QString("DR. LIMA NETO"));
}

QTEST_GUILESS_MAIN(TestRows)
#include "test_rows.moc"
