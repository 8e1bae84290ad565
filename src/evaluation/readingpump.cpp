#include "evaluation/readingpump.h"

#include "evaluation/evaluationrun.h"
#include "link/framelayer.h"
#include "link/interfacelink.h"
#include "link/interfaceprotocol.h"

#include <QMutex>
#include <QMutexLocker>

// What the reads on the link thread share with the pump: the pump to hand outcomes to, null
// once stopped (guarded, so the pump cannot go while an outcome is being queued to it), and the
// failed reads in a row, counted on the link thread alone.
struct ReadingPump::Channel
{
    QMutex mutex;
    ReadingPump* pump = nullptr;
    int failures = 0;
};

ReadingPump::ReadingPump(InterfaceLink& link, QObject* parent) : QObject(parent), m_link(link) {}

ReadingPump::~ReadingPump()
{
    stop();
}

void ReadingPump::start(Delivery deliver)
{
    stop();
    m_deliver = std::move(deliver);
    m_channel = std::make_shared<Channel>();
    m_channel->pump = this;
    InterfaceLink* link = &m_link;
    m_link.post([link, channel = m_channel](InterfacePoller& poller) {
        // What the poller left waiting is older than the run.
        PurgePort(poller.port());
        ReadOnce(link, channel, poller);
    });
}

void ReadingPump::stop()
{
    if (!m_channel)
        return;
    {
        QMutexLocker lock(&m_channel->mutex);
        m_channel->pump = nullptr;
    }
    m_channel.reset();
}

void ReadingPump::ReadOnce(InterfaceLink* link, const std::shared_ptr<Channel>& channel,
                           InterfacePoller& poller)
{
    {
        QMutexLocker lock(&channel->mutex);
        if (!channel->pump)
            return;
    }
    InterfaceReading reading;
    SerialIo* port = poller.port();
    InterfaceFrame& frame = poller.frame();
    if (!port || !port->isOpen()) {
        reading.portOpen = false;
    } else if (ReceiveFrame(port, frame, 0, InterfacePoller::ReplyTimeoutMs) && frame[3] == FunctionReading) {
        SendFrame(port, FrameAcknowledge());
        reading.good = true;
        reading.pulses = quint16(ReadingPulses(frame));
        reading.heartPeriod = quint16(ReadingHeartPeriod(frame));
        channel->failures = 0;
    } else {
        ++channel->failures;
    }
    reading.failures = channel->failures;
    {
        QMutexLocker lock(&channel->mutex);
        if (!channel->pump)
            return;
        ReadingPump* pump = channel->pump;
        QMetaObject::invokeMethod(
            pump, [pump, channel, reading] { pump->deliver(channel, reading); }, Qt::QueuedConnection);
    }
    if (reading.portOpen && reading.failures <= EvaluationRun::MaxLinkFailures)
        link->post([link, channel](InterfacePoller& next) { ReadOnce(link, channel, next); });
}

void ReadingPump::deliver(const std::shared_ptr<Channel>& channel, const InterfaceReading& reading)
{
    // Outcomes of a stopped chain may still be on their way.
    if (channel != m_channel || !m_deliver)
        return;
    // The delivery may end the run and start no other, but it stays whole while it runs.
    const Delivery deliver = m_deliver;
    deliver(reading);
}
