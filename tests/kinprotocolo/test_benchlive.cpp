// The bench window on a real serial port: the board simulator program on a pseudo-terminal, the
// board conversation on its own thread. The simulator traces every frame it reads, so timing and
// order are checked from the board's side.
#include "kinprotocolo/frmprincipal.h"
#include "link/qtserialio.h"
#include "support/simulatorprocess.h"
#include "support/stricttest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace bench;

namespace {

// Upper bound, in real milliseconds, for the simulator to report its device and for each QTRY
// wait; the incline test adds the pause on top.
constexpr int DeviceWaitMs = 10'000;

// One frame as the simulator read it.
struct TracedFrame
{
    // Time the simulator read the frame, taken from the second field of its trace line.
    double atMs = 0;
    QStringList bytes; // hex, "0a" first

    // The fourth byte is the function code. QStringList::value gives an empty string past the end,
    // so a short frame reads as function 0 instead of failing.
    quint8 function() const { return quint8(bytes.value(3).toUInt(nullptr, 16)); }
    // Data bytes start at index 5, so dataByte(3) is frame byte 8, the byte the incline checks
    // compare against 0, 1 and 2.
    quint8 dataByte(int i) const { return quint8(bytes.value(5 + i).toUInt(nullptr, 16)); }
};

// Keeps only lines that start with rx and carry a time and at least one byte, and skips every
// other line. For example, rx 12.5 0a c0 d0 02 becomes atMs 12.5 with four bytes.
QList<TracedFrame> ParseTrace(const QString& output)
{
    QList<TracedFrame> frames;
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 3 || fields[0] != QStringLiteral("rx"))
            continue;
        frames.append({fields[1].toDouble(), fields.mid(2)});
    }
    return frames;
}

constexpr quint8 Configuration = 2;
constexpr quint8 Stop = 6;
constexpr quint8 Acknowledge = 8;

} // namespace

class TestBenchLive : public StrictTest
{
    Q_OBJECT

private slots:
    // Runs once for the class, and every test is skipped when the simulator binary is missing. The
    // simulator starts as device 7 with tracing on. Its device path is put into
    // AERION_SERIAL_PORTS before init builds any window, so the port list holds just that device.
    void initTestCase()
    {
        const QString program = QStringLiteral("ergosim");
        if (!QFileInfo::exists(SimulatorProcess::ProgramPath(program)))
            QSKIP("the board simulator is not built");
        m_simulator = std::make_unique<SimulatorProcess>(
            program, QStringList{QStringLiteral("--device"), QStringLiteral("7"), QStringLiteral("--trace")},
            DeviceWaitMs);
        m_devicePath = m_simulator->device();
        QVERIFY(m_devicePath.startsWith(QStringLiteral("/dev/")));
        qputenv("AERION_SERIAL_PORTS", m_devicePath.toLocal8Bit());
    }

    // Each test gets a new window on real time and a real serial port, with its settings file in a
    // new folder, so nothing saved by one test loads in the next.
    void init()
    {
        StrictTest::init();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        BenchServices services;
        services.serialFactory = QtSerialFactory();
        services.clock = &m_clock;
        services.settingsPath = m_dir->filePath(QStringLiteral("kinprotocolo.ini"));
        m_window = std::make_unique<TfrmPrincipal>(std::move(services));
        m_window->show();
        auto* ports = find<QComboBox>("cpCOM");
        QCOMPARE(ports->count(), 1);
        ports->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
        // emitted here for the window to take the port.
        emit ports->activated(0);
        find<QPushButton>("btConectar")->click();
        QTRY_COMPARE_WITH_TIMEOUT(find<QPushButton>("btConectar")->text(), QStringLiteral("&Desconectar"),
                                  DeviceWaitMs);
        // cpDispositivo shows the 7 the simulator was started with, so this wait ends only after
        // the board has answered.
        QTRY_COMPARE_WITH_TIMEOUT(find<QLineEdit>("cpDispositivo")->text(), QStringLiteral("7"),
                                  DeviceWaitMs);
    }

