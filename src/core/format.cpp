/*
 * Turns integers, doubles and texts into the station's text forms and reads numbers, integers and
 * dates back. Every real output passes through a Decimal: roundToDecimals or roundToSignificant
 * take its digits from std::to_chars, with isExactHalf spotting exact ties so they round away from
 * zero. fixedText then lays out the digits with the comma and optional thousand dots. FormatArgs
 * parses printf-like specifiers and hands each one, with the next argument, to convert.
 * FormatFloat turns a grid mask into decimals, minimum integer digits and grouping, and
 * ParseNumber reads what FloatToStr writes by turning the comma into '.' for std::from_chars.
 */
#include "core/format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr QChar DecimalSeparator = u',';
constexpr QChar ThousandSeparator = u'.';
// More decimals than a double holds are never useful; the cap keeps buffers bounded.
constexpr int MaxDecimals = 30;
constexpr int GeneralPrecision = 15;
// The largest value of GeneralPrecision digits within the double range. Rounding anything larger
// to 15 digits would give 1,79769313486232E308, past the range, which ParseNumber refuses.
constexpr double LargestGeneral = 1.79769313486231e308;

// A rounded decimal: value = 0.d1d2d3… × 10^exponent, digits without leading or trailing zeros
// (empty for zero).
struct Decimal
{
    // Digits after an implied leading point; exponent is how many of them stand before the decimal
    // point, negative for zeros after it: 0.05 is digits "5", exponent -1.
    std::string digits;
    int exponent = 0;
    bool negative = false;

    bool isZero() const { return digits.empty(); }
    // Digits right of the point: 1.25 (digits "125", exponent 1) has 2, and 1200 (digits "12",
    // exponent 4) has 0.
    int fractionDigits() const { return std::max(0, static_cast<int>(digits.size()) - exponent); }
};

// Whether |value| lies exactly half-way between two multiples of 10^-decimals. Writing the value
// as m·2^e with m odd, 2·value·10^decimals is an odd integer only when e = -(decimals + 1); for
// negative decimals (rounding left of the point) 5^-decimals must also divide m.
bool isExactHalf(double absValue, int decimals)
{
    // frexp gives a fraction in [0.5, 1); scaled by 2^53 it is the integer mantissa, so after e -=
    // 53 absValue = m·2^e. Only zero gives m = 0. Dropping trailing zero bits then makes m odd.
    int e = 0;
    const double fraction = std::frexp(absValue, &e);
    auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    if (m == 0)
        return false;
    e -= 53;
    const int zeros = std::countr_zero(m);
    m >>= zeros;
    e += zeros;
    // Example: 0.125 = 1·2^-3, and with decimals = 2 e is -3, so it is a tie between 0.12 and
    // 0.13.
    if (decimals >= 0)
        return e == -(decimals + 1);
    // Example: 25 with decimals = -1 (tens) has m = 25 and e = 0 = q - 1, and 5 divides m once, so
    // 25 lies half-way between 20 and 30.
    const int q = -decimals;
    if (e != q - 1)
        return false;
    for (int i = 0; i < q; ++i) {
        if (m % 5 != 0)
            return false;
        m /= 5;
    }
    return true;
}

