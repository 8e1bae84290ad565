// Upgrading a database restored from a backup of an older schema version.

#include "store/upgrade.h"
#include "storefixture.h"

#include <QSqlRecord>

namespace {

// A database as an older version left it: the current tables without the given columns, one
// protocol of two 60-second stages, and four evaluations of 15 samples every 10 s.
void MakeOldDatabase(const QString& path, const QStringList& missing, int estagio)
{
    QVERIFY(CreateDatabaseFile(path));
    RawDb raw(path);
    raw.exec("INSERT INTO PROTOCOLOS (Protocolo, Nome, TipoErgometro, NumEstagios) VALUES (1, 'P', 'E', 2)");
    for (int s = 1; s <= 2; ++s)
        raw.exec(
            "INSERT INTO PROTOCOLOSESTAGIOS (Protocolo, Estagio, Duracao, DuracaoFim) VALUES (1, ?, 60, ?)",
            {s, 60 * s});
    // Evaluation 4 used a protocol that is no longer there.
    const QList<std::pair<int, int>> evaluations{{70, 1}, {150, 1}, {130, 1}, {0, 99}};
    int n = 0;
    for (const auto& [fcLimiar, protocolo] : evaluations) {
        ++n;
        raw.exec("INSERT INTO AVALIACOES (Avaliacao, Protocolo, FCLimiar) VALUES (?, ?, ?)",
                 {n, protocolo, fcLimiar});
        for (int k = 1; k <= 15; ++k)
            raw.exec("INSERT INTO AVALIACOESDADOS (Avaliacao, SeqAmostra, TempoTotal, FC, Estagio) VALUES "
                     "(?, ?, ?, ?, ?)",
                     {n, k, 10 * k, 100 + k, estagio});
    }
    for (const QString& column : missing) {
        const QStringList parts = column.split('.');
        raw.exec("ALTER TABLE " + parts[0] + " DROP COLUMN " + parts[1]);
    }
}

const QStringList before7000{"AVALIACOESDADOS.Estagio", "AVALIACOES.FCLimiar1", "AVALIACOES.FCLimiar1Amostra",
                             "AVALIACOESDADOS.PFCLimiar1"};
const QStringList before7007{"AVALIACOES.FCLimiar1", "AVALIACOES.FCLimiar1Amostra",
                             "AVALIACOESDADOS.PFCLimiar1"};

const QVariantList renumbered{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 4, 5};

} // namespace

class TestUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void stepsOfEachVersion_data();
    void stepsOfEachVersion();
    void fromBefore7000AddsColumnsAndFillsThem();
    void from7008RunsOnlyThreshold1();
    void stageNumbersAreRecomputedWhenTheColumnExists();
    void columnsMissingInPartAreAllAdded();
    void currentVersionChangesNothing();
};

void TestUpgrade::stepsOfEachVersion_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("stageNumbers");
    QTest::addColumn<bool>("threshold1");
    QTest::newRow("no version file") << 0 << true << true;
    QTest::newRow("6999") << 6999 << true << true;
    QTest::newRow("7000") << 7000 << true << true;
    QTest::newRow("7006") << 7006 << true << true;
    QTest::newRow("7007") << 7007 << false << true;
    QTest::newRow("7008") << 7008 << false << true;
    QTest::newRow("7010") << 7010 << false << true;
    QTest::newRow("7011") << 7011 << false << false;
    QTest::newRow("newer") << 7100 << false << false;
}

void TestUpgrade::stepsOfEachVersion()
{
    QFETCH(int, version);
    QFETCH(bool, stageNumbers);
    QFETCH(bool, threshold1);
    const UpgradeSteps steps = UpgradeStepsFrom(version);
    QCOMPARE(steps.stageNumbers, stageNumbers);
    QCOMPARE(steps.threshold1, threshold1);
}

