// Backup and restore of the station's files on real folders, databases and archives.

#include "backupfixture.h"
#include "store/backup.h"
#include "store/backuparchive.h"
#include "store/upgrade.h"
#include "support/stricttest.h"

#include <QRandomGenerator>
#include <QSqlRecord>
#include <quazip/quacrc32.h>

namespace {

// Each entry is "TABLE.Column". OldDatabase drops these columns to make an older database, and
// versions checks that every one of them exists again after the restore.
const QStringList ThresholdColumns{"AVALIACOES.FCLimiar1", "AVALIACOES.FCLimiar1Amostra",
                                   "AVALIACOESDADOS.PFCLimiar1"};

// A database as a version left it: the current tables without the given columns, one protocol
// of two 60-second stages and one evaluation (FCLimiar 150) of 15 samples whose stage is 9.
QByteArray OldDatabase(const QString& folder, const QStringList& missing)
{
    // Removing any earlier old.db in the folder first means no file from a previous call is left
    // under this path.
    const QString path = QDir(folder).filePath(QStringLiteral("old.db"));
    QFile::remove(path);
    // On failure this returns an empty byte array, so the caller zips an empty aerion.db and its
    // restore check fails.
    if (!CreateDatabaseFile(path))
        return {};
    {
        // The connection lives in this inner scope, so its destructor closes and removes it before
        // the file is read at the end.
        RawDb raw(path);
        raw.exec(
            "INSERT INTO PROTOCOLOS (Protocolo, Nome, TipoErgometro, NumEstagios) VALUES (1, 'P', 'E', 2)");
        // This adds stage s with Duracao 60 and DuracaoFim 60·s. Stage 1 ends at 60 s and stage 2
        // at 120 s.
        for (int s = 1; s <= 2; ++s)
            raw.exec("INSERT INTO PROTOCOLOSESTAGIOS (Protocolo, Estagio, Duracao, DuracaoFim) VALUES (1, ?, "
                     "60, ?)",
                     {s, 60 * s});
        // Columns not named keep their defaults, so FCLimiar1 is null wherever the column still
        // exists.
        raw.exec("INSERT INTO AVALIACOES (Avaliacao, Protocolo, FCLimiar) VALUES (1, 1, 150)");
        // Sample k gets TempoTotal 10·k (10 to 150 s) and FC 100+k (101 to 115). Every sample is
        // put in stage 9, which the protocol lacks. A renumbering is therefore visible: sample 1,
        // at 10 s, falls in stage 1.
        for (int k = 1; k <= 15; ++k)
            raw.exec("INSERT INTO AVALIACOESDADOS (Avaliacao, SeqAmostra, TempoTotal, FC, Estagio) VALUES "
                     "(1, ?, ?, ?, 9)",
                     {k, 10 * k, 100 + k});
        // The column is dropped with ALTER TABLE … DROP COLUMN. If the SQLite driver refuses the
        // statement, raw.exec fails the test.
        for (const QString& column : missing) {
            const QStringList parts = column.split('.');
            raw.exec("ALTER TABLE " + parts[0] + " DROP COLUMN " + parts[1]);
        }
    }
    return ReadFile(path);
}

// Raw deflate of the content, for entries written as they are.
QByteArray Deflated(const QByteArray& content)
{
    // As a worked example, a 100-byte qCompress result gives mid(6, 90), which keeps bytes 6 to 95
    // and drops the length, the zlib header and the checksum.
    const QByteArray zlib = qCompress(content);
    // qCompress: 4 bytes of length, 2 of zlib header, the deflate stream, 4 of checksum.
    return zlib.mid(6, zlib.size() - 10);
}

// An entry whose header claims fewer bytes than it inflates to.
void MakeLyingZip(const QString& path, const QByteArray& database, const QByteArray& content, ulong claimed)
{
    QuaZip zip(path);
    QVERIFY(zip.open(QuaZip::mdCreate));
    {
        // The first entry is compressed normally and closed in its own scope, so it is finished
        // before the second QuaZipFile opens on the same archive.
        QuaZipFile file(&zip);
        QVERIFY(file.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("aerion.db"))));
        file.write(database);
        file.close();
    }
    QuaZipNewInfo info(QStringLiteral("foto.jpg"));
    // The header records the claimed size (1000 in the tests), while the data inflates to several
    // MiB.
    info.uncompressedSize = claimed;
    // In raw mode QuaZipFile stores the bytes it is given. The deflate stream and the CRC of the
    // true content must therefore be computed here by hand, so the CRC still matches what
    // inflating yields.
    const QByteArray raw = Deflated(content);
    const quint32 crc = QuaCrc32().calculate(content);
    QuaZipFile file(&zip);
    // The final true selects raw writing: the given crc, method and info go into the entry
    // unchanged, together with the false uncompressed size.
    QVERIFY(file.open(QIODevice::WriteOnly, info, nullptr, crc, Z_DEFLATED, Z_DEFAULT_COMPRESSION, true));
    file.write(raw);
    file.close();
    // The archive is closed without checking its error, unlike MakeZip.
    zip.close();
}

} // namespace