// Adds one unit in the last digit of a text of digits (a '.' is stepped over); true on a carry
// out of the first digit.
bool incrementDigits(std::string& text)
{
    // Example: "9.9" becomes "0.0" and returns true, so the caller prefixes '1' to get "10.0".
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        if (*it == '.')
            continue;
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

Decimal fromDigits(std::string digits, int exponent, bool negative)
{
    // exponent comes in as the count of integer digits and each leading zero lowers it: "013" with
    // 1 integer digit (0.13) becomes "13", exponent 0. Trailing zeros are dropped because they
    // change no value.
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return Decimal{{}, 0, negative};
    exponent -= static_cast<int>(first);
    digits.erase(0, first);
    digits.erase(digits.find_last_not_of('0') + 1);
    return Decimal{std::move(digits), exponent, negative};
}

Decimal roundToDecimals(double value, int decimals)
{
    const double absValue = std::fabs(value);
    const bool tie = isExactHalf(absValue, decimals);
    // Room for the 309 integer digits of the largest double plus the MaxDecimals + 1 decimals that
    // callers here pass at most.
    char buffer[400];
    // Away from ties std::to_chars rounds the exact binary value to the nearest, so 2.675 gives
    // 2,67; a tie is printed with one extra digit for the branch below.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, absValue, std::chars_format::fixed,
                                   tie ? decimals + 1 : decimals)
                         .ptr;
    std::string text(buffer, end);
    if (tie) {
        // The extra digit is exactly the 5 of the tie: drop it and round away from zero.
        text.pop_back();
        // With decimals = 0, 2.5 leaves "2." once the 5 is gone; the point is dropped before "2"
        // is incremented to "3".
        if (text.back() == '.')
            text.pop_back();
        if (incrementDigits(text))
            text.insert(text.begin(), '1');
    }
    const auto point = text.find('.');
    const int integerDigits = static_cast<int>(point == std::string::npos ? text.size() : point);
    if (point != std::string::npos)
        text.erase(point, 1);
    return fromDigits(std::move(text), integerDigits, std::signbit(value));
}

Decimal roundToSignificant(double value, int significant)
{
    const double absValue = std::fabs(value);
    if (absValue == 0)
        return Decimal{{}, 0, false};
    char buffer[64];
    // Writes absValue in scientific form with precision digits after the point, puts those digits
    // without the point in mantissa and returns the power of ten.
    auto scientific = [&](int precision, std::string& mantissa) {
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, absValue, std::chars_format::scientific, precision)
                .ptr;
        const std::string text(buffer, end);
        const auto e = text.find('e');
        mantissa = text.substr(0, e);
        mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
        return std::stoi(text.substr(e + 1));
    };
    std::string mantissa;
    int exponent = scientific(significant - 1, mantissa);
    // The last kept digit stands at significant - 1 - exponent decimals, which is negative for
    // large values: for 1e20 at 15 digits the tie check is at 10^6.
    if (isExactHalf(absValue, significant - 1 - exponent)) {
        exponent = scientific(significant, mantissa);
        mantissa.pop_back();
        // A carry out of all nines adds a leading digit and raises the exponent; fromDigits drops
        // the extra trailing zero.
        if (incrementDigits(mantissa)) {
            mantissa.insert(mantissa.begin(), '1');
            ++exponent;
        }
    }
    return fromDigits(std::move(mantissa), exponent + 1, std::signbit(value));
}

// Rounded like a number format of the given decimals with at most 15 significant digits.
Decimal roundToNumber(double value, int decimals)
{
    // Example with 2 decimals: 1234.5678 has 4 fraction digits at 15 significant, so it is rounded
    // to 1234.57. With 20 decimals, 0.1 keeps the 15-digit "0.1" instead of the binary tail of the
    // double.
    Decimal significant = roundToSignificant(value, GeneralPrecision);
    if (significant.fractionDigits() > decimals)
        return roundToDecimals(value, decimals);
    return significant;
}

QString groupThousands(const QString& integerDigits)
{
    QString grouped;
    const auto count = integerDigits.size();
    for (qsizetype i = 0; i < count; ++i) {
        // A '.' goes before each digit that has a multiple of 3 digits after it: "1234567" becomes
        // "1.234.567".
        if (i > 0 && (count - i) % 3 == 0)
            grouped += ThousandSeparator;
        grouped += integerDigits[i];
    }
    return grouped;
}

