/*
 * Talks to the ergometer board over one serial port. Connecting stops and identifies the board,
 * each command writes a frame and waits for its reply, and a reading loop runs one queued pass at
 * a time. Sent and received frames share m_frame, and each goes out through frameLogged. After a
 * reading is emitted, the loop holds until readingHandled acknowledges it. m_reading,
 * m_passScheduled and m_readingWithWindow together decide whether another pass is queued.
 */
#include "bench/boardsession.h"

#include "bench/benchmessages.h"

namespace bench {

BoardSession::BoardSession(SerialFactory factory, Clock& clock, QObject* parent)
    : QObject(parent), m_factory(std::move(factory)), m_clock(clock)
{
    // Registered so the frame and direction types can travel through queued signal connections.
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
    // A failed open may leave a port object in the reference; it is released here.
    if (!OpenBoardPort(m_port, m_factory, portName)) {
        m_port.reset();
        emit connectFailed();
        return;
    }
    // Stray bytes are dropped before the stop. The stop reply is awaited after a 250 ms pause, and
    // whatever arrived meanwhile is purged again.
    m_port->purge();
    sendAndLoad(FrameStop());
    m_clock.sleepMs(ConnectReplyPauseMs);
    bench::ReceiveFrame(m_port.get(), m_frame, FunctionParar, ReplyTimeoutMs);
    logFrame(TrafficDirection::Received, m_frame);
    m_port->purge();
    emit connected();
    identify();
    // Queues a pass only if readings are still marked on.
    scheduleReadingPass();
}

void BoardSession::disconnectBoard(const BenchFrame& configuration)
{
    if (m_port) {
        sendConfiguration(configuration);
        m_port->purge();
        // The stop goes out without waiting for a reply. ClosePort then sends another before
        // freeing the port, and disconnected is emitted even when there was no port.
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
    // The device number is the reply's first data byte; the received frame is logged even when the
    // exchange failed.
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
    // Eight bytes: the code frame's one data byte plus the seven-byte frame overhead.
    SendFrameBuffer(m_port.get(), m_frame, 8);
    logFrame(TrafficDirection::Sent, m_frame);
    bench::ReceiveFrame(m_port.get(), m_frame, FunctionCodificar, ReplyTimeoutMs);
    logFrame(TrafficDirection::Received, m_frame);
}

void BoardSession::sendConfiguration(const BenchFrame& configuration)
{
    if (!portOpen())
        return;
    // The configuration has a buffer of its own; the shared one may hold a reading being logged.
    BenchFrame frame = configuration;
    SendFrameBuffer(m_port.get(), frame, ConfigurationFrameLength);
    logFrame(TrafficDirection::Sent, frame);
    bench::ReceiveFrame(m_port.get(), frame, ConfigurationReplyFunction, ConfigurationTimeoutMs);
    logFrame(TrafficDirection::Received, frame);
}

void BoardSession::startReadings()
{
    if (!portOpen())
        return;
    sendAndLoad(FrameStart());
    if (bench::ReceiveFrame(m_port.get(), m_frame, FunctionIniciar, ReplyTimeoutMs)) {
        logFrame(TrafficDirection::Received, m_frame);
        // Readings are marked on only when the board confirms the start.
        m_reading = true;
        emit readingsStarted();
        scheduleReadingPass();
    }
}

void BoardSession::stopReadings()
{
    if (!portOpen())
        return;
    // Cleared first, so a pass already queued returns without reading.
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
    // Expected 0 accepts any function; byte 3, the function, must then be a reading. Other frames
    // or a timeout simply queue the next pass.
    if (bench::ReceiveFrame(m_port.get(), m_frame, 0, ReadingTimeoutMs) && m_frame[3] == FunctionLeitura) {
        // Holds the loop until the window calls readingHandled.
        m_readingWithWindow = true;
        emit readingReceived(m_frame);
        return;
    }
    scheduleReadingPass();
}

void BoardSession::readingHandled()
{
    m_readingWithWindow = false;
    // The acknowledgement is logged only when it was written.
    if (portOpen() && bench::SendFrame(m_port.get(), FrameAcknowledge())) {
        LoadFrame(FrameAcknowledge(), m_frame);
        logFrame(TrafficDirection::Sent, m_frame);
    }
    scheduleReadingPass();
}

} // namespace bench
