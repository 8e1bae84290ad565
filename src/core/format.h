#pragma once

// Number, date and time texts as the station shows and reads them: decimal comma, '.' between
// thousands where a format asks for separators, dates as dd/mm/yyyy.
//
// Rounding rule of every decimal output here: the value is rounded from its exact binary value;
// a value that lies exactly half-way between two outputs is rounded away from zero (0.125 with
// two decimals gives "0,13", 2.5 with none gives "3"). A double such as 2.675 is really
// 2.67499999…, so it gives "2,67". A result that rounds to zero is shown without a minus sign.

#include <QDate>
#include <QString>
#include <array>
#include <concepts>
#include <optional>
#include <span>
#include <variant>

// One argument of Format: an integer, a real number or a text.
class FormatArg
{
public:
    template <std::integral T> FormatArg(T value) : value_(static_cast<qint64>(value)) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(const QString& value) : value_(value) {}
    FormatArg(const char* utf8) : value_(QString::fromUtf8(utf8)) {}

    const std::variant<qint64, double, QString>& value() const { return value_; }

private:
    std::variant<qint64, double, QString> value_;
};

// Printf-like formatting with the specifiers %[-][width][.precision]type of the station:
//   d  integer; precision = minimum digits, zero-padded ("%2.2d" of 5 is "05")
//   f  fixed decimals (default 2), decimal comma ("%6.2f")
//   n  as f with '.' between thousands ("%7.4n" of 1234.5 is "1.234,5000")
//   x  lowercase hexadecimal, precision = minimum digits ("%2.2x" of 10 is "0a"); X uppercase
//   s  text; precision = maximum characters
// Width pads with blanks on the left ('-' pads on the right). "%%" gives "%". Real specifiers
// also take integers. A specifier without an argument, with an argument of the wrong kind or of
// an unknown type is copied to the output as written.
QString FormatArgs(const QString& pattern, std::span<const FormatArg> args);

template <typename... Args> QString Format(const QString& pattern, const Args&... args)
{
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatArgs(pattern, list);
}

// Display mask of the grids: '0' digit always shown, '#' digit shown when significant, '.' the
// decimal point (shown as the comma, and left out when no decimal follows), ',' anywhere asks
// for '.' between thousands. Text before the first and after the last placeholder is copied
// (quotes removed). An empty mask gives FloatToStr. Examples: "##0.0" of 5 is "5,0", "#00" of
// 7 is "07", "#,##0.00" of 1234.5 is "1.234,50".
QString FormatFloat(const QString& mask, double value);

// The shortest text of the value at 15 significant digits: trailing zeros dropped, decimal
// comma; scientific form ("1E20", "1,5E-7") when the value needs more than 15 integer digits or
// is below 0.0001. NaN and infinities give "NAN", "INF", "-INF". Every finite value gives a text
// that ParseNumber reads: the largest doubles, which would round past the range, are written as
// "1,79769313486231E308".
QString FloatToStr(double value);

// The value with the given decimals and thousands separators (15 significant digits at most),
// preceded by width zeros, of which the rightmost width characters are kept:
// ZeroPad(2, 0, 7) is "07", ZeroPad(2, 0, 123) is "23".
QString ZeroPad(int width, int decimals, double value);

// Elapsed time as "hh:mm:ss" (hours keep every digit past 99).
QString ClockText(qint64 seconds);
// Elapsed time as "hh:mm:ss:zzz".
QString ClockTextMs(qint64 milliseconds);

// "dd/mm/yyyy"; empty for an invalid date.
QString DateText(const QDate& date);
// Exactly "dd/mm/yyyy" (surrounding blanks allowed) naming a real day; anything else is nullopt.
std::optional<QDate> ParseDate(const QString& text);

// A number typed with the decimal comma: optional sign, digits with at most one comma, optional
// exponent ("1,5E3"); blanks around it allowed. "1.5" is not a number here; neither are the
// empty text, letters or values out of the double range.
std::optional<double> ParseNumber(const QString& text);
// A whole number in the int range: optional sign and decimal digits, blanks around it allowed
// ("05" is 5).
std::optional<int> ParseInteger(const QString& text);

// The text without the control characters and blanks at both ends.
QString Trim(const QString& text);
