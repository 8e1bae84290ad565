#pragma once

#include <QtGlobal>
#include <functional>

// The outcome of one read of the Interface during an evaluation run.
struct InterfaceReading
{
    bool portOpen = true;    // false: the Interface port is missing or closed; nothing was read
    bool good = false;       // a reading (function 4) arrived and was acknowledged
    quint16 pulses = 0;      // ventilation pulses of the reading
    quint16 heartPeriod = 0; // heart period of the reading, ms; 0 for no beat
    int failures = 0;        // failed reads in a row up to this one, 0 after a good reading
};

// Where an evaluation run's readings come from: the Interface port on the link thread, which
// receives one frame after another, acknowledges every reading at once and counts the failed
// reads, and hands each outcome to the user-interface thread.
class ReadingSource
{
public:
    using Delivery = std::function<void(const InterfaceReading&)>;

    virtual ~ReadingSource() = default;
    // Purges the Interface port, then reads until stop(); `deliver` is called on the
    // user-interface thread with each outcome, in order.
    virtual void start(Delivery deliver) = 0;
    // No outcome is delivered after this returns.
    virtual void stop() = 0;
};
