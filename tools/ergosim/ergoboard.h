#pragma once

// The ergometer interface board as the simulator plays it: pure logic, no I/O, so a test can drive
// it byte by byte. It answers the bench tool's requests and makes one reading every 100 ms while
// started: motor pulses follow the belt, which follows the speed set-point (at once, or with the
// lag of a real belt when an acceleration is set), the incline position moves at the incline
// motor's speed while the command is up or down and stops at the limit switches.

#include "link/fixedframes.h"
#include "link/frame.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <map>

namespace ergosim {

class ErgoBoard
{
public:
    // Motor pulses per division and reading: 4000 divisions give 200 pulses every 100 ms.
    static constexpr double PulsesPerDivision = 0.05;
    // Incline travel between the lower (0) and the upper limit switch, in position pulses.
    static constexpr int UpperLimit = 2000;
    // The potentiometer reads PotAtLower at the lower switch and PotAtUpper at the upper one.
    static constexpr int PotAtLower = 100;
    static constexpr int PotAtUpper = 1000;

    explicit ErgoBoard(quint8 deviceNumber = 1) : m_deviceNumber(deviceNumber) {}

    // Called with every well-formed frame received, before it is answered.
    void setFrameObserver(std::function<void(const QByteArray& frame)> observer)
    {
        m_frameObserver = std::move(observer);
    }

    // The belt reaches the set-point changing by at most this many divisions a reading (0: at once).
    void setBeltAcceleration(int divisionsPerReading) { m_acceleration = divisionsPerReading; }

    // The board's watchdog ran out (no frame for too long): the set-point drops to 0 and the
    // incline motor stops; the belt runs down as it would.
    void watchdogExpired()
    {
        m_divisions = 0;
        m_inclineCommand = 0;
    }

    // Requests of function are answered with the error reply ErrorReplyBase + function carrying
    // code.
    void failFunction(quint8 function, quint8 code) { m_failures[function] = code; }

    // Bytes from the bench tool; returns the replies to send back (possibly none). Bytes that are
    // not part of a well-formed frame are dropped.
    QByteArray receive(QByteArrayView bytes)
    {
        m_pending.append(bytes.data(), bytes.size());
        QByteArray replies;
        while (const auto frame = TakeFrame(m_pending)) {
            if (m_frameObserver)
                m_frameObserver(*frame);
            replies += answer(*frame);
        }
        return replies;
    }

    // The reading of the next 100 ms while started; empty while stopped.
    QByteArray tick()
    {
        // The belt runs whether or not anybody reads it.
        if (m_acceleration <= 0)
            m_belt = m_divisions;
        else
            m_belt = m_belt < m_divisions ? std::min<int>(m_belt + m_acceleration, m_divisions)
                                          : std::max<int>(m_belt - m_acceleration, m_divisions);
        if (!m_streaming)
            return {};
        m_pulses += m_belt * PulsesPerDivision;
        const auto s1 = static_cast<quint16>(m_pulses);
        m_pulses -= s1;

        const int before = m_position;
        const int step = std::max(1, m_motorSpeed / 10);
        if (m_inclineCommand == 1)
            m_position = std::min(m_position + step, UpperLimit);
        else if (m_inclineCommand == 2)
            m_position = std::max(m_position - step, 0);
        const auto s2 = static_cast<quint16>(m_position - before); // moving down wraps below 0

        QByteArray data;
        AppendWord16(data, s1);
        AppendWord16(data, s2);
        AppendWord16(data, pot());
        data.append(char(alarm()));
        ++m_readings;
        for (int pulse = 0; pulse < 5; ++pulse) {
            // Pulse widths shrink as the motor speeds up, with a little jitter.
            const int low = 1200 - m_divisions / 5 + pulse * 10 + int(m_readings % 7);
            const int high = 600 - m_divisions / 10 + pulse * 5 + int(m_readings % 3);
            AppendWord16(data, quint16(low));
            AppendWord16(data, quint16(high));
        }
        return BuildFrame(FunctionReading, data);
    }

    quint8 deviceNumber() const { return m_deviceNumber; }
    bool streaming() const { return m_streaming; }
    quint16 divisions() const { return m_divisions; }
    // The belt's speed in divisions, which the motor pulses follow.
    int belt() const { return m_belt; }
    quint8 mode() const { return m_mode; }
    quint8 inclineCommand() const { return m_inclineCommand; }
    int motorSpeed() const { return m_motorSpeed; }
    quint16 relayTenths() const { return m_relayTenths; }
    int position() const { return m_position; }
    quint16 pot() const { return quint16(PotAtLower + m_position * (PotAtUpper - PotAtLower) / UpperLimit); }
    // Limit switches: 1 lower, 2 upper.
    quint8 alarm() const { return quint8((m_position <= 0 ? 1 : 0) | (m_position >= UpperLimit ? 2 : 0)); }
    int acknowledgements() const { return m_acknowledgements; }

private:
    QByteArray answer(const QByteArray& frame)
    {
        const quint8 function = quint8(frame[3]);
        const int count = quint8(frame[4]);
        const auto failure = m_failures.find(function);
        if (failure != m_failures.end())
            return errorReply(function, failure->second);
        switch (function) {
        case FunctionIdentify:
            return BuildFrame(FunctionIdentify, QByteArray(1, char(m_deviceNumber)));
        case FunctionConfigure:
            if (count < 7)
                return errorReply(function, LinkBadData);
            m_mode = quint8(frame[FrameDataOffset]);
            m_divisions = std::min<quint16>(Word16At(FrameBytes(frame), 1), 4000);
            m_inclineCommand = quint8(frame[FrameDataOffset + 3]);
            m_motorSpeed = quint8(frame[FrameDataOffset + 4]);
            m_relayTenths = Word16At(FrameBytes(frame), 5);
            return BuildFrame(FunctionCode);
        case FunctionStart:
            m_streaming = true;
            return BuildFrame(FunctionStart);
        case FunctionStop:
            m_streaming = false;
            return BuildFrame(FunctionStop);
        case FunctionCode:
            if (count < 1)
                return errorReply(function, LinkBadData);
            m_deviceNumber = quint8(frame[FrameDataOffset]);
            return BuildFrame(FunctionCode, QByteArray(1, char(m_deviceNumber)));
        case FunctionAcknowledge:
            ++m_acknowledgements;
            return {};
        default:
            return errorReply(function, LinkBadFunction);
        }
    }

    static QByteArray errorReply(quint8 function, quint8 code)
    {
        return BuildFrame(quint8(ErrorReplyBase + (function & 0x0F)), QByteArray(1, char(code)));
    }

    std::function<void(const QByteArray& frame)> m_frameObserver;
    QByteArray m_pending;
    std::map<quint8, quint8> m_failures;
    quint8 m_deviceNumber;
    bool m_streaming = false;
    quint8 m_mode = 2;
    quint16 m_divisions = 0;
    int m_belt = 0;
    int m_acceleration = 0;
    quint8 m_inclineCommand = 0;
    int m_motorSpeed = 100;
    quint16 m_relayTenths = 0;
    int m_position = 0;
    double m_pulses = 0;
    quint32 m_readings = 0;
    int m_acknowledgements = 0;
};

} // namespace ergosim
