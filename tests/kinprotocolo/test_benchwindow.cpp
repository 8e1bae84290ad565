// The bench window driven through its controls, with the board simulator's model answering on a
// scripted line in virtual time.
#include "board/benchmessages.h"
#include "board/boardsession.h"
#include "ergoboard.h"
#include "kinprotocolo/frmprincipal.h"
#include "kinprotocolo/updownarrows.h"
#include "support/benchframe.h"
#include "support/dialogchecks.h"
#include "support/files.h"
#include "support/messagerecorder.h"
#include "support/scriptedserial.h"
#include "support/stricttest.h"
#include "support/virtualclock.h"
#include "ui/portuguese.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace bench;

namespace {

// The only port name the scripted ports offer; each Rig lists it through AERION_SERIAL_PORTS.
const QString Board = QStringLiteral("board");

// Packs s1, s2 and pot as two bytes each, high byte first, then the alarm byte and 20 zero bytes.
// With pot 300 the bytes are 01 2c, which the received-traffic log shows as 012c.
QByteArray ReadingFrame(quint16 s1, quint16 s2 = 0, quint16 pot = 0, quint8 alarm = 0)
{
    QByteArray data;
    for (quint16 value : {s1, s2, pot}) {
        data.append(char(value >> 8));
        data.append(char(value & 0xFF));
    }
    data.append(char(alarm));
    data.append(QByteArray(20, 0));
    return BuildFrame(FunctionLeitura, data);
}

// Hex text in the form used by line event names and by writtenFrames.
QString Hex(const QByteArray& frame)
{
    return FrameToHex(FrameBytes(frame));
}

// The window on a scripted line where the board model answers every request at once.
struct Rig
{
    // ownSaveDialog: the window asks its own save dialog instead of the test.
    explicit Rig(const QByteArray& settings = {},
                 const QString& settingsName = QStringLiteral("kinprotocolo.ini"), bool ownSaveDialog = false)
        : settingsName(settingsName)
    {
        // Set before the window is built, so its port list holds Board alone.
        qputenv("AERION_SERIAL_PORTS", Board.toLatin1());
        // Without settings text, no file is written and the window starts from its defaults.
        if (!settings.isEmpty())
            WriteFile(settingsPath(), settings);
        // Every write goes to the board model, and its answer is fed straight back, so the board
        // answers each request at once.
        line.setResponder(
            [this](ScriptedLine& l, const QByteArray& written) { l.feed(board.receive(written)); });
        BenchServices services;
        services.serialFactory = ports.factory();
        services.clock = &clock;
        services.settingsPath = settingsPath();
        // ownThread false keeps the board conversation on the test thread, where it runs queued.
        services.ownThread = false;
        // Unless the window's own dialog is wanted, asking for a save file records the proposed
        // path and returns saveTo as the chosen file.
        if (!ownSaveDialog)
            services.chooseSaveFile = [this](QWidget*, const QString& proposed) {
                proposedPaths << proposed;
                return saveTo;
            };
        window = std::make_unique<TfrmPrincipal>(std::move(services));
        window->show();
    }

    QString settingsPath() const { return dir.filePath(settingsName); }

