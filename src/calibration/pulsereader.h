#pragma once

#include <QObject>
#include <optional>

class InterfaceLink;
class InterfacePoller;
class PassRelay;

// Waits for the next reading of the ventilation sensor on the Interface port, as the kind of
// Interface (HardwareCode) sends it, up to InterfacePoller::ReplyTimeoutMs: its pulses, or nullopt
// when none came in time. Blocks: call it on the link thread only.
std::optional<int> ReadSensorPulses(InterfacePoller& poller, int hardwareCode);

// Reads the sensor's pulses for a window, one reading after another, on the link thread: each
// pass is posted there, and its outcome comes back as a queued signal, so the window never waits
// for the device. Create and use it on the user-interface thread; the Interface poller must be off
// while it runs.
class PulseReader : public QObject
{
    Q_OBJECT
public:
    explicit PulseReader(InterfaceLink& link, QObject* parent = nullptr);
    ~PulseReader() override;

    // Starts a run of passes: first the port is purged, so only readings from now on count.
    void start(int hardwareCode);
    // Ends the run: what a pass still under way brings is ignored.
    void stop();
    bool running() const { return m_running; }

signals:
    // A reading came, at atMs of the link's clock.
    void pulsesRead(int pulses, qint64 atMs);
    // A pass ended without a reading (time-out, no port), at atMs of the link's clock.
    void readingMissed(qint64 atMs);

private:
    void post(bool purgeFirst);
    void passDone(quint64 run, bool arrived, int pulses, qint64 atMs);

    InterfaceLink& m_link;
    // Lives on the link thread, so a pass can report through it even after this object is gone.
    PassRelay* m_relay;
    quint64 m_run = 0;
    int m_hardwareCode = 0;
    bool m_running = false;
};
