// The bench window on a real serial port: the board simulator program on a pseudo-terminal, the
// board conversation on its own thread.
#include "bench/frmprincipal.h"
#include "link/qtserialio.h"
#include "support/simulatorprocess.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace bench;

namespace {

// This is the upper bound, in milliseconds, for the simulator to report its device and for each
// QTRY wait on the window. Changes made on the link thread only show up here while the event loop
// spins.
constexpr int DeviceWaitMs = 10'000;

} // namespace

class TestBenchLive : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString program = QStringLiteral("ergosim");
        // When the simulator binary is absent the whole test case is skipped, not failed.
        if (!QFileInfo::exists(SimulatorProcess::ProgramPath(program)))
            QSKIP("the board simulator is not built");
        // The device argument "7" is the value that cpDispositivo must show later on.
        m_simulator = std::make_unique<SimulatorProcess>(
            program, QStringList{QStringLiteral("--device"), QStringLiteral("7")}, DeviceWaitMs);
        m_devicePath = m_simulator->device();
        // The path must be a real device node, because the window gets it as its only serial port.
        QVERIFY(m_devicePath.startsWith(QStringLiteral("/dev/")));
    }

    void cleanupTestCase() { m_simulator.reset(); }

    void readingsFollowTheSpeed()
    {
        // Only this path is expected to be offered, which is why the combo box must hold exactly
        // one entry.
        qputenv("AERION_SERIAL_PORTS", m_devicePath.toLocal8Bit());
        QTemporaryDir dir;
        SystemClock clock;
        BenchServices services;
        services.serialFactory = QtSerialFactory();
        services.clock = &clock;
        // The settings file lives in a temporary directory, which QTemporaryDir removes when the
        // test ends.
        services.settingsPath = dir.filePath(QStringLiteral("kinprotocolo.ini"));
        TfrmPrincipal window(std::move(services));
        window.show();

        auto* ports = window.findChild<QComboBox*>(QStringLiteral("cpCOM"));
        QCOMPARE(ports->count(), 1);
        ports->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, so the signal is emitted here to make the
        // window take the port.
        emit ports->activated(0);

        auto* connectButton = window.findChild<QPushButton*>(QStringLiteral("btConectar"));
        connectButton->click();
        // The button switching to "&Desconectar" shows that the link is up.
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
        // 1000 divisions is a quarter of 4000, so each reading drops from 200 to 200 × 1000 / 4000
        // = 50 pulses.
        QTRY_COMPARE_WITH_TIMEOUT(s1->text(), QStringLiteral("50"), DeviceWaitMs);
        auto* readings = window.findChild<QLabel*>(QStringLiteral("cpLeituraCont"));
        QVERIFY(readings->text().startsWith(QStringLiteral("Leituras: ")));
        QVERIFY(readings->text() != QStringLiteral("Leituras: 0"));

        // A second click stops the run, and the button shows its start caption again at once.
        start->click();
        QCOMPARE(start->text(), QStringLiteral("Inici&ar"));
        window.close();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), DeviceWaitMs);
        // Closing the window disconnects the link, so the button reads "C&onectar" again.
        QCOMPARE(connectButton->text(), QStringLiteral("C&onectar"));
    }

private:
    std::unique_ptr<SimulatorProcess> m_simulator;
    QString m_devicePath;
};

QTEST_MAIN(TestBenchLive)
#include "test_benchlive.moc"
