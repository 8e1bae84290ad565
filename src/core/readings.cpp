/*
 * Helpers over raw device bytes and readings: building a word from two bytes, filling words,
 * locating a maximum and picking the most frequent reading. Every caller's count is clamped to the
 * span through Bounded.
 */
#include "core/readings.h"

#include <algorithm>
#include <array>

namespace {

// Keeps a caller's count within what the span holds.
int Bounded(int n, std::size_t size)
{
    return std::clamp(n, 0, static_cast<int>(size));
}

} // namespace

quint16 Word16(quint8 high, quint8 low)
{
    // E.g. bytes 0x01 and 0x2C give 256 + 44 = 300.
    return static_cast<quint16>(high * 256 + low);
}

void FillWords(std::span<quint16> words, int count, quint16 value)
{
    std::fill_n(words.begin(), Bounded(count, words.size()), value);
}

int IndexOfMax(std::span<const quint8> values, int n)
{
    n = Bounded(n, values.size());
    int best = 0;
    for (int i = 1; i < n; ++i) {
        // Strict comparison keeps the earliest of equal maxima.
        if (values[i] > values[best])
            best = i;
    }
    return best + 1;
}

quint8 ModeOfReadings(std::span<const qint16> readings, int n)
{
    std::array<quint8, 10> counts{};
    n = std::min(Bounded(n, readings.size()), static_cast<int>(counts.size()));
    if (readings.empty())
        return 0;
    for (int i = 0; i < n; ++i) {
        for (int j = i; j < n; ++j) {
            if (readings[j] == readings[i])
                ++counts[i];
        }
    }
    const int position = IndexOfMax(counts, n);
    // IndexOfMax is 1-based, hence position - 1. With n 0 on a non-empty span it returns 1, so the
    // first reading comes back.
    return static_cast<quint8>(readings[position - 1] & 0xFF);
}
