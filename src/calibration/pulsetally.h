#pragma once

#include <QtGlobal>

// The running count of the sensor check: the pulses of every new reading added up in 16 bits
// (after 65535 it starts again from 0). An Interface of HardwareCode 1 counts every pulse twice,
// so its readings are halved and an odd pulse is carried into the next reading.
class PulseTally
{
public:
    explicit PulseTally(int hardwareCode) : m_hardwareCode(hardwareCode) {}

    // Adds one reading of the sensor. A pass that brought no reading adds nothing.
    void add(int pulses);

    quint16 sum() const { return m_sum; }
    // The pulses the last reading added, and the pulse carried for the next one (0 or 1).
    int lastCount() const { return m_lastCount; }
    int remainder() const { return m_remainder; }

private:
    int m_hardwareCode;
    quint16 m_sum = 0;
    int m_lastCount = 0;
    int m_remainder = 0;
};

// Whether the sensor check reads the Interface at all: the 2313 device (HardwareCode 2) sends no
// readings it could count, so its sum stays 0.
bool SensorCheckReads(int hardwareCode);