QString integerPart(const Decimal& d)
{
    QString text;
    // Positions past the stored digits are zeros (1200 is digits "12", exponent 4); an exponent of
    // 0 or less gives an empty text, which fixedText pads.
    for (int i = 0; i < d.exponent; ++i)
        text += QLatin1Char(i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0');
    return text;
}

QString fractionPart(const Decimal& d, int decimals)
{
    QString text;
    for (int i = 0; i < decimals; ++i) {
        // Positions count from the first stored digit: 0.05 (digits "5", exponent -1) with 2
        // decimals reads positions -1 and 0 and gives "05".
        const int position = d.exponent + i;
        const bool inside = position >= 0 && position < static_cast<int>(d.digits.size());
        text += QLatin1Char(inside ? d.digits[position] : '0');
    }
    return text;
}

QString signOf(const Decimal& d)
{
    // A value that rounds to nothing loses its minus: -0.001 with 2 decimals gives "0,00".
    return d.negative && !d.isZero() ? QStringLiteral("-") : QString();
}

// Integer digits (at least minIntegerDigits, grouped on request), then the decimals.
QString fixedText(const Decimal& d, int decimals, bool thousands, int minIntegerDigits = 1)
{
    // With minIntegerDigits = 0, which a mask without a '0' before the point gives, a value below
    // 1 has no integer digit: "#.00" of 0.5 is ",50".
    QString integer = integerPart(d).rightJustified(minIntegerDigits, u'0');
    if (thousands)
        integer = groupThousands(integer);
    QString text = signOf(d) + integer;
    if (decimals > 0)
        text += DecimalSeparator + fractionPart(d, decimals);
    return text;
}

QString nonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString integerDigitsText(qint64 value, int minDigits)
{
    const QString digits =
        QString::number(value < 0 ? -static_cast<quint64>(value) : static_cast<quint64>(value))
            .rightJustified(minDigits, u'0');
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

QString hexText(qint64 value, int minDigits, bool upper)
{
    // Negative integers show their two's complement, 32 bits wide when they fit in an int.
    const quint64 bits =
        value < 0 && value >= INT_MIN ? static_cast<quint32>(value) : static_cast<quint64>(value);
    const QString digits = QString::number(bits, 16).rightJustified(minDigits, u'0');
    return upper ? digits.toUpper() : digits;
}

std::optional<double> realOf(const FormatArg& arg)
{
    if (const auto* real = std::get_if<double>(&arg.value()))
        return *real;
    if (const auto* integer = std::get_if<qint64>(&arg.value()))
        return static_cast<double>(*integer);
    return std::nullopt;
}

struct Spec
{
    bool leftAlign = false;
    int width = 0;
    int precision = -1;
    QChar type;
};

// The text of one specifier, or nullopt when the argument does not suit it.
std::optional<QString> convert(const Spec& spec, const FormatArg& arg)
{
    const QChar type = spec.type.toLower();
    if (type == u'd' || type == u'x') {
        const auto* integer = std::get_if<qint64>(&arg.value());
        if (!integer)
            return std::nullopt;
        return type == u'd' ? integerDigitsText(*integer, spec.precision)
                            : hexText(*integer, spec.precision, spec.type == u'X');
    }
    if (type == u'f' || type == u'n') {
        const auto real = realOf(arg);
        if (!real)
            return std::nullopt;
        if (!std::isfinite(*real))
            return nonFiniteText(*real);
        const int decimals = spec.precision < 0 ? 2 : std::min(spec.precision, MaxDecimals);
        return fixedText(roundToDecimals(*real, decimals), decimals, type == u'n');
    }
    if (type == u's') {
        const auto* text = std::get_if<QString>(&arg.value());
        if (!text)
            return std::nullopt;
        return spec.precision < 0 ? *text : text->left(spec.precision);
    }
    return std::nullopt;
}

// Reads the digits at position i of the text into value; false when there are none.
bool readCount(const QString& text, qsizetype& i, int& value)
{
    const qsizetype start = i;
    value = 0;
    // A count stops growing at 10000; any digits still following are then taken as the type, which
    // convert refuses, so such a specifier is copied as written.
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < 10000)
        value = value * 10 + (text[i++].unicode() - u'0');
    return i > start;
}

} // namespace

