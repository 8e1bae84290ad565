/*
 * Checks StationSettings, which keeps the station's options as keys of the "[Parametros]" section
 * of an INI-style aerion.conf. Its getters parse the file and fall back to a default for each key;
 * its setters return a bool that every test here requires to be true. Each test runs init() to get
 * an empty temporary folder and the path of a file that does not exist yet. It then either writes
 * that file by hand with WriteFile and reads it through a new StationSettings, or calls setters
 * and compares the bytes ReadFile returns. Reading back through a second object shows that values
 * live in the file, not only in the object that wrote them.
 */
#include "store/settings.h"
#include "support/files.h"
#include "support/stricttest.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSettings : public StrictTest
{
    Q_OBJECT

private slots:
    void init();

    void defaultsWithoutFile();
    void handWrittenFile();
    void tempoAmostragem_data();
    void tempoAmostragem();
    void ic_data();
    void ic();
    void flags_data();
    void flags();
    void everyKeyRoundTrips();
    void writesKeepOtherValues();
    void multiLineObservations_data();
    void multiLineObservations();
    void garbageFileReadsDefaults();

private:
    // Owned through a pointer so each init() can replace it: the previous QTemporaryDir is
    // destroyed, and with it its folder and file, so no test sees another test's file.
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

void TestSettings::init()
{
    // The base class's own set-up must run first for every test.
    StrictTest::init();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Only a path: nothing creates the file here, so each test starts with no file at all.
    path_ = dir_->filePath(QStringLiteral("aerion.conf"));
}

void TestSettings::defaultsWithoutFile()
{
    // Built on a path with no file, so every getter below returns its default.
    const StationSettings s(path_);
    QCOMPARE(s.versao(), QString());
    QCOMPARE(s.serial(), QStringLiteral("COM1"));
    QCOMPARE(s.hardwareLimiar(), 3);
    QCOMPARE(s.aquisicaoFC(), true);
    QCOMPARE(s.aquisicaoFCMed(), false);
    QCOMPARE(s.logFCFCMed(), false);
    QCOMPARE(s.exibirFC30s(), false);
    // The sampling time has a text form and a parsed form; here the default text "10" parses to 10
    // seconds.
    QCOMPARE(s.tempoAmostragemText(), QStringLiteral("10"));
    QCOMPARE(s.tempoAmostragem(), 10);
    QCOMPARE(s.tempoRegressivo(), 0);
    // IC is kept as text with a decimal comma and six decimals; ic() parses "0,027000" to 0.027.
    QCOMPARE(s.icText(), QStringLiteral("0,027000"));
    QCOMPARE(s.ic(), 0.027);
    QCOMPARE(s.backupCont(), 0);
    QCOMPARE(s.graficoVE(), true);
    QCOMPARE(s.graficoVEMed(), true);
    QCOMPARE(s.graficoVE4(), false);
    QCOMPARE(s.graficoFC(), true);
    QCOMPARE(s.graficoVO2(), false);
    // All ExportFieldCount export flags default to off.
    for (int field = 0; field < StationSettings::ExportFieldCount; ++field)
        QCOMPARE(s.exportField(field), false);
    QCOMPARE(s.ecOp(), 1);
    QCOMPARE(s.manterDados(), false);
    QCOMPARE(s.avaliador(), QString());
    QCOMPARE(s.avaliado(), QString());
    QCOMPARE(s.grupo(), QString());
    QCOMPARE(s.fcRepouso(), QString());
    QCOMPARE(s.peso(), QString());
    QCOMPARE(s.gordura(), QString());
    QCOMPARE(s.protocolo(), 1);
    QCOMPARE(s.individuo(), QString());
    QCOMPARE(s.obs(), QString());
    QCOMPARE(s.exportarAutoExcel(), false);
    QCOMPARE(s.planilhaModelo(), 0);
    // Reading defaults alone must not create the file.
    QVERIFY(!QFile::exists(path_));
}

void TestSettings::handWrittenFile()
{
    // Section and key names differ in case from those the setters write ("[parametros]", "serial",
    // "HARDWARELIMIAR"), yet they are expected to be found. EC_56 is export field 56.
    QVERIFY(WriteFile(
        path_, "[parametros]\nserial=COM7\nHARDWARELIMIAR=2\nAquisicaoFC=0\nBackupCont=300\nEC_56=1\n"));
    const StationSettings s(path_);
    QCOMPARE(s.serial(), QStringLiteral("COM7"));
    QCOMPARE(s.hardwareLimiar(), 2);
    QCOMPARE(s.aquisicaoFC(), false);
    QCOMPARE(s.backupCont(), 300);
    QCOMPARE(s.exportField(56), true);
    // Field 55 has no key, so it stays at its default.
    QCOMPARE(s.exportField(55), false);
}

void TestSettings::tempoAmostragem_data()
{
    QTest::addColumn<QByteArray>("stored"); // empty: no key
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("seconds");

    // tempoAmostragemText() returns the stored text as it is, while tempoAmostragem() falls back
    // to 10 when that text is not a number ("x") or is zero ("0"). A leading zero still parses:
    // "05" gives 5.
    QTest::newRow("missing") << QByteArray() << "10" << 10;
    QTest::newRow("05") << QByteArray("05") << "05" << 5;
    QTest::newRow("30") << QByteArray("30") << "30" << 30;
    QTest::newRow("not a number") << QByteArray("x") << "x" << 10;
    QTest::newRow("zero") << QByteArray("0") << "0" << 10;
}

void TestSettings::tempoAmostragem()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, text);
    QFETCH(int, seconds);
    // An empty "stored" writes only the section header, so the key is missing rather than empty.
    QVERIFY(WriteFile(path_, "[Parametros]\n" +
                                 (stored.isEmpty() ? QByteArray() : "TempoAmostragem=" + stored + "\n")));
    const StationSettings s(path_);
    QCOMPARE(s.tempoAmostragemText(), text);
    QCOMPARE(s.tempoAmostragem(), seconds);
}

