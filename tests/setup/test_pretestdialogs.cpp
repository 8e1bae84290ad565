// The dialogs around a test: the rest heart rate read from the Interface simulator over a real
// serial port, the start wait, the countdown before the test, the stage-change window and the
// test-type question. Timers are shortened so the countdowns run in milliseconds.

#include "link/qtserialio.h"
#include "link/stationlink.h"
#include "setup/beeps.h"
#include "setup/frmfcrepouso.h"
#include "setup/frminicio.h"
#include "setup/frmtempointervalo.h"
#include "setup/frmtemporegressivo.h"
#include "setup/frmtipoteste.h"
#include "support/linkdevices.h"
#include "support/messagerecorder.h"
#include "support/questionkeys.h"
#include "support/scriptedinterface.h"
#include "support/simulatorprocess.h"
#include "support/stricttest.h"
#include "support/threadrecordingserial.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <optional>

// Registers Beep with Qt's meta-type system so it can be held in a QVariant.
Q_DECLARE_METATYPE(Beep)

namespace {

// Upper bound for the simulator start and for the waits on real serial traffic.
constexpr int PatienceMs = 20000; // nothing waits this long when all is well
// Interval given to the dialogs' timers so each tick takes milliseconds.
constexpr int ShortTickMs = 5;

template <typename T> T* Child(QWidget& window, const char* name)
{
    return window.findChild<T*>(QLatin1String(name));
}

// Shortens the dialog's named timer; the name must match a QTimer child, or the call goes through
// a null pointer.
void Hurry(QWidget& window, const char* timer)
{
    Child<QTimer>(window, timer)->setInterval(ShortTickMs);
}

// The beeps played, and what `shown` read at each.
struct BeepLog
{
    // Takes over the beep sink so that every beep is appended and, when shown is set, the text on
    // screen at that beep is recorded.
    explicit BeepLog(std::function<QString()> shown = {})
    {
        SetBeepSink([this, shown](Beep beep) {
            beeps.append(beep);
            if (shown)
                shownAtBeeps.append(shown());
        });
    }
    // Removes the sink, whose lambda captures this, so that no later beep reaches a freed log.
    ~BeepLog() { SetBeepSink({}); }
    QList<Beep> beeps;
    QStringList shownAtBeeps;
};

// Scripted ports on virtual time behind a real link thread: an Interface that answers at once.
struct ScriptedMachine
{
    // The members are built in the order they are declared, so the ports exist before the station
    // uses their factory; the body then scripts Port's line and configures the link.
    ScriptedMachine()
    {
        script = AnswerAsInterface(ports.line(Port));
        station.link()->configure(QStringLiteral("COM1"), HardwareInterface, true);
    }
    const QString Port = QStringLiteral("/dev/ttyUSB0");
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    ScriptedPorts ports{*clock};
    std::shared_ptr<InterfaceScript> script;
    // The station opens whatever port name the lambda returns, and the lambda always returns Port.
    StationLink station{{ports.factory(), clock, [this] { return Port; }, true}};
};

} // namespace

class TestPreTestDialogs : public StrictTest
{
    Q_OBJECT

private:
    // One per test function, which checks at its end what the function was shown.
    std::optional<MessageRecorder> messages;

private slots:
    void init()
    {
        StrictTest::init();
        messages.emplace();
    }
    void cleanup() { messages.reset(); }
    void restHeartRateFromTheSimulator();
    void restHeartRateWithoutPorts();
    void inicioFollowsTheInterfaceIcon_data();
    void inicioFollowsTheInterfaceIcon();
    void inicioCancelAsks();
    void countdownBeepsAndConfirms();
    void countdownAcknowledgesTheInterface();
    void countdownCancelAsks();
    void stageChangeCountsDownAndHandsOverTheLoad();
    void stageChangeInterruptEndsTheRunSafely();
    void testType();
    void enterKeepsTheTest_data();
    void enterKeepsTheTest();
};

