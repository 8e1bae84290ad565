/*
 * Reads the Clock at start, at each lap and at stop. Elapsed time comes from the last lap while
 * running, or from the stop once stopped.
 */
#include "evaluation/stopwatch.h"

#include "link/clock.h"

#include <QTime>

TCFSTimer::TCFSTimer(const Clock* counter, bool startNow) : m_counter(counter)
{
    if (startNow)
        Start();
}

qint64 TCFSTimer::read() const
{
    return m_counter ? m_counter->nowMs() : QTime::currentTime().msec();
}

void TCFSTimer::Start()
{
    m_start = read();
    m_lap = m_start;
    m_running = true;
}

void TCFSTimer::Lap()
{
    m_lap = read();
}

void TCFSTimer::Stop()
{
    m_stop = read();
    m_running = false;
}

qint64 TCFSTimer::ElapsedMs() const
{
    // With frequency 1000, a start of 2000 and a lap of 5500 give 3500 ms.
    return ((m_running ? m_lap : m_stop) - m_start) * 1000 / m_frequency;
}
