/*
 * Folds each sensor reading into a running 16-bit sum; for HardwareDevice25 a reading is halved
 * after adding the pulse carried from the previous one.
 */
#include "calibration/pulsetally.h"

#include "link/interfaceprotocol.h"

void PulseTally::add(int pulses)
{
    if (m_hardwareCode == HardwareDevice25) {
        const int counted = pulses + m_remainder;
        m_lastCount = counted / 2;
        m_remainder = counted % 2;
    } else {
        m_lastCount = pulses;
    }
    m_sum = quint16(m_sum + m_lastCount);
}

bool SensorCheckReads(int hardwareCode)
{
    return hardwareCode == HardwareDevice25 || hardwareCode == HardwareInterface;
}