    void cleanup()
    {
        if (!m_window)
            return;
        m_window->close();
        // Closing must end the connection, so the button is back to its idle caption. The window
        // is released before the folder that holds its settings file.
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), DeviceWaitMs);
        QCOMPARE(find<QPushButton>("btConectar")->text(), QStringLiteral("C&onectar"));
        m_window.reset();
        m_dir.reset();
    }

    void cleanupTestCase() { m_simulator.reset(); }

    void readingsFollowTheSpeed()
    {
        // 4000 divisions: 200 motor pulses per reading.
        auto* start = find<QPushButton>("btIniciar");
        start->click();
        auto* s1 = find<QLineEdit>("cpS1_a");
        QTRY_COMPARE_WITH_TIMEOUT(s1->text(), QStringLiteral("200"), DeviceWaitMs);

        auto* divisions = find<QLineEdit>("cpDivisoes");
        divisions->setText(QStringLiteral("1000"));
        QTest::keyClick(divisions, Qt::Key_Return);
        // Quartering the divisions quarters the reading: 200 × 1000 / 4000 = 50.
        QTRY_COMPARE_WITH_TIMEOUT(s1->text(), QStringLiteral("50"), DeviceWaitMs);
        auto* readings = find<QLabel>("cpLeituraCont");
        QVERIFY(readings->text().startsWith(QStringLiteral("Leituras: ")));
        QVERIFY(readings->text() != QStringLiteral("Leituras: 0"));

        start->click();
        QCOMPARE(start->text(), QStringLiteral("Inici&ar"));
    }

    // The board reads the new direction no sooner than the pause after the incline-off frame,
    // while readings stream.
    void inclineReversalPauseOnTheBoard_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::newRow("2,0 s") << 2.0;
        QTest::newRow("0,5 s") << 0.5;
    }
    void inclineReversalPauseOnTheBoard()
    {
        QFETCH(double, seconds);
        find<QDoubleSpinBox>("cpIncliIntervalo")->setValue(seconds);
        find<QPushButton>("btIniciar")->click();
        QTRY_VERIFY_WITH_TIMEOUT(find<QLabel>("cpLeituraCont")->text() != QStringLiteral("Leituras: 0"),
                                 DeviceWaitMs);
        find<QRadioButton>("rbIncliSobe")->click();
        QTRY_VERIFY_WITH_TIMEOUT(lastInclineCommand() == 1, DeviceWaitMs);
        // The mark keeps the up command and everything before it out of the search below.
        const qsizetype mark = trace().size();
        find<QRadioButton>("rbIncliDesce")->click();
        // The wait for the down command must outlast the pause itself.
        QTRY_VERIFY_WITH_TIMEOUT(lastInclineCommand() == 2, DeviceWaitMs + int(seconds * 1000));
        find<QPushButton>("btIniciar")->click();

        const QList<TracedFrame> frames = trace().mid(mark);
        double offAt = -1;
        double downAt = -1;
        // The first configuration frame after the mark with incline byte 0 is the off frame, and
        // the first with 2 is the new direction. With 2,0 s, the gap between them must reach 2000
        // ms on the board's clock.
        for (const TracedFrame& frame : frames) {
            if (frame.function() != Configuration)
                continue;
            if (frame.dataByte(3) == 0 && offAt < 0)
                offAt = frame.atMs;
            if (frame.dataByte(3) == 2 && downAt < 0)
                downAt = frame.atMs;
        }
        QVERIFY(offAt >= 0 && downAt > offAt);
        qInfo("incline pause set %.0f ms, read by the board %.3f ms", seconds * 1000, downAt - offAt);
        QVERIFY(downAt - offAt >= seconds * 1000);
    }

    // Stopping at the clock time: every reading the window counted was acknowledged, and every
    // acknowledgement reached the board before the stop frame.
    void lastReadingAcknowledgedBeforeTheStop()
    {
        // The mark keeps frames from earlier tests on the same simulator out of both counts.
        const qsizetype mark = trace().size();
        find<QCheckBox>("cbPararCom")->setChecked(true);
        // A stop time of one second makes the window end the run by itself.
        find<QLineEdit>("cpPararcom")->setText(QStringLiteral("00:00:01"));
        auto* start = find<QPushButton>("btIniciar");
        start->click();
        QTRY_COMPARE_WITH_TIMEOUT(start->text(), QStringLiteral("Inici&ar"), DeviceWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QList<TracedFrame> frames = trace().mid(mark);
                return std::any_of(frames.begin(), frames.end(),
                                   [](const TracedFrame& f) { return f.function() == Stop; });
            }(),
            DeviceWaitMs);
        // A reading already on its way when the clock stopped is still shown and acknowledged
        // before the stop goes out, so the count is read once the stop has reached the board.
        const QString counted = find<QLabel>("cpLeituraCont")->text();

        // Only acknowledgements traced before the first stop frame count, and they must match the
        // window's count; at least ten are expected within the second.
        int acknowledgements = 0;
        for (const TracedFrame& frame : trace().mid(mark)) {
            if (frame.function() == Stop)
                break;
            if (frame.function() == Acknowledge)
                ++acknowledgements;
        }
        QCOMPARE(QStringLiteral("Leituras: %1").arg(acknowledgements), counted);
        QVERIFY(acknowledgements >= 10);
    }

private:
    template <typename T> T* find(const char* name) const
    {
        T* child = m_window->findChild<T*>(QString::fromLatin1(name));
        // QVERIFY2 returns from the function it is in, so it sits in a void lambda. On failure the
        // test is marked failed and a null pointer comes back.
        [&] { QVERIFY2(child, name); }();
        return child;
    }
    // Reparses all simulator output on every call, so repeated QTRY checks also see frames read
    // since the last look.
    QList<TracedFrame> trace() { return ParseTrace(m_simulator->output()); }
    int lastInclineCommand()
    {
        const QList<TracedFrame> frames = trace();
        // Walks back from the newest frame to the latest configuration frame and returns its
        // incline byte, or -1 if none has been traced yet.
        for (auto it = frames.rbegin(); it != frames.rend(); ++it)
            if (it->function() == Configuration)
                return it->dataByte(3);
        return -1;
    }

    // Shared by every test in the class and stopped only in cleanupTestCase.
    std::unique_ptr<SimulatorProcess> m_simulator;
    QString m_devicePath;
    std::unique_ptr<QTemporaryDir> m_dir;
    SystemClock m_clock;
    // Declared last, so it is destroyed before the clock whose address its services hold.
    std::unique_ptr<TfrmPrincipal> m_window;
};

QTEST_MAIN(TestBenchLive)
#include "test_benchlive.moc"
