#pragma once

#include <QtGlobal>
#include <span>

// 16-bit value of two bytes of a reading, high byte first.
quint16 Word16(quint8 high, quint8 low);

// Sets the first count words to value (count is kept within the span).
void FillWords(std::span<quint16> words, int count, quint16 value);

// 1-based position of the first largest of the first n values; 1 when n is 0.
int IndexOfMax(std::span<const quint8> values, int n);

// The most frequent of the first n readings (n at most 10), as its low byte. For each position i
// the readings at positions from i on that equal reading i are counted, so among equally frequent
// values the one entered at the earliest position wins.
quint8 ModeOfReadings(std::span<const qint16> readings, int n);
