/*
 * Reads sensor pulses on the link thread in repeated passes. start bumps a run number and posts a
 * pass that purges the port, reads once and emits the outcome through a relay living on the link
 * thread. A queued connection brings it back to the reader, where passDone drops stale or stopped
 * passes, emits pulsesRead or readingMissed, and posts the next pass.
 */
#include "calibration/pulsereader.h"

#include "link/communicationtest.h"
#include "link/framelayer.h"
#include "link/interfacelink.h"
#include "link/interfacepoller.h"
#include "link/interfaceprotocol.h"

// Carries a pass's outcome from the link thread back to its reader.
class PassRelay : public QObject
{
    Q_OBJECT
signals:
    void passDone(quint64 run, bool arrived, int pulses, qint64 atMs);
};

std::optional<int> ReadSensorPulses(InterfacePoller& poller, int hardwareCode)
{
    SerialIo* port = poller.port();
    if (!port || !port->isOpen()) {
        // Nothing can come: wait as long as a reading would, so the passes do not spin.
        poller.clock().sleepMs(InterfacePoller::ReplyTimeoutMs);
        return std::nullopt;
    }
    if (hardwareCode == HardwareDevice2313) {
        QByteArray block;
        // This device sends a fixed-size block instead of a frame; a short block counts as no
        // reading, while digits that do not decode count as 0 pulses.
        ReceiveBytes(port, block, Device2313BlockSize, InterfacePoller::ReplyTimeoutMs);
        if (block.size() != Device2313BlockSize)
            return std::nullopt;
        return Device2313Digits(block).value_or(0);
    }
    if (!ReceiveFrame(port, poller.frame(), FunctionReading, InterfacePoller::ReplyTimeoutMs))
        return std::nullopt;
    return ReadingPulses(poller.frame());
}

PulseReader::PulseReader(InterfaceLink& link, QObject* parent)
    : QObject(parent), m_link(link), m_relay(new PassRelay)
{
    // The relay lives on the link thread, and each pass's emit is queued back to this reader's
    // thread.
    m_relay->moveToThread(link.thread());
    connect(m_relay, &PassRelay::passDone, this, &PulseReader::passDone, Qt::QueuedConnection);
}

PulseReader::~PulseReader()
{
    // Deleted on the link thread after the passes posted before.
    m_relay->deleteLater();
}

void PulseReader::start(int hardwareCode)
{
    // A new run number makes passes still queued from an earlier run drop out in passDone.
    ++m_run;
    m_hardwareCode = hardwareCode;
    m_running = true;
    post(true);
}

void PulseReader::stop()
{
    // Only the flag clears; a pass already posted still completes, and passDone drops its result.
    m_running = false;
}

void PulseReader::post(bool purgeFirst)
{
    m_link.post(
        [relay = m_relay, run = m_run, hardwareCode = m_hardwareCode, purgeFirst](InterfacePoller& poller) {
            if (purgeFirst)
                PurgePort(poller.port());
            const std::optional<int> pulses = ReadSensorPulses(poller, hardwareCode);
            emit relay->passDone(run, pulses.has_value(), pulses.value_or(0), poller.clock().nowMs());
        });
}

void PulseReader::passDone(quint64 run, bool arrived, int pulses, qint64 atMs)
{
    if (run != m_run || !m_running)
        return;
    if (arrived)
        emit pulsesRead(pulses, atMs);
    else
        emit readingMissed(atMs);
    // A listener may have stopped the run.
    if (m_running && run == m_run)
        post(false);
}

#include "pulsereader.moc"