QString FormatArgs(const QString& pattern, std::span<const FormatArg> args)
{
    QString out;
    // next moves only when an argument was converted, so an argument refused by one specifier is
    // offered to the next.
    auto next = args.begin();
    qsizetype i = 0;
    while (i < pattern.size()) {
        if (pattern[i] != u'%') {
            out += pattern[i++];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == u'%') {
            out += u'%';
            i += 2;
            continue;
        }
        // start keeps the '%', so a refused specifier, including a lone '%' at the end, is copied
        // from the pattern as written.
        const qsizetype start = i++;
        Spec spec;
        if (i < pattern.size() && pattern[i] == u'-') {
            spec.leftAlign = true;
            ++i;
        }
        readCount(pattern, i, spec.width);
        if (i < pattern.size() && pattern[i] == u'.') {
            ++i;
            readCount(pattern, i, spec.precision);
        }
        if (i < pattern.size())
            spec.type = pattern[i++];
        std::optional<QString> text;
        if (next != args.end())
            text = convert(spec, *next);
        if (text) {
            ++next;
            out += spec.leftAlign ? text->leftJustified(spec.width) : text->rightJustified(spec.width);
        } else {
            out += pattern.mid(start, i - start);
        }
    }
    return out;
}

QString FormatFloat(const QString& mask, double value)
{
    if (mask.isEmpty())
        return FloatToStr(value);
    if (!std::isfinite(value))
        return nonFiniteText(value);

    auto isPlaceholder = [](QChar c) { return c == u'0' || c == u'#'; };
    qsizetype first = -1;
    qsizetype last = -1;
    // first is the first placeholder or '.', and last is the last placeholder. Everything between
    // them is read as the number format, and any other character there is not copied to the
    // output.
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (isPlaceholder(mask[i]) || mask[i] == u'.') {
            if (first < 0)
                first = i;
            if (isPlaceholder(mask[i]))
                last = i;
        }
    }
    if (last < 0)
        return FloatToStr(value);
    auto literal = [](QString text) { return text.remove(u'"').remove(u'\''); };

    bool thousands = false;
    bool afterPoint = false;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    // Example "#00": the '#' before any '0' adds nothing and each '0' adds one, so minInteger is 2
    // and 7 gives "07". After the point, "0.0#" gives maxDecimals 2 and minDecimals 1.
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = mask[i];
        if (c == u',') {
            thousands = true;
        } else if (c == u'.') {
            afterPoint = true;
        } else if (isPlaceholder(c) && afterPoint) {
            ++maxDecimals;
            if (c == u'0')
                minDecimals = maxDecimals;
        } else if (isPlaceholder(c) && (c == u'0' || minInteger > 0)) {
            // From the first '0' before the point on, every placeholder is a shown digit.
            ++minInteger;
        }
    }
    maxDecimals = std::min(maxDecimals, MaxDecimals);
    minDecimals = std::min(minDecimals, MaxDecimals);
    // The value is rounded to maxDecimals, then shows the digits that remain but at least
    // minDecimals: "##0.0#" of 5 shows 1 decimal ("5,0"), and of 1.25 shows 2 ("1,25").
    const Decimal d = roundToDecimals(value, maxDecimals);
    const int decimals = std::clamp(d.fractionDigits(), minDecimals, maxDecimals);
    return literal(mask.left(first)) + fixedText(d, decimals, thousands, minInteger) +
           literal(mask.mid(last + 1));
}

