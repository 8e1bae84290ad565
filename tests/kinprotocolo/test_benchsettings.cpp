/*
 * Checks how the bench settings are kept on disk: defaults when no file exists, a save and load
 * round trip, keys that are read but never written, the serial port stored on its own, loading a
 * single group, the number parsers NumberOr and DivisionsOr4000, a Windows-1252 file with CRLF
 * lines, and the choice between a file beside the program and one in the user's folder. Tests
 * write raw file text with WriteFile and read it back with ReadFile, so what lands on disk is
 * checked as well as what loads. All tests share one temporary folder, and each test uses its own
 * file name.
 */
#include "kinprotocolo/benchsettings.h"
#include "support/files.h"
#include "support/stricttest.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace bench;

class TestBenchSettings : public StrictTest
{
    Q_OBJECT

private slots:
    // m_dir is made once with the test object; each test only checks that it exists and then picks
    // its own file name.
    void init()
    {
        StrictTest::init();
        QVERIFY(m_dir.isValid());
    }

    void defaultsWithoutAFile()
    {
        const BenchSettingsFile file(m_dir.filePath(QStringLiteral("none.ini")));
        BenchSettings loaded;
        // A field set beforehand must come back at its default too, so loading a missing file
        // replaces every value rather than only those it finds.
        loaded.v = QStringLiteral("junk");
        file.load(loaded);
        QCOMPARE(loaded, BenchSettings());
        QVERIFY(loaded.modoAutomatico && loaded.enviarConfirmacao && !loaded.releAcionado);
        QCOMPARE(loaded.divisoes, QStringLiteral("4000"));
        QCOMPARE((QStringList{loaded.v, loaded.hz, loaded.kmh}),
                 (QStringList{"10,00000", "200,00000", "40,00000"}));
        QCOMPARE((QStringList{loaded.vMult, loaded.hzMult, loaded.kmhMult}),
                 (QStringList{"400", "20", "100"}));
        QVERIFY(loaded.incliDesliga && loaded.incliS2);
        QCOMPARE(loaded.incliVelMotor, 100);
        QCOMPARE(loaded.lbS1Desc, QStringLiteral("Vel. Motor"));
        QCOMPARE(loaded.lbS2Desc, QStringLiteral("Pos. Inclinação"));
        // With no Serial key to read, the port falls back to COM1.
        QCOMPARE(file.serialPort(), QStringLiteral("COM1"));
    }

    void savedAndLoadedBack()
    {
        const QString path = m_dir.filePath(QStringLiteral("kinprotocolo.ini"));
        const BenchSettingsFile file(path);
        BenchSettings saved;
        saved.modoAutomatico = false;
        saved.releAcionado = true;
        saved.releConfig = true;
        saved.tempoRele = QStringLiteral("2,5");
        saved.divisoes = QStringLiteral("1234");
        saved.v = QStringLiteral("3,08500");
        saved.lbKmh = QStringLiteral("mph");
        saved.incliIntervalo = 2.5;
        saved.incliSobe = true;
        saved.incliDesliga = false;
        saved.incliS2 = false;
        saved.incliVelMotor = 42;
        saved.lbS1Desc = QStringLiteral("Motor");
        saved.s2Mult = QStringLiteral("0,2500");
        saved.exibirTrafego = true;
        QVERIFY(file.save(saved));

        BenchSettings loaded;
        file.load(loaded);
        // Every field survives the round trip. The raw text then shows 0 and 1 for booleans and
        // decimal commas. It holds no Serial key, because save leaves the port to saveSerialPort,
        // and cpExibirTrafegoS3 stays 0 although exibirTrafego was set.
        QCOMPARE(loaded, saved);
        const QString text = QString::fromUtf8(ReadFile(path));
        QVERIFY(text.startsWith(QStringLiteral("[Parametros]")));
        for (const char* line : {"ModoAutomatico=0", "ReleAcionado=1", "cpV=3,08500", "cpIncliIntervalo=2,5",
                                 "cpIncliVelMotor=42", "lbS2Desc=Pos. Inclinação", "cpExibirTrafegoS3=0"})
            QVERIFY2(text.contains(QString::fromUtf8(line)), line);
        QVERIFY(!text.contains(QStringLiteral("Serial")));
    }

    void targetsAreReadButNeverWritten()
    {
        const QString path = m_dir.filePath(QStringLiteral("targets.ini"));
        QVERIFY(WriteFile(path, "[Parametros]\ncpIncliSobe=12,5\n"));
        const BenchSettingsFile file(path);
        BenchSettings settings;
        file.load(settings);
        // cpIncliSobe feeds incliSobeAlvo, and a missing cpIncliDesce leaves incliDesceAlvo at 0.
        // After both targets change, save keeps 12,5 in the file and adds no cpIncliDesce key.
        QCOMPARE(settings.incliSobeAlvo, QStringLiteral("12,5"));
        QCOMPARE(settings.incliDesceAlvo, QStringLiteral("0"));
        settings.incliSobeAlvo = QStringLiteral("99");
        settings.incliDesceAlvo = QStringLiteral("1");
        QVERIFY(file.save(settings));
        const QString text = QString::fromUtf8(ReadFile(path));
        QVERIFY(text.contains(QStringLiteral("cpIncliSobe=12,5")));
        QVERIFY(!text.contains(QStringLiteral("cpIncliDesce")));
    }

    void portKeptAlone()
    {
        const QString path = m_dir.filePath(QStringLiteral("port.ini"));
        const BenchSettingsFile file(path);
        QVERIFY(file.saveSerialPort(QStringLiteral("/dev/ttyUSB1")));
        QCOMPARE(file.serialPort(), QStringLiteral("/dev/ttyUSB1"));
        // Exactly one key=value line: the port is written without any other setting.
        QCOMPARE(ReadFile(path).count('='), 1);
    }