// The slots fall into three groups: checks of names and targets, the making of archives, and
// restores. Each slot with a _data partner runs once for every row that partner adds.
class TestBackup : public StrictTest
{
    Q_OBJECT

private slots:
    void targetChecks_data();
    void targetChecks();
    void saveDialogName();
    void versionFile_data();
    void versionFile();
    void kindsOfFile_data();
    void kindsOfFile();

    void archiveHoldsEveryFileUnderItsPlainName();
    void existingArchiveIsReplacedNotAddedTo();
    void failedBackupKeepsTheOldArchiveAndReopens_data();
    void failedBackupKeepsTheOldArchiveAndReopens();
    void snapshotLeavesOutWhatIsNotCommitted();

    void roundTrip_data();
    void roundTrip();
    void archiveWithoutUserLogoKeepsIt();
    void versions_data();
    void versions();
    void hostileArchivesChangeNothing_data();
    void hostileArchivesChangeNothing();
    void zipBombIsRefused_data();
    void zipBombIsRefused();
    void bombWritesNothing_data();
    void bombWritesNothing();
    void restoreLimits_data();
    void restoreLimits();
    void failureAfterReplacingRollsBack_data();
    void failureAfterReplacingRollsBack();
    void restoredDatabaseThatDoesNotOpenRollsBack();
};

// The only accepted target is an absolute path in an existing folder, ending in lower-case ".zip"
// after a non-empty name. A path that is empty, relative or in a missing folder gives
// BackupPathInvalid. A bad name, a trailing slash or the case-sensitive ".ZIP" gives
// BackupNameInvalid.
void TestBackup::targetChecks_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error");
    const QString folder = QDir::tempPath();
    QTest::newRow("zip") << folder + "/Aerion70-141226.zip" << QString();
    QTest::newRow("empty") << QString() << BackupPathInvalid;
    QTest::newRow("relative") << "Aerion70.zip" << BackupPathInvalid;
    // The folder name is assumed not to exist under the system temp folder.
    QTest::newRow("missing folder") << folder + "/no-such-folder-h17/a.zip" << BackupPathInvalid;
    QTest::newRow("upper-case ZIP") << folder + "/Aerion70.ZIP" << BackupNameInvalid;
    QTest::newRow("other extension") << folder + "/Aerion70.zip.bak" << BackupNameInvalid;
    QTest::newRow("no extension") << folder + "/Aerion70" << BackupNameInvalid;
    QTest::newRow("only the extension") << folder + "/.zip" << BackupNameInvalid;
    QTest::newRow("a folder") << folder + "/" << BackupNameInvalid;
}

void TestBackup::targetChecks()
{
    QFETCH(QString, path);
    QFETCH(QString, error);
    const Outcome checked = CheckBackupTarget(path);
    // Success must carry an empty error, and a refusal exactly the expected text.
    QCOMPARE(checked.ok, error.isEmpty());
    QCOMPARE(checked.error, error);
}

void TestBackup::saveDialogName()
{
    // The name is "Aerion70-" followed by day, month and two-digit year, each zero-padded. 14 Dec
    // 2026 gives 141226, and 5 Mar 2024 gives 050324.
    QCOMPARE(BackupFileName(QDate(2026, 12, 14)), QStringLiteral("Aerion70-141226"));
    QCOMPARE(BackupFileName(QDate(2024, 3, 5)), QStringLiteral("Aerion70-050324"));
}

// Only the first line counts, with blanks trimmed. It may end in CR LF, LF or nothing. A missing
// file, an empty line or text that is not a number reads as 0.
void TestBackup::versionFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("version");
    QTest::newRow("missing") << QByteArray() << 0;
    QTest::newRow("written by a backup") << QByteArray("7011\r\n") << 7011;
    QTest::newRow("unix line") << QByteArray("7008\n") << 7008;
    QTest::newRow("no line break") << QByteArray("7000") << 7000;
    QTest::newRow("blanks") << QByteArray(" 7011 \r\n") << 7011;
    QTest::newRow("first line counts") << QByteArray("7005\r\n7011\r\n") << 7005;
    QTest::newRow("empty") << QByteArray("\r\n") << 0;
    QTest::newRow("not a number") << QByteArray("versao 7\r\n") << 0;
}

void TestBackup::versionFile()
{
    QFETCH(QByteArray, content);
    QFETCH(int, version);
    QTemporaryDir dir;
    const QString path = dir.filePath("BDVersao.dat");
    // A null content is the "missing" row, so no file is written at all.
    if (!content.isNull())
        QVERIFY(WriteFile(path, content));
    QCOMPARE(ReadDatabaseVersion(path), version);
}

