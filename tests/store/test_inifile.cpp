/*
 * Checks IniFile against the exact bytes on disk, working in a fresh temporary folder for each
 * test. Data-driven rows cover reading strings and typed values with defaults, matching sections
 * and keys in any case, and stripping quotes. They also cover writes that keep existing spellings
 * and line endings, and files in Windows-1252 that stay in that encoding unless a value needs
 * UTF-8. The last tests feed in garbage bytes, a folder in place of the file and a missing folder,
 * which must give defaults and failed writes without touching anything.
 */
#include "store/inifile.h"
#include "support/files.h"
#include "support/stricttest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
namespace {

const QString Section = QStringLiteral("Parametros");

// Binary noise with NUL bytes, invalid UTF-8 and stray brackets.
const QByteArray Garbage = QByteArray("\x00\xff\xfe[\x80\x81=\x00\x01\x02", 11);

} // namespace

class TestIniFile : public StrictTest
{
    Q_OBJECT

private slots:
    void init();

    void readString_data();
    void readString();
    void readTyped_data();
    void readTyped();
    void write_data();
    void write();
    void roundTrip_data();
    void roundTrip();
    void nonAsciiKeyIsUtf8();
    void windows1252File_data();
    void windows1252File();
    void windows1252FileTakesAnyText();
    void garbageFileKeepsReadableKeys();
    void unreadableFileIsLeftAlone();
    void missingFolderFailsWrite();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

// A new QTemporaryDir for each test means every test starts without a config file. The previous
// folder is removed when dir_ is replaced.
void TestIniFile::init()
{
    StrictTest::init();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    path_ = dir_->filePath(QStringLiteral("aerion.conf"));
}

// Each row writes the content (or no file when empty), then reads the key from the Parametros
// section with "def" as the default.
void TestIniFile::readString_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // the default is "def"

    QTest::newRow("no file") << QByteArray() << "Serial"
                             << "def";
    QTest::newRow("plain") << QByteArray("[Parametros]\nSerial=COM3\n") << "Serial"
                           << "COM3";
    QTest::newRow("section in lower case") << QByteArray("[parametros]\nSerial=COM3\n") << "Serial"
                                           << "COM3";
    QTest::newRow("key in other case") << QByteArray("[Parametros]\nSERIAL=COM3\n") << "serial"
                                       << "COM3";
    QTest::newRow("blanks around") << QByteArray(" [ Parametros ] \n  Serial =  COM3  \n") << "Serial"
                                   << "COM3";
    QTest::newRow("commas kept") << QByteArray("[Parametros]\nIC=0,027000\n") << "IC"
                                 << "0,027000";
    QTest::newRow("equals in value") << QByteArray("[Parametros]\nObs=a=b\n") << "Obs"
                                     << "a=b";
    QTest::newRow("empty value") << QByteArray("[Parametros]\nObs=\n") << "Obs"
                                 << "";
    // When a key appears twice, the first value wins.
    QTest::newRow("first of two") << QByteArray("[Parametros]\nSerial=A\nSerial=B\n") << "Serial"
                                  << "A";
    QTest::newRow("other section") << QByteArray("[Outra]\nSerial=COM3\n[Parametros]\n") << "Serial"
                                   << "def";
    // Keys before any section header belong to no section and are not found.
    QTest::newRow("before any section") << QByteArray("Serial=COM3\n[Parametros]\n") << "Serial"
                                        << "def";
    QTest::newRow("comment") << QByteArray("[Parametros]\n;Serial=COM3\n") << "Serial"
                             << "def";
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[Parametros]\nSerial=COM3\n") << "Serial"
                                     << "COM3";
    QTest::newRow("CRLF") << QByteArray("[Parametros]\r\nSerial=COM3\r\n") << "Serial"
                          << "COM3";
    QTest::newRow("non-ASCII key") << QByteArray("[Parametros]\nVers\xC3\xA3o=7.0.1.1\n") << "VERSÃO"
                                   << "7.0.1.1";
    QTest::newRow("garbage") << Garbage + "\n" + Garbage << "Serial"
                             << "def";
    // Quotes are stripped only when the same kind of quote both opens and closes the trimmed
    // value. Blanks inside the quotes are kept, and any other quote layout is returned as it
    // stands.
    QTest::newRow("double quotes") << QByteArray("[Parametros]\nSerial=\"COM3\"\n") << "Serial"
                                   << "COM3";
    QTest::newRow("single quotes") << QByteArray("[Parametros]\nSerial= 'COM3' \n") << "Serial"
                                   << "COM3";
    QTest::newRow("quotes with blanks inside") << QByteArray("[Parametros]\nObs=\" a b \"\n") << "Obs"
                                               << " a b ";
    QTest::newRow("empty quotes") << QByteArray("[Parametros]\nObs=\"\"\n") << "Obs"
                                  << "";
    QTest::newRow("one quote") << QByteArray("[Parametros]\nObs=\"\n") << "Obs"
                               << "\"";
    QTest::newRow("unpaired quotes") << QByteArray("[Parametros]\nObs=\"a'\n") << "Obs"
                                     << "\"a'";
    QTest::newRow("quote only at start") << QByteArray("[Parametros]\nObs=\"a\" b\n") << "Obs"
                                         << "\"a\" b";
}

