#include "evaluation/heartratefilter.h"

#include "core/formulas.h"
#include "core/readings.h"

#include <algorithm>

namespace {

// The slot after position in a ring of `ringSize`, counting from 1.
int NextSlot(int position, int ringSize)
{
    return position >= ringSize ? 1 : position + 1;
}

} // namespace

void HeartRateFilter::reset(int fcRepouso)
{
    *this = HeartRateFilter();
    m_filtered = quint8(fcRepouso);
    m_mean = quint8(fcRepouso);
}

HeartRateFilter::Step HeartRateFilter::take(quint16 periodMs)
{
    Step step;
    step.beat = periodMs != 0;
    if (periodMs > 0) {
        const int bpm = HeartRateFromPeriod(periodMs);
        if (IsValidHeartRate(bpm)) {
            m_noBeats = 0;
            m_beatPosition = NextSlot(m_beatPosition, BeatSlots);
            m_beats[m_beatPosition] = quint16(bpm);
            step.updated = true;
            step.picture = HeartPicture::On;
        }
    } else {
        if (++m_noBeats > NoBeatLimit) {
            m_noBeats = 0;
            m_beatPosition = NextSlot(m_beatPosition, BeatSlots);
            m_beats[m_beatPosition] = 0;
            step.valid = false;
            step.updated = true;
        }
        if (m_filtered > 0)
            step.picture = HeartPicture::Normal;
    }
    if (!step.updated)
        return step;

    // The mode is taken over the slots from 1 on, not over the latest ones: after a blank the
    // first beat is judged by slot 1 alone, which may still hold an older rate.
    m_beatCount = std::min(m_beatCount + 1, BeatSlots);
    std::array<qint16, BeatSlots> beats{};
    for (int slot = 1; slot <= m_beatCount; ++slot)
        beats[std::size_t(slot - 1)] = qint16(m_beats[slot]);
    m_modePosition = NextSlot(m_modePosition, ModeSlots);
    m_modes[m_modePosition] = ModeOfReadings(beats, m_beatCount);
    m_modeCount = std::min(m_modeCount + 1, ModeSlots);
    quint16 sum = 0;
    for (int slot = 1; slot <= m_modeCount; ++slot)
        sum = quint16(sum + m_modes[slot]);
    m_filtered = quint8(sum / m_modeCount);

    if (!step.valid) {
        // The rings and their positions stay; only the counts start again.
        m_filtered = 0;
        m_beatCount = 0;
        m_modeCount = 0;
        m_meanCount = 0;
        step.picture = HeartPicture::Off;
    }
    return step;
}

void HeartRateFilter::takeMean(quint16 periodMs)
{
    if (periodMs > 0) {
        const int previous = m_means[m_meanPosition == 0 ? MeanSlots : m_meanPosition];
        m_meanPosition = NextSlot(m_meanPosition, MeanSlots);
        const int bpm = HeartRateFromPeriod(periodMs);
        m_means[m_meanPosition] = quint16(IsValidHeartRate(bpm) ? bpm : previous);
    }
    m_meanCount = std::min(m_meanCount + 1, MeanSlots);
    int sum = 0;
    for (int slot = 1; slot <= m_meanCount; ++slot)
        sum += m_means[slot];
    m_mean = quint8(sum / m_meanCount);
}
