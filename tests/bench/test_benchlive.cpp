// The bench window on a real serial port: the board simulator program on a pseudo-terminal, the
// board conversation on its own thread.
#include "bench/frmprincipal.h"
#include "link/qtserialio.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace bench;

namespace {

constexpr int DeviceWaitMs = 10'000;

} // namespace

class TestBenchLive : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString program =
            QDir(qEnvironmentVariable("AERION_TOOLS_DIR")).filePath(QStringLiteral("../bin/ergosim"));
        if (!QFileInfo::exists(program))
            QSKIP("the board simulator is not built");
        m_simulator.start(program, {QStringLiteral("--device"), QStringLiteral("7")});
        QVERIFY(m_simulator.waitForStarted());
        QVERIFY(m_simulator.waitForReadyRead(DeviceWaitMs));
        m_devicePath = QString::fromLocal8Bit(m_simulator.readLine()).trimmed();
        QVERIFY(m_devicePath.startsWith(QStringLiteral("/dev/")));
    }

    void cleanupTestCase()
    {
        if (m_simulator.state() != QProcess::NotRunning) {
            m_simulator.terminate();
            m_simulator.waitForFinished();
        }
    }

    void readingsFollowTheSpeed()
    {
        qputenv("AERION_SERIAL_PORTS", m_devicePath.toLocal8Bit());
        QTemporaryDir dir;
        SystemClock clock;
        BenchServices services;
        services.serialFactory = QtSerialFactory();
        services.clock = &clock;
        services.settingsPath = dir.filePath(QStringLiteral("kinprotocolo.ini"));
        TfrmPrincipal window(std::move(services));
        window.show();

        auto* ports = window.findChild<QComboBox*>(QStringLiteral("cpCOM"));
        QCOMPARE(ports->count(), 1);
        ports->setCurrentIndex(0);
        emit ports->activated(0);

        auto* connectButton = window.findChild<QPushButton*>(QStringLiteral("btConectar"));
        connectButton->click();
        QTRY_COMPARE_WITH_TIMEOUT(connectButton->text(), QStringLiteral("&Desconectar"), DeviceWaitMs);
        auto* device = window.findChild<QLineEdit*>(QStringLiteral("cpDispositivo"));
        QTRY_COMPARE_WITH_TIMEOUT(device->text(), QStringLiteral("7"), DeviceWaitMs);

        // 4000 divisions: 200 motor pulses per reading.
        auto* start = window.findChild<QPushButton*>(QStringLiteral("btIniciar"));
        start->click();
        auto* s1 = window.findChild<QLineEdit*>(QStringLiteral("cpS1_a"));
        QTRY_COMPARE_WITH_TIMEOUT(s1->text(), QStringLiteral("200"), DeviceWaitMs);

        auto* divisions = window.findChild<QLineEdit*>(QStringLiteral("cpDivisoes"));
        divisions->setText(QStringLiteral("1000"));
        QTest::keyClick(divisions, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(s1->text(), QStringLiteral("50"), DeviceWaitMs);
        auto* readings = window.findChild<QLabel*>(QStringLiteral("cpLeituraCont"));
        QVERIFY(readings->text().startsWith(QStringLiteral("Leituras: ")));
        QVERIFY(readings->text() != QStringLiteral("Leituras: 0"));

        start->click();
        QCOMPARE(start->text(), QStringLiteral("Inici&ar"));
        window.close();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), DeviceWaitMs);
        QCOMPARE(connectButton->text(), QStringLiteral("C&onectar"));
    }

private:
    QProcess m_simulator;
    QString m_devicePath;
};

QTEST_MAIN(TestBenchLive)
#include "test_benchlive.moc"
