/*
 * Builds, finds, checks and prints link frames, laid out as start byte, origin, destination,
 * function, data count, data, checksum and end byte. The checksum makes the bytes from the origin
 * through the checksum sum to 0 modulo 256. TakeFrame cuts whole frames out of a buffered byte
 * stream. ReadFrame reads one frame straight from the port: it hunts for the start byte, reads the
 * header, then the data, checksum and end byte. It reports a link error code along with any bytes
 * skipped before the start.
 */
#include "link/frame.h"

#include "core/readings.h"
#include "link/fixedframes.h"

#include <algorithm>

namespace {

// Indexed by link error code; LinkErrorText shows any code above LinkUnknown with LinkUnknown's
// text.
constexpr std::array<const char*, 12> LinkErrorTexts = {
    "000 - Nenhum",
    "001 - Erro de Timeout",
    "002 - Erro de Checksum",
    "003 - Nenhum Dispositivo enderecado",
    "004 - Endereco Invalido de Dispositivo",
    "005 - Falha no Dispositivo",
    "006 - Falha na configuracao do Dispositivo",
    "007 - Funcao Invalida",
    "008 - Dados Invalidos",
    "009 - Inicio da Mensagem nao encontrado",
    "010 - Fim da Mensagem nao encontrado",
    "011 - Erro desconhecido",
};

// The largest data part a built frame may carry and still fit in InterfaceFrameSize.
constexpr int MaxBuiltData = static_cast<int>(InterfaceFrameSize) - FrameOverhead;

quint8 ChecksumOfSum(unsigned sum)
{
    // The cast turns 0x100 into 0, so a sum whose low byte is 0 gets checksum 0. For Identify,
    // C0+D0+01+00 = 0x191, and 0x100 - 0x91 gives 6F.
    return static_cast<quint8>(0x100 - (sum & 0xFF));
}

// Copies bytes into buffer from index at, as far as both reach.
void CopyInto(std::span<quint8> buffer, std::size_t at, const QByteArray& bytes)
{
    // Copies fewer bytes when fewer arrived or the buffer ends first. The caller must keep at
    // within the buffer, or the subtraction wraps.
    const auto count = std::min(static_cast<std::size_t>(bytes.size()), buffer.size() - at);
    std::copy_n(bytes.constData(), count, buffer.begin() + static_cast<std::ptrdiff_t>(at));
}

quint8 MismatchCode(std::span<const quint8> frame, MismatchRule rule)
{
    // A mismatched function yields the board's own error code only when the rule allows it, the
    // function is above ErrorReplyBase, and the frame carries a nonzero data byte 0. Otherwise the
    // code is LinkBadFunction.
    if (rule == MismatchRule::BoardErrorReply && frame[3] > ErrorReplyBase && frame[4] > 0 &&
        frame[FrameDataOffset] != 0)
        return frame[FrameDataOffset];
    return LinkBadFunction;
}

QByteArray BuildFrameBetween(quint8 origin, quint8 destination, quint8 function, QByteArrayView data)
{
    // The data count must fit its single byte; the assert is active only in debug builds.
    Q_ASSERT(data.size() <= MaxBuiltData);
    QByteArray frame;
    frame.reserve(data.size() + FrameOverhead);
    frame.append(char(FrameStartByte));
    frame.append(char(origin));
    frame.append(char(destination));
    frame.append(char(function));
    frame.append(char(data.size()));
    frame.append(data);
    unsigned sum = 0;
    // The start byte is excluded from the sum.
    for (auto byte : FrameBytes(frame).subspan(1))
        sum += byte;
    frame.append(char(ChecksumOfSum(sum)));
    frame.append(char(FrameEndByte));
    return frame;
}

} // namespace

QString LinkErrorText(quint8 code)
{
    return QString::fromLatin1(LinkErrorTexts[std::min<std::size_t>(code, LinkUnknown)]);
}

QByteArray BuildFrame(quint8 function, QByteArrayView data)
{
    return BuildFrameBetween(FrameOrigin, FrameDestination, function, data);
}

QByteArray BuildDeviceFrame(quint8 function, QByteArrayView data)
{
    return BuildFrameBetween(FrameDestination, FrameOrigin, function, data);
}

// Junk before a start byte is discarded, and with no start byte at all the whole buffer is
// cleared. An incomplete frame stays pending until more bytes come. An implausible length or a
// failed check drops only the start byte, so a real frame beginning inside the bad one is still
// found.
std::optional<QByteArray> TakeFrame(QByteArray& pending, qsizetype maxLength)
{
    for (;;) {
        const qsizetype start = pending.indexOf(char(FrameStartByte));
        if (start < 0) {
            pending.clear();
            return std::nullopt;
        }
        pending.remove(0, start);
        // The header must be present through the count byte before the length is known.
        if (pending.size() < FrameDataOffset)
            return std::nullopt;
        const qsizetype length = quint8(pending[4]) + FrameOverhead;
        if (length > maxLength) {
            pending.remove(0, 1); // not a frame: look for the next start byte
            continue;
        }
        if (pending.size() < length)
            return std::nullopt;
        const auto bytes = FrameBytes(pending).first(static_cast<std::size_t>(length));
        if (FrameChecksum(bytes) != bytes[bytes.size() - 2] || bytes.back() != FrameEndByte) {
            pending.remove(0, 1);
            continue;
        }
        QByteArray frame = pending.left(length);
        pending.remove(0, length);
        return frame;
    }
}

