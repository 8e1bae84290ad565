/*
 * Formats frames as numbered hex lines for the bench window's traffic memos, keeps the combined
 * log of both directions, and writes logs to text files. Reading frames are printed grouped by
 * field; other frames are printed byte by byte.
 */
#include "kinprotocolo/trafficlog.h"

#include "board/benchmessages.h"
#include "core/format.h"
#include "store/wholefile.h"

namespace bench {
namespace {

void AppendWord(QString& text, const BenchFrame& frame, std::size_t at)
{
    // The first byte is written without a trailing space, so a word prints as one group, for
    // example "01f4 ".
    text += Format("%2.2x", frame[at]);
    AppendHexByte(text, frame[at + 1]);
}

QString ReadingBytes(const BenchFrame& frame)
{
    QString text;
    for (std::size_t i = 0; i < FrameDataOffset; ++i)
        AppendHexByte(text, frame[i]);
    const std::size_t data = FrameDataOffset;
    for (std::size_t field = 0; field < 3; ++field) // S1, S2, POT
        AppendWord(text, frame, data + 2 * field);
    AppendHexByte(text, frame[data + 6]); // alarm
    for (std::size_t width = 0; width < S3WidthCount; ++width)
        AppendWord(text, frame, data + 7 + 2 * width);
    // The checksum and end byte positions follow the frame's own data count. Each position is
    // capped at the last byte, so an odd count cannot read past the frame.
    const std::size_t count = frame[4];
    AppendHexByte(text, frame[std::min(data + count, frame.size() - 1)]);
    AppendHexByte(text, frame[std::min(data + count + 1, frame.size() - 1)]);
    return text;
}

} // namespace

QString TrafficBytes(const BenchFrame& frame)
{
    // Byte 3 is the function code.
    return frame[3] == FunctionLeitura ? ReadingBytes(frame) : FrameToHex(frame);
}

QString TrafficLine(int counter, const BenchFrame& frame)
{
    return Format("%6.6d", counter) + QStringLiteral(" - ") + TrafficBytes(frame) + QStringLiteral(" - ") +
           FunctionName(frame[3]);
}

QString ReadingHeaderLine()
{
    return QStringLiteral("Leitura - Inicio Origem Destino Função Qtd.Dados S1 S2 POT Alarme S3P1_B S3P1_A  "
                          "S3P2_B S3P2_A  S3P3_B S3P3_A  S3P4_B S3P4_A  S3P5_B S3P5_A CheckSum Fim");
}

std::optional<QString> TrafficLog::log(TrafficDirection direction, const BenchFrame& frame)
{
    if (!m_enabled)
        return std::nullopt;
    // The counter is pre-incremented, so the first line is numbered 000001, and it advances only
    // while logging is on. The returned line has no direction suffix; only the combined log gets
    // one.
    const QString line = TrafficLine(++m_counter, frame);
    m_combined << line + (direction == TrafficDirection::Sent ? QStringLiteral(" - Enviado")
                                                              : QStringLiteral(" - Recebido"));
    return line;
}

void TrafficLog::clear()
{
    m_combined.clear();
    // Numbering restarts at 1 after a clear.
    m_counter = 0;
}

QString LogFileName(const QString& prefix, const QDateTime& when)
{
    // There is no AM/PM marker in the pattern, so Qt writes the hour on a 24-hour clock.
    return prefix + when.toString(QStringLiteral("ddMMyyyy-hhmm")) + QStringLiteral(".txt");
}

bool WriteLogLines(const QString& path, const QStringList& lines, QString* error)
{
    QByteArray text;
    for (const QString& line : lines)
        text += (line + QLatin1Char('\n')).toUtf8();
    const Outcome written = WriteWholeFile(path, text, QIODevice::WriteOnly | QIODevice::Text);
    // The error text is written only when a pointer is given, and it is left untouched on success.
    if (!written && error)
        *error = written.error;
    return written.ok;
}

} // namespace bench