void TestSettings::ic_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<double>("value");

    // Only the decimal comma is accepted: "0,031500" gives 0.0315, but "0.03" with a point falls
    // back to 0.027, just as letters do.
    QTest::newRow("six decimals") << QByteArray("0,027000") << 0.027;
    QTest::newRow("other index") << QByteArray("0,031500") << 0.0315;
    QTest::newRow("letters") << QByteArray("abc") << 0.027;
    QTest::newRow("decimal point") << QByteArray("0.03") << 0.027;
}

void TestSettings::ic()
{
    QFETCH(QByteArray, stored);
    QFETCH(double, value);
    QVERIFY(WriteFile(path_, "[Parametros]\nIC=" + stored + "\n"));
    const StationSettings s(path_);
    // The text getter echoes the stored bytes even when they do not parse.
    QCOMPARE(s.icText(), QString::fromUtf8(stored));
    QCOMPARE(s.ic(), value);
}

void TestSettings::flags_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("aquisicaoFC"); // default on
    QTest::addColumn<bool>("logFCFCMed");  // default off

    // Any whole number other than 0 reads as true ("2" does). Text that is no number, or an empty
    // value, leaves each flag at its own default: on for AquisicaoFC, off for LogFCFCMed.
    QTest::newRow("1") << QByteArray("1") << true << true;
    QTest::newRow("0") << QByteArray("0") << false << false;
    QTest::newRow("2") << QByteArray("2") << true << true;
    QTest::newRow("x") << QByteArray("x") << true << false;
    QTest::newRow("empty") << QByteArray("") << true << false;
}

void TestSettings::flags()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, aquisicaoFC);
    QFETCH(bool, logFCFCMed);
    // Both keys get the same value, so one row checks a flag with each default.
    QVERIFY(WriteFile(path_, "[Parametros]\nAquisicaoFC=" + stored + "\nLogFCFCMed=" + stored + "\n"));
    const StationSettings s(path_);
    QCOMPARE(s.aquisicaoFC(), aquisicaoFC);
    QCOMPARE(s.logFCFCMed(), logFCFCMed);
}