// The kept names are the version file, the database, the settings, any .jpg in either case, and,
// among bitmaps, only RelLogotipo.bmp. Other .dat and .bmp files and programs are left out.
void TestBackup::kindsOfFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("kept");
    QTest::newRow("version") << "BDVersao.dat" << true;
    QTest::newRow("database") << "aerion.db" << true;
    QTest::newRow("settings") << "aerion.conf" << true;
    QTest::newRow("maker's logo") << "RelLogotipoNorvale.jpg" << true;
    QTest::newRow("jpeg in capitals") << "FOTO.JPG" << true;
    QTest::newRow("user's logo") << "RelLogotipo.bmp" << true;
    QTest::newRow("other bitmap") << "foto.bmp" << false;
    QTest::newRow("other data") << "outro.dat" << false;
    QTest::newRow("program") << "aerion.exe" << false;
}

void TestBackup::kindsOfFile()
{
    QFETCH(QString, name);
    QFETCH(bool, kept);
    QCOMPARE(IsBackupFile(name), kept);
}

void TestBackup::archiveHoldsEveryFileUnderItsPlainName()
{
    Station s;
    FillStation(s, "ANA");
    // notas.txt sits in the configuration folder but is not a backup file, so the archive must
    // leave it out.
    QVERIFY(WriteFile(s.paths.configFolder + "notas.txt", "not archived"));
    const QString archive = s.archive("Aerion70-141226.zip");
    QVERIFY(MakeBackup(*s.dm, s.paths, archive));

    const QList<ZipEntry> entries = ReadZip(archive);
    // The archive holds exactly five entries, in this order, each under its bare file name with no
    // folder.
    QCOMPARE(Names(entries), (QStringList{"BDVersao.dat", "aerion.db", "aerion.conf",
                                          "RelLogotipoNorvale.jpg", "RelLogotipo.bmp"}));
    // The backup writes the version "7011\r\n" both into the archive and into the station's
    // version file.
    QCOMPARE(entries[0].content, QByteArray("7011\r\n"));
    QCOMPARE(ReadFile(s.paths.databaseVersionFile), QByteArray("7011\r\n"));
    // The settings and both logos must match the files on disk byte for byte. The database entry,
    // at index 1, is not compared here.
    QCOMPARE(entries[2].content, ReadFile(s.paths.configFile));
    QCOMPARE(entries[3].content, ReadFile(s.paths.makerLogoFile));
    QCOMPARE(entries[4].content, ReadFile(s.paths.logoFile));
    // Nothing left behind: no scratch folder, no scratch archive beside the target.
    QVERIFY(!QFileInfo::exists(s.paths.tempFolder));
    QCOMPARE(QDir(s.root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Aerion70-141226.zip"});
    // After the backup the data module is open and still sees the one person FillStation inserted.
    QVERIFY(s.dm->isOpen());
    QCOMPARE(s.dm->qAvaliados()->rowCount(), 1);
}

void TestBackup::existingArchiveIsReplacedNotAddedTo()
{
    Station s;
    FillStation(s, "ANA");
    const QString archive = s.archive("backup.zip");
    // A stale entry, plus an aerion.db already present, shows whether the backup appends to the
    // file or writes a new one.
    MakeZip(archive, {{"antigo.jpg", "an older archive"}, {"aerion.db", "old"}});
    QVERIFY(MakeBackup(*s.dm, s.paths, archive));
    const QList<ZipEntry> entries = ReadZip(archive);
    QVERIFY(!Names(entries).contains("antigo.jpg"));
    QCOMPARE(Names(entries).count("aerion.db"), 1);
    // Only the five fresh entries remain: the old archive is replaced, not added to.
    QCOMPARE(entries.size(), 5);
}

void TestBackup::failedBackupKeepsTheOldArchiveAndReopens_data()
{
    QTest::addColumn<bool>("locked");
    QTest::newRow("scratch folder cannot be made") << false;
    QTest::newRow("database locked by another program") << true;
}

void TestBackup::failedBackupKeepsTheOldArchiveAndReopens()
{
    QFETCH(bool, locked);
    Station s;
    FillStation(s, "ANA");
    const QString archive = s.archive("backup.zip");
    // The previous archive is plain text. A failed backup must leave it byte for byte as it was.
    QVERIFY(WriteFile(archive, "the previous archive"));
    std::optional<RawDb> otherProgram;
    if (locked) {
        // The second connection holds an exclusive transaction, so the backup cannot read the
        // database.
        otherProgram.emplace(s.paths.databaseFile);
        otherProgram->exec("BEGIN EXCLUSIVE");
    } else {
        // A file where the scratch folder goes.
        QVERIFY(WriteFile(s.paths.configFolder + "Temp", "in the way"));
    }
    const Outcome made = MakeBackup(*s.dm, s.paths, archive);
    otherProgram.reset(); // its transaction ends with it
    // A failed Outcome converts to false.
    QVERIFY(!made);
    if (locked)
        QCOMPARE(made.error, "O banco de dados " + QDir::toNativeSeparators(s.paths.databaseFile) +
                                 " está bloqueado por outro programa.");
    else
        QVERIFY(!made.error.isEmpty());
    // The failure comes back only in the Outcome; nothing goes through the data module's message
    // sink.
    QVERIFY(s.sink.messages.isEmpty());
    // The test reopens the data module itself, then checks that it is open and sees its row.
    QVERIFY(s.dm->Reopen());
    QCOMPARE(ReadFile(archive), QByteArray("the previous archive"));
    QCOMPARE(QDir(s.root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"backup.zip"});
    QVERIFY(s.dm->isOpen());
    QCOMPARE(s.dm->qAvaliados()->rowCount(), 1);
}

void TestBackup::snapshotLeavesOutWhatIsNotCommitted()
{
    Station s;
    FillStation(s, "ANA");
    // The data module's own tables are closed while the other connection switches to WAL and
    // writes, and they are reopened once the backup is made.
    s.dm->CloseAllTables();
    const QString archive = s.archive("backup.zip");
    {
        // Another program writes: committed rows still sit in its write-ahead log (a copy of the
        // database file alone would lose them), and its transaction is still open.
        RawDb other(s.paths.databaseFile);
        QCOMPARE(other.scalar("PRAGMA journal_mode = WAL").toString(), QStringLiteral("wal"));
        // This insert runs in autocommit, so it is committed but may sit only in the -wal file.
        other.exec("INSERT INTO AVALIADOS (Avaliado, Nome) VALUES (2, 'COMMITTED')");
        other.exec("BEGIN");
        other.exec("INSERT INTO AVALIADOS (Avaliado, Nome) VALUES (3, 'NOT COMMITTED')");
        // The backup is taken while the other connection's transaction still holds the uncommitted
        // row.
        QVERIFY(MakeBackup(*s.dm, s.paths, archive));
        other.exec("ROLLBACK");
    }
    QVERIFY(s.dm->OpenAllTables());

    QTemporaryDir out;
    const QString copy = out.filePath("aerion.db");
    // Only the aerion.db entry is written out, to be opened and inspected on its own.
    for (const ZipEntry& entry : ReadZip(archive))
        if (entry.name == "aerion.db")
            QVERIFY(WriteFile(copy, entry.content));
    RawDb raw(copy);
    QCOMPARE(raw.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    // Only the committed rows appear: ANA from FillStation and COMMITTED, but not the rolled-back
    // row.
    QCOMPARE(raw.column("SELECT Nome FROM AVALIADOS ORDER BY Avaliado"), (QVariantList{"ANA", "COMMITTED"}));
    // The 12 samples come from FillStation's evaluation.
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM AVALIACOESDADOS").toInt(), 12);
}

void TestBackup::roundTrip_data()
{
    QTest::addColumn<bool>("newMachine");
    QTest::newRow("same station, changed since") << false;
    QTest::newRow("new station") << true;
}

void TestBackup::roundTrip()
{
    QFETCH(bool, newMachine);
    Station from;
    FillStation(from, "ANA");
    const QString archive = from.archive("backup.zip");
    QVERIFY(MakeBackup(*from.dm, from.paths, archive));
    // Every row of the database is captured right after the backup and compared with the database
    // after the restore.
    const QStringList rows = DatabaseRows(from.paths.databaseFile);
    QMap<QString, QByteArray> files;
    // The settings and both logos are kept by bare file name, which is how the restore puts them
    // back in the configuration folder.
    for (const QString& file : {from.paths.configFile, from.paths.makerLogoFile, from.paths.logoFile})
        files.insert(QFileInfo(file).fileName(), ReadFile(file));

    Station other;
    // The restore goes into either a second station or the same one. The same station is changed
    // after the backup, so the restore has something to undo.
    Station& to = newMachine ? other : from;
    if (newMachine) {
        // The second station gets its own copy of the archive under its root.
        QVERIFY(QFile::copy(archive, to.archive("backup.zip")));
    } else {
        // Everything changes after the backup.
        QVERIFY(to.dm->InsertRow(Table::Avaliados, {{"Avaliado", 2}, {"Nome", "BRUNO"}}));
        QVERIFY(to.dm->DeleteRow(Table::Avaliacoes, 1));
        QVERIFY(StationSettings(to.paths.configFile).setSerial("/dev/ttyS0"));
        QVERIFY(WriteFile(to.paths.makerLogoFile, "changed"));
        QVERIFY(QFile::remove(to.paths.logoFile));
        // A log of the previous database must not stay beside the restored one.
        QVERIFY(WriteFile(to.paths.databaseFile + "-wal", "stale"));
    }
    QVERIFY(RestoreBackup(*to.dm, to.paths, to.archive("backup.zip")));

    QCOMPARE(DatabaseRows(to.paths.databaseFile), rows);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QCOMPARE(ReadFile(to.paths.configFolder + it.key()), it.value());
    // The restored settings bring back the serial port FillStation set, not the one changed after
    // the backup.
    QCOMPARE(StationSettings(to.paths.configFile).serial(), QStringLiteral("/dev/ttyUSB3"));
    QVERIFY(to.dm->isOpen());
    // There is one person again and one evaluation again: BRUNO is gone and the deleted evaluation
    // is back.
    QCOMPARE(to.dm->qAvaliados()->rowCount(), 1);
    QCOMPARE(to.dm->qAvaliacoes()->rowCount(), 1);
    QVERIFY(!QFileInfo::exists(to.paths.tempFolder));
    QVERIFY(!QFileInfo::exists(to.paths.databaseFile + "-wal"));
    QVERIFY(to.sink.messages.isEmpty());
}

void TestBackup::archiveWithoutUserLogoKeepsIt()
{
    Station s;
    FillStation(s, "ANA");
    const QByteArray logo = ReadFile(s.paths.logoFile);
    const QString archive = s.archive("old.zip");
    // The archive lacks RelLogotipo.bmp, and the station's existing user logo must stay as it was.
    MakeZip(archive, {{"BDVersao.dat", "7011\r\n"}, {"aerion.db", ReadFile(s.paths.databaseFile)}});
    QVERIFY(RestoreBackup(*s.dm, s.paths, archive));
    QCOMPARE(ReadFile(s.paths.logoFile), logo);
}

// The missing columns, the version file (null means no entry), the expected FCLimiar1 (invalid
// means null), the expected stage of sample 1 and whether the upgrade caption appears. With no
// version file the database counts as version 0 and also lacks Estagio. It gets 128 and stage 1.
// At 7008 only FCLimiar1 is filled with 128, and the stage stays 9. At 7011 nothing changes.
void TestBackup::versions_data()
{
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QByteArray>("versionFile");
    QTest::addColumn<QVariant>("fcLimiar1");
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("upgraded");

    // Group A renumbers the stages (sample 1 lies in stage 1), group B fills threshold 1 from 150.
    QTest::newRow("no version file: from 0") << (ThresholdColumns + QStringList{"AVALIACOESDADOS.Estagio"})
                                             << QByteArray() << QVariant(128) << 1 << true;
    QTest::newRow("7008: threshold 1 only")
        << ThresholdColumns << QByteArray("7008\r\n") << QVariant(128) << 9 << true;
    QTest::newRow("7011: nothing") << QStringList() << QByteArray("7011\r\n") << QVariant() << 9 << false;
}

void TestBackup::versions()
{
    QFETCH(QStringList, missing);
    QFETCH(QByteArray, versionFile);
    QFETCH(QVariant, fcLimiar1);
    QFETCH(int, stage);
    QFETCH(bool, upgraded);

    Station s;
    // The archive's database is the old one built under the station's root. The version file goes
    // before it only when the row gives one.
    QList<ZipEntry> entries{{"aerion.db", OldDatabase(s.root.path(), missing)}};
    if (!versionFile.isNull())
        entries.prepend({"BDVersao.dat", versionFile});
    MakeZip(s.archive("backup.zip"), entries);
    ProgressRecorder progress;
    // The recorder collects progress captions, and "Atualizando Banco de Dados..." shows that an
    // upgrade ran.
    s.dm->setProgress(&progress);

    QVERIFY(RestoreBackup(*s.dm, s.paths, s.archive("backup.zip")));
    QVERIFY(s.dm->isOpen());
    QCOMPARE(progress.captions().contains("Atualizando Banco de Dados..."), upgraded);
    RawDb raw(s.paths.databaseFile);
    // Whatever columns the archive lacked, all three threshold columns must be present after the
    // restore.
    for (const QString& column : ThresholdColumns) {
        const QStringList parts = column.split('.');
        QVERIFY2(raw.db().record(parts[0]).contains(parts[1]), qPrintable(column));
    }
    const QVariant stored = raw.scalar("SELECT FCLimiar1 FROM AVALIACOES");
    if (fcLimiar1.isValid())
        QCOMPARE(stored.toInt(), fcLimiar1.toInt());
    else
        QVERIFY(stored.isNull());
    // Sample 1 is at 10 s. A renumbering puts it in stage 1; otherwise the stored 9 is kept.
    QCOMPARE(raw.scalar("SELECT Estagio FROM AVALIACOESDADOS WHERE SeqAmostra = 1").toInt(), stage);
    // The restored version file is the archive's.
    QCOMPARE(ReadFile(s.paths.databaseVersionFile), versionFile.isNull() ? QByteArray() : versionFile);
}

void TestBackup::hostileArchivesChangeNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("entry ../x") << "parent";
    QTest::newRow("absolute path") << "absolute";
    QTest::newRow("drive letter") << "drive";
    QTest::newRow("folder entry") << "folder";
    QTest::newRow("entry past the limit") << "huge";
    QTest::newRow("entry that lies about its size") << "lying";
    QTest::newRow("same name twice") << "twice";
    QTest::newRow("not a zip") << "garbage";
    QTest::newRow("cut short") << "truncated";
    QTest::newRow("damaged entry") << "crc";
    QTest::newRow("database is a text file") << "text";
    QTest::newRow("no database") << "nodatabase";
    QTest::newRow("database without the tables") << "notables";
}

void TestBackup::hostileArchivesChangeNothing()
{
    QFETCH(QString, kind);
    Station s;
    FillStation(s, "ANA");
    const QString archive = s.archive("hostile.zip");
    const QByteArray database = ReadFile(s.paths.databaseFile);
    // The file sits outside the station in the system temp folder. It is removed first, so its
    // existence afterwards can only come from the restore.
    const QString outside = QDir::temp().filePath("aerion-h17-outside.conf");
    QFile::remove(outside);
    RestoreOptions options;
    // 4 << 20 is 4,194,304 bytes. The "huge" entry of 5 << 20 zeros passes this limit, and so does
    // the lying entry once inflated.
    options.maxExtractedBytes = 4 << 20;
    // The settings entry would change the serial port to EVIL, so writing it would change the tree
    // compared below.
    const ZipEntry conf{"aerion.conf", "[Parametros]\r\nSerial=EVIL\r\n"};

    // Each kind builds one archive that must be refused as a whole. The valid-looking aerion.db is
    // included so that only the named fault causes the refusal.
    if (kind == "parent")
        MakeZip(archive, {{"aerion.db", database}, {"../x.conf", "evil"}});
    else if (kind == "absolute")
        MakeZip(archive, {{"aerion.db", database}, {outside, "evil"}});
    else if (kind == "drive")
        MakeZip(archive, {{"aerion.db", database}, {"C:evil.conf", "evil"}});
    else if (kind == "folder")
        MakeZip(archive, {{"aerion.db", database}, {"Temp/", ""}});
    else if (kind == "huge")
        MakeZip(archive, {{"aerion.db", database}, conf, {"foto.jpg", QByteArray(5 << 20, '\0')}});
    else if (kind == "lying")
        MakeLyingZip(archive, database, QByteArray(5 << 20, '\0'), 1000);
    else if (kind == "twice")
        MakeZip(archive, {{"aerion.db", database}, conf, {"AERION.conf", "second"}});
    else if (kind == "garbage")
        QVERIFY(WriteFile(archive, QByteArray(4096, 'x')));
    else if (kind == "truncated") {
        // The archive is written whole, then cut to its first half, which leaves it incomplete.
        MakeZip(archive, {{"aerion.db", database}, conf});
        const QByteArray whole = ReadFile(archive);
        QVERIFY(WriteFile(archive, whole.left(whole.size() / 2)));
    } else if (kind == "crc") {
        // The settings entry comes first, so the first "aerion.db" in the bytes is the database
        // entry's own header name.
        MakeZip(archive, {conf, {"aerion.db", database}});
        QByteArray bytes = ReadFile(archive);
        // The byte 200 past that name is flipped with XOR 0x55, so the entry no longer matches
        // what was stored.
        bytes[bytes.indexOf("aerion.db") + 200] = bytes[bytes.indexOf("aerion.db") + 200] ^ 0x55;
        QVERIFY(WriteFile(archive, bytes));
    } else if (kind == "text")
        MakeZip(archive, {{"BDVersao.dat", "7011\r\n"}, {"aerion.db", "not a database\r\n"}, conf});
    else if (kind == "nodatabase")
        MakeZip(archive, {{"BDVersao.dat", "7011\r\n"}, conf});
    else if (kind == "notables") {
        QTemporaryDir other;
        // The temporary connection is destroyed at the end of this statement, before the file is
        // read. The resulting database holds only the table OUTRA.
        RawDb(other.filePath("x.db")).exec("CREATE TABLE OUTRA (x INTEGER)");
        MakeZip(archive, {{"aerion.db", ReadFile(other.filePath("x.db"))}, conf});
    }

    // Every file and folder under the root is captured by checksum, including the archive and the
    // configuration folder, and must be unchanged after the refusal.
    const QMap<QString, QByteArray> before = Tree(s.root.path());
    const Outcome restored = RestoreBackup(*s.dm, s.paths, archive, options);
    QVERIFY(!restored);
    // The reason names the user's archive, never the scratch folder it was read into.
    QVERIFY2(restored.error.contains(QDir::toNativeSeparators(archive)), qPrintable(restored.error));
    QVERIFY2(!restored.error.contains(QDir::toNativeSeparators(s.paths.tempFolder)),
             qPrintable(restored.error));
    QCOMPARE(Tree(s.root.path()), before);
    // No entry name reached a path outside the station.
    QVERIFY(!QFileInfo::exists(outside));
    QVERIFY(s.dm->isOpen());
    QCOMPARE(s.dm->qAvaliados()->rowCount(), 1);
    // A refusal is reported only in the Outcome; the data module reports nothing.
    QVERIFY(s.sink.messages.isEmpty());
}

void TestBackup::zipBombIsRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QString>("reason");
    // With the station's own limits: 100 MiB of zeros deflate to 100 KiB, a thousand times.
    QTest::newRow("ratio") << QByteArray(100 << 20, '\0') << RestoreOptions().maxExtractedBytes
                           << "o conteúdo descompactado passa de 100 vezes o tamanho do arquivo, o que só um "
                              "arquivo danificado ou malicioso faz.";
    // Hardly compressible: the absolute limit (lowered to keep the archive small).
    QByteArray noise(6 << 20, Qt::Uninitialized);
    // The fixed seed makes the noise the same on every run. It fills (6 << 20) / 4 = 1,572,864
    // words, which barely compress, so the 4 MB absolute limit is what refuses them.
    QRandomGenerator(24).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    QTest::newRow("absolute") << noise << qint64(4 << 20) << "o conteúdo descompactado passa de 4 MB.";
}

void TestBackup::zipBombIsRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, maxBytes);
    QFETCH(QString, reason);
    Station s;
    FillStation(s, "ANA");
    const QString archive = s.archive("bomba.zip");
    MakeZip(archive, {{"BDVersao.dat", "7011\r\n"}, {"aerion.db", content}});
    RestoreOptions options;
    options.maxExtractedBytes = maxBytes;
    const QMap<QString, QByteArray> before = Tree(s.root.path());

    const Outcome restored = RestoreBackup(*s.dm, s.paths, archive, options);
    // The error is the archive's native path followed by the reason, exactly as given in the row.
    QCOMPARE(restored.error,
             "O arquivo de backup " + QDir::toNativeSeparators(archive) + " foi recusado: " + reason);
    QCOMPARE(Tree(s.root.path()), before);
    QVERIFY(s.dm->isOpen());
}

