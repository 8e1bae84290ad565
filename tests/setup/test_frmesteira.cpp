// The "Esteira" window: a number typed wrong (the point, letters, out of range) is refused with its
// message and the file stays as it was; good entries are written to "[Esteira]" and read back.
// With AERION_SHOTS_DIR set, the window is saved there as PNG.

#include "setup/frmesteira.h"
#include "store/treadmillsettings.h"
#include "support/files.h"
#include "support/messagerecorder.h"
#include "support/stricttest.h"
#include "support/windowshots.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestFrmEsteira : public StrictTest
{
    Q_OBJECT

private slots:
    // Runs before every test function. Each test gets a new temporary folder and a file holding
    // only a "[Parametros]" section, which the tests later check stays as it was.
    void init()
    {
        StrictTest::init();
        m_dir = std::make_unique<QTemporaryDir>();
        m_file = m_dir->filePath(QStringLiteral("aerion.conf"));
        QVERIFY(WriteFile(m_file, "[Parametros]\nSerial=COM3\n"));
    }

    void wrongEntriesAreRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The rows cover a point used as the decimal separator, letters, and a recovery speed of
        // 17. The range message quotes the bounds with two decimals.
        QTest::newRow("point") << "cpVelocidadeMaxima"
                               << "12.5"
                               << "Velocidade máxima (km/h): \"12.5\" não é um número válido.";
        QTest::newRow("letters") << "cpPausaInclinacao"
                                 << "um"
                                 << "Pausa na inversão da inclinação (s): \"um\" não é um número válido.";
        QTest::newRow("recovery above the maximum") << "cpVelocidadeRecuperacao"
                                                    << "17"
                                                    << "Esteira: velocidade de recuperação (km/h) 17,00 fora "
                                                       "da faixa permitida (mín. 0,00, máx. 16,00).";
    }

    void wrongEntriesAreRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        MessageRecorder messages;
        TfrmEsteira window(m_file);
        window.show();
        // A valid serial port goes in first, so the only wrong entry is the field under test.
        window.findChild<QLineEdit*>(QStringLiteral("cpSerial"))->setText(QStringLiteral("/dev/ttyUSB1"));
        window.findChild<QLineEdit*>(field)->setText(typed);
        // The expected message is registered before the click, because it is raised while the
        // click is handled.
        messages.expect(ui::MessageIcon::Error, message);
        window.findChild<QPushButton*>(QStringLiteral("btConfirmar"))->click();
        QVERIFY(window.isVisible());
        // The file is compared byte for byte: a refused entry writes nothing, not even an empty
        // "[Esteira]" section.
        QCOMPARE(ReadFile(m_file), QByteArray("[Parametros]\nSerial=COM3\n"));
    }

    void goodEntriesAreStored()
    {
        MessageRecorder messages;
        TfrmEsteira window(m_file);
        window.show();
        window.findChild<QLineEdit*>(QStringLiteral("cpSerial"))->setText(QStringLiteral("/dev/ttyUSB1"));
        // The second incline source entry is read back as InclineSource::Potentiometer.
        window.findChild<QComboBox*>(QStringLiteral("cpFonteInclinacao"))->setCurrentIndex(1);
        window.findChild<QLineEdit*>(QStringLiteral("cpVelocidadeMaxima"))->setText(QStringLiteral("18,5"));
        CheckLayoutAndSave(window, QStringLiteral("esteira"));
        window.findChild<QPushButton*>(QStringLiteral("btConfirmar"))->click();
        // A confirmed window closes, while a refused one stays visible.
        QVERIFY(!window.isVisible());
        const TreadmillSettingsRead read = ReadTreadmillSettings(m_file);
        QCOMPARE(read.problem, QString());
        QCOMPARE(read.settings.serial, QStringLiteral("/dev/ttyUSB1"));
        QCOMPARE(read.settings.fonteInclinacao, InclineSource::Potentiometer);
        QCOMPARE(read.settings.velocidadeMaxima, 18.5);
        // The existing "[Parametros]" section stays at the front of the file, ahead of what the
        // window writes.
        QVERIFY(ReadFile(m_file).startsWith("[Parametros]\nSerial=COM3\n"));
    }

private:
    // Held by pointer so init can replace it per test. QTemporaryDir removes its folder when
    // destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

QTEST_MAIN(TestFrmEsteira)
#include "test_frmesteira.moc"