    template <typename T> T* find(const char* name) const
    {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        // QVERIFY2 returns from its function, so it sits in a void lambda. On failure the test
        // fails and a null pointer comes back.
        [&] { QVERIFY2(child, name); }();
        return child;
    }
    // Tries a line edit first, then a label, then a button; a name that matches none of them fails
    // the test.
    QString text(const char* name) const
    {
        if (auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(name)))
            return edit->text();
        if (auto* label = window->findChild<QLabel*>(QString::fromLatin1(name)))
            return label->text();
        return find<QAbstractButton>(name)->text();
    }
    QStringList memo(const char* name) const
    {
        const QString content = find<QPlainTextEdit>(name)->toPlainText();
        // Splitting an empty text would give one empty line, so an empty memo yields no lines at
        // all.
        return content.isEmpty() ? QStringList() : content.split(QLatin1Char('\n'));
    }
    void click(const char* name) { find<QAbstractButton>(name)->click(); }
    void enter(const char* name, const QString& typed)
    {
        auto* edit = find<QLineEdit>(name);
        edit->setText(typed);
        // Return is what makes the window take a typed value. setText alone does not, and the ~
        // steps of the speed test rely on that.
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void choosePort()
    {
        auto* list = find<QComboBox>("cpCOM");
        list->setCurrentIndex(list->findText(Board));
        // setCurrentIndex does not emit activated, so it is emitted here by hand for the window to
        // take the port.
        emit list->activated(list->currentIndex());
    }
    void connectBoard()
    {
        choosePort();
        click("btConectar");
        QTRY_COMPARE(text("btConectar"), QStringLiteral("&Desconectar"));
        // 5 is the device number the board model was built with, so this wait ends once
        // identification has been answered.
        QTRY_COMPARE(text("cpDispositivo"), QStringLiteral("5"));
    }
    void startReadings()
    {
        click("btIniciar");
        // Readings count as started once the window's Relogio timer runs.
        QTRY_VERIFY(find<QTimer>("Relogio")->isActive());
    }
    // The configuration frames written to the board so far: virtual time and incline command.
    QList<std::pair<qint64, int>> inclineCommandsWritten() const
    {
        QList<std::pair<qint64, int>> commands;
        // Configuration writes are matched by their leading bytes. In the event text, field 0 is
        // write, so field 9 is frame byte 8, the incline command.
        const QString configuration = QStringLiteral("write 0a c0 d0 02 07 ");
        for (const LineEvent& event : line.events())
            if (event.what.startsWith(configuration))
                commands.append({event.atMs, event.what.split(QLatin1Char(' ')).at(9).toInt(nullptr, 16)});
        return commands;
    }
    // Every frame written to the board since the last call, as hex.
    QStringList writtenFrames()
    {
        QStringList frames;
        for (const QByteArray& frame : SplitFrames(line.written()))
            frames << Hex(frame);
        // Clearing makes each call return only the frames written since the previous call; tests
        // call it once to drop the connection traffic.
        line.clearWritten();
        return frames;
    }

    QTemporaryDir dir;
    QString settingsName;
    // Virtual clock shared by the window and the scripted ports; the times in line events come
    // from it.
    VirtualClock clock{10'000};
    ScriptedPorts ports{clock};
    // Declared after ports, from which it is taken.
    ScriptedLine& line = ports.line(Board);
    // Board model built as device 5; it answers whatever the window writes.
    ergosim::ErgoBoard board{5};
    // Records the window's messages, so tests can read and take their texts.
    MessageRecorder messages;
    QStringList proposedPaths;
    QString saveTo;
    // Declared last, so it is destroyed before the line, board and clock it uses.
    std::unique_ptr<TfrmPrincipal> window;
};

} // namespace

// Each test builds its own Rig, so no window, line or board state carries over from one test to
// the next.
class TestBenchWindow : public StrictTest
{
    Q_OBJECT

private slots:
    void captionsHintsAndInitialValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        // Each row is named name.property, and the expected text is read as UTF-8 to allow
        // accented captions.
        const auto row = [](const char* name, const char* property, const char* value) {
            QTest::addRow("%s.%s", name, property) << name << property << QString::fromUtf8(value);
        };
        row("btAtualizarCOM", "toolTip", "Atualizar Portas Seriais...");
        row("btConectar", "text", "C&onectar");
        row("imSensorDesconectada", "toolTip", "Interface desconectada!");
        row("imSensorNaoRecebendo", "toolTip", "Interface encontrada! N?o recebendo dados...");
        row("btCodDisp", "text", "Co&dificar");
        row("btIdentificacao", "text", "&Identificação");
        row("cpDispositivo", "text", "0");
        row("cpModoAutomatico", "text", "Automático");
        row("cpModoManual", "text", "Modo Manual");
        row("btLerManual", "text", "Ler");
        row("lbEnviarConfirmacao", "text", "Enviar Confirmação de Leitura");
        row("cbReleAcionado", "text", "Acionado");
        row("rbReleInic", "text", "Inicialização");
        row("rbReleConfig", "text", "Configuração");
        row("btReleAcionar", "text", "Acionar");
        row("btVelocParar", "text", "Parar");
        row("cpDivisoes", "text", "4000");
        row("lbV", "text", "V");
        row("lbHz", "text", "Hz");
        row("lbKmh", "text", "Km/h");
        row("cpV", "text", "10,00000");
        row("cpHz", "text", "200,00000");
        row("cpKmh", "text", "40,00000");
        row("cpVMult", "text", "400,00000");
        row("cpHzMult", "text", "20,00000");
        row("cpKmhMult", "text", "100,00000");
        row("rbIncliSobe", "text", "Sobe até:");
        row("rbIncliDesce", "text", "Desce até:");
        row("rbIncliDesliga", "text", "Desliga");
        row("btIncliParar", "text", "Parar");
        row("rbIncliS2", "text", "S2");
        row("rbIncliPot", "text", "Potenciômetro");
        row("cpIncliVelMotor", "text", "100");
        row("btIniciar", "text", "Inici&ar");
        row("cbPararCom", "text", "Parar com:");
        row("cpPararcom", "text", "00:00:00");
        row("cpRelogio", "text", "00:00:00:000");
        row("lbS1Desc", "text", "Vel. Motor");
        row("lbS2Desc", "text", "Pos. Inclinação");
        row("lbPotenciometro", "text", "Potenciometro:");
        row("lbAlarme", "text", "Alarme:");
        row("cpS1_b", "text", "1,0000");
        row("cpS1_c", "text", "0,0000");
        row("cpS1Cont", "text", "Pulsos: 0");
        row("cpS1ContMin", "text", "Pulsos/min: 0");
        row("cpS3_P1B", "text", "0");
        row("cpS3_P5A", "text", "0");
        row("cpExibirTrafegoS3", "text", "E&xibir Tráfego");
        row("cpExibirTrafego", "text", "E&xibir Tráfego");
        row("lbTrafego", "text", "Tráfego de Dados");
        row("cpLeituraCont", "text", "Leituras: 0");
    }
    void captionsHintsAndInitialValues()
    {
        QFETCH(QString, name);
        QFETCH(QString, property);
        QFETCH(QString, value);
        // A fresh window for every row.
        Rig rig;
        auto* control = rig.window->findChild<QWidget*>(name);
        QVERIFY(control);
        // The property is read by name as text, so captions, tooltips and initial values are all
        // checked the same way.
        QCOMPARE(control->property(property.toLatin1().constData()).toString(), value);
    }

    void startState()
    {
        Rig rig;
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Kinetra - Protocolo 0.0.1.6"));
        QCOMPARE(rig.window->size(), QSize(1024, 723));
        for (const char* disabled :
             {"btCodDisp", "rbReleInic", "rbReleConfig", "btReleAcionar", "btAlarmeUp", "btAlarmeDown",
              "btLimparS3", "btSalvarS3", "btLimparTrafego", "btSalvarTrafego"})
            QVERIFY2(!rig.find<QWidget>(disabled)->isEnabled(), disabled);
        // The starting choices are automatic mode, the incline off on S2, and acknowledgements
        // enabled.
        QVERIFY(rig.find<QRadioButton>("cpModoAutomatico")->isChecked());
        QVERIFY(rig.find<QRadioButton>("rbIncliDesliga")->isChecked());
        QVERIFY(rig.find<QRadioButton>("rbIncliS2")->isChecked());
        QVERIFY(rig.find<QCheckBox>("cbEnviarConfirmacao")->isChecked());
        // isVisibleTo is judged against the shown window, so it separates hidden indicators from
        // the window's own visibility.
        QVERIFY(!rig.find<QLabel>("imSensorNaoEncontrada")->isVisibleTo(rig.window.get()));
        QVERIFY(rig.find<QLabel>("imSensorDesconectada")->isVisibleTo(rig.window.get()));
        QCOMPARE(rig.find<QComboBox>("cpCOM")->count(), 1);
        QCOMPARE(rig.find<QComboBox>("cpCOM")->currentIndex(), -1); // "COM1" is not there
        QCOMPARE(rig.find<QTimer>("Relogio")->interval(), 100);
    }

