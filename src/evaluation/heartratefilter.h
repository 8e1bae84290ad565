#pragma once

#include <QtGlobal>
#include <array>
#include <optional>

// The small heart of the heart-rate panel.
enum class HeartPicture { Disabled, Normal, On, Off };

// The heart rate of a running evaluation from the heart periods of the Interface's readings.
//
// Accepted beats (30 to 240 bpm) go into a ring of five; the most frequent of them (the earliest
// slot winning ties) goes into a ring of ten modes, whose mean is the filtered heart rate. More
// than 30 readings in a row without a beat blank the rate. The mean heart rate ("FC Med") is the
// plain mean of the last ten beats, taken by a separate step.
class HeartRateFilter
{
public:
    // What one reading changed.
    struct Step
    {
        bool beat = false;                   // the reading carried a heart period
        std::optional<HeartPicture> picture; // the small heart's new picture, if any
        bool updated = false;                // a new filtered rate (or the blank) is to be shown
        bool valid = true;                   // false: the rate was blanked
    };

    // Rings and counters to zero; the filtered and the mean heart rate start at the rest rate.
    void reset(int fcRepouso);

    // The filter for one reading whose heart period (ms, 0 for no beat) is given.
    Step take(quint16 periodMs);
    // The mean step for the same reading.
    void takeMean(quint16 periodMs);

    int filtered() const { return m_filtered; }
    int mean() const { return m_mean; }

private:
    static constexpr int BeatSlots = 5;
    static constexpr int ModeSlots = 10;
    static constexpr int MeanSlots = 10;
    // More readings than this without a beat blank the rate.
    static constexpr int NoBeatLimit = 30;

    // Slot 0 is unused: the rings count from 1.
    std::array<quint16, BeatSlots + 1> m_beats{};
    int m_beatPosition = 0;
    int m_beatCount = 0;
    std::array<quint16, ModeSlots + 1> m_modes{};
    int m_modePosition = 0;
    int m_modeCount = 0;
    std::array<quint16, MeanSlots + 1> m_means{};
    int m_meanPosition = 0;
    int m_meanCount = 0;
    qint32 m_noBeats = 0;
    quint8 m_filtered = 0;
    quint8 m_mean = 0;
};
