#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// The person on the ergometer as the simulated Interface senses them during a graded test, with
// what real tests show. After leadInSeconds at rest come an optional warm-up (warmUpSeconds at
// warmUpLoad) and an optional constant first stage (constantSeconds at constantLoad); then the
// graded part takes the load from there to the maximum over rampSeconds, as a ramp or in stages
// of stageSeconds, and the load stays at the top until recovery (when set) takes it back to
// nothing. Heart rate and ventilation follow the load with the lag of the body: heart rate from
// rest towards the age-predicted maximum, ventilation in three pieces whose slope grows at the
// two ventilatory thresholds, the bends rounded over bendWidth of the load, with a short surge
// after every rise of the load. Times are seconds since the Interface started its readings.
// Noise (beat-to-beat and breath-to-breath) is added by the device.
struct PersonModel
{
    int age = 30;
    double restHeartRate = 72;        // bpm
    double restVentilation = 12;      // l/min
    double leadInSeconds = 0;         // at rest before the exercise
    double warmUpSeconds = 0;         // at warmUpLoad after the lead-in
    double warmUpLoad = 0.15;         // fraction of the maximal load
    double constantSeconds = 0;       // a first stage at constantLoad after the warm-up
    double constantLoad = 0.35;       // fraction of the maximal load
    double rampSeconds = 720;         // the graded part, to the maximal load
    double stageSeconds = 0;          // the graded part in stages this long; 0: a ramp
    double recoveryStartSeconds = -1; // the load drops to nothing here; negative: never
    // The thresholds as fractions of the maximal load (0 < threshold1 < threshold2 < 1).
    double threshold1 = 0.55;
    double threshold2 = 0.85;
    // Over how much of the load ventilation turns at a threshold (0: a sharp bend).
    double bendWidth = 0.03;
    // The surge of ventilation after a rise of the load, per unit of the rise, in l/min.
    double surge = 40;

    // The ventilation at the two thresholds and at the top.
    static constexpr double VentilationAt1 = 45;  // l/min
    static constexpr double VentilationAt2 = 85;  // l/min
    static constexpr double MaxVentilation = 150; // l/min
    // How long the body takes to follow a change of load.
    static constexpr double HeartRateLag = 40;   // s
    static constexpr double VentilationLag = 50; // s
    static constexpr double SurgeSeconds = 15;   // s

    double maxHeartRate() const { return 220.0 - age; }

    // When the graded part starts.
    double gradedStart() const { return leadInSeconds + warmUpSeconds + constantSeconds; }

    // The load as a fraction of the maximum (0 at rest, 1 at the top, 0 in recovery).
    double load(double seconds) const
    {
        if (inRecovery(seconds) || seconds < leadInSeconds)
            return 0;
        if (seconds < leadInSeconds + warmUpSeconds)
            return warmUpLoad;
        const double from = gradedFrom();
        if (seconds < gradedStart())
            return from;
        double progress = (seconds - gradedStart()) / rampSeconds;
        if (stageSeconds > 0) {
            const double stages = std::max(1.0, std::round(rampSeconds / stageSeconds));
            progress = std::floor((seconds - gradedStart()) / stageSeconds + 1) / stages;
        }
        return from + (1 - from) * std::clamp(progress, 0.0, 1.0);
    }

    // The stage in force: 1 for the first loaded part (the lead-in at rest is a stage of its
    // own when there is one), then one more at every change of the load.
    int stage(double seconds) const
    {
        int number = 0;
        double last = -1;
        for (const Change& c : changes()) {
            if (c.at > seconds)
                break;
            if (c.step != 0 && c.at != last) {
                ++number;
                last = c.at;
            }
        }
        return std::max(1, number + (leadInSeconds > 0 ? 1 : 0));
    }

    double heartRate(double seconds) const
    {
        return restHeartRate + (maxHeartRate() - restHeartRate) * followedLoad(seconds, HeartRateLag);
    }