    void connectSequence()
    {
        Rig rig;
        rig.find<QCheckBox>("cpExibirTrafego")->setChecked(true);
        rig.connectBoard();
        const QString stop = QStringLiteral("write ") + Hex(FrameStop());
        const QString identify = QStringLiteral("write ") + Hex(FrameIdentify());
        // Connecting opens and sets up the line, writes a stop, purges twice, and only then asks
        // for identification.
        QCOMPARE(rig.line.eventNames().mid(0, 8), (QStringList{"open", "configure 115200 8n1", "buffer 8192",
                                                               "purge", stop, "purge", "purge", identify}));
        QCOMPARE(rig.line.timeOf(identify) - rig.line.timeOf(stop), 250 + 200);
        // Sent and received lines share one running sequence number, so the board's echo of the
        // stop is 000002, between the window's 000001 and 000003.
        QCOMPARE(rig.memo("cpTrafegoDadosEnviados"),
                 (QStringList{"000001 - 0a c0 d0 06 00 6a 0f  - Parar",
                              "000003 - 0a c0 d0 01 00 6f 0f  - Identificação"}));
        QCOMPARE(rig.memo("cpTrafegoDadosRecebidos"),
                 (QStringList{"000002 - 0a c0 d0 06 00 6a 0f  - Parar",
                              "000004 - 0a c0 d0 01 01 05 69 0f  - Identificação"}));
        // While connected, the port cannot be changed and the list cannot be refreshed.
        QVERIFY(!rig.find<QComboBox>("cpCOM")->isEnabled());
        QVERIFY(!rig.find<QWidget>("btAtualizarCOM")->isEnabled());
        // Connecting saves the chosen port to the settings file.
        QCOMPARE(BenchSettingsFile(rig.settingsPath()).serialPort(), Board);

        rig.click("btConectar");
        QTRY_COMPARE(rig.text("btConectar"), QStringLiteral("C&onectar"));
        QVERIFY(rig.find<QComboBox>("cpCOM")->isEnabled());
        // Disconnecting sets the board to zero divisions before the line closes.
        QCOMPARE(rig.board.divisions(), quint16(0));
        const QStringList tail = rig.line.eventNames().mid(rig.line.eventNames().size() - 5);
        QCOMPARE(tail, (QStringList{"purge", stop, "dtr off", stop, "close"}));
    }

    void failedConnection()
    {
        Rig rig;
        // The open fails, so the reason appears in the sent-traffic log and the button stays ready
        // for another try.
        rig.line.failOpen(QSerialPort::PermissionError);
        rig.choosePort();
        rig.click("btConectar");
        QTRY_COMPARE(rig.memo("cpTrafegoDadosEnviados"), QStringList{"Não foi possível conectar"});
        QCOMPARE(rig.text("btConectar"), QStringLiteral("C&onectar"));
        QVERIFY(rig.find<QWidget>("btConectar")->isEnabled());
    }

    void identificationAndCoding()
    {
        Rig rig;
        rig.connectBoard();
        // A negative code disables btCodDisp, while 300 is accepted.
        rig.enter("cpCodDisp", QStringLiteral("-1"));
        QVERIFY(!rig.find<QWidget>("btCodDisp")->isEnabled());
        rig.enter("cpCodDisp", QStringLiteral("300"));
        QVERIFY(rig.find<QWidget>("btCodDisp")->isEnabled());
        rig.click("btCodDisp");
        // The board keeps one byte: 300 & 0xFF = 44, which identification then reads back.
        QTRY_COMPARE(int(rig.board.deviceNumber()), 300 & 0xFF);
        rig.click("btIdentificacao");
        QTRY_COMPARE(rig.text("cpDispositivo"), QStringLiteral("44"));
    }

    void divisionsEntry()
    {
        Rig rig;
        rig.connectBoard();
        rig.writtenFrames();
        // 4001 is one past the top: one error message appears and the unit boxes keep their
        // values.
        rig.enter("cpDivisoes", QStringLiteral("4001"));
        QCOMPARE(rig.messages.messages().size(), 1);
        const ui::Message message = rig.messages.messages().constFirst();
        QCOMPARE(message.caption, QStringLiteral("KinProtocolo"));
        QCOMPARE(message.icon, ui::MessageIcon::Error);
        QCOMPARE(rig.messages.takeText(),
                 QStringLiteral("Erro: Valor fora da faixa permitida. Mín=0 / Máx=4000"));
        QCOMPARE(rig.text("cpV"), QStringLiteral("10,00000"));

        rig.enter("cpDivisoes", QStringLiteral("1"));
        QCOMPARE(rig.text("cpDivisoes"), QStringLiteral("1"));
        // Each unit box shows the divisions divided by its multiplier: 1 / 400 = 0,0025 V and 1 /
        // 20 = 0,05 Hz, with the Hz box carrying a leading space.
        QCOMPARE(rig.text("cpV"), QStringLiteral("0,00250"));
        QCOMPARE(rig.text("cpHz"), QStringLiteral(" 0,0500"));
        // The board gets the new divisions through the queued conversation, hence the QTRY wait.
        QTRY_COMPARE(rig.board.divisions(), quint16(1));
        // Entering divisions moves the focus to btIniciar.
        QVERIFY(rig.find<QWidget>("btIniciar")->hasFocus());

        rig.enter("cpDivisoes", QStringLiteral("2000"));
        QCOMPARE((QStringList{rig.text("cpV"), rig.text("cpHz"), rig.text("cpKmh")}),
                 (QStringList{"5,00000", "100,0000", "20,00000"}));
        QTRY_COMPARE(rig.board.divisions(), quint16(2000));

        // The arrow adds one division and sends it.
        rig.find<UpDownArrows>("udDivisoes")->upButton()->click();
        QCOMPARE(rig.text("cpDivisoes"), QStringLiteral("2001"));
        QTRY_COMPARE(rig.board.divisions(), quint16(2001));
        // btVelocParar sets zero divisions and sends them.
        rig.click("btVelocParar");
        QCOMPARE(rig.text("cpDivisoes"), QStringLiteral("0"));
        QTRY_COMPARE(rig.board.divisions(), quint16(0));
    }