QString FloatToStr(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const Decimal d =
        roundToSignificant(std::clamp(value, -LargestGeneral, LargestGeneral), GeneralPrecision);
    if (d.isZero())
        return QStringLiteral("0");
    // Example: 1e15 is digits "1", exponent 16, written "1E15". 0.0001 has exponent -3 and stays
    // "0,0001", while 0.00001 (exponent -4) gives "1E-5". The printed power is exponent - 1
    // because of the 0.d form.
    if (d.exponent > GeneralPrecision || d.exponent < -3) {
        QString text = signOf(d) + QLatin1Char(d.digits[0]);
        if (d.digits.size() > 1)
            text += DecimalSeparator + QString::fromLatin1(d.digits.substr(1));
        return text + u'E' + QString::number(d.exponent - 1);
    }
    return fixedText(d, d.fractionDigits(), false);
}

QString ZeroPad(int width, int decimals, double value)
{
    if (width <= 0)
        return QString();
    decimals = std::clamp(decimals, 0, MaxDecimals);
    // Example: width 8, 0 decimals, 1234 gives "1.234" and then "0001.234", since the separators
    // count in the width.
    const QString text = std::isfinite(value) ? fixedText(roundToNumber(value, decimals), decimals, true)
                                              : nonFiniteText(value);
    return (QString(width, u'0') + text).right(width);
}

QString ClockText(qint64 seconds)
{
    // Hours are seconds / 3600 with no modulo, so 360000 s gives "100:00:00"; 3725042 ms in
    // ClockTextMs gives "01:02:05:042".
    return Format("%2.2d:%2.2d:%2.2d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

QString ClockTextMs(qint64 milliseconds)
{
    return ClockText(milliseconds / 1000) + Format(":%3.3d", milliseconds % 1000);
}

QString DateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

std::optional<QDate> ParseDate(const QString& text)
{
    const QString t = Trim(text);
    if (t.size() != 10 || t[2] != u'/' || t[5] != u'/')
        return std::nullopt;
    for (qsizetype i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (t[i] < u'0' || t[i] > u'9')
            return std::nullopt;
    }
    const QDate date(t.mid(6, 4).toInt(), t.mid(3, 2).toInt(), t.left(2).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<double> ParseNumber(const QString& text)
{
    const QString t = Trim(text);
    std::string ascii;
    qsizetype i = 0;
    auto isDigit = [&](qsizetype at) { return at < t.size() && t[at] >= u'0' && t[at] <= u'9'; };
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        // std::from_chars takes no leading '+', so only a '-' is copied.
        if (t[i] == u'-')
            ascii += '-';
        ++i;
    }
    bool anyDigit = false;
    while (isDigit(i)) {
        ascii += static_cast<char>(t[i++].unicode());
        anyDigit = true;
    }
    // Only the comma starts decimals, written as '.' for std::from_chars; in "1.5" the scan stops
    // at the '.' and fails the end check.
    if (i < t.size() && t[i] == DecimalSeparator) {
        ascii += '.';
        ++i;
        while (isDigit(i)) {
            ascii += static_cast<char>(t[i++].unicode());
            anyDigit = true;
        }
    }
    // Digits on one side of the comma are enough: ",5" and "5," read as 0.5 and 5.
    if (!anyDigit)
        return std::nullopt;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            ascii += static_cast<char>(t[i++].unicode());
        if (!isDigit(i))
            return std::nullopt;
        while (isDigit(i))
            ascii += static_cast<char>(t[i++].unicode());
    }
    if (i != t.size())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> ParseInteger(const QString& text)
{
    const QString t = Trim(text);
    qsizetype i = 0;
    const bool negative = i < t.size() && t[i] == u'-';
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    if (i == t.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9')
            return std::nullopt;
        value = value * 10 + (t[i].unicode() - u'0');
        // The limit INT_MAX + 1 lets "-2147483648" through and keeps the qint64 far from overflow;
        // the range check below then refuses "+2147483648".
        if (value > qint64(INT_MAX) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

QString Trim(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] <= u' ')
        ++begin;
    while (end > begin && text[end - 1] <= u' ')
        --end;
    return text.mid(begin, end - begin);
}
