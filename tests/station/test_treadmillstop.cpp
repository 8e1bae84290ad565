// The station with a treadmill board (the board simulator on a pseudo-terminal): the stop the
// evaluator can always reach ("PARAR ESTEIRA", F12, Pause) from the main window and from an open
// dialog, and the live window with the set and measured values and the board's warning. With
// AERION_SHOTS_DIR set, the live window is saved there as PNG.

#include "board/treadmilllink.h"
#include "link/qtserialio.h"
#include "link/sensorstatus.h"
#include "station/mainwindow.h"
#include "store/paths.h"
#include "store/treadmillsettings.h"
#include "support/boardtrace.h"
#include "support/messagerecorder.h"
#include "support/simulatorprocess.h"
#include "support/stricttest.h"
#include "support/windowshots.h"

#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int PatienceMs = 15'000;

// The Interface nowhere to be found; the treadmill's board on the real serial layer.
LinkDevices Devices()
{
    return {QtSerialFactory(), std::make_shared<SystemClock>(), [] { return QString(); }, true};
}

} // namespace

class TestTreadmillStop : public StrictTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QFileInfo::exists(SimulatorProcess::ProgramPath(QStringLiteral("ergosim"))))
            QSKIP("the board simulator is not built");
    }

    void init()
    {
        StrictTest::init();
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(InstallStationPaths(StationPaths::underRoot(m_root->path())));
        m_messages = std::make_unique<MessageRecorder>();
        m_simulator = std::make_unique<SimulatorProcess>(
            QStringLiteral("ergosim"),
            QStringList{QStringLiteral("--trace"), QStringLiteral("--belt-lag"), QStringLiteral("40")},
            PatienceMs);
        QVERIFY(!m_simulator->device().isEmpty());
        TreadmillSettings settings;
        settings.serial = m_simulator->device();
        QVERIFY(WriteTreadmillSettings(Paths().configFile, settings));
        m_window = std::make_unique<station::TfrmPrincipal>(Devices());
        m_window->show();
        QTRY_COMPARE_WITH_TIMEOUT(m_window->treadmill().sensorCode(), int(SensorGreen), PatienceMs);
        auto* icon = m_window->findChild<QLabel*>(QStringLiteral("imStatusEsteira"));
        QVERIFY(icon && icon->isVisible());
        QCOMPARE(icon->toolTip(), QStringLiteral("Esteira encontrada! Recebendo dados..."));
    }

    void cleanup()
    {
        m_window.reset();
        m_simulator.reset();
        m_messages.reset();
        m_root.reset();
    }

    void stopFromAnyWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("F12 on the main window") << "F12";
        QTest::newRow("Pause on the main window") << "Pause";
        QTest::newRow("F12 in an open dialog") << "dialog F12";
        QTest::newRow("Pause in an open dialog") << "dialog Pause";
        QTest::newRow("PARAR ESTEIRA") << "button";
    }

    void stopFromAnyWindow()
    {
        QFETCH(QString, how);
        m_window->treadmill().drive(6, 0);
        QTRY_COMPARE_WITH_TIMEOUT(TracedBelt(m_simulator->output()), 600, PatienceMs);

        QDialog dialog(m_window.get());
        QWidget* target = m_window.get();
        if (how.startsWith(QStringLiteral("dialog"))) {
            dialog.open(); // window-modal, as the station's dialogs are
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            target = &dialog;
        }
        if (how == QStringLiteral("button"))
            m_window->findChild<QPushButton*>(QStringLiteral("btPararEsteira"))->click();
        else
            QTest::keyClick(target, how.endsWith(QStringLiteral("F12")) ? Qt::Key_F12 : Qt::Key_Pause);
        QTRY_COMPARE_WITH_TIMEOUT(TracedBelt(m_simulator->output()), 0, PatienceMs);
        // Speed 0 and the incline off, then the stop frame.
        const QStringList commands = TracedCommands(m_simulator->output());
        QCOMPARE(commands.mid(commands.size() - 2), (QStringList{"0 0", "stop"}));
    }

    void liveWindowShowsTheBeltAndItsWarning()
    {
        m_window->resize(1024, 700);
        m_window->SetRunPanelsVisible(true);
        m_window->treadmill().drive(7.5, 1);
        auto* values = m_window->findChild<QLabel*>(QStringLiteral("lbEsteira"));
        QTRY_COMPARE_WITH_TIMEOUT(
            values->text(),
            QStringLiteral("Esteira ajustada: 7,50 km/h, 1,00 %  |  medida: 7,50 km/h, 1,00 %"), PatienceMs);
        CheckLayoutAndSave(*m_window, QStringLiteral("treadmill-running"));
        if (QTest::currentTestFailed())
            return;

        // The board goes silent: a red warning, and the test would go on.
        m_simulator.reset();
        auto* warning = m_window->findChild<QLabel*>(QStringLiteral("lbAvisoEsteira"));
        QTRY_COMPARE_WITH_TIMEOUT(warning->text(), QStringLiteral("A placa da esteira não responde."),
                                  PatienceMs);
        QCOMPARE(values->text(), QStringLiteral("Esteira ajustada: 7,50 km/h, 1,00 %  |  medida: --"));
        CheckLayoutAndSave(*m_window, QStringLiteral("treadmill-warning"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<SimulatorProcess> m_simulator;
    std::unique_ptr<station::TfrmPrincipal> m_window;
};

QTEST_MAIN(TestTreadmillStop)
#include "test_treadmillstop.moc"