void TestUpgrade::fromBefore7000AddsColumnsAndFillsThem()
{
    DbFolder folder;
    MakeOldDatabase(folder.file(), before7000, 0);
    TfrmDM dm(folder.file());
    QVERIFY(dm.opened()); // an old database opens as it is
    QVERIFY(dm.CloseAllTables());
    ProgressRecorder progress;
    dm.setProgress(&progress);
    QVERIFY(UpgradeFrom(dm, 6500));
    QVERIFY(!dm.isOpen());

    RawDb raw(folder.file());
    for (const QString& column : before7000) {
        const QStringList parts = column.split('.');
        QVERIFY2(raw.db().record(parts[0]).contains(parts[1]), qPrintable(column));
    }
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(raw.column("SELECT Estagio FROM AVALIACOESDADOS WHERE Avaliacao = ? ORDER BY rowid", {n}),
                 renumbered);
    // Without its protocol there is nothing to number by.
    QCOMPARE(raw.column("SELECT COUNT(Estagio) FROM AVALIACOESDADOS WHERE Avaliacao = 4"), QVariantList({0}));
    // 59.5 -> 60, 127.5 -> 128, 110.5 -> 110 (halves to the even neighbour).
    QCOMPARE(raw.column("SELECT FCLimiar1 FROM AVALIACOES ORDER BY Avaliacao"),
             QVariantList({60, 128, 110, 0}));
    QCOMPARE(raw.scalar("SELECT PFCLimiar1 FROM AVALIACOESDADOS WHERE Avaliacao = 2 AND SeqAmostra = 12")
                 .toDouble(),
             112.0 / 128 * 100);
    // No threshold 1: the percentage is 0.
    QCOMPARE(raw.column("SELECT DISTINCT PFCLimiar1 FROM AVALIACOESDADOS WHERE Avaliacao = 4"),
             QVariantList({0.0}));

    QCOMPARE(progress.captions(), QStringList{"Atualizando Banco de Dados..."});
    QCOMPARE(progress.calls.count("range:0-4"), 2);
    QCOMPARE(progress.calls.count("position:4"), 2);
    QCOMPARE(progress.calls.first(), QString("caption:Atualizando Banco de Dados..."));
    QCOMPARE(progress.calls.last(), QString("close"));

    QVERIFY(dm.OpenAllTables());
    QCOMPARE(dm.qAvaliacoes()->value(0, "FCLimiar1").toInt(), 60);
}

void TestUpgrade::from7008RunsOnlyThreshold1()
{
    DbFolder folder;
    MakeOldDatabase(folder.file(), before7007, 9);
    TfrmDM dm(folder.file());
    dm.CloseAllTables();
    QVERIFY(UpgradeFrom(dm, 7008));
    RawDb raw(folder.file());
    QCOMPARE(raw.column("SELECT DISTINCT Estagio FROM AVALIACOESDADOS"), QVariantList({9}));
    QCOMPARE(raw.column("SELECT FCLimiar1 FROM AVALIACOES ORDER BY Avaliacao"),
             QVariantList({60, 128, 110, 0}));
}

void TestUpgrade::stageNumbersAreRecomputedWhenTheColumnExists()
{
    DbFolder folder;
    MakeOldDatabase(folder.file(), {}, 9);
    TfrmDM dm(folder.file());
    dm.CloseAllTables();
    QVERIFY(UpgradeFrom(dm, 7003));
    RawDb raw(folder.file());
    QCOMPARE(raw.column("SELECT Estagio FROM AVALIACOESDADOS WHERE Avaliacao = 1 ORDER BY rowid"),
             renumbered);
    QCOMPARE(raw.column("SELECT DISTINCT Estagio FROM AVALIACOESDADOS WHERE Avaliacao = 4"),
             QVariantList({9}));
}

void TestUpgrade::columnsMissingInPartAreAllAdded()
{
    DbFolder folder;
    MakeOldDatabase(folder.file(), {"AVALIACOESDADOS.PFCLimiar1"}, 1);
    TfrmDM dm(folder.file());
    dm.CloseAllTables();
    QVERIFY(UpgradeFrom(dm, 7009));
    RawDb raw(folder.file());
    QCOMPARE(raw.scalar("SELECT PFCLimiar1 FROM AVALIACOESDADOS WHERE Avaliacao = 1 AND SeqAmostra = 1")
                 .toDouble(),
             101.0 / 60 * 100);
}

void TestUpgrade::currentVersionChangesNothing()
{
    DbFolder folder;
    MakeOldDatabase(folder.file(), {}, 9);
    TfrmDM dm(folder.file());
    dm.CloseAllTables();
    const QByteArray before = FileChecksum(folder.file());
    QVERIFY(UpgradeFrom(dm, SchemaVersion));
    QCOMPARE(FileChecksum(folder.file()), before);
}

QTEST_GUILESS_MAIN(TestUpgrade)
#include "test_upgrade.moc"
