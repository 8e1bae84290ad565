#pragma once

#include <algorithm>
#include <cmath>

// The person on the ergometer as the simulated Interface senses them during a ramp test: the
// load rises steadily from rest to the maximum over rampSeconds (after leadInSeconds at rest) and
// then stays there. Heart rate and ventilation follow the load with the lag of the body: heart
// rate from rest towards the age-predicted maximum, ventilation in three straight pieces whose
// slope grows at the two ventilatory thresholds. Times are seconds since the Interface started
// its readings. Noise (beat-to-beat and breath-to-breath) is added by the device.
struct PersonModel
{
    int age = 30;
    double restHeartRate = 72;   // bpm
    double restVentilation = 12; // l/min
    double leadInSeconds = 0;    // at rest before the ramp
    double rampSeconds = 720;    // from rest to the maximal load

    // The thresholds as fractions of the maximal load, and the ventilation there and at the top.
    static constexpr double Threshold1 = 0.55;
    static constexpr double Threshold2 = 0.85;
    static constexpr double VentilationAt1 = 45;  // l/min
    static constexpr double VentilationAt2 = 85;  // l/min
    static constexpr double MaxVentilation = 150; // l/min
    // How long the body takes to follow a change of load.
    static constexpr double HeartRateLag = 40;   // s
    static constexpr double VentilationLag = 50; // s

    double maxHeartRate() const { return 220.0 - age; }

    // The load as a fraction of the maximum (0 at rest, 1 at the top).
    double load(double seconds) const
    {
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
        if (x <= Threshold1)
            return restVentilation + (VentilationAt1 - restVentilation) * x / Threshold1;
        if (x <= Threshold2)
            return VentilationAt1 +
                   (VentilationAt2 - VentilationAt1) * (x - Threshold1) / (Threshold2 - Threshold1);
        return VentilationAt2 + (MaxVentilation - VentilationAt2) * (x - Threshold2) / (1 - Threshold2);
    }

private:
    // The load as a body with the lag `tau` follows it. The ramp is a rising line started at the
    // lead-in minus the same line started at the top; each one's lagged response is
    // a (t - tau (1 - e^(-t/tau))) for t > 0.
    double followedLoad(double seconds, double tau) const
    {
        const double slope = 1.0 / rampSeconds;
        const auto lagged = [slope, tau](double t) {
            return t > 0 ? slope * (t - tau * (1 - std::exp(-t / tau))) : 0.0;
        };
        const double start = seconds - leadInSeconds;
        return std::clamp(lagged(start) - lagged(start - rampSeconds), 0.0, 1.0);
    }
};