void TestPreTestDialogs::restHeartRateFromTheSimulator()
{
    // Starts the interface simulator, allowing PatienceMs, and takes the serial device it exposes.
    SimulatorProcess simulator(QStringLiteral("interface-sim"), {}, PatienceMs);
    QVERIFY(!simulator.device().isEmpty());
    auto threads = std::make_shared<ThreadLog>();
    const QString device = simulator.device();
    // Each port the link opens is wrapped so that the thread of every call is added to threads.
    StationLink station(
        {[threads] { return PortRef(new ThreadRecordingSerial(QtSerialFactory()(), threads)); },
         std::make_shared<SystemClock>(), [device] { return device; }, true});
    station.link()->configure(QStringLiteral("COM1"), HardwareInterface, true);

    TfrmFCRepouso dialog(*station.link());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("FC de Repouso"));
    QLabel* value = Child<QLabel>(dialog, "instFCRepouso");
    QCOMPARE(value->text(), QStringLiteral("--"));
    dialog.show();
    dialog.StartReading();
    // The simulated person rests at about 72 bpm.
    QTRY_VERIFY_WITH_TIMEOUT(value->text().toInt() >= 68 && value->text().toInt() <= 76, PatienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(station.status().linkState, int(LinkReading), PatienceMs);

    const int shown = value->text().toInt();
    Child<QPushButton>(dialog, "btTestar")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.restHeartRate().has_value());
    // The reading goes on between the read above and the click, so the taken value may differ by
    // up to 2.
    QVERIFY(qAbs(*dialog.restHeartRate() - shown) <= 2);
    // Every port call ran on the link thread, none on this one.
    QTRY_VERIFY(!dialog.tickUnderWay());
    QCOMPARE(threads->threads(), (QSet<QThread*>{station.linkThread()}));
}

void TestPreTestDialogs::restHeartRateWithoutPorts()
{
    StationLink station(NoPorts());
    TfrmFCRepouso dialog(*station.link());
    Hurry(dialog, "tmLeitura");
    dialog.show();
    dialog.StartReading();
    // With no ports the dialog reports it, and it can still be confirmed without a value.
    QTRY_COMPARE(Child<QLabel>(dialog, "cpObs")->text(), QStringLiteral("Portas Seriais\nnão encontradas!"));
    Child<QPushButton>(dialog, "btTestar")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.restHeartRate());
}

void TestPreTestDialogs::inicioFollowsTheInterfaceIcon_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("text");
    // Green and yellow enable the start button; red and grey keep it disabled, each with its own
    // text.
    QTest::newRow("green") << int(SensorGreen) << true << "Interface do Aerion encontrada!";
    QTest::newRow("yellow") << int(SensorYellow) << true << "Interface do Aerion encontrada!";
    QTest::newRow("red") << int(SensorRed) << false << "Interface do Aerion não encontrada!";
    QTest::newRow("grey") << int(SensorGrey) << false << "Interface do Aerion desabilitada!";
}

void TestPreTestDialogs::inicioFollowsTheInterfaceIcon()
{
    QFETCH(int, code);
    QFETCH(bool, enabled);
    QFETCH(QString, text);
    StationLink station(NoPorts());
    // Starting at red keeps the button disabled when the dialog opens.
    station.SetSensorIcon(SensorInterface, SensorRed);
    TfrmInicio dialog(station);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Início..."));
    QCOMPARE(Child<QLabel>(dialog, "lbAguardando")->text(), QStringLiteral("Aguardando ínicio do teste..."));
    // The dialog follows the icon through this timer, which the QTRY below waits on.
    Hurry(dialog, "tmMiniSensor");
    dialog.show();
    QPushButton* iniciar = Child<QPushButton>(dialog, "btIniciar");
    QVERIFY(!iniciar->isEnabled());

    station.SetSensorIcon(SensorInterface, code);
    QTRY_COMPARE(Child<QLabel>(dialog, "lbInterface")->text(), text);
    QCOMPARE(iniciar->isEnabled(), enabled);
    iniciar->click();
    // A disabled button ignores the click, so the dialog stays open and its result stays 0.
    QCOMPARE(dialog.isVisible(), !enabled);
    QCOMPARE(dialog.result(), enabled ? int(QDialog::Accepted) : 0);
}

