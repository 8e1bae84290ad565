#pragma once

#include <QtGlobal>
#include <array>
#include <cstddef>

// A fixed array indexed from Low to High inclusive, so that records keep the index ranges the rest
// of the program counts in (stages from 1, samples from -1). Elements are value-initialised.
template <typename T, int Low, int High> class IndexedArray
{
    static_assert(Low <= High);

public:
    static constexpr int First = Low;
    static constexpr int Last = High;
    static constexpr int Count = High - Low + 1;

    T& operator[](int index)
    {
        Q_ASSERT(index >= Low && index <= High);
        return items_[static_cast<std::size_t>(index - Low)];
    }
    const T& operator[](int index) const
    {
        Q_ASSERT(index >= Low && index <= High);
        return items_[static_cast<std::size_t>(index - Low)];
    }

    friend bool operator==(const IndexedArray&, const IndexedArray&) = default;

private:
    std::array<T, Count> items_{};
};
