/*
 * Drives the treadmill board by turning a speed and grade into configuration frames that are
 * handed to a BoardSession. drive caps the divisions and picks an incline command toward the
 * target grade. send builds each frame from m_divisions and InclineControl::sent(), and routes the
 * first "off" of a reversal through pauseIncline. onReading then tracks the position and the limit
 * switches, stops the incline at its target or a switch, resumes after the pause and reports the
 * measured speed. keepAlive resends while anything moves and flags a silent board. Nothing reaches
 * the board until connected has set m_open.
 */
#include "board/treadmilldriver.h"

#include "board/benchmessages.h"
#include "board/speedsetpoint.h"
#include "core/loadunits.h"
#include "link/sensorstatus.h"

#include <cmath>
#include <limits>

namespace {

const QString SilentText = QStringLiteral("A placa da esteira não responde.");
// Names the alarm by its text when AlarmText knows it, otherwise by its number.
QString LimitText(int alarm)
{
    return QStringLiteral("Fim de curso da inclinação acionado fora de um movimento comandado (%1).")
        .arg(bench::AlarmText(quint8(alarm)).value_or(QString::number(alarm)));
}

QString SpeedOffText(double measured, double set)
{
    return QStringLiteral("Velocidade medida da esteira (%1 km/h) diferente da ajustada (%2 km/h).")
        .arg(ValorText(measured), ValorText(set));
}

// Bits of a reading's alarm field: the lower and upper incline limit switches.
constexpr int LowerSwitch = 1;
constexpr int UpperSwitch = 2;
// Percent of grade taken as reached.
constexpr double GradeTolerance = 0.05;

} // namespace

TreadmillDriver::TreadmillDriver(SerialFactory factory, Clock& clock, const TreadmillSettings& settings,
                                 QObject* parent)
    : QObject(parent), m_settings(settings), m_clock(clock), m_session(std::move(factory), clock, this),
      m_keepAliveTimer(this)
{
    m_session.setReadingTimeoutMs(ReadingTimeoutMs);
    connect(&m_session, &bench::BoardSession::readingReceived, this, &TreadmillDriver::onReading);
    connect(&m_session, &bench::BoardSession::connectFailed, this, [this] { state(SensorRed); });
    // open() reads m_open right after connectBoard returns, so this flag decides whether readings
    // and the keep-alive start there.
    connect(&m_session, &bench::BoardSession::connected, this, [this] {
        m_open = true;
        state(SensorYellow);
    });
    connect(&m_session, &bench::BoardSession::deviceIdentified, this, [this] { state(SensorGreen); });
    // Silence is counted from the start of the readings, not from an old reading time.
    connect(&m_session, &bench::BoardSession::readingsStarted, this, [this] {
        m_streaming = true;
        m_lastReadingMs = m_clock.nowMs();
    });
    connect(&m_session, &bench::BoardSession::boardLost, this, [this] {
        m_open = m_streaming = false;
        state(SensorRed);
        emit warning(SilentText);
    });
    m_keepAliveTimer.setInterval(KeepAliveMs);
    connect(&m_keepAliveTimer, &QTimer::timeout, this, &TreadmillDriver::keepAlive);
}

void TreadmillDriver::open()
{
    m_session.connectBoard(m_settings.serial);
    // If connected did not arrive during connectBoard, no readings are asked for and the
    // keep-alive timer stays stopped.
    if (!m_open)
        return;
    m_session.startReadings();
    m_keepAliveTimer.start();
}

void TreadmillDriver::drive(double kmh, double grade)
{
    // Written as a negation so that a NaN speed or grade, which fails every comparison, is refused
    // too.
    if (!(kmh >= 0 && kmh <= m_settings.velocidadeMaxima && grade >= 0 &&
          grade <= m_settings.inclinacaoMaxima)) {
        emit refused(QStringLiteral("Velocidade %1 km/h ou inclinação %2 % fora dos limites da esteira.")
                         .arg(kmh)
                         .arg(grade));
        halt();
        return;
    }
    // halt stops the readings, so a drive after it asks for them again.
    if (!m_streaming)
        m_session.startReadings();
    // Capped at the divisions of the maximum speed because the integer division can overshoot: for
    // example, 10 km/h at 300 divisions per km/h gives 40000 / 13 = 3076, not 3000.
    m_divisions = std::min<quint16>(
        bench::DivisionsFromValue(kmh, m_settings.divisoesKmh),
        quint16(bench::DivisionsFromValue(m_settings.velocidadeMaxima, m_settings.divisoesKmh)));
    m_targetGrade = grade;
    chooseIncline(commandTowardTarget());
    send();
}