void TestPreTestDialogs::inicioCancelAsks()
{
    StationLink station(NoPorts());
    TfrmInicio dialog(station);
    dialog.show();
    // Answering No keeps the dialog open; Yes closes it as rejected.
    messages->answerNext(ui::MessageButton::No);
    Child<QPushButton>(dialog, "btCancelar")->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(messages->takeText(), QStringLiteral("Interromper Avalição?"));
    QCOMPARE(messages->messages().last().caption, QStringLiteral("Atenção"));
    QCOMPARE(messages->messages().last().icon, ui::MessageIcon::Question);
    messages->answerNext(ui::MessageButton::Yes);
    Child<QPushButton>(dialog, "btCancelar")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestPreTestDialogs::countdownBeepsAndConfirms()
{
    StationLink station(NoPorts());
    TfrmTempoRegressivo dialog(*station.link());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tempo Regressivo"));
    Hurry(dialog, "tmTempo");
    BeepLog log([&dialog] { return Child<QLabel>(dialog, "cpTempo")->text(); });
    // 65 seconds are shown as "01:05" before the count starts.
    dialog.StartCountdown(65);
    QCOMPARE(Child<QLabel>(dialog, "cpTempo")->text(), QStringLiteral("01:05"));
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(log.beeps,
             (QList<Beep>{Beep::Short, Beep::Short, Beep::Short, Beep::Short, Beep::Short, Beep::Final}));
    QCOMPARE(log.shownAtBeeps, (QStringList{"00:05", "00:04", "00:03", "00:02", "00:01", "00:01"}));
    QCOMPARE(dialog.remaining(), 0);
}

void TestPreTestDialogs::countdownAcknowledgesTheInterface()
{
    BeepLog log;
    ScriptedMachine machine;
    // Polling runs until the link reads, then stops, so that only the countdown acknowledges
    // afterwards.
    machine.station.EnableSensorPolling(true);
    QTRY_COMPARE_WITH_TIMEOUT(machine.station.status().linkState, int(LinkReading), PatienceMs);
    machine.station.EnableSensorPolling(false);
    // A poll step still under way ends before the countdown's first acknowledgement.
    QTest::qWait(50);
    const int before = machine.script->acknowledged;

    TfrmTempoRegressivo dialog(*machine.station.link());
    Hurry(dialog, "tmTempo");
    dialog.StartCountdown(3);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // One acknowledgement per second of the count: 3 for a count of 3.
    QTRY_COMPARE(machine.script->acknowledged, before + 3);
}

void TestPreTestDialogs::countdownCancelAsks()
{
    BeepLog log;
    StationLink station(NoPorts());
    TfrmTempoRegressivo dialog(*station.link());
    dialog.StartCountdown(30);
    dialog.show();
    messages->answerNext(ui::MessageButton::No);
    Child<QPushButton>(dialog, "btCancelar")->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(messages->takeText(), QStringLiteral("Interromper Avaliação?"));
    messages->answerNext(ui::MessageButton::Yes);
    Child<QPushButton>(dialog, "btCancelar")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Yes on the question stops the count's timer as well as rejecting the dialog.
    QVERIFY(!Child<QTimer>(dialog, "tmTempo")->isActive());
}

void TestPreTestDialogs::stageChangeCountsDownAndHandsOverTheLoad()
{
    BeepLog log;
    TfrmTempoIntervalo window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Mudança de Estágio"));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    Hurry(window, "tmInterseg");
    QStringList handedOver;
    window.setOnCountdownOver([&](const QString& carga) { handedOver.append(carga); });

    // Stage 3 is shown as "03" and 5 seconds as "00:05", with the load's caption and value taken
    // from the pair.
    window.ShowStageChange(3, 5, {QStringLiteral("Carga (km/h)"), QStringLiteral("9,50")});
    QVERIFY(window.isVisible());
    QVERIFY(!window.isModal());
    QCOMPARE(Child<QLineEdit>(window, "cpEstagio")->text(), QStringLiteral("03"));
    QCOMPARE(Child<QLineEdit>(window, "cpTempo")->text(), QStringLiteral("00:05"));
    QCOMPARE(Child<QLabel>(window, "lbCarga")->text(), QStringLiteral("Carga (km/h)"));
    QCOMPARE(Child<QLineEdit>(window, "cpCarga")->text(), QStringLiteral("9,50"));

    // At the end of the count the window hides itself and hands over the load value once.
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(handedOver, QStringList{"9,50"});
    // Five seconds give four short beeps and a final one, and the remaining time afterwards is -1.
    QCOMPARE(log.beeps, (QList<Beep>{Beep::Short, Beep::Short, Beep::Short, Beep::Short, Beep::Final}));
    QCOMPARE(window.remaining(), -1);

    // Shown again for the next stage, and hidden by the run before its end: the count stops.
    window.ShowStageChange(2, 5, {QStringLiteral("Carga (km/h)"), QStringLiteral("10,50")});
    window.hide();
    QTest::qWait(10 * ShortTickMs);
    // Hiding the window before the end stops the count, so no second handover happens.
    QCOMPARE(handedOver.size(), 1);
}

void TestPreTestDialogs::stageChangeInterruptEndsTheRunSafely()
{
    BeepLog log;
    // QPointer becomes null when the window is deleted, which the last check waits for.
    QPointer<TfrmTempoIntervalo> window = new TfrmTempoIntervalo;
    int interrupted = 0;
    // The run ends the test from inside the window's button and frees the window.
    window->setOnInterrupt([&] {
        ++interrupted;
        window->deleteLater();
    });
    window->ShowStageChange(1, 5, {QStringLiteral("Carga (watts)"), QStringLiteral("150,00")});

    messages->answerNext(ui::MessageButton::No);
    Child<QPushButton>(*window, "btCancelar")->click();
    // No on the question leaves the run alone and keeps the window shown.
    QCOMPARE(interrupted, 0);
    QVERIFY(window->isVisible());

    messages->answerNext(ui::MessageButton::Yes);
    Child<QPushButton>(*window, "btCancelar")->click();
    QCOMPARE(messages->takeText(), QStringLiteral("Interromper Avaliação?"));
    QCOMPARE(interrupted, 1);
    // deleteLater frees the window only once the event loop runs, so it still exists here, already
    // hidden.
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    QTRY_VERIFY(!window);
}

void TestPreTestDialogs::testType()
{
    {
        TfrmTipoTeste dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Selecionar Tipo do Teste..."));
        QVERIFY(Child<QRadioButton>(dialog, "rbMaximo")->isChecked());
        QVERIFY(dialog.maximal());
    }
    // Queues a pick of the given radio button and a click on the given button for the modal that
    // opens next.
    auto answer = [](const char* radio, const char* button) {
        QTimer::singleShot(0, [radio, button] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            Child<QRadioButton>(*dialog, radio)->setChecked(true);
            Child<QPushButton>(*dialog, button)->click();
        });
    };
    answer("rbSubmaximo", "btConfirmar");
    // A confirmed choice comes back as the maximal flag; a cancelled question comes back as
    // nullopt.
    QCOMPARE(AskMaximalTest(nullptr), std::optional(false));
    answer("rbMaximo", "btConfirmar");
    QCOMPARE(AskMaximalTest(nullptr), std::optional(true));

    // Cancelling asks; No keeps the question open, Yes cancels the save.
    messages->answerNext(ui::MessageButton::No);
    messages->answerNext(ui::MessageButton::Yes);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        Child<QPushButton>(*dialog, "btCancelar")->click();
        QVERIFY(dialog->isVisible());
        Child<QPushButton>(*dialog, "btCancelar")->click();
    });
    QCOMPARE(AskMaximalTest(nullptr), std::nullopt);
    QCOMPARE(messages->takeText(), QStringLiteral("Cancelar Avaliação?"));
}