    // What the speed boxes send: typed texts and arrow presses against the set-points of the
    // configuration frames written, from 1000 divisions (10 km/h). A step is "box=text" (typed,
    // then Enter), "box~text" (typed only), "box:value" (a multiplier set) or "arrows+" / "arrows-".
    void speedBoxesAgainstFramesSent_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("sent");   // divisions of each configuration frame written
        QTest::addColumn<int>("refused");       // range messages shown
        QTest::addColumn<QStringList>("shown"); // cpDivisoes, cpV, cpHz, cpKmh afterwards
        // At 1000 divisions: 1000 / 400 = 2,5 V, 1000 / 20 = 50 Hz and 1000 / 100 = 10 km/h.
        const QStringList unchanged{"1000", "2,50000", "50,0000", "10,00000"};
        // Typed values that would land inside 0..4000 if cut to 16 bits, such as 69536 = 65536 +
        // 4000, are refused as a whole: nothing is sent and the typed text stays.
        QTest::newRow("69536 is not 4000") << QStringList{"cpDivisoes=69536"} << QList<int>{} << 1
                                           << QStringList{"69536", "2,50000", "50,0000", "10,00000"};
        QTest::newRow("65537 is not 1") << QStringList{"cpDivisoes=65537"} << QList<int>{} << 1
                                        << QStringList{"65537", "2,50000", "50,0000", "10,00000"};
        QTest::newRow("-65535 is not 1") << QStringList{"cpDivisoes=-65535"} << QList<int>{} << 1
                                         << QStringList{"-65535", "2,50000", "50,0000", "10,00000"};
        // A value past the range of int is refused the same way.
        QTest::newRow("past an int") << QStringList{"cpDivisoes=99999999999"} << QList<int>{} << 1
                                     << QStringList{"99999999999", "2,50000", "50,0000", "10,00000"};
        QTest::newRow("4000 taken") << QStringList{"cpDivisoes=4000"} << QList<int>{4000} << 0
                                    << QStringList{"4000", "10,00000", "200,0000", "40,00000"};
        // Text that is not a number still sends a frame, with the set-point unchanged.
        QTest::newRow("not a number keeps the set-point")
            << QStringList{"cpDivisoes=abc"} << QList<int>{1000} << 0 << unchanged;
        // An arrow works from the typed text even without Return: a refused 69536 sends nothing,
        // while 1500 steps to 1501.
        QTest::newRow("an arrow on a typed 69536")
            << QStringList{"cpDivisoes~69536", "udDivisoes+"} << QList<int>{} << 1
            << QStringList{"69536", "2,50000", "50,0000", "10,00000"};
        QTest::newRow("an arrow on a typed 1500")
            << QStringList{"cpDivisoes~1500", "udDivisoes+"} << QList<int>{1501} << 0
            << QStringList{"1501", "3,75250", "75,0500", "15,01000"};
        // Doubling the km/h multiplier halves the km/h shown (1000 / 200 = 5) and sends nothing.
        // An arrow on that box still steps one division: 1001 / 200 = 5,005.
        QTest::newRow("km/h multiplier doubled, up arrow")
            << QStringList{"cpKmhMult:200", "udKmh+"} << QList<int>{1001} << 0
            << QStringList{"1001", "2,50250", "50,0500", "5,00500"};
        // Halving the multiplier: 999 / 50 = 19,98.
        QTest::newRow("km/h multiplier halved, down arrow")
            << QStringList{"cpKmhMult:50", "udKmh-"} << QList<int>{999} << 0
            << QStringList{"999", "2,49750", "49,9500", "19,98000"};
        QTest::newRow("a multiplier alone sends nothing")
            << QStringList{"cpKmhMult:200"} << QList<int>{} << 0
            << QStringList{"1000", "2,50000", "50,0000", "5,00000"};
    }
    void speedBoxesAgainstFramesSent()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, sent);
        QFETCH(int, refused);
        QFETCH(QStringList, shown);
        Rig rig;
        rig.connectBoard();
        rig.enter("cpDivisoes", QStringLiteral("1000"));
        // Every row starts with 1000 divisions already on the board and all earlier frames
        // cleared.
        QTRY_COMPARE(rig.board.divisions(), quint16(1000));
        rig.writtenFrames();

        for (const QString& step : steps) {
            // A step is split at its first = ~ : + or - sign. In cpDivisoes=-65535 the = comes
            // first, so the minus stays in the value.
            const qsizetype at = step.indexOf(QRegularExpression(QStringLiteral("[=~:+-]")));
            const QByteArray name = step.left(at).toLatin1();
            const QString value = step.mid(at + 1);
            switch (step[at].unicode()) {
            case u'=':
                rig.enter(name.constData(), value);
                break;
            case u'~':
                rig.find<QLineEdit>(name.constData())->setText(value);
                break;
            case u':':
                rig.find<QDoubleSpinBox>(name.constData())->setValue(value.toDouble());
                break;
            default:
                auto* arrows = rig.find<UpDownArrows>(name.constData());
                (step[at] == u'+' ? arrows->upButton() : arrows->downButton())->click();
            }
        }
        QTest::qWait(20); // the board conversation runs queued, on this thread

        QList<int> divisions;
        // Configuration frames have function byte 02, and bytes 6 and 7 carry the divisions, high
        // byte first.
        for (const QString& frame : rig.writtenFrames()) {
            const QStringList bytes = frame.split(u' ', Qt::SkipEmptyParts);
            if (bytes.value(3) == QStringLiteral("02"))
                divisions.append((bytes[6] + bytes[7]).toInt(nullptr, 16));
        }
        QCOMPARE(divisions, sent);
        // refused counts the range messages; a row has at most one, and its text is checked.
        QCOMPARE(rig.messages.messages().size(), refused);
        if (refused > 0)
            QCOMPARE(rig.messages.takeText(),
                     QStringLiteral("Erro: Valor fora da faixa permitida. Mín=0 / Máx=4000"));
        QCOMPARE((QStringList{rig.text("cpDivisoes"), rig.text("cpV"), rig.text("cpHz"), rig.text("cpKmh")}),
                 shown);
    }

    void unitEntryAndArrows()
    {
        Rig rig;
        rig.connectBoard();
        rig.writtenFrames();
        // 10 V is the top at multiplier 400: neither arrow does anything.
        rig.find<UpDownArrows>("udV")->upButton()->click();
        rig.find<UpDownArrows>("udV")->downButton()->click();
        QCoreApplication::processEvents();
        QCOMPARE(rig.text("cpV"), QStringLiteral("10,00000"));
        // No frame goes out when the value does not change.
        QVERIFY(rig.writtenFrames().isEmpty());

        // 41 km/h is past the 40 km/h that 4000 divisions give at multiplier 100.
        rig.enter("cpKmh", QStringLiteral("41"));
        QCOMPARE(rig.messages.takeText(),
                 QStringLiteral("Erro: Valor fora da faixa permitida. Mín=0 / Máx=40,0000"));
        // 50 Hz × 20 = 1000 divisions, which shows as 10 km/h.
        rig.enter("cpHz", QStringLiteral("50"));
        QCOMPARE(rig.text("cpHz"), QStringLiteral("50,0000"));
        QCOMPARE(rig.text("cpDivisoes"), QStringLiteral("1000"));
        QCOMPARE(rig.text("cpKmh"), QStringLiteral("10,00000"));
        // A Hz arrow steps one division: 999 / 20 = 49,95.
        rig.find<UpDownArrows>("udHz")->downButton()->click();
        QCOMPARE(rig.text("cpHz"), QStringLiteral("49,9500"));
        QCOMPARE(rig.text("cpDivisoes"), QStringLiteral("999"));
        QTRY_COMPARE(rig.board.divisions(), quint16(999));
    }

    void typedPointLeavesTheSpeed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("decimal point") << "2.5";
        QTest::newRow("thousands") << "1.000";
        QTest::newRow("thousands and decimals") << "1.000,5";
    }
    void typedPointLeavesTheSpeed()
    {
        QFETCH(QString, typed);
        Rig rig;
        rig.connectBoard();
        rig.enter("cpKmh", QStringLiteral("10"));
        QTRY_COMPARE(rig.board.divisions(), quint16(1000));
        rig.writtenFrames();
        rig.enter("cpKmh", typed);
        // The test waits until something is written, then checks it was a single frame.
        QTRY_VERIFY(!rig.line.written().isEmpty());
        QCOMPARE(rig.writtenFrames().size(), 1);
        // A point in the km/h box is not accepted: a frame still goes out, but the board stays at
        // 1000, the box shows its old value, and no message appears.
        QCOMPARE(rig.board.divisions(), quint16(1000));
        QCOMPARE(rig.text("cpKmh"), QStringLiteral("10,00000"));
        QCOMPARE(rig.text("cpDivisoes"), QStringLiteral("1000"));
        QVERIFY(rig.messages.messages().isEmpty());
    }

    // Qt's spin boxes read a '.' as a thousands separator: "2.5" would be 25.
    void boxesTakeNoPointForADecimal_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"cpReleTempo", "cpVMult", "cpHzMult", "cpKmhMult", "cpIncliIntervalo", "cpIncliSobe",
              "cpIncliDesce", "cpIncliVelMotor", "cpS1_b", "cpS2_b", "cpPotenciometro_b"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void boxesTakeNoPointForADecimal()
    {
        QFETCH(QString, name);
        Rig rig;
        rig.click("cbReleAcionado"); // the relay time is enabled with the relay
        auto* box = rig.window->findChild<QAbstractSpinBox*>(name);
        QVERIFY(box);
        QVERIFY(box->isEnabled());
        // value is set through its property, so one path covers both integer and double spin
        // boxes.
        QVERIFY(box->setProperty("value", 3));
        const auto type = [box](const QString& typed) {
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, typed);
            QTest::keyClick(box, Qt::Key_Return);
            return box->property("value").toDouble();
        };
        // The point is refused and the old 3 is kept, while a whole number goes in.
        QCOMPARE(type(QStringLiteral("2.5")), 3.0);
        QCOMPARE(type(QStringLiteral("12")), 12.0);
    }

    void inclineReversalPauses()
    {
        Rig rig;
        rig.connectBoard();
        rig.find<QDoubleSpinBox>("cpIncliIntervalo")->setValue(2.0);
        rig.click("rbIncliSobe");
        QTRY_COMPARE(int(rig.board.inclineCommand()), int(InclineUp));
        rig.click("rbIncliDesce");
        // Reversing from up to down starts a 2000 ms pause timer, and the board is turned off
        // first.
        auto* pause = rig.find<QTimer>("tmIncliIntervalo");
        QVERIFY(pause->isActive());
        QCOMPARE(pause->interval(), 2000);
        QTRY_COMPARE(int(rig.board.inclineCommand()), int(InclineOff));
        // Emitting timeout by hand ends the pause without waiting, and the down command follows.
        QVERIFY(QMetaObject::invokeMethod(pause, "timeout"));
        QTRY_COMPARE(int(rig.board.inclineCommand()), int(InclineDown));
        QVERIFY(!pause->isActive());
        // btIncliParar selects rbIncliDesliga and turns the incline off.
        rig.click("btIncliParar");
        QVERIFY(rig.find<QRadioButton>("rbIncliDesliga")->isChecked());
        QTRY_COMPARE(int(rig.board.inclineCommand()), int(InclineOff));
    }

    // However early the window's pause timer fires, the new direction leaves a full pause after
    // the incline-off frame, and nothing sent during the pause starts the motor.
    void inclineReversalPauseIsNeverShort()
    {
        Rig rig;
        rig.connectBoard();
        rig.find<QDoubleSpinBox>("cpIncliIntervalo")->setValue(2.0);
        rig.click("rbIncliSobe");
        QTRY_COMPARE(int(rig.board.inclineCommand()), int(InclineUp));
        const qsizetype before = rig.inclineCommandsWritten().size();
        rig.click("rbIncliDesce");
        QTRY_COMPARE(rig.inclineCommandsWritten().size(), before + 1);
        QCOMPARE(int(rig.board.inclineCommand()), int(InclineOff));

        // A speed change during the pause sends a second configuration frame, still with the
        // incline off.
        rig.enter("cpDivisoes", QStringLiteral("2000"));
        QTRY_COMPARE(rig.board.divisions(), quint16(2000));
        QCOMPARE(int(rig.board.inclineCommand()), int(InclineOff));

        // The timer is fired early, straight after the speed change, and the pause must still not
        // come out short.
        QVERIFY(QMetaObject::invokeMethod(rig.find<QTimer>("tmIncliIntervalo"), "timeout"));
        QTRY_COMPARE(int(rig.board.inclineCommand()), int(InclineDown));
        const auto commands = rig.inclineCommandsWritten().mid(before);
        QCOMPARE(commands.size(), 3);
        QCOMPARE(commands[0].second, int(InclineOff));
        QCOMPARE(commands[1].second, int(InclineOff));
        QCOMPARE(commands[2].second, int(InclineDown));
        // The gap from the first off frame to the down frame is in virtual milliseconds and must
        // reach the full 2000.
        QVERIFY2(commands[2].first - commands[0].first >= 2000,
                 qPrintable(QString::number(commands[2].first - commands[0].first)));
    }

    void relayControls()
    {
        Rig rig;
        // Checking the relay enables its mode buttons and its time; btReleAcionar is enabled only
        // with rbReleConfig chosen.
        rig.click("cbReleAcionado");
        QVERIFY(rig.find<QWidget>("rbReleConfig")->isEnabled());
        QVERIFY(rig.find<QWidget>("cpReleTempo")->isEnabled());
        rig.click("rbReleInic");
        QVERIFY(!rig.find<QWidget>("btReleAcionar")->isEnabled());
        rig.click("rbReleConfig");
        QVERIFY(rig.find<QWidget>("btReleAcionar")->isEnabled());
        rig.connectBoard();
        rig.find<QDoubleSpinBox>("cpReleTempo")->setValue(2.5);
        rig.click("btReleAcionar");
        QTRY_COMPARE(int(rig.board.mode()), 2 + 4);
        // 2,5 s reaches the board in tenths: 25.
        QCOMPARE(rig.board.relayTenths(), quint16(25));
        rig.click("cbReleAcionado");
        QVERIFY(!rig.find<QWidget>("rbReleConfig")->isEnabled());
        // Clicking the label toggles cbEnviarConfirmacao, which started checked.
        QTest::mouseClick(rig.find<QLabel>("lbEnviarConfirmacao"), Qt::LeftButton);
        QVERIFY(!rig.find<QCheckBox>("cbEnviarConfirmacao")->isChecked());
    }

    void readingsGroupedAndCounted()
    {
        Rig rig;
        rig.find<QCheckBox>("cpExibirTrafego")->setChecked(true);
        rig.find<QCheckBox>("cpExibirTrafegoS3")->setChecked(true);
        rig.connectBoard();
        rig.startReadings();
        // Ten readings of 6 pulses each, with S2 at 10, then 15, then 0, plus pot 300 and alarm 1.
        for (int i = 0; i < 10; ++i)
            rig.line.feed(ReadingFrame(6, i == 0 ? 10 : i == 1 ? 15 : 0, 300, 1));
        QTRY_COMPARE(rig.text("cpLeituraCont"), QStringLiteral("Leituras: 10"));
        QCOMPARE(rig.text("cpS1ContMin"), QStringLiteral("Pulsos/min: 60"));
        // The pulse counts add up: 10 × 6 = 60.
        QCOMPARE(rig.text("cpS1Cont"), QStringLiteral("Pulsos: 60"));
        // S2 shows the sum of its readings: 10 + 15 = 25.
        QCOMPARE(rig.text("cpS2_a"), QStringLiteral("25"));
        QCOMPARE(rig.text("cpAlarmeDescr"), QStringLiteral("Fim de curso inferior acionado"));
        // Alarm 1 enables btAlarmeDown only.
        QVERIFY(rig.find<QWidget>("btAlarmeDown")->isEnabled());
        QVERIFY(!rig.find<QWidget>("btAlarmeUp")->isEnabled());
        // The board receives ten acknowledgements, one for each reading.
        QTRY_COMPARE(rig.board.acknowledgements(), 10);
        QCOMPARE(rig.memo("cpTrafegoS3Log").size(), 10);

        const QStringList received = rig.memo("cpTrafegoDadosRecebidos");
        QVERIFY(
            received.last().endsWith(QStringLiteral(" 0006 0000 012c 01 0000 0000 0000 0000 0000 0000 0000 "
                                                    "0000 0000 0000 1d 0f  - Leit")));
        // The last sent line is the acknowledgement of the last reading.
        QVERIFY(rig.memo("cpTrafegoDadosEnviados").last().endsWith(QStringLiteral(" - Confirmação")));

        // btS2Zerar zeroes S2. btPotenciometroZerar takes the last pot value, 300, as zero, so 310
        // then shows as 10.
        rig.click("btS2Zerar");
        QCOMPARE(rig.text("cpS2_a"), QStringLiteral("0"));
        rig.click("btPotenciometroZerar");
        rig.line.feed(ReadingFrame(6, 5, 310));
        QTRY_COMPARE(rig.text("cpS2_a"), QStringLiteral("5"));
        QCOMPARE(rig.text("cpPotenciometro_a"), QStringLiteral("10"));
        QCOMPARE(rig.text("cpAlarmeDescr"), QStringLiteral("Nenhum fim de curso acionado"));

        rig.click("btIniciar");
        QCOMPARE(rig.text("btIniciar"), QStringLiteral("Inici&ar"));
        // Stopping ends the board's stream.
        QTRY_VERIFY(!rig.board.streaming());
    }

    void inclineStopsAtItsTarget()
    {
        Rig rig;
        rig.connectBoard();
        rig.click("cbIncliSobe");
        // The incline goes up with a target of 20 on S2.
        rig.find<QDoubleSpinBox>("cpIncliSobe")->setValue(20);
        rig.find<QDoubleSpinBox>("cpS2_b")->setValue(1);
        rig.click("rbIncliSobe");
        rig.startReadings();
        QCOMPARE(int(rig.board.inclineCommand()), int(InclineUp));
        rig.line.feed(ReadingFrame(0, 10));
        // S2 at 10 is below the target, so the incline keeps moving.
        QTRY_COMPARE(rig.text("cpS2_c"), QStringLiteral(" 10,0000"));
        QCOMPARE(int(rig.board.inclineCommand()), int(InclineUp));
        rig.line.feed(ReadingFrame(0, 15));
        // The second reading brings S2 to 10 + 15 = 25, past 20. The window turns the incline off
        // but leaves rbIncliSobe selected.
        QTRY_COMPARE(int(rig.board.inclineCommand()), int(InclineOff));
        QVERIFY(rig.find<QRadioButton>("rbIncliSobe")->isChecked());
    }

    void stopsAtTheClockTime()
    {
        Rig rig;
        rig.connectBoard();
        rig.click("cbPararCom");
        rig.find<QLineEdit>("cpPararcom")->setText(QStringLiteral("00:01:00"));
        // The clock starts with the board's answer to "Iniciar"; readings follow in its time.
        rig.line.setResponder([&rig](ScriptedLine& line, const QByteArray& written) {
            line.feed(rig.board.receive(written));
            // Only the start frame schedules readings; every other write is answered as usual.
            if (written == FrameStart())
                for (qint64 at : {59'950, 60'000, 60'100})
                    line.feedAt(rig.clock.nowMs() + at, ReadingFrame(1));
        });
        // The readings run in virtual time, so the run may already be over when the event loop
        // is first looked at: wait for its outcome rather than for the running clock.
        rig.click("btIniciar");
        // The reading at the stop time still counts and the one after it does not, so the count is
        // two.
        QTRY_COMPARE(rig.text("cpLeituraCont"), QStringLiteral("Leituras: 2"));
        QTRY_COMPARE(rig.text("btIniciar"), QStringLiteral("Inici&ar"));
        // The clock stops exactly at the stop time.
        QCOMPARE(rig.text("cpRelogio"), QStringLiteral("00:01:00:000"));
        QVERIFY(!rig.find<QTimer>("Relogio")->isActive());
        QTRY_VERIFY(!rig.board.streaming());
    }

    // The reading in hand is acknowledged before a stop or a disconnection that came meanwhile.
    void stopWaitsForTheReadingInHand_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Par&ar") << "btIniciar";
        QTest::newRow("&Desconectar") << "btConectar";
    }
    void stopWaitsForTheReadingInHand()
    {
        QFETCH(QString, button);
        Rig rig;
        rig.connectBoard();
        rig.startReadings();
        auto* session = rig.window->findChild<BoardSession*>();
        QVERIFY(session);
        // The command is given while the reading is on its way to the window.
        auto clicked = std::make_shared<QMetaObject::Connection>();
        *clicked = QObject::connect(
            session, &BoardSession::readingReceived, session,
            [&rig, button, clicked] {
                QObject::disconnect(*clicked);
                rig.click(button.toLatin1().constData());
            },
            Qt::DirectConnection);
        const qsizetype start = rig.line.eventNames().size();
        rig.line.feed(ReadingFrame(6));
        // The test waits until the stream has ended and the window has counted the reading.
        QTRY_VERIFY(!rig.board.streaming());
        QTRY_COMPARE(rig.text("cpLeituraCont"), QStringLiteral("Leituras: 1"));

        // Among the events after the reading, the acknowledgement comes before the stop and no
        // purge precedes it; exactly one reading is acknowledged.
        const QStringList events = rig.line.eventNames().mid(start);
        const qsizetype ack = events.indexOf(QStringLiteral("write ") + Hex(FrameAcknowledge()));
        const qsizetype stop = events.indexOf(QStringLiteral("write ") + Hex(FrameStop()));
        QVERIFY2(ack >= 0, qPrintable(events.join(QLatin1Char('|'))));
        QVERIFY2(ack < stop, qPrintable(events.join(QLatin1Char('|'))));
        QVERIFY(!events.mid(0, ack).contains(QStringLiteral("purge")));
        QCOMPARE(rig.board.acknowledgements(), 1);
    }

    // A settings file that cannot be written loses the port and the speeds: the user is told, and
    // the window still closes and lets the board go.
    void settingsThatCannotBeSavedAreReported()
    {
        // The settings folder does not exist, so saving fails.
        Rig rig({}, QStringLiteral("missing/kinprotocolo.ini"));
        rig.connectBoard();
        rig.window->close();
        QTRY_VERIFY(!rig.window->isVisible());
        QVERIFY(!rig.line.isOpen());
        // Every message is the same error naming the path with native separators, and the file is
        // never created.
        QVERIFY(!rig.messages.messages().isEmpty());
        for (const ui::Message& message : rig.messages.messages()) {
            QCOMPARE(message.caption, QStringLiteral("Erro"));
            QCOMPARE(message.icon, ui::MessageIcon::Error);
        }
        for (const QString& text : rig.messages.takeTexts())
            QCOMPARE(text, QStringLiteral("Não foi possível salvar as configurações em \"%1\".")
                               .arg(QDir::toNativeSeparators(rig.settingsPath())));
        QVERIFY(!QFileInfo::exists(rig.settingsPath()));
    }

    void startWithoutConnectionOnlyConfigures()
    {
        Rig rig;
        // With no connection, btIniciar keeps its caption and nothing is written to the line.
        rig.click("btIniciar");
        QCOMPARE(rig.text("btIniciar"), QStringLiteral("Inici&ar"));
        QVERIFY(rig.line.written().isEmpty());
    }

    void closingWhileReading()
    {
        Rig rig;
        rig.connectBoard();
        rig.startReadings();
        rig.writtenFrames();
        // Closing while reading ends the stream before the line closes: one configuration frame,
        // then two stops.
        rig.window->close();
        QTRY_VERIFY(!rig.window->isVisible());
        const QStringList frames = rig.writtenFrames();
        QCOMPARE(frames.size(), 3);
        // The configuration frame is checked by its first bytes only.
        QVERIFY(frames[0].startsWith(QStringLiteral("0a c0 d0 02 07 02 00 00 00 64 ")));
        QCOMPARE(frames.mid(1), (QStringList{Hex(FrameStop()), Hex(FrameStop())}));
        QVERIFY(!rig.line.isOpen());
        // Closing saves the settings, and the defaults come back as the texts the window shows,
        // such as 400,00000.
        QVERIFY(QFile::exists(rig.settingsPath()));
        BenchSettings saved;
        BenchSettingsFile(rig.settingsPath()).load(saved);
        QCOMPARE(saved.divisoes, QStringLiteral("4000"));
        QCOMPARE(saved.vMult, QStringLiteral("400,00000"));
    }

    void settingsRestored()
    {
        // rbIncliS2=0 leaves rbIncliPot selected, and Serial=board picks the scripted port.
        Rig rig("[Parametros]\nModoAutomatico=0\nReleAcionado=1\nReleConfig=1\ncpDivisoes=1000\ncpV=2,50000\n"
                "lbV=Volts\ncpIncliIntervalo=1,5\nrbIncliDesce=1\nrbIncliDesliga=0\ncpIncliDesce=3,25\n"
                "rbIncliS2=0\ncpIncliVelMotor=60\nlbS1Desc=Motor\ncpS2_b=0,5\ncpExibirTrafego=1\n"
                "Serial=board\n");
        QVERIFY(rig.find<QRadioButton>("cpModoManual")->isChecked());
        // ReleAcionado and ReleConfig enable btReleAcionar straight from the file.
        QVERIFY(rig.find<QWidget>("btReleAcionar")->isEnabled());
        QCOMPARE(rig.text("cpDivisoes"), QStringLiteral("1000"));
        QCOMPARE(rig.text("cpV"), QStringLiteral("2,50000"));
        QCOMPARE(rig.text("lbV"), QStringLiteral("Volts"));
        QCOMPARE(rig.find<QDoubleSpinBox>("cpIncliIntervalo")->value(), 1.5);
        QVERIFY(rig.find<QRadioButton>("rbIncliDesce")->isChecked());
        QCOMPARE(rig.find<QDoubleSpinBox>("cpIncliDesce")->value(), 3.25);
        QVERIFY(rig.find<QRadioButton>("rbIncliPot")->isChecked());
        QCOMPARE(rig.text("lbS1Desc"), QStringLiteral("Motor"));
        QCOMPARE(rig.find<QDoubleSpinBox>("cpS2_b")->value(), 0.5);
        // cpExibirTrafego=1 enables the button that saves the traffic log.
        QVERIFY(rig.find<QWidget>("btSalvarTrafego")->isEnabled());
        QCOMPARE(rig.find<QComboBox>("cpCOM")->currentText(), Board);

        // What is shown is what the board is sent.
        rig.click("btConectar");
        QTRY_COMPARE(rig.text("btConectar"), QStringLiteral("&Desconectar"));
        // btReleAcionar sends the restored setup: 1000 divisions, incline down, and motor speed 60
        // from cpIncliVelMotor.
        rig.click("btReleAcionar");
        QTRY_COMPARE(rig.board.divisions(), quint16(1000));
        QCOMPARE(int(rig.board.inclineCommand()), int(InclineDown));
        QCOMPARE(int(rig.board.mode()), 1 + 4);
        QCOMPARE(rig.board.motorSpeed(), 60);
    }

    void captionEditing()
    {
        Rig rig;
        auto* label = rig.find<QLabel>("lbHz");
        auto* edit = rig.find<QLineEdit>("cplbHz");
        QVERIFY(edit->isHidden());
        // A double-click swaps the label for cplbHz, which holds its text. Return writes the edit
        // back to the label and swaps them again.
        QTest::mouseDClick(label, Qt::LeftButton);
        QVERIFY(label->isHidden());
        QCOMPARE(edit->text(), QStringLiteral("Hz"));
        edit->setText(QStringLiteral("rpm"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(edit->isHidden());
        QCOMPARE(label->text(), QStringLiteral("rpm"));
        QVERIFY(label->isVisibleTo(rig.window.get()));
    }

    void savingLogs()
    {
        Rig rig;
        rig.find<QCheckBox>("cpExibirTrafego")->setChecked(true);
        rig.connectBoard();
        rig.startReadings();
        rig.line.feed(ReadingFrame(3));
        QTRY_COMPARE(rig.text("cpLeituraCont"), QStringLiteral("Leituras: 1"));
        QTRY_VERIFY(rig.memo("cpTrafegoDadosEnviados").last().endsWith(QStringLiteral("Confirmação")));

        // The save goes to saveTo. The proposed name lies in the settings folder and is
        // TrafegoDados- followed by eight digits, a dash and four more.
        rig.saveTo = rig.dir.filePath(QStringLiteral("trafego.txt"));
        rig.click("btSalvarTrafego");
        QCOMPARE(rig.proposedPaths.size(), 1);
        QCOMPARE(QFileInfo(rig.proposedPaths[0]).absolutePath(),
                 QFileInfo(rig.settingsPath()).absolutePath());
        QVERIFY(QRegularExpression(QStringLiteral("^TrafegoDados-\\d{8}-\\d{4}\\.txt$"))
                    .match(QFileInfo(rig.proposedPaths[0]).fileName())
                    .hasMatch());
        const QByteArray saved = ReadFile(rig.saveTo);
        QVERIFY(!saved.isEmpty());
        const QStringList lines = QString::fromUtf8(saved).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The saved log puts both directions in sequence order, each line marked Enviado or
        // Recebido, from the first stop to the last acknowledgement.
        QCOMPARE(lines.first(), QStringLiteral("000001 - 0a c0 d0 06 00 6a 0f  - Parar - Enviado"));
        QVERIFY(lines.contains(ReadingHeaderLine()));
        QVERIFY(lines.last().endsWith(QStringLiteral(" - Confirmação - Enviado")));
        QVERIFY(lines[lines.size() - 2].endsWith(QStringLiteral(" - Leit - Recebido")));

        rig.click("btLimparTrafego");
        QVERIFY(rig.memo("cpTrafegoDadosEnviados").isEmpty());
        rig.find<QCheckBox>("cpExibirTrafegoS3")->setChecked(true);
        // A target in a missing folder cannot be written, and the user gets one error.
        rig.saveTo = rig.dir.filePath(QStringLiteral("missing/pulsos.txt"));
        rig.click("btSalvarS3");
        // The second save proposes a TrafegoPulsos- name, recorded as the second proposed path.
        QVERIFY(QFileInfo(rig.proposedPaths[1]).fileName().startsWith(QStringLiteral("TrafegoPulsos-")));
        QCOMPARE(rig.messages.messages().size(), 1);
        QCOMPARE(rig.messages.messages()[0].caption, QStringLiteral("Erro"));
        QVERIFY(rig.messages.takeText().startsWith(QStringLiteral("Não foi possível gravar o arquivo ")));
    }

    void trafficPanelFollowsTheSize()
    {
        Rig rig;
        rig.window->resize(1200, 800);
        auto* panel = rig.find<QWidget>("pnTrafego");
        // At 1200 × 800 the panel keeps 8 px margins and a height of 244 px: 1200 - 16 = 1184 wide
        // and 800 - 244 - 8 = 548 down.
        QTRY_COMPARE(panel->geometry(), QRect(8, 548, 1184, 244));
        QCOMPARE(rig.find<QWidget>("lbTrafego")->x(), (1184 - 99) / 2 - 2);
        auto* sent = rig.find<QWidget>("cpTrafegoDadosEnviados");
        // The received log takes the width the sent log leaves, less an 8 px gap.
        QCOMPARE(rig.find<QWidget>("cpTrafegoDadosRecebidos")->width(), 1184 - sent->width() - 8);
        QCOMPARE(rig.window->minimumSize(), QSize(1024, 600));
    }

    // The save dialog as the user meets it: Portuguese, columns whole, the proposed name typed in.
    void saveDialogInPortuguese()
    {
        // Translations are installed before the window exists, so the dialog shows its Portuguese
        // texts.
        QVERIFY(ui::InstallPortuguese(*QCoreApplication::instance()));
        Rig rig({}, QStringLiteral("kinprotocolo.ini"), true);
        // Fills the folder with entries for the dialog to list.
        DialogFolder::fill(rig.dir.path());
        rig.find<QCheckBox>("cpExibirTrafego")->setChecked(true);
        FileDialogView seen;
        QString name;
        // The dialog is modal, so this runs inside its event loop: it reads the proposed name,
        // records what the dialog shows, and rejects it.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            seen = LookAt(*dialog, QStringLiteral("Logotipos antigos"), QStringLiteral("SaveDialog"));
            dialog->reject();
        });
        rig.click("btSalvarTrafego");
        QCOMPARE(seen.title, QStringLiteral("Salvar como"));
        QCOMPARE(seen.filters, QStringList({"Arquivos de Texto (*.txt)", "Todos os arquivos (*.*)"}));
        QVERIFY(name.startsWith(QStringLiteral("TrafegoDados-")));
        QCOMPARE(seen.english, QStringList());
        QCOMPARE(seen.clipped, QStringList());
        // Rejecting the dialog brings no message.
        QVERIFY(rig.messages.messages().isEmpty());
    }
};

QTEST_MAIN(TestBenchWindow)
#include "test_benchwindow.moc"
