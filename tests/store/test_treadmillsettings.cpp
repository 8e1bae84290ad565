// The "[Esteira]" section of aerion.conf: absent, it drives nothing; present, every key is read
// strictly (decimal comma) and a value that is no number or out of its range is a problem, never a
// silent default; what is written reads back.

#include "store/treadmillsettings.h"
#include "support/files.h"
#include "support/stricttest.h"

#include <QTemporaryDir>
#include <QTest>

class TestTreadmillSettings : public StrictTest
{
    Q_OBJECT

private slots:
    // Each test gets a new temporary folder; the file at m_file exists only once a test writes it.
    void init()
    {
        StrictTest::init();
        m_dir = std::make_unique<QTemporaryDir>();
        m_file = m_dir->filePath(QStringLiteral("aerion.conf"));
    }

    void noSectionDrivesNothing()
    {
        // The file has no [Esteira] section.
        QVERIFY(WriteFile(m_file, "[Parametros]\nSerial=COM3\n"));
        const TreadmillSettingsRead read = ReadTreadmillSettings(m_file);
        QCOMPARE(read.problem, QString());
        // Without the section nothing is driven and no problem is reported, yet the fields still
        // hold their defaults, such as 100 divisions per km/h.
        QVERIFY(!read.settings.driven());
        QCOMPARE(read.settings.divisoesKmh, 100.0);
    }

    void valuesAreReadStrictly_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<double>("velocidadeMaxima");
        // A value that is no number keeps the field at its default (16 km/h here) and reports a
        // problem that quotes the raw text and the key. A number out of range is kept as read (45)
        // and the problem gives the range in the decimal-comma form with two decimals.
        QTest::newRow("decimal comma") << QByteArray("VelocidadeMaxima=12,5") << "" << 12.5;
        QTest::newRow("point") << QByteArray("VelocidadeMaxima=12.5")
                               << "Esteira: o valor \"12.5\" de VelocidadeMaxima em aerion.conf não é válido."
                               << 16.0;
        QTest::newRow("empty") << QByteArray("VelocidadeMaxima=")
                               << "Esteira: o valor \"\" de VelocidadeMaxima em aerion.conf não é válido."
                               << 16.0;
        QTest::newRow("past the board")
            << QByteArray("VelocidadeMaxima=45")
            << "Esteira: velocidade máxima (km/h) 45,00 fora da faixa permitida (mín. "
               "0,00, máx. 40,00)."
            << 45.0;
        // This key takes whole numbers only, so "100,5" is rejected even though it has the decimal
        // comma.
        QTest::newRow("motor speed not whole")
            << QByteArray("VelocidadeMotorInclinacao=100,5")
            << "Esteira: o valor \"100,5\" de VelocidadeMotorInclinacao em "
               "aerion.conf não é válido."
            << 16.0;
        // The incline source must be one of the known names; any other text is a problem.
        QTest::newRow("unknown source")
            << QByteArray("FonteInclinacao=S3")
            << "Esteira: o valor \"S3\" de FonteInclinacao em aerion.conf não é válido." << 16.0;
        // The recovery speed's upper bound, 16,00, is the maximum speed in effect in this row.
        QTest::newRow("recovery above the maximum") << QByteArray("VelocidadeRecuperacao=20")
                                                    << "Esteira: velocidade de recuperação (km/h) 20,00 fora "
                                                       "da faixa permitida (mín. 0,00, máx. 16,00)."
                                                    << 16.0;
    }

    void valuesAreReadStrictly()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, problem);
        QFETCH(double, velocidadeMaxima);
        // Serial comes before the tested key in every row; it is still read when that key has a
        // problem, so one bad value does not stop the others from being read.
        QVERIFY(WriteFile(m_file, "[Esteira]\nSerial=/dev/ttyUSB1\n" + line + "\n"));
        const TreadmillSettingsRead read = ReadTreadmillSettings(m_file);
        QCOMPARE(read.problem, problem);
        QCOMPARE(read.settings.velocidadeMaxima, velocidadeMaxima);
        QCOMPARE(read.settings.serial, QStringLiteral("/dev/ttyUSB1"));
    }

    void writtenSettingsReadBack()
    {
        // Every field is set, so each key is written and checked.
        TreadmillSettings settings;
        settings.serial = QStringLiteral("/dev/ttyUSB1");
        settings.divisoesKmh = 80;
        settings.fonteInclinacao = InclineSource::Potentiometer;
        settings.multiplicadorInclinacao = 0.0222;
        settings.zeroInclinacao = 100;
        settings.velocidadeMotorInclinacao = 120;
        settings.pausaInclinacao = 1.5;
        settings.velocidadeMaxima = 18.5;
        settings.inclinacaoMaxima = 20;
        settings.velocidadeRecuperacao = 3.5;
        settings.inclinacaoRecuperacao = 1;
        // Returns whether the section was written.
        QVERIFY(WriteTreadmillSettings(m_file, settings));
        const TreadmillSettingsRead read = ReadTreadmillSettings(m_file);
        QCOMPARE(read.problem, QString());
        const TreadmillSettings& back = read.settings;
        QCOMPARE(back.serial, settings.serial);
        // Written from the whole number 80, read back as the double 80.0.
        QCOMPARE(back.divisoesKmh, 80.0);
        QCOMPARE(back.fonteInclinacao, InclineSource::Potentiometer);
        QCOMPARE(back.multiplicadorInclinacao, 0.0222);
        QCOMPARE(back.zeroInclinacao, 100.0);
        QCOMPARE(back.velocidadeMotorInclinacao, 120);
        QCOMPARE(back.pausaInclinacao, 1.5);
        QCOMPARE(back.velocidadeMaxima, 18.5);
        QCOMPARE(back.inclinacaoMaxima, 20.0);
        QCOMPARE(back.velocidadeRecuperacao, 3.5);
        QCOMPARE(back.inclinacaoRecuperacao, 1.0);
        // Numbers with the decimal comma.
        QFile file(m_file);
        // The raw bytes are read directly, without going through ReadTreadmillSettings.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("VelocidadeMaxima=18,5"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

QTEST_MAIN(TestTreadmillSettings)
#include "test_treadmillsettings.moc"
