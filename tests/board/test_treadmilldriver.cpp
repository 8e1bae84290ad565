// The station's treadmill driver on virtual time, on a scripted line where the board model answers
// at once and reads on when the test ticks it: what every typed setting and protocol value puts in
// the configuration frame (or why nothing is sent), the incline stopping at its target and at the
// limit switch, the reversal's pause, and the stop.

#include "board/benchmessages.h"
#include "board/treadmilldriver.h"
#include "ergoboard.h"
#include "link/frame.h"
#include "setup/treadmillentries.h"
#include "support/benchframe.h"
#include "support/scriptedserial.h"
#include "support/stricttest.h"
#include "support/virtualclock.h"

#include <QtTest>

namespace {

// The scripted line is keyed on this name, and Rig writes it into the settings so the driver opens
// that line.
const QString Port = QStringLiteral("/dev/esteira");
const QString StopFrame = QStringLiteral("0a c0 d0 06 00 6a 0f");

// The output is trimmed so that it compares equal to the spaced hex literals in the rows.
QString Hex(const QByteArray& bytes)
{
    return FrameToHex(FrameBytes(bytes)).trimmed();
}

// The responder passes every write to the board model and feeds its answer back at once. Readings
// arrive only when tick() is called, so time moves only when the test moves it.
struct Rig
{
    explicit Rig(TreadmillSettings settings)
    {
        settings.serial = Port;
        line.setResponder(
            [this](ScriptedLine& l, const QByteArray& written) { l.feed(board.receive(written)); });
        driver = std::make_unique<TreadmillDriver>(ports.factory(), clock, settings);
        driver->open();
        // Clearing the line here keeps the frames written while opening out of the first written()
        // call.
        line.clearWritten();
    }

    // Every frame written since the last call.
    QStringList written()
    {
        QStringList frames;
        for (const QByteArray& frame : SplitFrames(line.written()))
            frames << Hex(frame);
        line.clearWritten();
        return frames;
    }
    // The configurations written since the last call: "<ms> <divisions> <incline command>".
    QStringList configurations()
    {
        QStringList found;
        for (const QString& frame : written()) {
            // Each frame's hex is turned back into bytes. Frames whose byte at index 3 is not
            // FunctionConfigure are skipped, so keep-alives and other frames do not show up.
            const QByteArray bytes = QByteArray::fromHex(frame.toLatin1().replace(' ', ""));
            if (quint8(bytes[3]) == FunctionConfigure)
                found << QStringLiteral("%1 %2")
                             .arg(Word16At(FrameBytes(bytes), 1))
                             .arg(quint8(bytes[FrameDataOffset + 3]));
        }
        return found;
    }
    // The board's next reading, 100 ms on, handled by the driver.
    void tick()
    {
        // One tick is 100 ms of virtual time plus one reading. processEvents lets the driver
        // handle that reading on this thread before the test looks again.
        clock.advance(100);
        line.feed(board.tick());
        QCoreApplication::processEvents();
    }

    VirtualClock clock{1000};
    // Members initialise in declaration order: ports needs clock and line needs ports, so this
    // order must be kept.
    ScriptedPorts ports{clock};
    ScriptedLine& line = ports.line(Port);
    ergosim::ErgoBoard board{3};
    std::unique_ptr<TreadmillDriver> driver;
};

// These are the defaults every test starts from. The rows rely on them giving 500 divisions for 5
// km/h, and the reversal test relies on the pause of 2 s.
TreadmillSettings Defaults()
{
    TreadmillSettings settings;
    settings.velocidadeMaxima = 16;
    settings.inclinacaoMaxima = 15;
    settings.pausaInclinacao = 2;
    return settings;
}

} // namespace

class TestTreadmillDriver : public StrictTest
{
    Q_OBJECT

private slots:
    void typedSettingsAndProtocolValues_data();
    void typedSettingsAndProtocolValues();
    void inclineStopsAtItsTarget();
    void upperLimitStopsTheIncline();
    void reversalRestsForThePause();
    void haltSendsZeroThenTheStopFrame();
    void speedOffWarnsAfterFiveSeconds();
};