    void oneGroupOnly()
    {
        const QString path = m_dir.filePath(QStringLiteral("group.ini"));
        QVERIFY(WriteFile(path, "[Parametros]\ncpVMult=300\ncpHzMult=7\n"));
        BenchSettings settings;
        // Only the V group is loaded: vMult takes 300 from the file, while hzMult keeps its
        // default 20 although the file says 7.
        BenchSettingsFile(path).load(settings, SettingsGroup::V);
        QCOMPARE(settings.vMult, QStringLiteral("300"));
        QCOMPARE(settings.hzMult, QStringLiteral("20"));
    }

    // Numbers kept as text come back as numbers only when they read with the decimal comma; a file
    // written with decimal points keeps its texts, and the values fall back to the defaults.
    void numbersOfTheTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("fallback");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal comma") << "10,50000" << 10.0 << 10.5;
        QTest::newRow("whole") << "300" << 400.0 << 300.0;
        QTest::newRow("decimal point") << "10.50000" << 10.0 << 10.0;
        QTest::newRow("empty") << "" << 1.0 << 1.0;
        QTest::newRow("word") << "abc" << 20.0 << 20.0;
    }
    void numbersOfTheTexts()
    {
        QFETCH(QString, text);
        QFETCH(double, fallback);
        QFETCH(double, value);
        QCOMPARE(NumberOr(text, fallback), value);
    }

    void divisionsOfTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("divisions");
        QTest::newRow("2000") << "2000" << 2000;
        QTest::newRow("0") << "0" << 0;
        // Only whole numbers from 0 to 4000 are taken; a fraction, 5000 and a negative number all
        // give 4000.
        QTest::newRow("not whole") << "2000,5" << 4000;
        QTest::newRow("past the range") << "5000" << 4000;
        QTest::newRow("negative") << "-3" << 4000;
    }
    void divisionsOfTheText()
    {
        QFETCH(QString, text);
        QFETCH(int, divisions);
        QCOMPARE(DivisionsOr4000(text), divisions);
    }

    void pointFileKeepsItsTexts()
    {
        const QString path = m_dir.filePath(QStringLiteral("point.ini"));
        QVERIFY(WriteFile(path, "[Parametros]\ncpV=7.50000\ncpIncliIntervalo=1.5\ncpVMult=400.00000\n"));
        BenchSettings settings;
        BenchSettingsFile(path).load(settings);
        QCOMPARE(settings.v, QStringLiteral("7.50000"));
        QCOMPARE(settings.vMult, QStringLiteral("400.00000"));
        // Texts are kept exactly as written, but incliIntervalo, a number field, reads the 1.5 as
        // 0.0, neither 1.5 nor 15.
        QCOMPARE(settings.incliIntervalo, 0.0);
        QCOMPARE(NumberOr(settings.v, 10), 10.0);
    }

    // A file written on Windows: Windows-1252 text, quoted values; saved back as it came.
    void windowsFileIsReadAndKept()
    {
        const QString path = m_dir.filePath(QStringLiteral("windows.ini"));
        // The file has CRLF line ends, a quoted port, and single non-ASCII bytes inside one
        // caption.
        QVERIFY(WriteFile(path, "[Parametros]\r\nSerial=\"COM3\"\r\nlbS2Desc=Inclina\xE7\xE3o\r\n"));
        const BenchSettingsFile file(path);
        QCOMPARE(file.serialPort(), QStringLiteral("COM3"));
        BenchSettings settings;
        file.load(settings);
        QCOMPARE(settings.lbS2Desc, QStringLiteral("Inclinação"));
        settings.lbS1Desc = QStringLiteral("Rotação");
        // Saving back keeps CRLF and the single-byte encoding, for both the old caption and a new
        // one, and lbS2Desc is written only once.
        QVERIFY(file.save(settings));
        const QByteArray saved = ReadFile(path);
        QVERIFY(saved.contains("\r\nlbS2Desc=Inclina\xE7\xE3o\r\n"));
        QVERIFY(saved.contains("\r\nlbS1Desc=Rota\xE7\xE3o\r\n"));
        QCOMPARE(saved.count("lbS2Desc="), 1);
    }

    void fileBesideTheProgramOrInTheUsersFolder_data()
    {
        QTest::addColumn<QString>("besideProgram"); // what "kinprotocolo.ini" is in the program's folder
        QTest::addColumn<bool>("chosenBeside");
        QTest::newRow("portable copy with its file") << "file" << true;
        QTest::newRow("installed, no file beside") << "" << false;
        QTest::newRow("a folder of that name") << "folder" << false;
    }

    // The program folder is created and the user folder is not. Only a regular file of that name
    // beside the program is chosen, so a folder named kinprotocolo.ini falls through to the user
    // folder.
    void fileBesideTheProgramOrInTheUsersFolder()
    {
        QFETCH(QString, besideProgram);
        QFETCH(bool, chosenBeside);
        const QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("bin"));
        const QString user = dir.filePath(QStringLiteral("config/KinProtocolo"));
        const QString beside = program + QStringLiteral("/kinprotocolo.ini");
        QVERIFY(QDir().mkpath(program));
        if (besideProgram == QLatin1String("file"))
            QVERIFY(WriteFile(beside, "[Parametros]\n"));
        else if (besideProgram == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(beside));
        QCOMPARE(BenchSettingsFile::choosePath(program, user),
                 chosenBeside ? beside : user + QStringLiteral("/kinprotocolo.ini"));
    }

private:
    // One folder for all tests, removed together with the test object.
    QTemporaryDir m_dir;
};

// Runs without a GUI application, as nothing here makes widgets.
QTEST_GUILESS_MAIN(TestBenchSettings)
#include "test_benchsettings.moc"
