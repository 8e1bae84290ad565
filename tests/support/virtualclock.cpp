/*
 * Moves the shared virtual time forward only, even when threads race.
 */
#include "virtualclock.h"

void VirtualClock::advance(qint64 ms)
{
    if (ms > 0)
        m_now += ms;
}

void VirtualClock::advanceTo(qint64 atMs)
{
    qint64 now = m_now;
    while (atMs > now && !m_now.compare_exchange_weak(now, atMs)) {
    }
}
