// Upgrading a database restored from a backup of an older schema version.

#include "store/upgrade.h"
#include "storefixture.h"
#include "support/stricttest.h"

#include <QSqlRecord>

namespace {

// A database as an older version left it: the current tables without the given columns, one
// protocol of two 60-second stages, and four evaluations of 15 samples every 10 s.
void MakeOldDatabase(const QString& path, const QStringList& missing, int estagio)
{
    // Starts from the current schema; the columns in "missing" are dropped at the end, after the
    // rows are in, so the file looks like an older version.
    QVERIFY(CreateDatabaseFile(path));
    RawDb raw(path);
    // One transaction: the file is written once.
    raw.exec("BEGIN");
    // Protocol 1 has two stages; stage s ends at 60 * s seconds, so stage 1 ends at 60 and stage 2
    // at 120.
    raw.exec("INSERT INTO PROTOCOLOS (Protocolo, Nome, TipoErgometro, NumEstagios) VALUES (1, 'P', 'E', 2)");
    for (int s = 1; s <= 2; ++s)
        raw.exec(
            "INSERT INTO PROTOCOLOSESTAGIOS (Protocolo, Estagio, Duracao, DuracaoFim) VALUES (1, ?, 60, ?)",
            {s, 60 * s});
    // Evaluation 4 used a protocol that is no longer there.
    const QList<std::pair<int, int>> evaluations{{70, 1}, {150, 1}, {130, 1}, {0, 99}};
    // Evaluations are numbered 1 to 4 in list order, with FCLimiar 70, 150, 130 and 0.
    int n = 0;
    for (const auto& [fcLimiar, protocolo] : evaluations) {
        ++n;
        raw.exec("INSERT INTO AVALIACOES (Avaliacao, Protocolo, FCLimiar) VALUES (?, ?, ?)",
                 {n, protocolo, fcLimiar});
        // Sample k is taken at 10 * k seconds (10 to 150) with FC 100 + k (101 to 115), and every
        // sample gets the same stage number, "estagio".
        for (int k = 1; k <= 15; ++k)
            raw.exec("INSERT INTO AVALIACOESDADOS (Avaliacao, SeqAmostra, TempoTotal, FC, Estagio) VALUES "
                     "(?, ?, ?, ?, ?)",
                     {n, k, 10 * k, 100 + k, estagio});
    }
    // Each entry is "TABLE.Column".
    for (const QString& column : missing) {
        const QStringList parts = column.split('.');
        raw.exec("ALTER TABLE " + parts[0] + " DROP COLUMN " + parts[1]);
    }
    raw.exec("COMMIT");
}

// Before 7000 the stage column and the three threshold-1 columns were missing; before 7007, only
// the threshold-1 columns.
const QStringList before7000{"AVALIACOESDADOS.Estagio", "AVALIACOES.FCLimiar1", "AVALIACOES.FCLimiar1Amostra",
                             "AVALIACOESDADOS.PFCLimiar1"};
const QStringList before7007{"AVALIACOES.FCLimiar1", "AVALIACOES.FCLimiar1Amostra",
                             "AVALIACOESDADOS.PFCLimiar1"};

// The stages expected after renumbering: the samples at 10 to 60 s fall in stage 1, those at 70 to
// 120 s in stage 2, and the three samples past 120 s get 3, 4 and 5.
const QVariantList renumbered{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 4, 5};

// As a restore leaves it: the data module closed, and its file replaced by an older database.
void RestoreOldDatabase(TfrmDM& dm, const QStringList& missing, int estagio)
{
    // The module is closed first so its file can be deleted and replaced under the same path.
    QVERIFY(dm.CloseAllTables());
    QVERIFY(QFile::remove(dm.databaseFile()));
    MakeOldDatabase(dm.databaseFile(), missing, estagio);
}

bool HasColumn(RawDb& raw, const QString& column)
{
    const QStringList parts = column.split('.');
    // Looks up the table's fields in the database's catalogue and checks whether the column is
    // among them.
    return raw.db().record(parts[0]).contains(parts[1]);
}

// The files beside the database other than itself.
QStringList CopiesBeside(const DbFolder& folder)
{
    QStringList files = QDir(folder.dir.path()).entryList(QDir::Files);
    // Every other file in the folder is a copy made beside the database.
    files.removeOne(QStringLiteral("aerion.db"));
    return files;
}

} // namespace

class TestUpgrade : public StrictTest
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
    void openingUpgradesAnOldDatabase_data();
    void openingUpgradesAnOldDatabase();
    void failedUpgradeLeavesTheFileAsItWas();
};