void TestBackup::bombWritesNothing_data()
{
    QTest::addColumn<bool>("lying");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<qint64>("written");
    // Its claim is past the limit: refused before a byte is written.
    QTest::newRow("honest claim") << false << "grande demais" << 0LL;
    // It claims 1000 bytes: inflating stops there, and the rest is a damaged entry.
    QTest::newRow("lying claim") << true << "a entrada foto.jpg está danificada" << 1000LL;
}

void TestBackup::bombWritesNothing()
{
    QFETCH(bool, lying);
    QFETCH(QString, reason);
    QFETCH(qint64, written);
    QTemporaryDir folder;
    const QString archive = folder.filePath("bomba.zip");
    // 8 MiB of zeros lies past the 1 MiB limit used below.
    const QByteArray zeros(8 << 20, '\0');
    if (lying)
        MakeLyingZip(archive, "tiny", zeros, 1000);
    else
        MakeZip(archive, {{"aerion.db", "tiny"}, {"foto.jpg", zeros}});
    QTemporaryDir scratch;
    QStringList names;
    // The limits are 1 MiB, 10 and the text given for an oversized content.
    const ExtractLimits limits{1 << 20, 10, QStringLiteral("grande demais")};
    // ExtractArchive keeps only names that pass IsBackupFile and writes them into the scratch
    // folder.
    const Outcome extracted = ExtractArchive(archive, scratch.path(), IsBackupFile, limits, names);
    QCOMPARE(extracted.error,
             "O arquivo de backup " + QDir::toNativeSeparators(archive) + " foi recusado: " + reason + ".");
    qint64 total = 0;
    for (const QFileInfo& file : QDir(scratch.path()).entryInfoList(QDir::Files))
        total += file.size();
    // In the honest case the claims are checked before anything is written, so even the 4-byte
    // "tiny" database is absent: 0 bytes. In the lying case the claims total 4 + 1000, which fits,
    // so the 4-byte database is written and foto.jpg stops at its claimed 1000 bytes: 1004 in all.
    QCOMPARE(total, written + (lying ? 4 : 0));
}

