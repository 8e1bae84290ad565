// Opening the evaluation database: a new installation gets a complete file; any other file is
// opened as it is or refused with the first failing table's message, and never changed.

#include "store/schema.h"
#include "storefixture.h"
#include "support/stricttest.h"

#include <QProcess>
#include <unistd.h>

class TestOpening : public StrictTest
{
    Q_OBJECT

private slots:
    void newFileHasEveryTableAndColumn();
    void individualGroupIsCreatedOnce();
    void individualGroupIsAddedToAnExistingDatabase();
    void foreignFileIsRefusedAndKept_data();
    void foreignFileIsRefusedAndKept();
    void missingColumnIsRefusedAndKept_data();
    void missingColumnIsRefusedAndKept();
    void lockedFileIsRefusedAndKept();
    void readOnlyFileIsRefusedAndKept();
    void missingFolderFailsToConnect();
    void closeAndReopen();
};

void TestOpening::newFileHasEveryTableAndColumn()
{
    // DbFolder gives an empty folder, so the data module has to create the database file itself.
    DbFolder folder;
    SinkRecorder sink;
    {
        // The data module sits in its own scope so that its connection is closed before RawDb
        // reads the file.
        TfrmDM dm(folder.file(), sink.sink());
        QVERIFY(dm.opened());
    }
    // A new installation is not an error, and nothing is reported.
    QVERIFY(sink.messages.isEmpty());
    RawDb raw(folder.file());
    // Every schema table must exist with exactly its columns, in the order Tables() lists them.
    for (const TableDef& table : Tables()) {
        const QSqlRecord record = raw.db().record(QLatin1String(table.name));
        QStringList expected, actual;
        for (const ColumnDef& column : table.columns)
            expected.append(QLatin1String(column.name));
        for (int i = 0; i < record.count(); ++i)
            actual.append(record.fieldName(i));
        QCOMPARE(actual, expected);
    }
    // No scratch files are left beside the database.
    QCOMPARE(QDir(folder.dir.path()).entryList(QDir::Files), QStringList{"aerion.db"});
}

void TestOpening::individualGroupIsCreatedOnce()
{
    DbFolder folder;
    // The second opening must find the group already present and must not add another.
    for (int opening = 0; opening < 2; ++opening) {
        TfrmDM dm(folder.file());
        QVERIFY(dm.opened());
        QCOMPARE(dm.qGrupos()->rowCount(), 1);
        QCOMPARE(dm.qGrupos()->value(0, "Grupo").toInt(), 0);
        QCOMPARE(dm.qGrupos()->value(0, "Nome").toString(), QString("INDIVIDUAL"));
    }
}

void TestOpening::individualGroupIsAddedToAnExistingDatabase()
{
    DbFolder folder;
    // The file from CreateDatabaseFile gets only group 1 added. After opening there are two
    // groups, with "INDIVIDUAL" in row 0.
    QVERIFY(CreateDatabaseFile(folder.file()));
    {
        RawDb raw(folder.file());
        raw.exec("INSERT INTO GRUPOS (Grupo, Nome) VALUES (1, 'EQUIPE')");
    }
    TfrmDM dm(folder.file());
    QVERIFY(dm.opened());
    QCOMPARE(dm.qGrupos()->rowCount(), 2);
    QCOMPARE(dm.qGrupos()->value(0, "Nome").toString(), QString("INDIVIDUAL"));
}

void TestOpening::foreignFileIsRefusedAndKept_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // Each row gives the table whose message is expected. A file that is not a database at all
    // fails already at the Avaliados table.
    QTest::newRow("text file") << "text"
                               << "Erro ao abrir tabela Avaliados!";
    QTest::newRow("empty file") << "empty"
                                << "Erro ao abrir tabela Avaliados!";
    // A well-formed file that lacks one table fails at that table. The message uses the table's
    // display name, with accents.
    QTest::newRow("no AVALIACOES") << "noAvaliacoes"
                                   << "Erro ao abrir tabela Avaliações!";
    QTest::newRow("no AVALIADORES") << "noAvaliadores"
                                    << "Erro ao abrir tabela Avaliadores!";
    // A missing group 0 can be added by an opening, but a missing LABORATORIO cannot. The file is
    // refused, and the unchanged checksum shows that group 0 was not added either.
    QTest::newRow("no group 0 and no LABORATORIO") << "noLaboratorio"
                                                   << "Erro ao abrir tabela Laboratórios!";
}