// Every setter writes its own key: distinct values written through one object read back
// through another, and the flags land in the file as "1"/"0".
void TestSettings::everyKeyRoundTrips()
{
    // Writer; the reader r is built only after all writes, so what it returns can only come from
    // the file.
    StationSettings w(path_);
    QVERIFY(w.setVersao(QStringLiteral("7.0.1.1")));
    QVERIFY(w.setSerial(QStringLiteral("/dev/ttyUSB0")));
    QVERIFY(w.setHardwareLimiar(2));
    QVERIFY(w.setAquisicaoFC(false));
    QVERIFY(w.setAquisicaoFCMed(true));
    QVERIFY(w.setLogFCFCMed(true));
    QVERIFY(w.setExibirFC30s(true));
    QVERIFY(w.setTempoAmostragem(QStringLiteral("15")));
    QVERIFY(w.setTempoRegressivo(20));
    QVERIFY(w.setIC(QStringLiteral("0,030000")));
    QVERIFY(w.setBackupCont(300));
    QVERIFY(w.setGraficoVE(false));
    QVERIFY(w.setGraficoVEMed(false));
    QVERIFY(w.setGraficoVE4(true));
    QVERIFY(w.setGraficoFC(false));
    QVERIFY(w.setGraficoVO2(true));
    QVERIFY(w.setExportField(0, true));
    QVERIFY(w.setExportField(56, true));
    QVERIFY(w.setEcOp(2));
    QVERIFY(w.setManterDados(true));
    // A non-ASCII value, to check that accented text survives the round trip.
    QVERIFY(w.setAvaliador(QStringLiteral("JOÃO")));
    QVERIFY(w.setAvaliado(QStringLiteral("12")));
    QVERIFY(w.setGrupo(QStringLiteral("3")));
    QVERIFY(w.setFCRepouso(QStringLiteral("62")));
    // Weight and body fat are stored and returned as text, decimal comma included, without being
    // parsed.
    QVERIFY(w.setPeso(QStringLiteral("71,5")));
    QVERIFY(w.setGordura(QStringLiteral("14,2")));
    QVERIFY(w.setProtocolo(4));
    QVERIFY(w.setIndividuo(QStringLiteral("ATLETA")));
    QVERIFY(w.setObs(QStringLiteral("sem queixas")));
    QVERIFY(w.setExportarAutoExcel(true));
    QVERIFY(w.setPlanilhaModelo(2));

    // A second object on the same path.
    const StationSettings r(path_);
    QCOMPARE(r.versao(), QStringLiteral("7.0.1.1"));
    QCOMPARE(r.serial(), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(r.hardwareLimiar(), 2);
    QCOMPARE(r.aquisicaoFC(), false);
    QCOMPARE(r.aquisicaoFCMed(), true);
    QCOMPARE(r.logFCFCMed(), true);
    QCOMPARE(r.exibirFC30s(), true);
    // Written as the text "15", read back as the number 15.
    QCOMPARE(r.tempoAmostragem(), 15);
    QCOMPARE(r.tempoRegressivo(), 20);
    // "0,030000" parses to 0.03.
    QCOMPARE(r.ic(), 0.03);
    QCOMPARE(r.backupCont(), 300);
    QCOMPARE(r.graficoVE(), false);
    QCOMPARE(r.graficoVEMed(), false);
    QCOMPARE(r.graficoVE4(), true);
    QCOMPARE(r.graficoFC(), false);
    QCOMPARE(r.graficoVO2(), true);
    QCOMPARE(r.exportField(0), true);
    QCOMPARE(r.exportField(1), false);
    QCOMPARE(r.exportField(56), true);
    QCOMPARE(r.ecOp(), 2);
    QCOMPARE(r.manterDados(), true);
    QCOMPARE(r.avaliador(), QStringLiteral("JOÃO"));
    QCOMPARE(r.avaliado(), QStringLiteral("12"));
    QCOMPARE(r.grupo(), QStringLiteral("3"));
    QCOMPARE(r.fcRepouso(), QStringLiteral("62"));
    QCOMPARE(r.peso(), QStringLiteral("71,5"));
    QCOMPARE(r.gordura(), QStringLiteral("14,2"));
    QCOMPARE(r.protocolo(), 4);
    QCOMPARE(r.individuo(), QStringLiteral("ATLETA"));
    QCOMPARE(r.obs(), QStringLiteral("sem queixas"));
    QCOMPARE(r.exportarAutoExcel(), true);
    QCOMPARE(r.planilhaModelo(), 2);

    const QByteArray file = ReadFile(path_);
    // The first key written lands on the line right after the section header;
    // writesKeepOtherValues shows later keys follow in the order they were first written.
    QVERIFY(file.startsWith("[Parametros]\nVers\xC3\xA3o=7.0.1.1\n"));
    QVERIFY(file.contains("\nAquisicaoFC=0\n"));
    QVERIFY(file.contains("\nGraficoVE4=1\n"));
    // Export field 56 is stored under the key EC_56.
    QVERIFY(file.contains("\nEC_56=1\n"));
}

void TestSettings::writesKeepOtherValues()
{
    // A hand-written file with a comment line, a blank line and a second section, all of which
    // must survive the writes.
    const QByteArray before =
        "; escrito a mão\n[Parametros]\nIC=0,027000\nTempoAmostragem=05\n\n[Outra]\nX=1\n";
    QVERIFY(WriteFile(path_, before));
    StationSettings s(path_);
    QVERIFY(s.setBackupCont(11));
    QVERIFY(s.setSerial(QStringLiteral("COM4")));
    // The new keys are appended at the end of [Parametros], in the order written and before the
    // blank line that precedes [Outra]. Every other byte stays as it was, and the keys use the
    // setters' spelling ("BackupCont", "Serial").
    QCOMPARE(ReadFile(path_), QByteArray("; escrito a mão\n[Parametros]\nIC=0,027000\nTempoAmostragem=05\n"
                                         "BackupCont=11\nSerial=COM4\n\n[Outra]\nX=1\n"));
}

void TestSettings::multiLineObservations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");

    QTest::newRow("one line") << "sem queixas" << QByteArray("sem queixas");
    // Line breaks are stored as the two characters backslash and n, so Obs stays on one line of
    // the file.
    QTest::newRow("two lines") << "linha 1\nlinha 2" << QByteArray("linha 1\\nlinha 2");
    // CRLF is stored as a single escaped newline, so it reads back as a plain "\n".
    QTest::newRow("CRLF") << "a\r\nb" << QByteArray("a\\nb");
    // Literal backslashes are doubled, so the text "C:\n" (backslash, n) cannot be mistaken for an
    // escaped line break.
    QTest::newRow("backslashes") << "C:\\n\\x" << QByteArray("C:\\\\n\\\\x");
}

