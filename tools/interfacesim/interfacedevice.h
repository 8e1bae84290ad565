#pragma once

#include "link/interfaceprotocol.h"
#include "personmodel.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QtGlobal>
#include <random>

// How the simulated Interface behaves.
struct DeviceOptions
{
    // Identification code (first data byte of the reply to function 1): 0x91 the current
    // Interface, 0x2D the older electronics, 0x19 device 25, or Device2313 for the older device
    // 2313, which ignores frames and talks text at TextDeviceBaudRate.
    int deviceCode = 0x91;
    bool silent = false;           // answers nothing, sends nothing
    bool noise = false;            // a few noise bytes before every frame
    bool badChecksums = false;     // every frame with a wrong checksum
    qint64 dropoutAfterMs = -1;    // falls silent this long after the origin (-1: never)
    bool noBeats = false;          // readings without heart periods
    bool noPulses = false;         // readings without ventilation pulses
    double litresPerPulse = 0.027; // of the simulated ventilation sensor
    quint32 seed = 1;              // of the noise and the beat-to-beat variation
    PersonModel person{};          // who exercises
};

// The Interface with a heart-rate receiver and a ventilation sensor, as the station sees it over
// the serial line: bytes in, bytes out, on a clock given by the caller (milliseconds from the
// origin, the moment the device is switched on).
//
// It answers identification (1), configuration (2) and start (3); after the start it sends a
// reading (4, 27 data bytes) every 100 ms until a stop (6); acknowledgements (8) are counted.
// The person behind it (PersonModel) exercises from the start on: heart rate and ventilation rise
// with the load, with beat-to-beat and breath-to-breath noise.
class InterfaceDevice
{
public:
    explicit InterfaceDevice(DeviceOptions options = {});

    // Bytes from the station at nowMs; returns the device's answer.
    QByteArray receive(QByteArrayView bytes, qint64 nowMs);
    // What the device sends by itself up to nowMs: the readings due, or the text device's blocks
    // while the line runs at its baud rate.
    QByteArray advance(qint64 nowMs, qint32 lineBaudRate);

    // Function codes of the requests received, in order, since the last call.
    QList<int> takeRequests();
    int acknowledgements() const { return m_acknowledgements; }
    bool sendingReadings() const { return m_streaming; }

private:
    bool mute(qint64 nowMs) const;
    void handle(quint8 function, qint64 nowMs, QByteArray& out);
    QByteArray frame(quint8 function, const QByteArray& data);
    QByteArray reading(qint64 atMs);
    QByteArray textBlock(qint64 atMs);

    DeviceOptions m_options;
    std::mt19937 m_random;
    QByteArray m_input;
    QList<int> m_requests;
    int m_acknowledgements = 0;
    bool m_streaming = false;
    qint64 m_startMs = 0;
    qint64 m_nextReadingMs = 0;
    qint64 m_nextBeatMs = 0;
    double m_pulseRemainder = 0;
    double m_breathNoise = 0; // relative deviation of the ventilation, drifting from reading to reading
    qint64 m_nextTextMs = 0;
};
