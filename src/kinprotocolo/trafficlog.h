#pragma once

#include "board/benchlink.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// The traffic log of the bench window: one numbered line per message, the combined log of both
// directions, and saving logs to text files.
namespace bench {

// The bytes of a frame as "%2.2x " pairs; a reading's grouped by field (the two bytes of each
// 16-bit value together).
QString TrafficBytes(const BenchFrame& frame);

// counter "%6.6d", " - ", the bytes, " - ", the message name.
QString TrafficLine(int counter, const BenchFrame& frame);

// The combined log's line at each start of the readings.
QString ReadingHeaderLine();

class TrafficLog
{
public:
    // "Exibir Tráfego": while off, messages are not logged.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool enabled() const { return m_enabled; }

    // Logs one message: the line for the memo of its direction, or nothing while logging is off.
    std::optional<QString> log(TrafficDirection direction, const BenchFrame& frame);
    void addHeader() { m_combined << ReadingHeaderLine(); }
    void clear();

    int counter() const { return m_counter; }
    const QStringList& combined() const { return m_combined; }

private:
    bool m_enabled = false;
    int m_counter = 0;
    QStringList m_combined;
};

// The proposed name of a saved log: prefix, "ddmmyyyy-hhnn", ".txt" ("TrafegoDados-…").
QString LogFileName(const QString& prefix, const QDateTime& when);

// Writes the lines to path in UTF-8, one per line, as a whole file (a failure leaves the file as it
// was). On failure the reason, in Portuguese and naming the file, is in error.
bool WriteLogLines(const QString& path, const QStringList& lines, QString* error);

} // namespace bench