void TestUpgrade::stepsOfEachVersion_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("stageNumbers");
    QTest::addColumn<bool>("threshold1");
    // Stage numbers are recomputed only from versions below 7007, and threshold 1 only from
    // versions below 7011. 0 stands for a database with no version file, which is treated like the
    // oldest.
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
    TfrmDM dm(folder.file());
    RestoreOldDatabase(dm, before7000, 0);
    ProgressRecorder progress;
    dm.setProgress(&progress);
    // 6500 runs both steps; the module is left closed afterwards.
    QVERIFY(UpgradeFrom(dm, 6500));
    QVERIFY(!dm.isOpen());

    // The file is read directly. Before rounding, FCLimiar1 is 85% of each FCLimiar (70, 150 and
    // 130 give 59.5, 127.5 and 110.5), and 0 where FCLimiar is 0.
    RawDb raw(folder.file());
    for (const QString& column : before7000)
        QVERIFY2(HasColumn(raw, column), qPrintable(column));
    // Evaluations 1 to 3 use protocol 1, so their samples are renumbered. COUNT(Estagio) skips
    // NULLs, so the 0 for evaluation 4 means all of its new stage cells were left NULL.
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(raw.column("SELECT Estagio FROM AVALIACOESDADOS WHERE Avaliacao = ? ORDER BY rowid", {n}),
                 renumbered);
    // Without its protocol there is nothing to number by.
    QCOMPARE(raw.column("SELECT COUNT(Estagio) FROM AVALIACOESDADOS WHERE Avaliacao = 4"), QVariantList({0}));
    // 59.5 -> 60, 127.5 -> 128, 110.5 -> 110 (halves to the even neighbour).
    QCOMPARE(raw.column("SELECT FCLimiar1 FROM AVALIACOES ORDER BY Avaliacao"),
             QVariantList({60, 128, 110, 0}));
    // Sample 12 of evaluation 2 has FC 112, which is 112 / 128 * 100 = 87.5% of its threshold 1.
    QCOMPARE(raw.scalar("SELECT PFCLimiar1 FROM AVALIACOESDADOS WHERE Avaliacao = 2 AND SeqAmostra = 12")
                 .toDouble(),
             112.0 / 128 * 100);
    // No threshold 1: the percentage is 0.
    QCOMPARE(raw.column("SELECT DISTINCT PFCLimiar1 FROM AVALIACOESDADOS WHERE Avaliacao = 4"),
             QVariantList({0.0}));

    // One caption for the whole upgrade; the range 0-4 (one unit per evaluation) is set twice and
    // position 4 is reached twice.
    QCOMPARE(progress.captions(), QStringList{"Atualizando Banco de Dados..."});
    QCOMPARE(progress.calls.count("range:0-4"), 2);
    QCOMPARE(progress.calls.count("position:4"), 2);
    QCOMPARE(progress.calls.first(), QString("caption:Atualizando Banco de Dados..."));
    QCOMPARE(progress.calls.last(), QString("close"));

    // The reopened tables see the new column and its values.
    QVERIFY(dm.OpenAllTables());
    QCOMPARE(dm.qAvaliacoes()->value(0, "FCLimiar1").toInt(), 60);
}

void TestUpgrade::from7008RunsOnlyThreshold1()
{
    DbFolder folder;
    TfrmDM dm(folder.file());
    RestoreOldDatabase(dm, before7007, 9);
    QVERIFY(UpgradeFrom(dm, 7008));
    RawDb raw(folder.file());
    // 7008 is past 7007, so the stored stage 9 is left untouched even though the threshold-1
    // columns are added and filled.
    QCOMPARE(raw.column("SELECT DISTINCT Estagio FROM AVALIACOESDADOS"), QVariantList({9}));
    QCOMPARE(raw.column("SELECT FCLimiar1 FROM AVALIACOES ORDER BY Avaliacao"),
             QVariantList({60, 128, 110, 0}));
}

void TestUpgrade::stageNumbersAreRecomputedWhenTheColumnExists()
{
    DbFolder folder;
    MakeOldDatabase(folder.file(), {}, 9);
    TfrmDM dm(folder.file());
    // Closed so the upgrade works on a closed module, as it does after a restore.
    dm.CloseAllTables();
    // 7003 is below 7007, so stages are recomputed even though the column already exists.
    QVERIFY(UpgradeFrom(dm, 7003));
    RawDb raw(folder.file());
    QCOMPARE(raw.column("SELECT Estagio FROM AVALIACOESDADOS WHERE Avaliacao = 1 ORDER BY rowid"),
             renumbered);
    // Evaluation 4 has no protocol, so its existing value of 9 is left as it was rather than
    // cleared.
    QCOMPARE(raw.column("SELECT DISTINCT Estagio FROM AVALIACOESDADOS WHERE Avaliacao = 4"),
             QVariantList({9}));
}