void TestOpening::foreignFileIsRefusedAndKept()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    DbFolder folder;
    if (kind == "text" || kind == "empty") {
        QFile file(folder.file());
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (kind == "text")
            file.write("Lista de compras\nnao e um banco de dados\n");
    } else {
        QVERIFY(CreateDatabaseFile(folder.file()));
        RawDb raw(folder.file());
        // The first two letters are cut and the rest is upper-cased to give the table's name:
        // "noAvaliacoes" becomes "AVALIACOES" and "noLaboratorio" becomes "LABORATORIO".
        const QString table = kind.mid(2).toUpper();
        raw.exec("DROP TABLE " + table);
    }
    // The checksum is taken after every setup write, so the comparison covers only what the data
    // module does.
    const QByteArray before = FileChecksum(folder.file());

    SinkRecorder sink;
    TfrmDM dm(folder.file(), sink.sink());
    QVERIFY(!dm.opened());
    // There is exactly one message, because the first failing table stops the opening.
    QCOMPARE(sink.messages, QStringList{message});
    // The models stay empty instead of showing a partial read.
    QCOMPARE(dm.qAvaliados()->rowCount(), 0);
    QCOMPARE(FileChecksum(folder.file()), before);
    // No other file, such as a newly created database, is left beside the refused one.
    QCOMPARE(QDir(folder.dir.path()).entryList(QDir::Files), QStringList{"aerion.db"});
}

void TestOpening::missingColumnIsRefusedAndKept_data()
{
    // Each entry names a TABLE.Column pair to drop, and all of them are dropped before opening.
    QTest::addColumn<QStringList>("dropped"); // TABLE.Column
    QTest::addColumn<QString>("message");
    QTest::newRow("AVALIADOS.Nascimento")
        << QStringList{"AVALIADOS.Nascimento"} << "Erro ao abrir tabela Avaliados!";
    QTest::newRow("AVALIADOS.Apelido")
        << QStringList{"AVALIADOS.Apelido"} << "Erro ao abrir tabela Avaliados!";
    QTest::newRow("GRUPOS.Temporada") << QStringList{"GRUPOS.Temporada"} << "Erro ao abrir tabela Grupos!";
    QTest::newRow("PROTOCOLOS.RPM") << QStringList{"PROTOCOLOS.RPM"} << "Erro ao abrir tabela Protocolos!";
    QTest::newRow("PROTOCOLOSESTAGIOS.RecRPM")
        << QStringList{"PROTOCOLOSESTAGIOS.RecRPM"} << "Erro ao abrir tabela Protocolos Estágios!";
    QTest::newRow("AVALIACOES.VO2Maximo")
        << QStringList{"AVALIACOES.VO2Maximo"} << "Erro ao abrir tabela Avaliações!";
    QTest::newRow("AVALIACOESDADOS.PFCLimiar")
        << QStringList{"AVALIACOESDADOS.PFCLimiar"} << "Erro ao abrir tabela Avaliações Dados!";
    QTest::newRow("LABORATORIO.RelRodape")
        << QStringList{"LABORATORIO.RelRodape"} << "Erro ao abrir tabela Laboratórios!";
    QTest::newRow("AVALIADORES.Observacao")
        << QStringList{"AVALIADORES.Observacao"} << "Erro ao abrir tabela Avaliadores!";
    // A column the upgrade would add does not save a table that lacks another one.
    QTest::newRow("upgrade column and another")
        << QStringList{"AVALIACOES.FCLimiar1", "AVALIADORES.Nome"} << "Erro ao abrir tabela Avaliadores!";
    // Both tables lack a column, but only Grupos is reported: it is checked before Avaliações
    // Dados, and the opening stops there.
    QTest::newRow("first of two") << QStringList{"AVALIACOESDADOS.VE", "GRUPOS.Nome"}
                                  << "Erro ao abrir tabela Grupos!";
}