void TestTreadmillDriver::typedSettingsAndProtocolValues_data()
{
    // field is the index into entries.texts whose text is replaced by typed.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("kmh");
    QTest::addColumn<double>("grade");
    // The configuration frame the board receives, or the message that keeps anything from being sent.
    QTest::addColumn<QString>("expected");

    const int divisoes = int(TreadmillField::DivisoesKmh);
    const int maxima = int(TreadmillField::VelocidadeMaxima);
    const int motor = int(TreadmillField::VelocidadeMotorInclinacao);
    const int inclinacao = int(TreadmillField::InclinacaoMaxima);
    QTest::newRow("5 km/h at 100 div/(km/h)")
        << divisoes << "100" << 5.0 << 0.0 << "0a c0 d0 02 07 02 01 f4 00 64 00 00 0c 0f";
    QTest::newRow("6,5 km/h at 50") << divisoes << "50" << 6.5 << 0.0
                                    << "0a c0 d0 02 07 02 01 45 00 64 00 00 bb 0f";
    QTest::newRow("decimal comma") << divisoes << "100,0" << 12.25 << 0.0
                                   << "0a c0 d0 02 07 02 04 c9 00 64 00 00 34 0f";
    QTest::newRow("point is no number")
        << divisoes << "100.0" << 5.0 << 0.0 << "Divisões por km/h: \"100.0\" não é um número válido.";
    QTest::newRow("letters") << divisoes << "cem" << 5.0 << 0.0
                             << "Divisões por km/h: \"cem\" não é um número válido.";
    QTest::newRow("empty") << maxima << "" << 5.0 << 0.0
                           << "Velocidade máxima (km/h): \"\" não é um número válido.";
    // 40 km/h at 100 divisions per km/h is the board's 4000 divisions, so a maximum of 41 would
    // need 4100.
    QTest::newRow("0 divisions")
        << divisoes << "0" << 5.0 << 0.0
        << "Esteira: divisões por km/h 0,00 fora da faixa permitida (mín. 1,00, máx. 4000,00).";
    QTest::newRow("maximum past the board's 4000 divisions")
        << maxima << "41" << 5.0 << 0.0
        << "Esteira: velocidade máxima (km/h) 41,00 fora da faixa permitida (mín. 0,00, máx. 40,00).";
    QTest::newRow("motor speed past a byte")
        << motor << "256" << 5.0 << 0.0
        << "Esteira: velocidade do motor de inclinação 256,00 fora da faixa "
           "permitida (mín. 1,00, máx. 255,00).";
    QTest::newRow("motor speed 50, grade up")
        << motor << "50" << 5.0 << 3.0 << "0a c0 d0 02 07 02 01 f4 01 32 00 00 3d 0f";
    // The stage speed is checked against the typed maximum. 10,5 is refused while exactly 10
    // passes, as the next row shows.
    QTest::newRow("stage above the highest speed")
        << maxima << "10" << 10.5 << 0.0
        << "O estágio 1 do protocolo pede 10,50 km/h; a esteira do laboratório permite de 0 a 10,00 km/h.\rA "
           "avaliação não pode ser iniciada.";
    QTest::newRow("stage at the highest speed")
        << maxima << "10" << 10.0 << 0.0 << "0a c0 d0 02 07 02 03 e8 00 64 00 00 16 0f";
    QTest::newRow("stage above the highest grade") << inclinacao << "5" << 5.0 << 5.5
                                                   << "O estágio 1 do protocolo pede 5,50 % de inclinação; a "
                                                      "esteira do laboratório permite de 0 a 5,00 %.\rA "
                                                      "avaliação não pode ser iniciada.";
    QTest::newRow("negative speed")
        << maxima << "10" << -1.0 << 0.0
        << "O estágio 1 do protocolo pede -1,00 km/h; a esteira do laboratório permite "
           "de 0 a 10,00 km/h.\rA avaliação não pode ser iniciada.";
}

void TestTreadmillDriver::typedSettingsAndProtocolValues()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(double, kmh);
    QFETCH(double, grade);
    QFETCH(QString, expected);

    // Each row ends at the first step that yields text: the typed entries failing to read, then
    // the protocol being refused, and otherwise the single frame written by drive.
    TreadmillEntries entries = EntriesOf(Defaults());
    entries.serial = Port;
    entries.texts[std::size_t(field)] = typed;
    const TreadmillEntriesRead read = ReadEntries(entries);
    if (!read.settings) {
        QCOMPARE(read.message, expected);
        return;
    }
    TProtocolo protocolo;
    protocolo.TipoErgometro = u'E';
    // Stages are indexed from 1 here, so a one-stage protocol fills Estagios[1].
    protocolo.NumEstagios = 1;
    protocolo.Estagios[1].Carga = kmh;
    protocolo.Estagios[1].Inclinacao = grade;
    const QString problem = TreadmillProtocolProblem(protocolo, *read.settings);
    if (!problem.isEmpty()) {
        QCOMPARE(problem, expected);
        return;
    }
    Rig rig(*read.settings);
    rig.driver->drive(kmh, grade);
    QCOMPARE(rig.written(), QStringList{expected});
}