void TestBackup::restoreLimits_data()
{
    QTest::addColumn<qint64>("archive");
    QTest::addColumn<qint64>("free");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("reason");
    constexpr qint64 MiB = 1 << 20;
    const QString ratio = "o conteúdo descompactado passa de 100 vezes o tamanho do arquivo, o que só um "
                          "arquivo danificado ou malicioso faz";
    // 10 KiB times 100 is only 1000 KiB, so the 64 MiB floor sets the limit.
    QTest::newRow("small archive: the floor") << 10 * 1024LL << 100'000 * MiB << 64 * MiB << ratio;
    // 3 MiB times 100 gives 300 MiB.
    QTest::newRow("ratio") << 3 * MiB << 100'000 * MiB << 300 * MiB << ratio;
    // 200 MiB times 100 would be 20,000 MiB, so the 4 GiB cap applies, reported as 4096 MB.
    QTest::newRow("absolute") << 200 * MiB << 100'000 * MiB << (4LL << 30)
                              << "o conteúdo descompactado passa de 4096 MB";
    // With 228 MiB free the limit becomes 100 MiB, below the ratio's 300 MiB, so the reason names
    // the free space.
    QTest::newRow("free space")
        << 3 * MiB << 228 * MiB << 100 * MiB
        << "o conteúdo descompactado não cabe no espaço livre do disco (228 MB livres)";
    // With 20 MiB free the limit is 0.
    QTest::newRow("no free space")
        << 3 * MiB << 20 * MiB << 0LL
        << "o conteúdo descompactado não cabe no espaço livre do disco (20 MB livres)";
    // A free space of -1 means unknown, so only the ratio limit applies.
    QTest::newRow("free space unknown") << 3 * MiB << -1LL << 300 * MiB << ratio;
}