void TestUpgrade::columnsMissingInPartAreAllAdded()
{
    DbFolder folder;
    TfrmDM dm(folder.file());
    RestoreOldDatabase(dm, {"AVALIACOESDADOS.PFCLimiar1"}, 1);
    // 7009 runs only the threshold-1 step; the columns already present do not stop the missing one
    // from being added.
    QVERIFY(UpgradeFrom(dm, 7009));
    RawDb raw(folder.file());
    // FC 101 of sample 1 over evaluation 1's threshold of 60.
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
    // A byte checksum taken before the call, so any write at all would show.
    const QByteArray before = FileChecksum(folder.file());
    QVERIFY(UpgradeFrom(dm, SchemaVersion));
    QCOMPARE(FileChecksum(folder.file()), before);
}

void TestUpgrade::openingUpgradesAnOldDatabase_data()
{
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QVariantList>("stages"); // of evaluation 1
    QTest::newRow("before 7000") << before7000 << renumbered;
    // Fifteen entries of 9: without the stage step the stored value stays.
    QTest::newRow("before 7007") << before7007 << QVariantList(15, 9);
    // Only one of the threshold-1 columns is missing.
    QTest::newRow("threshold 1 in part") << QStringList{"AVALIACOES.FCLimiar1Amostra"} << QVariantList(15, 9);
}

void TestUpgrade::openingUpgradesAnOldDatabase()
{
    QFETCH(QStringList, missing);
    QFETCH(QVariantList, stages);
    DbFolder folder;
    MakeOldDatabase(folder.file(), missing, 9);
    const QByteArray before = FileChecksum(folder.file());

    SinkRecorder sink;
    ProgressRecorder progress;
    {
        // Opening with a sink and a progress recorder runs the upgrade; the inner scope closes the
        // module before the file is inspected.
        TfrmDM dm(folder.file(), sink.sink(), &progress);
        QVERIFY(dm.opened());
        QCOMPARE(dm.qAvaliacoes()->value(0, "FCLimiar1").toInt(), 60);
    }
    QVERIFY(sink.messages.isEmpty());
    QCOMPARE(progress.captions(), QStringList{"Atualizando Banco de Dados..."});
    RawDb raw(folder.file());
    for (const QString& column : before7000)
        QVERIFY2(HasColumn(raw, column), qPrintable(column));
    QCOMPARE(raw.column("SELECT Estagio FROM AVALIACOESDADOS WHERE Avaliacao = 1 ORDER BY rowid"), stages);
    QCOMPARE(raw.column("SELECT FCLimiar1 FROM AVALIACOES ORDER BY Avaliacao"),
             QVariantList({60, 128, 110, 0}));

    // The database as it was is kept beside it.
    const QStringList copies = CopiesBeside(folder);
    // Exactly one copy is left beside the database, and its bytes match the file before the
    // upgrade.
    QCOMPARE(copies.size(), 1);
    QCOMPARE(FileChecksum(folder.dir.filePath(copies.front())), before);

    // Up to date now: the next opening changes nothing.
    const QByteArray upgraded = FileChecksum(folder.file());
    {
        // A second opening finds the database current: its bytes stay the same and no new copy
        // appears.
        TfrmDM dm(folder.file());
        QVERIFY(dm.opened());
    }
    QCOMPARE(FileChecksum(folder.file()), upgraded);
    QCOMPARE(CopiesBeside(folder), copies);
}

void TestUpgrade::failedUpgradeLeavesTheFileAsItWas()
{
    DbFolder folder;
    MakeOldDatabase(folder.file(), before7000, 9);
    {
        // Something in the file refuses the third evaluation's new threshold.
        RawDb raw(folder.file());
        // The trigger aborts the update of evaluation 3, after evaluations 1 and 2 have already
        // been changed within the upgrade.
        raw.exec("CREATE TRIGGER recusa BEFORE UPDATE ON AVALIACOES WHEN NEW.Avaliacao = 3 "
                 "BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    }
    const QByteArray before = FileChecksum(folder.file());

    SinkRecorder sink;
    {
        TfrmDM dm(folder.file(), sink.sink());
        // The failed upgrade makes the opening fail.
        QVERIFY(!dm.opened());
    }
    QCOMPARE(sink.messages, QStringList{"Erro ao abrir tabela Avaliações!"});
    // The file is byte for byte as it was, so the partial changes to evaluations 1 and 2 did not
    // reach it, and no copy is left behind.
    QCOMPARE(FileChecksum(folder.file()), before);
    QVERIFY(CopiesBeside(folder).isEmpty());
}

QTEST_GUILESS_MAIN(TestUpgrade)
#include "test_upgrade.moc"
