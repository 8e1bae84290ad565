// Files written whole on a full disk: the write fails, says why, and the old file stays as it was.

#include "store/backuparchive.h"
#include "store/settings.h"
#include "store/wholefile.h"
#include "support/files.h"
#include "support/fulldisk.h"
#include "support/stricttest.h"

#include <QDir>
#include <QTest>

// Each of the three data rows of fullDiskKeepsTheOldFile runs one of three writers on the same
// full-disk setup; writesAndReplaces checks the normal case and a missing folder.
class TestWholeFile : public StrictTest
{
    Q_OBJECT

private slots:
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void writesAndReplaces();
};

// The writer column picks the branch in fullDiskKeepsTheOldFile: "whole", "settings", or any other
// value for the archive; file names the target inside the full folder, and old is its content
// before the write, which must survive.
void TestWholeFile::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("old");
    QTest::newRow("version file") << "whole"
                                  << "BDVersao.dat" << QByteArray("7000\r\n");
    QTest::newRow("settings file") << "settings"
                                   << "aerion.conf"
                                   << QByteArray("[Parametros]\r\nIC=0,027000\r\nTempoAmostragem=05\r\n");
    QTest::newRow("backup archive") << "archive"
                                    << "Aerion70-010124.zip" << QByteArray("an older archive");
}

// Both files are written before fill(), while there is still room, and the snapshot is taken then
// too; release() comes right after the write, so only the write under test meets the full disk.
void TestWholeFile::fullDiskKeepsTheOldFile()
{
    QFETCH(QString, writer);
    QFETCH(QString, file);
    QFETCH(QByteArray, old);
    FullDisk disk;
    QVERIFY(disk.isValid());
    const QString path = disk.filePath(file);
    QVERIFY(WriteFile(path, old));
    // This second file is what the archive row zips, and in every row it must also come out
    // unchanged.
    QVERIFY(WriteFile(disk.filePath("RelLogotipoNorvale.jpg"), QByteArray(3000, 'j')));
    const QMap<QString, QByteArray> before = disk.contents();
    QVERIFY(disk.fill());

    Outcome written;
    if (writer == "whole")
        written = WriteWholeFile(path, "7011\r\n");
    else if (writer == "settings")
        written.ok = StationSettings(path).setIC(QStringLiteral("0,031000"));
    else
        written = WriteArchive(path, {{"RelLogotipoNorvale.jpg", disk.filePath("RelLogotipoNorvale.jpg")}});
    disk.release();

    // The write must report failure for every row.
    QVERIFY(!written);
    // Equal maps mean the target kept its old bytes, the other file is untouched and no new file
    // was added.
    QCOMPARE(disk.contents(), before); // no scratch file left either
    if (writer == "settings")
        return; // the settings report a plain failure; their windows name the file
    // The message names the path with native separators and then a colon before the cause.
    QVERIFY2(written.error.startsWith("Não foi possível gravar o arquivo " + QDir::toNativeSeparators(path) +
                                      ": "),
             qPrintable(written.error));
    // The full-disk cause is only required on the tmpfs; under the file-size limit the write fails
    // for another reason.
    if (disk.isFileSystem())
        QVERIFY2(written.error.endsWith(": o disco está cheio."), qPrintable(written.error));
}

void TestWholeFile::writesAndReplaces()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("BDVersao.dat");
    QVERIFY(WriteFile(path, "7000\r\n"));
    QVERIFY(WriteWholeFile(path, "7011\r\n"));
    QCOMPARE(ReadFile(path), QByteArray("7011\r\n"));
    // Hidden files are listed too, so a leftover scratch file beside the replaced one would fail
    // this.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"BDVersao.dat"});

    // The "falta" subfolder is never created, so the write must fail and name the missing folder
    // as the cause.
    const Outcome noFolder = WriteWholeFile(folder.filePath("falta/aerion.conf"), "x");
    QVERIFY(!noFolder);
    QCOMPARE(noFolder.error, "Não foi possível gravar o arquivo " +
                                 QDir::toNativeSeparators(folder.filePath("falta/aerion.conf")) +
                                 ": a pasta não existe.");
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "test_wholefile.moc"