void TestTreadmillDriver::inclineStopsAtItsTarget()
{
    TreadmillSettings settings = Defaults(); // 0,01 % a pulse: 2 % at 200
    Rig rig(settings);
    // 5 km/h gives 500 divisions, and an incline above the current one gives incline command 1.
    rig.driver->drive(5, 2);
    QCOMPARE(rig.configurations(), QStringList{"500 1"});
    QSignalSpy measured(rig.driver.get(), &TreadmillDriver::measured);
    // Virtual time is capped at 10 s so that an incline which never stops ends the loop and fails
    // the comparisons.
    while (rig.board.inclineCommand() != 0 && rig.clock.nowMs() < 10'000)
        rig.tick();
    // Meanwhile the keep-alive may have sent the running configuration again.
    const QStringList sent = rig.configurations();
    QCOMPARE(sent.last(), QStringLiteral("500 0"));
    // Every configuration before the last must repeat the running one unchanged.
    QCOMPARE(sent.count(QStringLiteral("500 1")), sent.size() - 1);
    QCOMPARE(rig.board.position(), 200);
    // The second argument of measured is the grade: 200 pulses at 0,01 % each give 2 %.
    QCOMPARE(measured.last().at(1).toDouble(), 2.0);
    QCOMPARE(rig.board.divisions(), quint16(500));
}

void TestTreadmillDriver::upperLimitStopsTheIncline()
{
    TreadmillSettings settings = Defaults();
    // At 0,005 % per pulse the switch at 2000 pulses is reached at 10 %, short of the 12 % asked
    // for.
    settings.multiplicadorInclinacao = 0.005; // the upper switch (2000) at 10 %
    settings.inclinacaoMaxima = 15;
    Rig rig(settings);
    QSignalSpy warnings(rig.driver.get(), &TreadmillDriver::warning);
    rig.driver->drive(5, 12);
    while (rig.board.inclineCommand() != 0 && rig.clock.nowMs() < 60'000)
        rig.tick();
    QCOMPARE(rig.board.position(), int(ergosim::ErgoBoard::UpperLimit));
    QCOMPARE(rig.configurations().last(), QStringLiteral("500 0"));
    // The switch was hit by the move the station commanded: no warning.
    QCOMPARE(warnings.size(), 0);
}

void TestTreadmillDriver::reversalRestsForThePause()
{
    Rig rig(Defaults()); // pause 2 s
    rig.driver->drive(5, 4);
    // Ten ticks are one second of climbing toward 4 %, and the incline is still moving up after
    // that.
    for (int i = 0; i < 10; ++i)
        rig.tick();
    QCOMPARE(rig.board.inclineCommand(), quint8(bench::InclineUp));
    rig.configurations();
    const qint64 reversedAt = rig.clock.nowMs();
    rig.driver->drive(5, 0);
    // The reversal first sends incline command 0 at once, before the pause starts.
    QCOMPARE(rig.configurations(), QStringList{"500 0"});
    qint64 downAt = -1;
    while (downAt < 0 && rig.clock.nowMs() < reversedAt + 10'000) {
        rig.tick();
        if (rig.board.inclineCommand() == bench::InclineDown)
            downAt = rig.clock.nowMs();
    }
    QVERIFY(downAt >= reversedAt + 2000);
    // The down command must wait the full 2 s pause and come within 400 ms, that is four ticks, of
    // its end.
    QVERIFY2(downAt <= reversedAt + 2000 + 400, qPrintable(QString::number(downAt - reversedAt)));
}

void TestTreadmillDriver::haltSendsZeroThenTheStopFrame()
{
    Rig rig(Defaults());
    rig.driver->drive(8, 3);
    // This call drops the frames written by drive, so only the frames from halt are compared.
    rig.written();
    rig.driver->halt();
    // Halt writes the zero configuration first and the stop frame after it. The board then shows 0
    // divisions, no incline and no streaming.
    QCOMPARE(rig.written(), (QStringList{"0a c0 d0 02 07 02 00 00 00 64 00 00 01 0f", StopFrame}));
    QCOMPARE(rig.board.divisions(), quint16(0));
    QCOMPARE(rig.board.inclineCommand(), quint8(0));
    QVERIFY(!rig.board.streaming());
}

void TestTreadmillDriver::speedOffWarnsAfterFiveSeconds()
{
    TreadmillSettings settings = Defaults();
    settings.multiplicadorVelocidade = 0.01; // the belt seems to run at half the speed set
    Rig rig(settings);
    QSignalSpy warnings(rig.driver.get(), &TreadmillDriver::warning);
    rig.driver->drive(5, 0);
    const qint64 start = rig.clock.nowMs();
    // Five seconds of readings at the wrong speed must pass with no warning. Five more ticks, 500
    // ms, must then bring exactly one.
    while (rig.clock.nowMs() < start + 5000)
        rig.tick();
    QCOMPARE(warnings.size(), 0);
    for (int i = 0; i < 5; ++i)
        rig.tick();
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings.first().first().toString(),
             QStringLiteral("Velocidade medida da esteira (2,50 km/h) diferente da ajustada (5,00 km/h)."));
    // The recording goes on: the readings are still acknowledged.
    const int acknowledged = rig.board.acknowledgements();
    rig.tick();
    QCOMPARE(rig.board.acknowledgements(), acknowledged + 1);
}

QTEST_MAIN(TestTreadmillDriver)
#include "test_treadmilldriver.moc"
