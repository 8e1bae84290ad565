#pragma once

#include <QtGlobal>

class Clock;

// The evaluation's stopwatch. It reads a high-resolution counter (ticks at `frequency` per
// second) at start, at every lap and at stop, and gives the milliseconds between them. The
// counter is the link's Clock, so tests run it on virtual time; a machine without one (nullptr)
// reads the millisecond part of the wall clock instead, which only says that time goes on: the
// evaluation then counts its readings for time (ten readings make one second).
class TCFSTimer
{
public:
    explicit TCFSTimer(const Clock* counter, bool startNow = false);

    bool hasCounter() const { return m_counter != nullptr; }
    bool running() const { return m_running; }
    qint64 frequency() const { return m_frequency; }

    void Start();
    void Lap();
    void Stop();
    // ((lap while running, else stop) - start) x 1000 / frequency, in whole milliseconds.
    qint64 ElapsedMs() const;

private:
    qint64 read() const;

    const Clock* m_counter;
    bool m_running = false;
    qint64 m_frequency = 1000;
    qint64 m_start = 0;
    qint64 m_lap = 0;
    qint64 m_stop = 0;
};