void TreadmillDriver::halt()
{
    m_divisions = 0;
    // Clearing the pause here lets "off" go in this very frame instead of waiting out a reversal.
    m_incline.setCommand(bench::InclineOff);
    m_incline.pauseOver();
    send();
    m_session.stopReadings();
    m_streaming = false;
}

void TreadmillDriver::shutdown()
{
    m_keepAliveTimer.stop();
    m_divisions = 0;
    m_incline.setCommand(bench::InclineOff);
    m_incline.pauseOver();
    bench::BoardConfiguration configuration;
    configuration.inclineMotorSpeed = quint8(m_settings.velocidadeMotorInclinacao);
    // Sends the configuration (speed 0, incline off) and the stop frame, then closes the port.
    m_session.disconnectBoard(bench::BuildConfigurationFrame(configuration));
    m_open = m_streaming = false;
}

double TreadmillDriver::position() const
{
    // The wrapped 16-bit S2 sum is read as signed, so pulses below the zero switch give small
    // negative positions rather than values near 65535.
    return m_settings.fonteInclinacao == InclineSource::S2 ? double(qint16(m_s2Position)) : double(m_pot);
}

quint8 TreadmillDriver::commandTowardTarget() const
{
    const double grade = InclinePercent(position(), m_settings);
    // Tolerance band: with a target of 5 %, 4.9 % commands up, 4.97 % stays off. A direction is
    // never commanded while its limit switch is pressed.
    if (grade < m_targetGrade - GradeTolerance && !(m_alarm & UpperSwitch))
        return bench::InclineUp;
    if (grade > m_targetGrade + GradeTolerance && !(m_alarm & LowerSwitch))
        return bench::InclineDown;
    return bench::InclineOff;
}

void TreadmillDriver::chooseIncline(quint8 command)
{
    if (command == m_incline.command())
        return;
    const bench::InclineDecision decision = m_incline.choose(command, m_settings.pausaInclinacao);
    // A reversal: the motor rests (the configuration carries "off") for the pause, which counts
    // from the end of the off frame's exchange (see send()).
    if (decision.reversal) {
        m_pendingPauseMs = decision.pauseMs;
        // The pause has no end until send hands the "off" frame to the session, so the checks in
        // send and onReading cannot end it early.
        m_pauseEndsMs = std::numeric_limits<qint64>::max();
    }
}

void TreadmillDriver::send()
{
    if (!m_open)
        return;
    if (m_incline.sent() != m_incline.command() && m_clock.nowMs() >= m_pauseEndsMs)
        m_incline.pauseOver();
    bench::BoardConfiguration configuration;
    configuration.divisions = m_divisions;
    configuration.inclineCommand = m_incline.sent();
    configuration.inclineMotorSpeed = quint8(m_settings.velocidadeMotorInclinacao);
    const bench::BenchFrame frame = bench::BuildConfigurationFrame(configuration);
    if (m_pendingPauseMs > 0 && configuration.inclineCommand == bench::InclineOff) {
        // The session holds any configuration that runs the motor until the pause has passed at
        // the board; the driver waits for the same moment, so that the session never has to.
        m_session.pauseIncline(frame, m_pendingPauseMs);
        // The extra millisecond means nowMs() >= m_pauseEndsMs only holds once the whole pause has
        // passed.
        m_pauseEndsMs = m_clock.nowMs() + m_pendingPauseMs + 1;
        m_pendingPauseMs = 0;
        return;
    }
    m_session.sendConfiguration(frame);
}