void TestIniFile::readString()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    if (!content.isEmpty())
        QVERIFY(WriteFile(path_, content));
    QCOMPARE(IniFile(path_).readString(Section, key, QStringLiteral("def")), expected);
}

// Each row stores its value under key K (or no key when empty) and reads it as an integer, as a
// flag with either default, and as a real.
void TestIniFile::readTyped_data()
{
    QTest::addColumn<QByteArray>("value"); // empty: no key
    QTest::addColumn<int>("integer");      // default 42
    QTest::addColumn<bool>("flagDefaultFalse");
    QTest::addColumn<bool>("flagDefaultTrue");
    QTest::addColumn<double>("real"); // default 9.5

    // A missing key yields every default: 42, the given flag and 9.5.
    QTest::newRow("missing") << QByteArray() << 42 << false << true << 9.5;
    QTest::newRow("0") << QByteArray("0") << 0 << false << false << 0.0;
    QTest::newRow("1") << QByteArray("1") << 1 << true << true << 1.0;
    QTest::newRow("2") << QByteArray("2") << 2 << true << true << 2.0;
    // Any non-zero integer reads as true, including -1 and 300.
    QTest::newRow("-1") << QByteArray("-1") << -1 << true << true << -1.0;
    QTest::newRow("05") << QByteArray("05") << 5 << true << true << 5.0;
    QTest::newRow("300") << QByteArray("300") << 300 << true << true << 300.0;
    // Text that is not a number falls back to the default in every form, so the flag keeps
    // whichever default was given.
    QTest::newRow("x") << QByteArray("x") << 42 << false << true << 9.5;
    // "1,5" is not an integer, so the integer and the flags fall back to their defaults. As a real
    // it reads 1.5, because the comma is the decimal separator.
    QTest::newRow("1,5") << QByteArray("1,5") << 42 << false << true << 1.5;
    // A point is not read as the decimal separator, so "1.5" also fails as a real and gives 9.5.
    QTest::newRow("1.5") << QByteArray("1.5") << 42 << false << true << 9.5;
}

void TestIniFile::readTyped()
{
    QFETCH(QByteArray, value);
    QFETCH(int, integer);
    QFETCH(bool, flagDefaultFalse);
    QFETCH(bool, flagDefaultTrue);
    QFETCH(double, real);
    QVERIFY(WriteFile(path_, "[Parametros]\n" + (value.isEmpty() ? QByteArray() : "K=" + value + "\n")));
    const IniFile ini(path_);
    const QString key = QStringLiteral("K");
    QCOMPARE(ini.readInteger(Section, key, 42), integer);
    QCOMPARE(ini.readBool(Section, key, false), flagDefaultFalse);
    QCOMPARE(ini.readBool(Section, key, true), flagDefaultTrue);
    QCOMPARE(ini.readFloat(Section, key, 9.5), real);
}

// Each row writes Serial or another key into Parametros, starting from the given bytes or from no
// file, and compares the whole file afterwards.
void TestIniFile::write_data()
{
    QTest::addColumn<QByteArray>("before"); // empty: no file
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("creates the file") << QByteArray() << "Serial"
                                      << "COM3" << QByteArray("[Parametros]\nSerial=COM3\n");
    // The existing section and key spellings stay. Blanks before "=" are kept, while the value is
    // written straight after "=", so "SERIAL = COM1" becomes "SERIAL =COM3".
    QTest::newRow("keeps spellings") << QByteArray("[parametros]\nSERIAL = COM1\n") << "Serial"
                                     << "COM3" << QByteArray("[parametros]\nSERIAL =COM3\n");
    // A new key goes after the last key of its section, before the blank line, leaving other
    // sections and comments untouched.
    QTest::newRow("adds key at end of section")
        << QByteArray("; notas\n[Parametros]\nIC=0,027000\n\n[Outra]\nB=2\n") << "BackupCont"
        << "300" << QByteArray("; notas\n[Parametros]\nIC=0,027000\nBackupCont=300\n\n[Outra]\nB=2\n");
    // The missing trailing line break is added before the new section is appended at the end.
    QTest::newRow("adds section") << QByteArray("; notas\n[Outra]\nB=2") << "Serial"
                                  << "COM3"
                                  << QByteArray("; notas\n[Outra]\nB=2\n[Parametros]\nSerial=COM3\n");
    QTest::newRow("keeps CRLF") << QByteArray("[Parametros]\r\nA=1\r\n") << "B"
                                << "2" << QByteArray("[Parametros]\r\nA=1\r\nB=2\r\n");
    // Each CR, LF or CRLF becomes one blank, so "a\r\nb\nc" turns into "a b c" and the value stays
    // on one line.
    QTest::newRow("line breaks become blanks") << QByteArray() << "Obs"
                                               << "a\r\nb\nc" << QByteArray("[Parametros]\nObs=a b c\n");
}

