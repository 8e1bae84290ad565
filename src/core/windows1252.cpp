/*
 * Converts between Windows-1252 bytes and Qt text. Reading turns each byte into one UTF-16 unit,
 * using the HighControls table only for 0x80-0x9F. Writing reverses this one character at a time
 * and fails on the first character that has no byte.
 */
#include "core/windows1252.h"

namespace {

// Characters of the bytes 0x80 to 0x9F; the unassigned 0x81, 0x8D, 0x8F, 0x90 and 0x9D stand for
// themselves.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Units below 0x80 and from 0xA0 to 0xFF are their own byte. Any other unit is looked up in the
// table, and a match at index i gives byte 0x80 + i.
std::optional<char> ByteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] == c)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

} // namespace

QString FromWindows1252(QByteArrayView bytes)
{
    // One character per byte, so the text is exactly as long as the input.
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // For example, byte 0x85 reads table index 5.
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? HighControls[b - 0x80] : char16_t(b));
    }
    return text;
}

std::optional<QByteArray> ToWindows1252(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const std::optional<char> b = ByteOf(c.unicode());
        // A single unmappable unit, a surrogate included, fails the whole conversion; no partial
        // bytes are returned.
        if (!b)
            return std::nullopt;
        bytes.append(*b);
    }
    return bytes;
}
