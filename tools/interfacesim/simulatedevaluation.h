#pragma once

#include "core/records.h"
#include "personmodel.h"

#include <QtGlobal>
#include <memory>

// A whole test of the simulated person as the station keeps it: one sample per sampling period
// with the load and stage of the protocol (and VO2 from the load, on a cycle ergometer), the
// ventilation sensed over the sample (VE the mean of the last three, as the station takes it) and
// the heart rate at its end, each with noise. Breathing wanders slowly (its deviation lasts some
// noiseSeconds) and now and then a sample holds a sigh. The thresholds are known, so whatever
// suggests them can be checked against the truth.
struct SimulatedTest
{
    PersonModel person;
    int samplingPeriod = 10;        // s
    double maxLoad = 300;           // W at the top of the ramp
    double recoverySeconds = 0;     // after the top of the ramp, at no load
    double ventilationNoise = 0.03; // standard deviation of a sample's ventilation, relative
    double noiseSeconds = 20;       // how long a deviation of the breathing lasts
    double sighChance = 0;          // share of samples with a sigh (half as much again or more)
    double mass = 75;               // kg
    double heartRateNoise = 1;      // standard deviation of a sample's heart rate, bpm
    quint32 seed = 1;

    // The person as the test runs them: recovery, when there is one, starts at the top.
    PersonModel runPerson() const;
    // The record of the test (samples 1 to NumAmostras, FCMaxAtingida set).
    std::unique_ptr<TDados> record() const;
    // Where the ventilation truly breaks: seconds and the heart rate there (no noise).
    double thresholdSeconds(int which) const;
    double thresholdHeartRate(int which) const;
};