void TestPreTestDialogs::enterKeepsTheTest_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("question");
    QTest::newRow("test type") << "frmTipoTeste"
                               << "Cancelar Avaliação?";
    QTest::newRow("start wait") << "frmInicio"
                                << "Interromper Avalição?";
    QTest::newRow("countdown") << "frmTempoRegressivo"
                               << "Interromper Avaliação?";
    QTest::newRow("stage change") << "frmTempoIntervalo"
                                  << "Interromper Avaliação?";
}

void TestPreTestDialogs::enterKeepsTheTest()
{
    QFETCH(QString, dialog);
    QFETCH(QString, question);
    BeepLog log;
    StationLink station(NoPorts());
    // Holds whichever dialog the row names, all behind the QDialog base.
    std::unique_ptr<QDialog> window;
    int interrupted = 0;
    if (dialog == QLatin1String("frmTipoTeste")) {
        window = std::make_unique<TfrmTipoTeste>();
    } else if (dialog == QLatin1String("frmInicio")) {
        window = std::make_unique<TfrmInicio>(station);
    } else if (dialog == QLatin1String("frmTempoRegressivo")) {
        auto countdown = std::make_unique<TfrmTempoRegressivo>(*station.link());
        countdown->StartCountdown(30);
        window = std::move(countdown);
    } else {
        auto stageChange = std::make_unique<TfrmTempoIntervalo>();
        stageChange->setOnInterrupt([&interrupted] { ++interrupted; });
        stageChange->ShowStageChange(1, 5, {QStringLiteral("Carga (watts)"), QStringLiteral("150,00")});
        window = std::move(stageChange);
    }
    window->show();

    // Escape, then Enter on the question, in the real message box: "Sim" would throw the test away.
    ui::SetMessagePresenter(nullptr);
    const EnterOnQuestion answered =
        PressEnterOnQuestion([&] { QTest::keyClick(window.get(), Qt::Key_Escape); });
    // The recorder is put back for the rest of the function and for cleanup.
    ui::SetMessagePresenter(&*messages);
    QCOMPARE(answered.question, question);
    // The question's default is No, so Enter keeps the dialog open and never calls the interrupt.
    QVERIFY(answered.defaultNo);
    QVERIFY(window->isVisible());
    QCOMPARE(interrupted, 0);
}

QTEST_MAIN(TestPreTestDialogs)
#include "test_pretestdialogs.moc"