void TestBackup::restoreLimits()
{
    QFETCH(qint64, archive);
    QFETCH(qint64, free);
    QFETCH(qint64, limit);
    QFETCH(QString, reason);
    // Default options are used. Only the archive size and the free space vary between rows.
    const ExtractLimits limits = RestoreLimits({}, archive, free);
    QCOMPARE(limits.maxBytes, limit);
    QCOMPARE(limits.overBytes, reason);
    // Every row expects the same maximum of 1000 entries.
    QCOMPARE(limits.maxEntries, 1000);
}

void TestBackup::failureAfterReplacingRollsBack_data()
{
    QTest::addColumn<QString>("failAfter");
    QTest::newRow("first file") << "BDVersao.dat";
    QTest::newRow("database") << "aerion.db";
    QTest::newRow("last file") << "RelLogotipo.bmp";
}

void TestBackup::failureAfterReplacingRollsBack()
{
    QFETCH(QString, failAfter);
    Station from;
    FillStation(from, "BRUNO");
    // A second person makes the archive's database differ from the target station's.
    QVERIFY(from.dm->InsertRow(Table::Avaliados, {{"Avaliado", 2}, {"Nome", "CARLA"}}));
    QVERIFY(MakeBackup(*from.dm, from.paths, from.archive("backup.zip")));

    Station s;
    FillStation(s, "ANA");
    // The target has no user logo, but the archive does. After the rollback that logo must be
    // absent again.
    QVERIFY(QFile::remove(s.paths.logoFile));
    const QMap<QString, QByteArray> before = Tree(s.paths.configFolder);
    QStringList replaced;
    RestoreOptions options;
    // The restore calls afterReplace with each file name right after replacing it, and a false
    // return makes it fail there. The names are recorded to prove where it stopped.
    options.afterReplace = [&](const QString& name) {
        replaced << name;
        return name != failAfter;
    };
    QVERIFY(!RestoreBackup(*s.dm, s.paths, from.archive("backup.zip"), options));
    // No file is replaced after the one that made it fail.
    QCOMPARE(replaced.last(), failAfter);
    // The configuration folder must match its earlier tree exactly: replaced files are back and
    // added files are gone.
    QCOMPARE(Tree(s.paths.configFolder), before);
    QVERIFY(s.dm->isOpen());
    // The data module is open again on the station's own database, with ANA only.
    QCOMPARE(s.dm->qAvaliados()->rowCount(), 1);
}