// Also lists hidden files, so a temporary file left by the write would show up beside the config
// file.
void TestIniFile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    if (!before.isEmpty())
        QVERIFY(WriteFile(path_, before));
    QVERIFY(IniFile(path_).writeString(Section, key, value));
    QCOMPARE(ReadFile(path_), after);
    // The replacement leaves no temporary file behind.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("aerion.conf")});
}

// Values that would otherwise be read as quoted, or contain brackets, "=" and ";", must come back
// exactly as written.
void TestIniFile::roundTrip_data()
{
    QTest::addColumn<QString>("value");

    QTest::newRow("text") << "Maria da Silva";
    QTest::newRow("accents") << "Pos. Inclinação";
    QTest::newRow("commas") << "10,00000";
    QTest::newRow("equals and brackets") << "[a]=b;c";
    QTest::newRow("in double quotes") << "\"entre aspas\"";
    QTest::newRow("in single quotes") << "'entre aspas'";
    QTest::newRow("two double quotes") << "\"\"";
    QTest::newRow("empty") << "";
}

void TestIniFile::roundTrip()
{
    QFETCH(QString, value);
    IniFile ini(path_);
    QVERIFY(ini.writeString(Section, QStringLiteral("K"), value));
    QCOMPARE(ini.readString(Section, QStringLiteral("K"), QStringLiteral("def")), value);
    QVERIFY(ini.writeInteger(Section, QStringLiteral("N"), -300));
    QCOMPARE(ini.readInteger(Section, QStringLiteral("N"), 0), -300);
    QVERIFY(ini.writeBool(Section, QStringLiteral("F"), true));
    // writeBool stores true as the text "1".
    QCOMPARE(ini.readString(Section, QStringLiteral("F")), QStringLiteral("1"));
    QVERIFY(ini.writeFloat(Section, QStringLiteral("R"), 2.5));
    // writeFloat writes a comma as the decimal separator, so 2.5 is stored as "2,5" and readFloat
    // takes it back as 2.5.
    QCOMPARE(ini.readString(Section, QStringLiteral("R")), QStringLiteral("2,5"));
    QCOMPARE(ini.readFloat(Section, QStringLiteral("R"), 0), 2.5);
}

// In a new file, a non-ASCII key is written in UTF-8.
void TestIniFile::nonAsciiKeyIsUtf8()
{
    QVERIFY(IniFile(path_).writeString(Section, QStringLiteral("Versão"), QStringLiteral("7.0.1.1")));
    QCOMPARE(ReadFile(path_), QByteArray("[Parametros]\nVers\xC3\xA3o=7.0.1.1\n"));
}

namespace {

// As written on the original platform: "Versão", "SEDENTÁRIO", "JOÃO" in Windows-1252.
const QByteArray Windows1252Conf("[Parametros]\r\nVers\xE3o=7.0.1.0\r\nIndividuo=SEDENT\xC1RIO\r\n"
                                 "Avaliador=JO\xC3O\r\n");

} // namespace

// Each row appends extra lines to the Windows-1252 file, writes one key twice and compares the
// bytes.
void TestIniFile::windows1252File_data()
{
    QTest::addColumn<QByteArray>("extra"); // lines after the original ones
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // The expected file after a version update is the original with only the value changed, still
    // with CRLF line breaks and in Windows-1252.
    const QByteArray updated = QByteArray(Windows1252Conf).replace("7.0.1.0", "7.0.1.1");
    QTest::newRow("rewrites its key") << QByteArray() << "Versão"
                                      << "7.0.1.1" << updated;
    // A key written in other case rewrites the existing line and keeps that line's spelling.
    QTest::newRow("key in other case") << QByteArray() << "VERSÃO"
                                       << "7.0.1.1" << updated;
    // Earlier versions read the key wrongly and appended it in UTF-8 at every start.
    QTest::newRow("drops copies of the key")
        << QByteArray("Vers\xC3\xA3o=7.0.1.1\r\nVers\xC3\xA3o=7.0.1.1\r\n") << "Versão"
        << "7.0.1.1" << updated;
    // A new key is added with CRLF and with its value encoded in Windows-1252, matching the rest
    // of the file.
    QTest::newRow("adds a key") << QByteArray() << "Obs"
                                << "AÇÃO – 1ª" << Windows1252Conf + "Obs=A\xC7\xC3O \x96 1\xAA\r\n";
}

