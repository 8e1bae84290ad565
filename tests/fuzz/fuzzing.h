#pragma once

// What the fuzz targets share: a check that stops the run with a message, and a serial port that
// plays the fuzzer's bytes as what the device sends.

#include "link/frame.h"
#include "link/serialio.h"

#include <QFile>
#include <QSerialPort>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

[[noreturn]] inline void FuzzCheckFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

// Like assert, but also in builds without assertions: a broken invariant is a finding.
#define FUZZ_CHECK(condition) ((condition) ? void(0) : FuzzCheckFailed(#condition, __FILE__, __LINE__))

// The fuzzer's input as the whole content of the file at the path, for parsers that read files.
inline void WriteInputFile(const QString& path, const std::uint8_t* data, std::size_t size)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)) ==
               static_cast<qsizetype>(size));
}

// What a frame the receiver accepted must be: complete within its buffer, with the right checksum,
// end byte and function.
inline void CheckAcceptedFrame(std::span<const quint8> frame, quint8 expected)
{
    const std::size_t count = frame[4];
    FUZZ_CHECK(count + FrameOverhead <= frame.size());
    FUZZ_CHECK(frame[0] == FrameStartByte);
    FUZZ_CHECK(frame[FrameDataOffset + count] == FrameChecksum(frame));
    FUZZ_CHECK(frame[FrameDataOffset + count + 1] == FrameEndByte);
    FUZZ_CHECK(expected == 0 || frame[3] == expected);
    FUZZ_CHECK(FrameToHex(frame).size() == 3 * static_cast<qsizetype>(count + FrameOverhead));
}

// The input of a receiver's target: byte 0 is the function the receiver waits for, the rest is what
// the device sends.
struct ReceiverInput
{
    ReceiverInput(const std::uint8_t* data, std::size_t size)
        : expected(size > 0 ? data[0] : 0), line(data + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0)
    {}

    quint8 expected;
    std::span<const std::uint8_t> line;
};

// A port on which the device sends the given bytes and then falls silent: a read past them times
// out at once. Everything written is swallowed.
class FuzzSerial final : public SerialIo
{
public:
    explicit FuzzSerial(std::span<const std::uint8_t> incoming) : m_incoming(incoming) {}

    bool atEnd() const { return m_next == m_incoming.size(); }

    bool open(const QString&) override { return succeed(); }
    bool configure(const SerialSettings&) override { return succeed(); }
    int setReceiveBufferSize(int bytes) override { return succeed() ? bytes : 0; }
    bool purge() override { return succeed(); }
    bool write(QByteArrayView) override { return succeed(); }

    quint8 readByte(int) override
    {
        m_error = 0;
        if (atEnd()) {
            m_error = QSerialPort::TimeoutError;
            return 0;
        }
        return m_incoming[m_next++];
    }

    QByteArray read(int count, int) override
    {
        m_error = 0;
        QByteArray bytes;
        while (bytes.size() < count && !atEnd())
            bytes.append(char(m_incoming[m_next++]));
        if (bytes.size() < count)
            m_error = QSerialPort::TimeoutError;
        return bytes;
    }

    bool isOpen() const override { return true; }
    int lastError() const override { return m_error; }
    void clearError() override { m_error = 0; }
    void close() override {}
    bool setDtr(bool) override { return succeed(); }
    bool setRts(bool) override { return succeed(); }

private:
    bool succeed()
    {
        m_error = 0;
        return true;
    }

    std::span<const std::uint8_t> m_incoming;
    std::size_t m_next = 0;
    int m_error = 0;
};