void TestBackup::restoredDatabaseThatDoesNotOpenRollsBack()
{
    // Every table is there, but groups cannot be written: the data module cannot open it.
    QTemporaryDir other;
    const QString broken = other.filePath("aerion.db");
    QVERIFY(CreateDatabaseFile(broken));
    {
        RawDb raw(broken);
        raw.exec("DROP TABLE GRUPOS");
        // A view named GRUPOS, with the table's columns, takes the table's place.
        raw.exec("CREATE VIEW GRUPOS AS SELECT 1 AS Grupo, 'X' AS Nome, '' AS Temporada, '' AS Observacao");
    }
    Station s;
    FillStation(s, "ANA");
    MakeZip(
        s.archive("backup.zip"),
        {{"BDVersao.dat", "7011\r\n"}, {"aerion.db", ReadFile(broken)}, {"aerion.conf", "[Parametros]\r\n"}});
    // Only the configuration folder is captured, since the archive in the root does not change.
    const QMap<QString, QByteArray> before = Tree(s.paths.configFolder);

    QVERIFY(!RestoreBackup(*s.dm, s.paths, s.archive("backup.zip")));
    QCOMPARE(Tree(s.paths.configFolder), before);
    QVERIFY(s.dm->isOpen());
    QCOMPARE(s.dm->qAvaliados()->rowCount(), 1);
    // The data module reports exactly one message, for the Grupos table, while trying to open the
    // restored database.
    QCOMPARE(s.sink.messages, QStringList{"Erro ao abrir tabela Grupos!"});
}

// This main function needs no GUI. The moc include is required because a class in this .cpp file
// uses Q_OBJECT.
QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