quint16 Word16At(std::span<const quint8> frame, int dataByte)
{
    // A negative index would wrap to a huge one and pass the bounds test with it.
    if (dataByte < 0)
        return 0;
    // dataByte counts from the first data byte. The result is 0 unless both bytes lie inside the
    // frame.
    const auto at = static_cast<std::size_t>(dataByte) + FrameDataOffset;
    if (at + 1 >= frame.size())
        return 0;
    return Word16(frame[at], frame[at + 1]);
}

void AppendWord16(QByteArray& data, quint16 value)
{
    // High byte first: 500 becomes 01 F4.
    data.append(char(value >> 8));
    data.append(char(value & 0xFF));
}

quint8 FrameChecksum(std::span<const quint8> frame)
{
    Q_ASSERT(frame.size() >= FrameDataOffset);
    // Sums from the origin through the last data byte the count names, capped at the buffer's last
    // byte when the count claims more than is there.
    const auto last = std::min<std::size_t>(4 + frame[4], frame.size() - 1);
    unsigned sum = 0;
    for (std::size_t i = 1; i <= last; ++i)
        sum += frame[i];
    return ChecksumOfSum(sum);
}

void AppendHexByte(QString& text, quint8 byte)
{
    // Two lowercase digits and a space: 0x6F becomes "6f ".
    static constexpr char digits[] = "0123456789abcdef";
    text += QLatin1Char(digits[byte >> 4]);
    text += QLatin1Char(digits[byte & 0x0F]);
    text += QLatin1Char(' ');
}

QString FrameToHex(std::span<const quint8> frame)
{
    QString text;
    if (frame.size() < FrameDataOffset)
        return text;
    // The printed length comes from the count byte, capped at the bytes present. A frame shorter
    // than the header prints as empty.
    const auto length = std::min<std::size_t>(frame[4] + FrameOverhead, frame.size());
    for (std::size_t i = 0; i < length; ++i)
        AppendHexByte(text, frame[i]);
    return text;
}

FrameReceipt ReadFrame(SerialIo& port, std::span<quint8> buffer, quint8 expected, int timeoutMs,
                       MismatchRule rule)
{
    Q_ASSERT(buffer.size() >= FrameOverhead);
    FrameReceipt receipt;
    // The buffer is zero-filled so that bytes which never arrive read as 0, which the checks below
    // rely on.
    std::fill(buffer.begin(), buffer.end(), quint8(0));

    // Hunt for the start byte; a time-out here means nothing (more) came. A device that streams
    // bytes without ever sending a start byte would keep the hunt going for ever: give up after
    // MaxSkippedBytes with "start of message not found".
    for (int skipped = 0;; ++skipped) {
        if (skipped == MaxSkippedBytes) {
            receipt.code = LinkNoStart;
            return receipt;
        }
        const quint8 byte = port.readByte(timeoutMs);
        // Any port error here, not only a time-out, is reported as a time-out.
        if (port.lastError() != 0) {
            receipt.code = LinkTimeout;
            return receipt;
        }
        if (byte == FrameStartByte)
            break;
        AppendHexByte(receipt.skipped, byte);
    }
    buffer[0] = FrameStartByte;

    // Reads origin, destination, function and count.
    CopyInto(buffer, 1, port.read(4, timeoutMs));
    if (port.lastError() != 0) {
        receipt.code = LinkTimeout;
        return receipt;
    }

    const std::size_t count = buffer[4];
    // A count too large for the buffer is rejected before its data is read, so those bytes stay
    // waiting on the port.
    if (count + FrameOverhead > buffer.size()) {
        receipt.code = LinkBadData;
        return receipt;
    }
    // A byte that does not come stays 0, so a cut frame fails the checksum or, at the latest, the
    // end byte (which is never 0): a partial frame cannot pass.
    CopyInto(buffer, FrameDataOffset, port.read(static_cast<int>(count) + 2, timeoutMs));

    // The checks run in order (checksum, end byte, then function), and the first failure sets the
    // code. An expected function of 0 accepts any function.
    if (buffer[FrameDataOffset + count] != FrameChecksum(buffer))
        receipt.code = LinkBadChecksum;
    else if (buffer[FrameDataOffset + count + 1] != FrameEndByte)
        receipt.code = LinkNoEnd;
    else if (expected != 0 && buffer[3] != expected)
        receipt.code = MismatchCode(buffer, rule);
    return receipt;
}
