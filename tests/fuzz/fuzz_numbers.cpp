// Number and date texts: the input, as UTF-8 text, goes through every reader, and serves as a
// display mask and a format pattern; its first eight bytes, as a double, through every writer.

#include "core/format.h"
#include "fuzzing.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// What FloatToStr writes, ParseNumber reads, and writing that again gives the same text.
void CheckReadsBack(double value)
{
    const QString text = FloatToStr(value);
    if (!std::isfinite(value))
        return;
    const auto read = ParseNumber(text);
    FUZZ_CHECK(read.has_value());
    FUZZ_CHECK(FloatToStr(*read) == text);
}

void Write(const QString& maskOrPattern, double value, qint64 whole)
{
    FormatFloat(maskOrPattern, value);
    Format(maskOrPattern, value, whole, QStringLiteral("texto"));
    Format(maskOrPattern, whole, value);
    for (int decimals : {0, 2, 31, -1})
        ZeroPad(12, decimals, value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    if (const auto number = ParseNumber(text)) {
        FUZZ_CHECK(std::isfinite(*number));
        CheckReadsBack(*number);
        Write(text, *number, 0);
    }
    if (const auto integer = ParseInteger(text)) {
        FUZZ_CHECK(ParseInteger(QString::number(*integer)) == *integer);
        // A whole number is a number too, of the same value.
        FUZZ_CHECK(ParseNumber(text) == double(*integer));
        Write(text, 0.5, *integer);
    }
    if (const auto date = ParseDate(text)) {
        FUZZ_CHECK(date->isValid());
        FUZZ_CHECK(DateText(*date) == Trim(text));
    }

    using limits = std::numeric_limits<double>;
    for (double value : {1234.5678, -0.5, 0.0, limits::max(), limits::denorm_min(), limits::quiet_NaN()})
        Write(text, value, -1);
    if (size >= sizeof(double)) {
        double real = 0;
        qint64 whole = 0;
        std::memcpy(&real, data, sizeof real);
        std::memcpy(&whole, data, sizeof whole);
        CheckReadsBack(real);
        Write(text, real, whole);
    }
    return 0;
}