void TreadmillDriver::onReading(const bench::BenchFrame& frame)
{
    const bench::BoardReading reading = bench::DecodeReading(frame);
    m_lastReadingMs = m_clock.nowMs();
    if (m_silent) {
        m_silent = false;
        state(SensorGreen);
    }
    // S2 arrives as a per-reading delta and is added with 16-bit wraparound.
    m_s2Position = quint16(m_s2Position + reading.s2);
    m_pot = reading.pot;
    // The first reading finds the switches as the incline rests (at the bottom, the lower one).
    const int before = m_alarmKnown ? m_alarm : reading.alarm;
    m_alarmKnown = true;
    m_alarm = reading.alarm;
    // The lower switch is the S2 count's zero.
    if (m_alarm & LowerSwitch)
        m_s2Position = 0;
    // The incline's state before anything in this reading changes it: during a pause it is off, so
    // nothing below stops the motor.
    const quint8 moving = m_incline.sent();
    const bool commandedSwitch = (moving == bench::InclineUp && (m_alarm & UpperSwitch)) ||
                                 (moving == bench::InclineDown && (m_alarm & LowerSwitch));
    // Warns only of bits newly set in this reading, and not of the switch at the end of the
    // commanded direction.
    if ((m_alarm & ~before) != 0 && !commandedSwitch)
        emit warning(LimitText(m_alarm));

    // The reversal's pause is over: the incline goes its new way.
    if (m_incline.sent() != m_incline.command() && m_clock.nowMs() >= m_pauseEndsMs)
        send();
    const double grade = InclinePercent(position(), m_settings);
    // The same target is used both ways, so each direction stops at the target as soon as it
    // reaches it.
    bench::InclineTargets targets{true, m_targetGrade, true, m_targetGrade};
    if (moving != bench::InclineOff && (commandedSwitch || bench::TargetReached(moving, targets, grade))) {
        m_incline.setCommand(bench::InclineOff);
        send();
    }
    emit measured(measureSpeed(reading.s1), grade, m_alarm);
    // Tells the session this reading is done, after every send it caused.
    m_session.readingHandled();
}

double TreadmillDriver::measureSpeed(quint16 s1)
{
    // Ring buffer of the last 10 S1 counts. Until it fills, the zero entries make the sum read
    // low.
    m_s1[std::size_t(m_s1Next)] = s1;
    m_s1Next = (m_s1Next + 1) % SpeedReadings;
    int pulses = 0;
    for (quint16 count : m_s1)
        pulses += count;
    const double kmh = pulses * m_settings.multiplicadorVelocidade;
    const double set = bench::UnitValue(m_divisions, m_settings.divisoesKmh);
    const qint64 now = m_clock.nowMs();
    // The measured speed must be off by more than 0.5 km/h for over 5000 ms straight to warn, and
    // it warns only once. For example, measuring 7.3 against a set 8 for 6 s warns once, and
    // coming back within the tolerance re-arms the warning.
    if (std::abs(kmh - set) <= SpeedToleranceKmh) {
        m_speedOffSinceMs = -1;
        m_speedWarned = false;
    } else if (m_speedOffSinceMs < 0) {
        m_speedOffSinceMs = now;
    } else if (!m_speedWarned && now - m_speedOffSinceMs > SpeedOffMs) {
        m_speedWarned = true;
        emit warning(SpeedOffText(kmh, set));
    }
    return kmh;
}

void TreadmillDriver::keepAlive()
{
    // m_silent is cleared by the next reading in onReading, which also sets the state back to
    // green.
    if (m_streaming && !m_silent && m_clock.nowMs() - m_lastReadingMs > SilenceMs) {
        m_silent = true;
        state(SensorYellow);
        emit warning(SilentText);
    }
    // When the belt is at 0 and the incline is off, nothing is resent, so an idle board receives
    // no frames.
    if (m_divisions > 0 || m_incline.command() != bench::InclineOff)
        send();
}

void TreadmillDriver::state(int code)
{
    // Emits only on a real change, so repeated red or yellow states signal once.
    if (code == m_code)
        return;
    m_code = code;
    emit stateChanged(code);
}
