/*
 * Simulates an interface device on a serial line. receive() gathers incoming bytes into whole
 * frames, records each request's function code and answers identify, configure and start at once.
 * advance(), called with the current time, emits a reading every 100 ms once started. A device
 * with code Device2313 ignores frames and instead sends a text heart-rate line every 300 ms while
 * the line runs at TextDeviceBaudRate. Readings carry ventilation pulses and heartbeat widths
 * taken from the PersonModel, with breathing noise from a seeded generator.
 */
#include "interfacedevice.h"

#include "link/frame.h"
#include "link/interfaceprotocol.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr qint64 ReadingPeriodMs = 100;
constexpr qint64 TextPeriodMs = 300;
constexpr int BeatPulseMs = 15; // high width of the receiver's pulse

} // namespace

InterfaceDevice::InterfaceDevice(DeviceOptions options) : m_options(options), m_random(options.seed) {}

bool InterfaceDevice::mute(qint64 nowMs) const
{
    // The device is muted when silent is set, or once nowMs reaches dropoutAfterMs; a negative
    // dropoutAfterMs means no dropout.
    return m_options.silent || (m_options.dropoutAfterMs >= 0 && nowMs >= m_options.dropoutAfterMs);
}

QList<int> InterfaceDevice::takeRequests()
{
    // Hands over the recorded function codes and leaves the list empty, so each code is returned
    // once.
    return std::exchange(m_requests, {});
}

QByteArray InterfaceDevice::receive(QByteArrayView bytes, qint64 nowMs)
{
    QByteArray out;
    // While muted, incoming bytes are dropped rather than buffered, so nothing received then is
    // answered later.
    if (mute(nowMs))
        return out;
    m_input.append(bytes);
    while (const auto request = TakeFrame(m_input, qsizetype(InterfaceFrameSize))) {
        const quint8 function = quint8(request->at(3));
        m_requests.append(function);
        handle(function, nowMs, out);
    }
    return out;
}

void InterfaceDevice::handle(quint8 function, qint64 nowMs, QByteArray& out)
{
    if (m_options.deviceCode == Device2313)
        return; // it does not speak frames
    switch (function) {
    case FunctionIdentify:
        out += frame(FunctionIdentify, QByteArray(1, char(m_options.deviceCode)));
        break;
    case FunctionConfigure:
        out += frame(FunctionConfigure, {});
        break;
    case FunctionStart:
        out += frame(FunctionStart, {});
        m_streaming = true;
        m_startMs = nowMs;
        m_nextReadingMs = nowMs + ReadingPeriodMs;
        // Start resets the clock and accumulators: the first reading is due 100 ms later and the
        // first beat 300 ms after start.
        m_nextBeatMs = nowMs + 300;
        m_pulseRemainder = 0;
        m_breathNoise = 0;
        break;
    case FunctionStop:
        m_streaming = false;
        break;
    case FunctionAcknowledge:
        ++m_acknowledgements;
        break;
    default:
        break;
    }
}

QByteArray InterfaceDevice::advance(qint64 nowMs, qint32 lineBaudRate)
{
    QByteArray out;
    if (mute(nowMs)) {
        m_streaming = false;
        return out;
    }
    if (m_options.deviceCode == Device2313) {
        if (lineBaudRate == TextDeviceBaudRate && m_nextTextMs <= nowMs) {
            out += textBlock(nowMs);
            m_nextTextMs = nowMs + TextPeriodMs;
        }
        return out;
    }
    // Catches up on missed periods. With a start at 0 and advance called at 350, readings stamped
    // 100, 200 and 300 are sent, and the next is due at 400.
    while (m_streaming && m_nextReadingMs <= nowMs) {
        out += reading(m_nextReadingMs);
        m_nextReadingMs += ReadingPeriodMs;
    }
    return out;
}

QByteArray InterfaceDevice::reading(qint64 atMs)
{
    const double seconds = double(atMs - m_startMs) / 1000.0;
    int pulses = 0;
    const PersonModel& person = m_options.person;
    // Breathing is uneven: a deviation of some 5 % that drifts over a few seconds.
    std::normal_distribution<double> breath(0.0, 0.0156);
    // Each reading keeps 95 % of the previous deviation and adds fresh noise. This settles at a
    // spread of about 0.0156 / sqrt(1 − 0.95²) ≈ 0.05.
    m_breathNoise = 0.95 * m_breathNoise + breath(m_random);
    if (!m_options.noPulses) {
        // Converts ventilation per minute into litres per 100 ms, then into pulses, carrying the
        // fraction forward. At 30 per minute and litresPerPulse 0.1, each reading adds 0.5, so a
        // pulse goes out every other reading.
        m_pulseRemainder += person.ventilation(seconds) * (1 + m_breathNoise) / 60.0 *
                            (ReadingPeriodMs / 1000.0) / m_options.litresPerPulse;
        pulses = int(m_pulseRemainder);
        m_pulseRemainder -= pulses;
    }
    int low = 0;
    int high = 0;
    if (m_nextBeatMs <= atMs) {
        std::uniform_real_distribution<double> variation(-1.5, 1.5);
        // The beat period in ms comes from the heart rate plus or minus 1.5 beats per minute; 75
        // gives 800 ms.
        const int period = int(std::lround(60000.0 / (person.heartRate(seconds) + variation(m_random))));
        // The max keeps the next beat after this reading, even when beats have fallen behind.
        m_nextBeatMs = std::max(m_nextBeatMs + period, atMs + 1);
        if (!m_options.noBeats) {
            high = BeatPulseMs;
            // At an 800 ms period, the beat is reported as 15 high and 785 low. With noBeats the
            // timing still advances but both widths stay 0.
            low = period - high;
        }
    }
    return frame(FunctionReading, ReadingData(quint16(pulses), quint16(low), quint16(high)));
}

QByteArray InterfaceDevice::textBlock(qint64 atMs)
{
    // Time is counted from 0, not from a start. The rate is zero-padded to five digits, so 72
    // gives "HR2313: 00072\r".
    const int rate = int(std::lround(m_options.person.heartRate(double(atMs) / 1000.0)));
    return QStringLiteral("HR2313: %1\r").arg(rate, 5, 10, QLatin1Char('0')).toLatin1();
}

QByteArray InterfaceDevice::frame(quint8 function, const QByteArray& data)
{
    QByteArray bytes = BuildDeviceFrame(function, data);
    if (m_options.badChecksums)
        bytes[bytes.size() - 2] = char(quint8(bytes[bytes.size() - 2]) + 1);
    if (!m_options.noise)
        return bytes;
    std::uniform_int_distribution<int> count(1, 4);
    std::uniform_int_distribution<int> value(0, 255);
    QByteArray noise;
    for (int n = count(m_random); n > 0; --n) {
        int byte = value(m_random);
        // Noise never contains the frame start byte, so it cannot begin a false frame ahead of the
        // real one.
        if (byte == FrameStartByte)
            byte = 0xFF;
        noise.append(char(byte));
    }
    return noise + bytes;
}
