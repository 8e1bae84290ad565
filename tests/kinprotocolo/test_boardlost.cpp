// The board's line goes (the simulator ends as a pulled USB adapter would): the bench window says
// the board is lost and is disconnected, and the board conversation's thread waits instead of
// reading a line that answers every wait at once. A board back on the port connects again.
#include "kinprotocolo/frmprincipal.h"
#include "link/qtserialio.h"
#include "support/messagerecorder.h"
#include "support/simulatorprocess.h"
#include "support/stricttest.h"
#include "support/threadcpu.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <optional>

using namespace bench;

namespace {

// Timeout for starting the simulator and for every QTRY wait, so a slow board start or reply fails
// the test instead of hanging it.
constexpr int DeviceWaitMs = 10'000;
// Length of the window over which the session thread's CPU time is sampled after the loss.
constexpr int MeasureMs = 1000;
// Ceiling for that sample: under 50 ms in 1000 ms, i.e. below 5% of one core, which a thread
// spinning on a dead line would far exceed.
constexpr qint64 IdleCpuMs = 50;

} // namespace

class TestBoardLost : public StrictTest
{
    Q_OBJECT

private slots:
    // Two rows: the board goes while readings are under way, or while it is only connected.
    void lostBoard_data()
    {
        QTest::addColumn<bool>("reading");
        QTest::newRow("while reading") << true;
        QTest::newRow("connected, idle") << false;
    }

    void lostBoard()
    {
        QFETCH(bool, reading);
        if (!QFileInfo::exists(SimulatorProcess::ProgramPath(QStringLiteral("ergosim"))))
            QSKIP("the board simulator is not built");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The port keeps its name when the board comes back, as a USB adapter plugged in again does.
        const QString port = dir.filePath(QStringLiteral("board"));
        // Held in an optional so that reset() can end the simulator mid-test and emplace() can
        // start a new one on the same path.
        std::optional<SimulatorProcess> board;
        startBoard(board, port);
        // Set before the window is built; connectBoard then requires the refreshed port list to
        // hold exactly this one entry.
        qputenv("AERION_SERIAL_PORTS", port.toLocal8Bit());
        MessageRecorder messages;
        SystemClock clock;
        BenchServices services;
        services.serialFactory = QtSerialFactory();
        services.clock = &clock;
        services.settingsPath = dir.filePath(QStringLiteral("kinprotocolo.ini"));
        TfrmPrincipal window(std::move(services));
        window.show();
        connectBoard(window);
        // In the reading row, the test waits until the counter leaves "Leituras: 0", so the loss
        // lands during real traffic.
        if (reading) {
            Find<QPushButton>(window, "btIniciar")->click();
            QTRY_VERIFY_WITH_TIMEOUT(
                Find<QLabel>(window, "cpLeituraCont")->text() != QStringLiteral("Leituras: 0"), DeviceWaitMs);
        }

        // Destroying the SimulatorProcess ends the simulator, which the window must treat as a
        // lost board.
        board.reset();
        const QString lost =
            QStringLiteral(
                "A comunicação com a placa foi perdida (porta %1). Verifique o cabo e conecte novamente.")
                .arg(port);
        // The test waits for the first message, then demands exactly one, so a loss reported twice
        // fails.
        QTRY_VERIFY_WITH_TIMEOUT(!messages.messages().isEmpty(), DeviceWaitMs);
        QCOMPARE(messages.takeText(), lost);
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().constFirst().caption, QStringLiteral("KinProtocolo"));
        QCOMPARE(messages.messages().constFirst().icon, ui::MessageIcon::Error);
        // The same text must also end the traffic log.
        QVERIFY(Find<QPlainTextEdit>(window, "cpTrafegoDadosEnviados")->toPlainText().endsWith(lost));
        QCOMPARE(Find<QPushButton>(window, "btConectar")->text(), QStringLiteral("C&onectar"));
        QCOMPARE(Find<QPushButton>(window, "btIniciar")->text(), QStringLiteral("Inici&ar"));
        QVERIFY(Find<QComboBox>(window, "cpCOM")->isEnabled());
        QVERIFY(!Find<QTimer>(window, "Relogio")->isActive());

        // The session thread must outlive the loss; the test finds it by object name.
        auto* thread = window.findChild<QThread*>(QStringLiteral("BoardSession"));
        QVERIFY(thread);
        const qint64 cpuMs = CpuMsOver(thread, MeasureMs);
        QVERIFY2(cpuMs < IdleCpuMs,
                 qPrintable(QStringLiteral("%1 ms of CPU in %2 ms").arg(cpuMs).arg(MeasureMs)));

        // A new board on the unchanged path must connect again through the same steps.
        startBoard(board, port);
        connectBoard(window);
        window.close();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), DeviceWaitMs);
    }

private:
    template <typename T> static T* Find(const QWidget& window, const char* name)
    {
        T* child = window.findChild<T*>(QString::fromLatin1(name));
        // QVERIFY returns void on failure, so it runs inside a lambda; Find records the failure
        // and still returns the null pointer.
        [&] { QVERIFY2(child, name); }();
        return child;
    }

    static void startBoard(std::optional<SimulatorProcess>& board, const QString& port)
    {
        // Device 7 is the value connectBoard later expects in cpDispositivo.
        board.emplace(
            QStringLiteral("ergosim"),
            QStringList{QStringLiteral("--device"), QStringLiteral("7"), QStringLiteral("--link"), port},
            DeviceWaitMs);
        QVERIFY(!board->device().isEmpty());
    }

    static void connectBoard(TfrmPrincipal& window)
    {
        auto* ports = Find<QComboBox>(window, "cpCOM");
        Find<QToolButton>(window, "btAtualizarCOM")->click();
        QCOMPARE(ports->count(), 1);
        ports->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // test emits it to mimic one.
        emit ports->activated(0);
        // Cleared so that the later "7" proves the field was filled by this connect, not left from
        // a previous one.
        Find<QLineEdit>(window, "cpDispositivo")->setText(QString());
        Find<QPushButton>(window, "btConectar")->click();
        QTRY_COMPARE_WITH_TIMEOUT(Find<QPushButton>(window, "btConectar")->text(),
                                  QStringLiteral("&Desconectar"), DeviceWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(Find<QLineEdit>(window, "cpDispositivo")->text(), QStringLiteral("7"),
                                  DeviceWaitMs);
    }
};

QTEST_MAIN(TestBoardLost)
#include "test_boardlost.moc"
