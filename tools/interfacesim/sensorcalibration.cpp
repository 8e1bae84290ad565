/*
 * Overrides the ventilation pulses the simulated device reports, for calibrating the sensor.
 * Commands (stroke, flow, rest, breathe) set a mode and restart a count. apply then finds each
 * complete reading frame in the outgoing bytes and replaces its two pulse bytes with the pulses
 * due since the last reading, correcting the checksum to match. CalibrationControl reads command
 * lines without waiting from a file, a pipe or standard input. It echoes accepted commands on
 * standard output and reports unknown ones on standard error.
 */
#include "sensorcalibration.h"

#include "link/fixedframes.h"
#include "link/frame.h"
#include "link/interfaceprotocol.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The duration of a stroke when the command gives none, in milliseconds.
constexpr qint64 DefaultStrokeMs = 1000;

// Accepts a comma as the decimal point, so "2,5" gives 2.5. Negative, infinite and non-numeric
// values are rejected.
std::optional<double> NumberOf(QString text)
{
    bool ok = false;
    const double value = text.replace(u',', u'.').toDouble(&ok);
    return ok && value >= 0 && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Whether a reading frame of the device (origin 0xD0, destination 0xC0) starts at index at of bytes.
bool IsReadingAt(const QByteArray& bytes, qsizetype at)
{
    // end is the index of the end byte. A frame cut off at the end of the buffer is not
    // recognised, and so is passed on unchanged.
    const qsizetype end = at + FrameOverhead + ReadingDataSize - 1;
    return end < bytes.size() && quint8(bytes[at]) == FrameStartByte &&
           quint8(bytes[at + 1]) == FrameDestination && quint8(bytes[at + 2]) == FrameOrigin &&
           quint8(bytes[at + 3]) == FunctionReading && quint8(bytes[at + 4]) == ReadingDataSize &&
           quint8(bytes[end]) == FrameEndByte;
}

} // namespace

// On any malformed command it returns false and leaves the current mode and count untouched.
bool SensorCalibration::command(const QString& line, qint64 nowMs)
{
    const QStringList words = line.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return false;
    const QString name = words.first().toLower();
    Mode mode = Mode::Breathe;
    double amount = 0;
    qint64 duration = 0;
    if ((name == QLatin1String("rest") || name == QLatin1String("breathe")) && words.size() == 1) {
        mode = name == QLatin1String("rest") ? Mode::Rest : Mode::Breathe;
    } else if (name == QLatin1String("stroke") && (words.size() == 2 || words.size() == 3)) {
        const std::optional<double> pulses = NumberOf(words[1]);
        const std::optional<double> ms =
            words.size() == 3 ? NumberOf(words[2]) : std::optional<double>(DefaultStrokeMs);
        if (!pulses || !ms)
            return false;
        mode = Mode::Stroke;
        // Fractional pulse counts are cut down, so "stroke 10.7" delivers 10.
        amount = std::floor(*pulses);
        duration = qint64(*ms);
    } else if (name == QLatin1String("flow") && words.size() == 2) {
        const std::optional<double> rate = NumberOf(words[1]);
        if (!rate)
            return false;
        mode = Mode::Flow;
        amount = *rate;
    } else {
        return false;
    }
    m_mode = mode;
    m_amount = amount;
    m_durationMs = duration;
    // Every accepted command, even a repeated one, restarts the timing and the count of delivered
    // pulses from nowMs.
    m_startMs = nowMs;
    m_delivered = 0;
    return true;
}