    // l/min
    double ventilation(double seconds) const
    {
        const double x = followedLoad(seconds, VentilationLag);
        const double slope1 = (VentilationAt1 - restVentilation) / threshold1;
        const double slope2 = (VentilationAt2 - VentilationAt1) / (threshold2 - threshold1);
        const double slope3 = (MaxVentilation - VentilationAt2) / (1 - threshold2);
        double v = restVentilation + slope1 * x + (slope2 - slope1) * bend(x - threshold1) +
                   (slope3 - slope2) * bend(x - threshold2);
        for (const Change& c : changes()) {
            if (c.at >= seconds)
                break;
            if (c.step > 0) {
                const double t = seconds - c.at;
                v += surge * c.step * std::exp(-t / SurgeSeconds) * (1 - std::exp(-t / 3));
            }
        }
        return v;
    }

    // When the ventilation bends at the threshold `fraction` (threshold1 or threshold2): the
    // moment the lagged load reaches it. Negative when the exercise ends before.
    double thresholdSeconds(double fraction) const
    {
        double low = leadInSeconds;
        double high = gradedStart() + rampSeconds + 20 * VentilationLag;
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
    // Where the load changes: a step of its level and a change of its slope (per second).
    struct Change
    {
        double at = 0;
        double step = 0;
        double slope = 0;
    };

    bool inRecovery(double seconds) const
    {
        return recoveryStartSeconds >= 0 && seconds > recoveryStartSeconds;
    }

    double gradedFrom() const
    {
        if (constantSeconds > 0)
            return constantLoad;
        return warmUpSeconds > 0 ? warmUpLoad : 0;
    }

    // The changes of the load, in time order: it is made of steps and straight pieces.
    std::vector<Change> changes() const
    {
        std::vector<Change> c;
        double level = 0;
        const auto stepTo = [&](double at, double to) {
            if (to != level)
                c.push_back({at, to - level, 0});
            level = to;
        };
        if (warmUpSeconds > 0)
            stepTo(leadInSeconds, warmUpLoad);
        if (constantSeconds > 0)
            stepTo(leadInSeconds + warmUpSeconds, constantLoad);
        const double from = gradedFrom();
        const double top = gradedStart() + rampSeconds;
        if (stageSeconds > 0) {
            const int stages = int(std::max(1.0, std::round(rampSeconds / stageSeconds)));
            for (int j = 0; j < stages; ++j)
                stepTo(gradedStart() + j * stageSeconds, from + (1 - from) * (j + 1) / stages);
        } else {
            const double slope = (1 - from) / rampSeconds;
            c.push_back({gradedStart(), 0, slope});
            c.push_back({top, 0, -slope});
            level = 1;
        }
        if (recoveryStartSeconds >= 0) {
            const double at = recoveryStartSeconds;
            // The recovery's drop undoes whatever the load is doing there.
            double rising = 0;
            for (const Change& k : c)
                if (k.at <= at)
                    rising += k.slope;
            const double now = load(at);
            std::erase_if(c, [at](const Change& k) { return k.at > at; });
            c.push_back({at, -now, -rising});
        }
        std::stable_sort(c.begin(), c.end(), [](const Change& a, const Change& b) { return a.at < b.at; });
        return c;
    }

    // The rounded hinge: u when well above 0, 0 when well below, a smooth turn over bendWidth.
    double bend(double u) const
    {
        if (bendWidth <= 0)
            return std::max(u, 0.0);
        const double w = bendWidth / 4;
        return u > 20 * w ? u : w * std::log1p(std::exp(u / w));
    }

    // The load as a body with the lag `tau` follows it: the sum of the responses to its steps
    // (s (1 - e^(-t/tau))) and to the changes of its slope (a (t - tau (1 - e^(-t/tau)))).
    double followedLoad(double seconds, double tau) const
    {
        double y = 0;
        for (const Change& c : changes()) {
            const double t = seconds - c.at;
            if (t <= 0)
                break;
            const double settled = 1 - std::exp(-t / tau);
            y += c.step * settled + c.slope * (t - tau * settled);
        }
        return std::clamp(y, 0.0, 1.0);
    }
};
