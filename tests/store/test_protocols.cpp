// Protocols with their stages in the database, and the stage numbers of stored samples.

#include "storefixture.h"
#include "support/stricttest.h"

namespace {

// Builds a protocol whose three stages differ and grow with s. Stage 2, for example, gets {60,
// 120, 8.0, 0, 1, 0, 3.0, 0.5}.
TProtocolo ThreeStages(int number)
{
    TProtocolo p;
    p.Protocolo = number;
    p.Nome = "RAMPA 3";
    p.TipoErgometro = u'E';
    p.TipoEstagio = u'R';
    p.NumEstagios = 3;
    p.UnidCarga = "km/h";
    p.DuracaoTotal = 180;
    for (int s = 1; s <= 3; ++s)
        p.Estagios[s] = {60, 60 * s, 6.0 + s, 0, 1, 0, 1.5 * s, 0.5};
    return p;
}

} // namespace

class TestProtocols : public StrictTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void savedProtocolLoadsBack();
    void missingProtocolLeavesTheRecord();
    void changeReplacesTheStages();
    void changingAMissingProtocolIsRefused();
    void failedSaveWritesNoStage();
    void deletingAProtocolDeletesItsStages();
    void renumberStagesFromStageEnds();

private:
    std::optional<StoreCase> m_store;
};

void TestProtocols::init()
{
    StrictTest::init();
    m_store.emplace();
    QVERIFY(m_store->dm.opened());
}

void TestProtocols::cleanup()
{
    m_store.reset();
}

void TestProtocols::savedProtocolLoadsBack()
{
    // On an empty table the first protocol number is 1.
    QCOMPARE(m_store->dm.NextKey(Table::Protocolos), 1);
    const TProtocolo saved = ThreeStages(1);
    QVERIFY(m_store->dm.SaveProtocolo(saved, true));
    TProtocolo loaded;
    loaded.Protocolo = 1;
    QVERIFY(m_store->dm.LoadProtocolo(loaded));
    // Loading rebuilds the whole record from the protocol row and its stage rows, so it must equal
    // the saved record field for field.
    QCOMPARE(loaded, saved);
    // Stage slots past NumEstagios stay default-constructed after loading.
    QCOMPARE(loaded.Estagios[4], TEstagio());
    RawDb raw(m_store->folder.file());
    QCOMPARE(raw.column("SELECT Estagio FROM PROTOCOLOSESTAGIOS WHERE Protocolo = 1"),
             QVariantList({1, 2, 3}));
    QCOMPARE(raw.scalar("SELECT TipoErgometro FROM PROTOCOLOS").toString(), QString("E"));
    // Saving leaves the protocol's RPM column NULL.
    QVERIFY(raw.scalar("SELECT RPM FROM PROTOCOLOS").isNull());
}

void TestProtocols::missingProtocolLeavesTheRecord()
{
    TProtocolo record = ThreeStages(8);
    const TProtocolo before = record;
    // When the protocol number is missing, LoadProtocolo fails without touching any field of the
    // record.
    QVERIFY(!m_store->dm.LoadProtocolo(record));
    QCOMPARE(record, before);
}

void TestProtocols::changeReplacesTheStages()
{
    QVERIFY(m_store->dm.SaveProtocolo(ThreeStages(1), true));
    TProtocolo changed = ThreeStages(1);
    changed.Nome = "RAMPA CURTA";
    changed.NumEstagios = 2;
    changed.DuracaoTotal = 120;
    // Stage 3 is cleared so that the changed record matches what loads back once only two stages
    // remain.
    ClearEstagios(3, changed);
    // Passing false changes the stored protocol 1 instead of inserting it. The old stage rows are
    // replaced, so stage 3 does not come back.
    QVERIFY(m_store->dm.SaveProtocolo(changed, false));
    TProtocolo loaded;
    loaded.Protocolo = 1;
    QVERIFY(m_store->dm.LoadProtocolo(loaded));
    QCOMPARE(loaded, changed);
    QCOMPARE(m_store->dm.qProtocolos()->rowCount(), 1);
    QCOMPARE(m_store->dm.qProtocolos()->value(0, "Nome").toString(), QString("RAMPA CURTA"));
}

void TestProtocols::changingAMissingProtocolIsRefused()
{
    // Changing a protocol requires that it already exist. The error joins the action and the
    // reason with a carriage return.
    const Outcome refused = m_store->dm.SaveProtocolo(ThreeStages(4), false);
    QVERIFY(!refused);
    QCOMPARE(refused.error, QString("Erro ao alterar Protocolo.\rProtocolo não encontrado!"));
    RawDb raw(m_store->folder.file());
    // The refused change writes no stage rows.
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM PROTOCOLOSESTAGIOS").toInt(), 0);
}

void TestProtocols::failedSaveWritesNoStage()
{
    QVERIFY(m_store->dm.SaveProtocolo(ThreeStages(1), true));
    TProtocolo other = ThreeStages(1);
    other.NumEstagios = 1;
    // Inserting a number that is already taken fails. The stored three stages are kept, not cut
    // down to the one stage of the failed record.
    QVERIFY(!m_store->dm.SaveProtocolo(other, true)); // number already taken
    TProtocolo loaded;
    loaded.Protocolo = 1;
    QVERIFY(m_store->dm.LoadProtocolo(loaded));
    QCOMPARE(loaded.NumEstagios, 3);
    QCOMPARE(loaded, ThreeStages(1));
}

void TestProtocols::deletingAProtocolDeletesItsStages()
{
    QVERIFY(m_store->dm.SaveProtocolo(ThreeStages(1), true));
    QVERIFY(m_store->dm.SaveProtocolo(ThreeStages(2), true));
    // Deleting protocol 1 removes only its own stage rows.
    QVERIFY(m_store->dm.DeleteRow(Table::Protocolos, 1));
    RawDb raw(m_store->folder.file());
    QCOMPARE(raw.column("SELECT DISTINCT Protocolo FROM PROTOCOLOSESTAGIOS"), QVariantList({2}));
    QCOMPARE(m_store->dm.qProtocolos()->rowCount(), 1);
}

void TestProtocols::renumberStagesFromStageEnds()
{
    TProtocolo protocolo;
    // The record is never saved. RenumberStages works from the record it is given, here only two
    // stage ends, 60 and 120.
    protocolo.NumEstagios = 2;
    protocolo.Estagios[1].DuracaoFim = 60;
    protocolo.Estagios[2].DuracaoFim = 120;
    auto dados = MakeEvaluation(1, 14);
    for (int k = 1; k <= 14; ++k)
        dados->Amostras[k].Estagio = 0;
    QVERIFY(m_store->dm.StoreEvaluationRows(*dados, MakeExtras(), EvaluationWrite::Append));
    // The second argument is the evaluation number.
    QVERIFY(m_store->dm.RenumberStages(protocolo, 1));
    RawDb raw(m_store->folder.file());
    // Past the last stage the number counts on, one per sample.
    QCOMPARE(raw.column("SELECT Estagio FROM AVALIACOESDADOS WHERE Avaliacao = 1 ORDER BY rowid"),
             QVariantList({1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 4}));
}

QTEST_GUILESS_MAIN(TestProtocols)
#include "test_protocols.moc"