void TestIniFile::windows1252File()
{
    QFETCH(QByteArray, extra);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QVERIFY(WriteFile(path_, Windows1252Conf + extra));
    IniFile ini(path_);
    // Reads decode the Windows-1252 bytes before any write, so keys and values compare as normal
    // text.
    QCOMPARE(ini.readString(Section, QStringLiteral("Versão")), QStringLiteral("7.0.1.0"));
    QCOMPARE(ini.readString(Section, QStringLiteral("Individuo")), QStringLiteral("SEDENTÁRIO"));
    QCOMPARE(ini.readString(Section, QStringLiteral("Avaliador")), QStringLiteral("JOÃO"));

    // Written twice, as at two starts: one line for the key, in the file's own encoding.
    for (int start = 0; start < 2; ++start)
        QVERIFY(ini.writeString(Section, key, value));
    QCOMPARE(ini.readString(Section, key), value);
    QCOMPARE(ReadFile(path_), after);
}

void TestIniFile::windows1252FileTakesAnyText()
{
    // A text that Windows-1252 cannot hold turns the whole file into UTF-8, so nothing is lost.
    QVERIFY(WriteFile(path_, "[Parametros]\nIndividuo=SEDENT\xC1RIO\n"));
    IniFile ini(path_);
    QVERIFY(ini.writeString(Section, QStringLiteral("Obs"), QStringLiteral("VO₂ máx")));
    // After the switch to UTF-8, the earlier Windows-1252 value is re-encoded too, and the LF line
    // breaks stay.
    QCOMPARE(ReadFile(path_),
             QByteArray("[Parametros]\nIndividuo=SEDENT\xC3\x81RIO\nObs=VO\xE2\x82\x82 m\xC3\xA1x\n"));
    QCOMPARE(ini.readString(Section, QStringLiteral("Individuo")), QStringLiteral("SEDENTÁRIO"));
    QCOMPARE(ini.readString(Section, QStringLiteral("Obs")), QStringLiteral("VO₂ máx"));
}

// The garbage lines are kept byte for byte. The trailing garbage counts as part of Parametros, so
// the new key goes after it, at the end of the file.
void TestIniFile::garbageFileKeepsReadableKeys()
{
    const QByteArray before = Garbage + "\n[Parametros]\nSerial=COM3\n" + Garbage + "\n";
    QVERIFY(WriteFile(path_, before));
    IniFile ini(path_);
    // The key is missing at first, so the read returns the default 0.
    QCOMPARE(ini.readInteger(Section, QStringLiteral("BackupCont"), 0), 0);
    QVERIFY(ini.writeInteger(Section, QStringLiteral("BackupCont"), 12));
    QCOMPARE(ini.readString(Section, QStringLiteral("Serial")), QStringLiteral("COM3"));
    QCOMPARE(ini.readInteger(Section, QStringLiteral("BackupCont"), 0), 12);
    QCOMPARE(ReadFile(path_), Garbage + "\n[Parametros]\nSerial=COM3\n" + Garbage + "\nBackupCont=12\n");
}

// A folder under the file's name gives the default on read and fails on write. The file inside it
// must be left unchanged.
void TestIniFile::unreadableFileIsLeftAlone()
{
    // Something that exists under the file's name but cannot be read as a file.
    QVERIFY(QDir().mkpath(path_));
    QVERIFY(WriteFile(path_ + QStringLiteral("/dentro"), "x"));
    IniFile ini(path_);
    QCOMPARE(ini.readString(Section, QStringLiteral("Serial"), QStringLiteral("COM1")),
             QStringLiteral("COM1"));
    QVERIFY(!ini.writeString(Section, QStringLiteral("Serial"), QStringLiteral("COM9")));
    QCOMPARE(ReadFile(path_ + QStringLiteral("/dentro")), QByteArray("x"));
}

// Writing does not create missing folders; it fails, and reads still return the default.
void TestIniFile::missingFolderFailsWrite()
{
    IniFile ini(dir_->filePath(QStringLiteral("nao/existe/aerion.conf")));
    QVERIFY(!ini.writeString(Section, QStringLiteral("Serial"), QStringLiteral("COM3")));
    QCOMPARE(ini.readString(Section, QStringLiteral("Serial"), QStringLiteral("COM1")),
             QStringLiteral("COM1"));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"