// Works out the total due by now and returns only what is new since the last reading. Example:
// with "flow 30", at 250 ms the target is floor(7.5) = 7, so 7 is returned; at 500 ms the target
// is 15, so 8 is returned. "stroke 100 500" reaches 100 by 500 ms, and a duration of 0 gives all
// 100 in the first reading.
std::optional<quint16> SensorCalibration::pulsesAt(qint64 nowMs)
{
    const double elapsed = double(std::max<qint64>(0, nowMs - m_startMs));
    double target = 0;
    switch (m_mode) {
    case Mode::Breathe:
        return std::nullopt;
    case Mode::Rest:
        return 0;
    case Mode::Stroke:
        target = m_durationMs <= 0 ? m_amount
                                   : std::floor(m_amount * std::min(1.0, elapsed / double(m_durationMs)));
        break;
    case Mode::Flow:
        target = std::floor(m_amount * elapsed / 1000.0);
        break;
    }
    // At most 0xFFFF fits in the frame, and m_delivered grows only by what was sent, so any excess
    // goes out with later readings.
    const qint64 due = std::clamp<qint64>(qint64(target) - m_delivered, 0, 0xFFFF);
    m_delivered += due;
    return quint16(due);
}

QByteArray SensorCalibration::apply(QByteArray output, qint64 nowMs)
{
    if (m_mode == Mode::Breathe)
        return output;
    for (qsizetype at = 0; at < output.size(); ++at) {
        if (!IsReadingAt(output, at))
            continue;
        const qsizetype data = at + FrameDataOffset;
        const qsizetype checksum = data + ReadingDataSize;
        // The mode is not Breathe here, so pulsesAt always returns a value. Each reading frame in
        // one output gets its own share.
        const quint16 pulses = *pulsesAt(nowMs);
        // The pulse count sits big-endian in the first two data bytes.
        const int before = quint8(output[data]) + quint8(output[data + 1]);
        output[data] = char(pulses >> 8);
        output[data + 1] = char(pulses & 0xFF);
        const int after = quint8(output[data]) + quint8(output[data + 1]);
        // The checksum is the two's complement of the sum: it moves against the data.
        output[checksum] = char(quint8(output[checksum]) - (after - before));
        // Resumes the scan just past the frame's end byte, once the loop's own increment is
        // counted.
        at = checksum + 1;
    }
    return output;
}

QCommandLineOption CalibrationControlOption()
{
    return QCommandLineOption(
        QStringLiteral("control"),
        QStringLiteral("Read calibration commands from PATH (- for standard input) as they come: "
                       "stroke N [MS], flow RATE, rest, breathe."),
        QStringLiteral("PATH"));
}

// An empty path means no control at all. "-" uses standard input, which is never closed here.
// O_NONBLOCK lets a FIFO be opened before any writer has it open.
CalibrationControl::CalibrationControl(const QString& path)
{
    if (path.isEmpty())
        return;
    if (path == QLatin1String("-")) {
        m_fd = STDIN_FILENO;
        return;
    }
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    m_ownFd = m_fd >= 0;
    m_failed = m_fd < 0;
}

CalibrationControl::~CalibrationControl()
{
    if (m_ownFd)
        ::close(m_fd);
}

QByteArray CalibrationControl::apply(QByteArray output, qint64 nowMs)
{
    if (m_fd < 0)
        return output;
    // Takes what has come without waiting: a file at its end, or a pipe without data, gives nothing.
    pollfd ready{m_fd, POLLIN, 0};
    // Reads until poll reports nothing more waiting; a zero or failed read also stops it.
    while (::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
        char chunk[256];
        const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
        if (n <= 0)
            break;
        m_pending.append(chunk, n);
    }
    // Only complete lines are handled; an unfinished last line stays in m_pending until its
    // newline arrives in a later call.
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
        m_pending.remove(0, end + 1);
        if (line.isEmpty())
            continue;
        if (m_calibration.command(line, nowMs)) {
            std::printf("= %s\n", qPrintable(line));
            std::fflush(stdout);
        } else {
            std::fprintf(stderr, "interface-sim: unknown command: %s\n", qPrintable(line));
        }
    }
    // Commands read in this call take effect on the readings of this very output.
    return m_calibration.apply(std::move(output), nowMs);
}
