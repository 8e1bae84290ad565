#pragma once

#include "board/benchlink.h"

#include <QByteArray>

// The bytes in a bench tool frame buffer, as the tool keeps what it sends and receives.
inline bench::BenchFrame Loaded(const QByteArray& bytes)
{
    bench::BenchFrame frame;
    bench::LoadFrame(bytes, frame);
    return frame;
}
