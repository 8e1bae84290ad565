#pragma once

#include "link/clock.h"

#include <atomic>

// Time that moves only when told to: sleeping advances it at once, so waiting logic runs instantly.
class VirtualClock final : public Clock
{
public:
    explicit VirtualClock(qint64 startMs = 0) : m_now(startMs) {}

    qint64 nowMs() const override { return m_now; }
    void sleepMs(int ms) override { advance(ms); }

    void advance(qint64 ms);
    // Moves to atMs; never backwards.
    void advanceTo(qint64 atMs);

private:
    std::atomic<qint64> m_now;
};
