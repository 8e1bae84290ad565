/*
 * Backs the link's clock with std::chrono's steady clock, which system time changes do not move,
 * and QThread sleeps.
 */
#include "link/clock.h"

#include <QThread>
#include <chrono>

qint64 SystemClock::nowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::sleepMs(int ms)
{
    // A zero or negative wait returns at once.
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}
