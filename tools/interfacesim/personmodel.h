#pragma once

#include <algorithm>
#include <cmath>

// The person on the ergometer as the simulated Interface senses them during a ramp test: the
// load rises steadily from rest to the maximum over rampSeconds (after leadInSeconds at rest) and
// then stays there, until recovery (when set) takes it back to nothing. Heart rate and
// ventilation follow the load with the lag of the body: heart rate from rest towards the
// age-predicted maximum, ventilation in three straight pieces whose slope grows at the two
// ventilatory thresholds. Times are seconds since the Interface started its readings. Noise
// (beat-to-beat and breath-to-breath) is added by the device.
struct PersonModel
{
    int age = 30;
    double restHeartRate = 72;        // bpm
    double restVentilation = 12;      // l/min
    double leadInSeconds = 0;         // at rest before the ramp
    double rampSeconds = 720;         // from rest to the maximal load
    double recoveryStartSeconds = -1; // the load drops to nothing here; negative: never
    // The thresholds as fractions of the maximal load (0 < threshold1 < threshold2 < 1).
    double threshold1 = 0.55;
    double threshold2 = 0.85;

    // The ventilation at the two thresholds and at the top.
    static constexpr double VentilationAt1 = 45;  // l/min
    static constexpr double VentilationAt2 = 85;  // l/min
    static constexpr double MaxVentilation = 150; // l/min
    // How long the body takes to follow a change of load.
    static constexpr double HeartRateLag = 40;   // s
    static constexpr double VentilationLag = 50; // s

    double maxHeartRate() const { return 220.0 - age; }

    // The load as a fraction of the maximum (0 at rest, 1 at the top, 0 in recovery).
    double load(double seconds) const
    {
        if (inRecovery(seconds))
            return 0;
        return std::clamp((seconds - leadInSeconds) / rampSeconds, 0.0, 1.0);
    }

    double heartRate(double seconds) const
    {
        return restHeartRate + (maxHeartRate() - restHeartRate) * followedLoad(seconds, HeartRateLag);
    }

    // l/min
    double ventilation(double seconds) const
    {
        const double x = followedLoad(seconds, VentilationLag);
        if (x <= threshold1)
            return restVentilation + (VentilationAt1 - restVentilation) * x / threshold1;
        if (x <= threshold2)
            return VentilationAt1 +
                   (VentilationAt2 - VentilationAt1) * (x - threshold1) / (threshold2 - threshold1);
        return VentilationAt2 + (MaxVentilation - VentilationAt2) * (x - threshold2) / (1 - threshold2);
    }

    // When the ventilation breaks at the threshold `fraction` (threshold1 or threshold2): the
    // moment the lagged load reaches it. Negative when the exercise ends before.
    double thresholdSeconds(double fraction) const
    {
        double low = leadInSeconds;
        double high = leadInSeconds + rampSeconds + 20 * VentilationLag;
        if (recoveryStartSeconds >= 0)
            high = std::min(high, recoveryStartSeconds);
        if (!(followedLoad(high, VentilationLag) >= fraction))
            return -1;
        for (int step = 0; step < 60; ++step) {
            const double middle = (low + high) / 2;
            (followedLoad(middle, VentilationLag) < fraction ? low : high) = middle;
        }
        return (low + high) / 2;
    }

private:
    bool inRecovery(double seconds) const
    {
        return recoveryStartSeconds >= 0 && seconds > recoveryStartSeconds;
    }

    // The load as a body with the lag `tau` follows it; in recovery the response decays from
    // where it was.
    double followedLoad(double seconds, double tau) const
    {
        if (inRecovery(seconds))
            return followedRamp(recoveryStartSeconds, tau) *
                   std::exp(-(seconds - recoveryStartSeconds) / tau);
        return followedRamp(seconds, tau);
    }

    // The ramp is a rising line started at the lead-in minus the same line started at the top;
    // each one's lagged response is a (t - tau (1 - e^(-t/tau))) for t > 0.
    double followedRamp(double seconds, double tau) const
    {
        const double slope = 1.0 / rampSeconds;
        const auto lagged = [slope, tau](double t) {
            return t > 0 ? slope * (t - tau * (1 - std::exp(-t / tau))) : 0.0;
        };
        const double start = seconds - leadInSeconds;
        return std::clamp(lagged(start) - lagged(start - rampSeconds), 0.0, 1.0);
    }
};
