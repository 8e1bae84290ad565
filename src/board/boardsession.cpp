/*
 * Keeps the board conversation on one port. Connecting stops and identifies the board, each
 * command sends a frame and waits for its reply, and a reading loop queues one pass at a time on
 * the event loop. While the window holds a reading, stops and disconnections wait in
 * m_afterReading and run once readingHandled acknowledges it. Configurations that drive the
 * incline wait until m_inclineFreeAtMs, which pauseIncline sets. A port that reports itself lost
 * is dropped through a queued call.
 */
#include "board/boardsession.h"

#include "board/benchmessages.h"

#include <utility>

namespace bench {

BoardSession::BoardSession(SerialFactory factory, Clock& clock, QObject* parent)
    : QObject(parent), m_factory(std::move(factory)), m_clock(clock)
{
    // Needed so these types can cross the queued connections to the window's thread.
    qRegisterMetaType<BenchFrame>("bench::BenchFrame");
    qRegisterMetaType<TrafficDirection>("bench::TrafficDirection");
}

BoardSession::~BoardSession()
{
    if (m_port)
        bench::ClosePort(m_port);
}

bool BoardSession::portOpen() const
{
    return m_port && m_port->isOpen();
}

void BoardSession::sendAndLoad(const QByteArray& bytes)
{
    bench::SendFrame(m_port.get(), bytes);
    LoadFrame(bytes, m_frame);
    logFrame(TrafficDirection::Sent, m_frame);
}

void BoardSession::connectBoard(const QString& portName)
{
    if (m_port)
        bench::ClosePort(m_port);
    if (!OpenBoardPort(m_port, m_factory, portName)) {
        // A failed open may leave a port object behind; it is released here.
        m_port.reset();
        emit connectFailed();
        return;
    }
    // Queued: the port finds itself lost in the middle of an exchange, which ends first.
    m_port->setLostHandler(
        [this] { QMetaObject::invokeMethod(this, &BoardSession::dropLostPort, Qt::QueuedConnection); });
    // Purged before the stop and again after its reply, so no earlier stream bytes are read as
    // replies.
    m_port->purge();
    sendAndLoad(FrameStop());
    m_clock.sleepMs(ConnectReplyPauseMs);
    bench::ReceiveFrame(m_port.get(), m_frame, FunctionParar, ReplyTimeoutMs);
    logFrame(TrafficDirection::Received, m_frame);
    m_port->purge();
    emit connected();
    identify();
    scheduleReadingPass();
}

void BoardSession::disconnectBoard(const BenchFrame& configuration)
{
    // While the window holds a reading, this call is repeated from readingHandled with the same
    // configuration.
    if (afterReadingInHand([this, configuration] { disconnectBoard(configuration); }))
        return;
    if (m_port) {
        sendConfiguration(configuration);
        m_port->purge();
        // ClosePort sends another stop before freeing the port; disconnected is emitted even when
        // there was no port.
        bench::SendFrame(m_port.get(), FrameStop());
    }
    bench::ClosePort(m_port);
    emit disconnected();
}

void BoardSession::identify()
{
    if (!portOpen())
        return;
    m_port->purge();
    m_clock.sleepMs(IdentifyPauseMs);
    LoadFrame(FrameIdentify(), m_frame);
    logFrame(TrafficDirection::Sent, m_frame);
    if (bench::SendFrame(m_port.get(), FrameIdentify()) &&
        bench::ReceiveFrame(m_port.get(), m_frame, FunctionIdentificacao, ReplyTimeoutMs))
        emit deviceIdentified(m_frame[FrameDataOffset]);
    logFrame(TrafficDirection::Received, m_frame);
}

void BoardSession::codeDevice(unsigned deviceNumber)
{
    if (!portOpen())
        return;
    LoadFrame(MakeCodeFrame(deviceNumber), m_frame);
    // Eight bytes: one data byte plus the seven-byte overhead.
    SendFrameBuffer(m_port.get(), m_frame, 8);
    logFrame(TrafficDirection::Sent, m_frame);
    bench::ReceiveFrame(m_port.get(), m_frame, FunctionCodificar, ReplyTimeoutMs);
    logFrame(TrafficDirection::Received, m_frame);
}

void BoardSession::sendConfiguration(const BenchFrame& configuration)
{
    configure(configuration, 0);
}

void BoardSession::pauseIncline(const BenchFrame& inclineOff, int pauseMs)
{
    configure(inclineOff, pauseMs);
}

void BoardSession::configure(const BenchFrame& configuration, int inclinePauseMs)
{
    if (!portOpen())
        return;
    // The configuration has a buffer of its own; the shared one may hold a reading being logged.
    BenchFrame frame = configuration;
    // Only configurations that move the incline wait; off frames, such as pauseIncline's own, go
    // out at once.
    if (frame[FrameDataOffset + ConfigurationInclineByte] != InclineOff) {
        // The clock is read again after each sleep, and the loop sleeps again while time remains.
        // For example, an exchange that ended at 1000 ms with a 500 ms pause frees the motor at
        // 1501, so a configuration arriving at 1200 sleeps 301 ms.
        for (qint64 wait = m_inclineFreeAtMs - m_clock.nowMs(); wait > 0;
             wait = m_inclineFreeAtMs - m_clock.nowMs())
            m_clock.sleepMs(int(wait));
    }
    SendFrameBuffer(m_port.get(), frame, ConfigurationFrameLength);
    logFrame(TrafficDirection::Sent, frame);
    bench::ReceiveFrame(m_port.get(), frame, ConfigurationReplyFunction, ConfigurationTimeoutMs);
    // The pause counts from the end of the exchange, when the board has surely read the off
    // frame (waiting for a reply that does not come only lengthens it), plus one millisecond:
    // the clock's whole milliseconds may lag that moment.
    if (inclinePauseMs > 0)
        m_inclineFreeAtMs = m_clock.nowMs() + inclinePauseMs + 1;
    logFrame(TrafficDirection::Received, frame);
}

void BoardSession::startReadings()
{
    if (!portOpen())
        return;
    sendAndLoad(FrameStart());
    if (bench::ReceiveFrame(m_port.get(), m_frame, FunctionIniciar, ReplyTimeoutMs)) {
        logFrame(TrafficDirection::Received, m_frame);
        m_reading = true;
        emit readingsStarted();
        scheduleReadingPass();
    }
}

void BoardSession::stopReadings()
{
    if (afterReadingInHand([this] { stopReadings(); }))
        return;
    if (!portOpen())
        return;
    // Cleared before the purge, so a pass already queued returns at once.
    m_reading = false;
    m_port->purge();
    sendAndLoad(FrameStop());
    bench::ReceiveFrame(m_port.get(), m_frame, FunctionParar, ReplyTimeoutMs);
    logFrame(TrafficDirection::Received, m_frame);
}

void BoardSession::scheduleReadingPass()
{
    // One pass at a time; commands queued meanwhile run between passes.
    if (!m_reading || m_passScheduled || m_readingWithWindow || !portOpen())
        return;
    m_passScheduled = true;
    QMetaObject::invokeMethod(this, &BoardSession::readingPass, Qt::QueuedConnection);
}

void BoardSession::readingPass()
{
    m_passScheduled = false;
    if (!m_reading || !portOpen())
        return;
    // Expected 0 accepts any function. A frame whose function byte (index 3) is not a reading, or
    // a timeout, just queues the next pass.
    if (bench::ReceiveFrame(m_port.get(), m_frame, 0, m_readingTimeoutMs) && m_frame[3] == FunctionLeitura) {
        m_readingWithWindow = true;
        emit readingReceived(m_frame);
        return;
    }
    scheduleReadingPass();
}

void BoardSession::dropLostPort()
{
    // Only the lost port, closed by then: a disconnection may have let it go already.
    if (!m_port || m_port->isOpen())
        return;
    // Readings stop, so this session queues no further pass.
    m_port.reset();
    m_reading = false;
    emit boardLost();
}

bool BoardSession::afterReadingInHand(std::function<void()> command)
{
    if (!m_readingWithWindow)
        return false;
    m_afterReading.push_back(std::move(command));
    return true;
}

void BoardSession::readingHandled()
{
    m_readingWithWindow = false;
    if (portOpen() && bench::SendFrame(m_port.get(), FrameAcknowledge())) {
        LoadFrame(FrameAcknowledge(), m_frame);
        logFrame(TrafficDirection::Sent, m_frame);
    }
    // The list is swapped out before the commands run, and they see m_readingWithWindow already
    // false, so none is deferred again. A stop run here leaves m_reading false, and the pass below
    // then queues nothing.
    for (const auto& command : std::exchange(m_afterReading, {}))
        command();
    scheduleReadingPass();
}

} // namespace bench
