#pragma once

#include <QtGlobal>

// Time as the link's waiting logic sees it; tests hand in a virtual clock so nothing really sleeps.
class Clock
{
public:
    virtual ~Clock() = default;
    // Monotonic time in milliseconds from an arbitrary origin.
    virtual qint64 nowMs() const = 0;
    // Blocks the calling thread (never the user-interface thread) for ms milliseconds.
    virtual void sleepMs(int ms) = 0;
};

// The machine's monotonic clock.
class SystemClock final : public Clock
{
public:
    qint64 nowMs() const override;
    void sleepMs(int ms) override;
};