void TestOpening::missingColumnIsRefusedAndKept()
{
    QFETCH(QStringList, dropped);
    QFETCH(QString, message);
    DbFolder folder;
    QVERIFY(CreateDatabaseFile(folder.file()));
    {
        RawDb raw(folder.file());
        // One person is stored so that the refused file holds data that must survive unchanged.
        raw.exec("INSERT INTO AVALIADOS (Avaliado, Nome) VALUES (1, 'ANA')");
        for (const QString& column : dropped) {
            const QStringList parts = column.split('.');
            // "AVALIADOS.Nascimento" splits into the table AVALIADOS and the column Nascimento.
            raw.exec("ALTER TABLE " + parts[0] + " DROP COLUMN " + parts[1]);
        }
    }
    const QByteArray before = FileChecksum(folder.file());

    SinkRecorder sink;
    {
        // The data module is destroyed before the messages are compared, so anything it reports
        // while closing is counted too.
        TfrmDM dm(folder.file(), sink.sink());
        QVERIFY(!dm.opened());
        QCOMPARE(dm.qAvaliados()->rowCount(), 0);
    }
    QCOMPARE(sink.messages, QStringList{message});
    QCOMPARE(FileChecksum(folder.file()), before);
    QCOMPARE(QDir(folder.dir.path()).entryList(QDir::Files), QStringList{"aerion.db"});
}

void TestOpening::lockedFileIsRefusedAndKept()
{
    DbFolder folder;
    QVERIFY(CreateDatabaseFile(folder.file()));
    const QByteArray before = FileChecksum(folder.file());
    // A second connection holding BEGIN IMMEDIATE keeps the write lock while the data module
    // opens. The opening then fails at the first table.
    RawDb other(folder.file());
    other.exec("BEGIN IMMEDIATE");

    SinkRecorder sink;
    TfrmDM dm(folder.file(), sink.sink());
    QVERIFY(!dm.opened());
    QCOMPARE(sink.messages, QStringList{"Erro ao abrir tabela Avaliados!"});
    // Rolling back the other connection's empty transaction leaves the file as it was, so the
    // checksum measures only the data module's effect.
    other.exec("ROLLBACK");
    QCOMPARE(FileChecksum(folder.file()), before);
}

void TestOpening::readOnlyFileIsRefusedAndKept()
{
    DbFolder folder;
    QVERIFY(CreateDatabaseFile(folder.file()));
    const QByteArray before = FileChecksum(folder.file());
    // The administrator ignores permission bits; the immutable attribute stops even it.
    const bool admin = geteuid() == 0;
    if (admin) {
        if (QProcess::execute("chattr", {"+i", folder.file()}) != 0)
            QSKIP("cannot make the file read-only for the administrator here");
    } else {
        QVERIFY(QFile::setPermissions(folder.file(), QFile::ReadOwner));
    }
    SinkRecorder sink;
    // The result is copied out so that the file's protection can be undone after the data module
    // is gone and before any check runs.
    bool opened = true;
    {
        TfrmDM dm(folder.file(), sink.sink());
        opened = dm.opened();
    }
    // The immutable attribute must be removed before QVERIFY, because a failing check returns at
    // once and would leave a file the temporary folder cannot delete.
    if (admin)
        QProcess::execute("chattr", {"-i", folder.file()});
    QVERIFY(!opened);
    QCOMPARE(sink.messages, QStringList{"Erro ao abrir tabela Avaliados!"});
    QCOMPARE(FileChecksum(folder.file()), before);
}

void TestOpening::missingFolderFailsToConnect()
{
    DbFolder folder;
    // The subfolder "sem-pasta" does not exist, so no connection can be made. The reported message
    // differs from the one for a refused table.
    const QString file = folder.dir.filePath("sem-pasta/aerion.db");
    SinkRecorder sink;
    TfrmDM dm(file, sink.sink());
    QVERIFY(!dm.opened());
    QCOMPARE(sink.messages, QStringList{"Erro ao ativar sessão do banco de dados!"});
    // The failed connection creates neither the folder nor the file.
    QVERIFY(!QFile::exists(file));
}

void TestOpening::closeAndReopen()
{
    DbFolder folder;
    TfrmDM dm(folder.file());
    QVERIFY(dm.InsertRow(Table::Avaliados, {{"Avaliado", 1}, {"Nome", "ANA"}}));
    // Closing empties the models as well as closing the connection.
    QVERIFY(dm.CloseAllTables());
    QVERIFY(!dm.isOpen());
    QCOMPARE(dm.qAvaliados()->rowCount(), 0);
    // The file can be replaced while closed (as a restore does).
    QVERIFY(QFile::remove(folder.file()));
    // With the file gone, opening builds a new database: ANA is gone and only the INDIVIDUAL group
    // remains.
    QVERIFY(dm.OpenAllTables());
    QCOMPARE(dm.qAvaliados()->rowCount(), 0);
    QCOMPARE(dm.qGrupos()->rowCount(), 1);
}

QTEST_GUILESS_MAIN(TestOpening)
#include "test_opening.moc"