void TestSettings::multiLineObservations()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    StationSettings s(path_);
    QVERIFY(s.setObs(text));
    // A second key after Obs shows the escaped value did not spill onto further lines: Protocolo
    // is the very next line.
    QVERIFY(s.setProtocolo(2));
    QCOMPARE(ReadFile(path_), "[Parametros]\nObs=" + stored + "\nProtocolo=2\n");
    // The getter undoes the escaping; the expected value only has CRLF turned into LF.
    QCOMPARE(s.obs(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TestSettings::garbageFileReadsDefaults()
{
    // The explicit length of 8 keeps the bytes after the first NUL, which the plain const char*
    // constructor would cut off.
    const QByteArray garbage("\x00\xff\x13[\xfe\x00=\x01", 8);
    // The unreadable bytes come both before the section and after its only key.
    QVERIFY(WriteFile(path_, garbage + "\n[Parametros]\nSerial=COM5\n" + garbage));
    StationSettings s(path_);
    // Keys missing from the section still read their defaults despite the surrounding bytes.
    QCOMPARE(s.hardwareLimiar(), 3);
    QCOMPARE(s.ic(), 0.027);
    // A write on such a file still succeeds and reads back.
    QVERIFY(s.setHardwareLimiar(2));
    QCOMPARE(s.hardwareLimiar(), 2);
    QCOMPARE(s.serial(), QStringLiteral("COM5"));
    // The leading bytes are kept as they were, not rewritten or dropped.
    QVERIFY(ReadFile(path_).startsWith(garbage + "\n[Parametros]\n"));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
