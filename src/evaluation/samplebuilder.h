#pragma once

#include "core/records.h"

// What the sample being built takes from the run besides the protocol.
struct SampleInputs
{
    int samplingPeriod = 10; // T, s
    double ic = 0.027;       // litres per ventilation pulse
    quint16 pulses = 0;      // ventilation pulses counted since the last sample
    bool recovery = false;
    double recoveryLoad = 0; // in recovery: the load shown in the load panel, in the protocol's unit
    int fc = 0;              // heart rate, 0 for none
    int fcMed = 0;           // mean heart rate, 0 when it is not acquired
};

// Builds the next sample of the evaluation (NumAmostras + 1, which becomes NumAmostras) in the
// current stage: its time, load and its conversion, ventilation, heart rate and the maxima so
// far, and VO2 estimated from the load. Outside recovery, a sample that ends past the stage's end
// moves the stage on by one (never past the last) and takes the new stage's load; returns whether
// it did. Values that need the whole test are completed when it ends.
bool BuildSample(TDados& dados, const TProtocolo& protocolo, int& stage, const SampleInputs& inputs);
