#pragma once

#include "board/benchlink.h"

#include <QByteArray>
#include <QList>

// The bytes in a bench tool frame buffer, as the tool keeps what it sends and receives.
inline bench::BenchFrame Loaded(const QByteArray& bytes)
{
    bench::BenchFrame frame;
    bench::LoadFrame(bytes, frame);
    return frame;
}

// The frames one after another in bytes written to a board (a frame's length is in its byte 4).
inline QList<QByteArray> SplitFrames(QByteArray bytes)
{
    QList<QByteArray> frames;
    while (bytes.size() >= 7) {
        const int length = quint8(bytes[4]) + 7;
        frames << bytes.left(length);
        bytes.remove(0, length);
    }
    return frames;
}
