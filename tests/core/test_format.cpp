/*
 * Checks the text formatting and parsing helpers against table rows: printf-style patterns with a
 * decimal comma and point thousands, number masks, a 15-digit text for reals, zero-padded fields,
 * clock and date texts, and parsers that return an empty optional for text they reject. Data
 * functions fill QTest columns, and the data-driven slots fetch one row and compare a single
 * call's result. toArgs turns the QVariant arguments of a row into FormatArg values, so one row
 * can mix integers, reals and texts. floatToStrReadsBack ties FloatToStr and ParseNumber together
 * by writing, reading and writing again.
 */
#include "core/format.h"
#include "support/stricttest.h"

#include <QTest>
#include <cmath>
#include <limits>

namespace {

// Table arguments travel as QVariants: integers, reals or texts.
QList<FormatArg> toArgs(const QVariantList& values)
{
    QList<FormatArg> args;
    for (const QVariant& v : values) {
        // Only Double and QString are kept as such. Every other type, the table's ints included,
        // goes through toLongLong, so a row's 5 reaches the formatter as a 64-bit integer.
        if (v.typeId() == QMetaType::Double)
            args.append(FormatArg(v.toDouble()));
        else if (v.typeId() == QMetaType::QString)
            args.append(FormatArg(v.toString()));
        else
            args.append(FormatArg(v.toLongLong()));
    }
    return args;
}

} // namespace

class TestFormat : public StrictTest
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void formatVariadic();
    void formatFloat_data();
    void formatFloat();
    void floatToStr_data();
    void floatToStr();
    void floatToStrReadsBack_data();
    void floatToStrReadsBack();
    void zeroPad_data();
    void zeroPad();
    void clockText();
    void dateText();
    void parseDate_data();
    void parseDate();
    void parseNumber_data();
    void parseNumber();
    void parseInteger_data();
    void parseInteger();
    void trim();
};

void TestFormat::format_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("expected");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // On %d, width pads with blanks and precision with zeros. Both are minimums, so the rows with
    // wider values stay whole.
    QTest::newRow("%2.2d pads digits") << "%2.2d" << QVariantList{5} << "05";
    QTest::newRow("%2.2d wider value") << "%2.2d" << QVariantList{123} << "123";
    QTest::newRow("%4.4d") << "%4.4d" << QVariantList{12} << "0012";
    QTest::newRow("%6.6d") << "%6.6d" << QVariantList{42} << "000042";
    QTest::newRow("%3d pads blanks") << "%3d" << QVariantList{7} << "  7";
    QTest::newRow("%4d wider value") << "%4d" << QVariantList{12345} << "12345";
    // Precision counts the digits after the sign: -5 at .3 gives -005.
    QTest::newRow("%.3d negative") << "%.3d" << QVariantList{-5} << "-005";
    QTest::newRow("%-4d left") << "%-4d|" << QVariantList{7} << "7   |";
    QTest::newRow("%6.2f") << "%6.2f" << QVariantList{3.14159} << "  3,14";
    // Rounding follows the stored binary value. 2,675 is held just below the half and rounds down,
    // while 0,125, 2,25 and 2,5 are exact halves and round away from zero, negatives included.
    QTest::newRow("%6.2f below half") << "%6.2f" << QVariantList{2.675} << "  2,67";
    QTest::newRow("%6.2f exact half") << "%6.2f" << QVariantList{0.125} << "  0,13";
    QTest::newRow("%6.2f exact half negative") << "%6.2f" << QVariantList{-0.125} << " -0,13";
    QTest::newRow("%4.1f exact half") << "%4.1f" << QVariantList{2.25} << " 2,3";
    // -0,04 rounds to zero and is printed without a minus sign.
    QTest::newRow("%6.1f rounds to zero") << "%6.1f" << QVariantList{-0.04} << "   0,0";
    // 99,96 carries into a third integer digit and fills the width of 6 as 100,0 after one blank.
    QTest::newRow("%6.1f carry") << "%6.1f" << QVariantList{99.96} << " 100,0";
    QTest::newRow("%10.6f") << "%10.6f" << QVariantList{0.027} << "  0,027000";
    QTest::newRow("%8.4f") << "%8.4f" << QVariantList{1.0} << "  1,0000";
    QTest::newRow("%6.0f exact half") << "%6.0f" << QVariantList{2.5} << "     3";
    // %f takes an integer argument, and %f without a precision gives two decimals.
    QTest::newRow("%6.0f integer argument") << "%6.0f" << QVariantList{123} << "   123";
    QTest::newRow("%f default decimals") << "%f" << QVariantList{1.5} << "1,50";
    // The width is a minimum, so 123456,8 simply overruns 5.
    QTest::newRow("%5.1f large") << "%5.1f" << QVariantList{123456.78} << "123456,8";
    // %n groups thousands with points and gives two decimals when no precision is given.
    QTest::newRow("%6.5n") << "%6.5n" << QVariantList{10.0} << "10,00000";
    QTest::newRow("%7.4n thousands") << "%7.4n" << QVariantList{1234.5} << "1.234,5000";
    QTest::newRow("%n millions") << "%n" << QVariantList{-1234567.891} << "-1.234.567,89";
    QTest::newRow("%2.2x ") << "%2.2x " << QVariantList{10} << "0a ";
    QTest::newRow("%2.2x byte") << "%2.2x" << QVariantList{255} << "ff";
    QTest::newRow("%X upper") << "%X" << QVariantList{255} << "FF";
    // A negative integer prints in hex as its 32-bit two's complement, so -1 gives ffffffff.
    QTest::newRow("%x negative") << "%x" << QVariantList{-1} << "ffffffff";
    QTest::newRow("%s") << "[%s]" << QVariantList{QStringLiteral("Versão")} << "[Versão]";
    QTest::newRow("%5s") << "%5s|" << QVariantList{QStringLiteral("ab")} << "   ab|";
    QTest::newRow("%.2s") << "%.2s" << QVariantList{QStringLiteral("abc")} << "ab";
    QTest::newRow("several") << "%6.6d - %s - %4.1f" << QVariantList{3, QStringLiteral("x"), 1.25}
                             << "000003 - x -  1,3";
    QTest::newRow("percent") << "100%%" << QVariantList{} << "100%";
    // A directive with no argument, or with an argument of the wrong kind (a real for %d, a text
    // for %f), is copied out unchanged. An unknown type letter is copied too but doesn't use up
    // the argument, which goes to the next %d.
    QTest::newRow("missing argument") << "a%db" << QVariantList{} << "a%db";
    QTest::newRow("real for %d") << "%3d" << QVariantList{1.5} << "%3d";
    QTest::newRow("text for %f") << "%6.2f" << QVariantList{QStringLiteral("x")} << "%6.2f";
    QTest::newRow("unknown type") << "%q %d" << QVariantList{4} << "%q 4";
    // NaN prints as NAN, right-aligned in the width.
    QTest::newRow("not a number") << "%6.2f" << QVariantList{nan} << "   NAN";
}

void TestFormat::format()
{
    QFETCH(QString, pattern);
    QFETCH(QVariantList, args);
    QFETCH(QString, expected);
    QCOMPARE(FormatArgs(pattern, toArgs(args)), expected);
}

void TestFormat::formatVariadic()
{
    const quint8 byte = 0xc0;
    // The variadic form takes bytes, unsigned values, floats and C strings. 0xc0 as %2.2x gives
    // c0, and 1.5f as %6.2f gives 1,50 after two blanks. A pattern without directives comes back
    // unchanged.
    QCOMPARE(Format("%2.2x %3d %6.2f %s", byte, 12u, 1.5f, "é"), QStringLiteral("c0  12   1,50 é"));
    QCOMPARE(Format("sem argumentos"), QStringLiteral("sem argumentos"));
}

void TestFormat::formatFloat_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // In a mask, 0 is a digit that is always shown and # a digit shown only when significant. A
    // comma asks for point thousands, a point asks for the decimal comma, and a quoted part is
    // copied as it stands.
    QTest::newRow("##0.0") << "##0.0" << 5.0 << "5,0";
    QTest::newRow("##0.0 rounds") << "##0.0" << 123.45 << "123,5";
    QTest::newRow("##0.0 small") << "##0.0" << 0.05 << "0,1";
    // -0,001 rounds to 0,00 and loses its sign.
    QTest::newRow("##0.00 negative zero") << "##0.00" << -0.001 << "0,00";
    QTest::newRow("#00") << "#00" << 7.0 << "07";
    QTest::newRow("#00 wider") << "#00" << 123.0 << "123";
    QTest::newRow("#0 exact half") << "#0" << 2.5 << "3";
    QTest::newRow("###0 zero") << "###0" << 0.0 << "0";
    QTest::newRow("####0 more digits") << "####0" << 12345678.0 << "12345678";
    // 1,005 is stored just below the half, so it rounds down to 1,00.
    QTest::newRow("0.00 below half") << "0.00" << 1.005 << "1,00";
    QTest::newRow("0.000") << "0.000" << 0.0275 << "0,028";
    QTest::newRow("#0.000 negative") << "#0.000" << -1.5 << "-1,500";
    QTest::newRow("#,##0.00") << "#,##0.00" << 1234567.5 << "1.234.567,50";
    QTest::newRow("#,##0.00 small") << "#,##0.00" << 12.0 << "12,00";
    // With only optional decimals and none of them significant, the comma is dropped too.
    QTest::newRow("0.## drops point") << "0.##" << 1.0 << "1";
    QTest::newRow("0.## keeps digit") << "0.##" << 1.5 << "1,5";
    // A lone # shows nothing for zero, while ###0 keeps one digit.
    QTest::newRow("# of zero") << "#" << 0.0 << "";
    QTest::newRow("literal suffix") << "0.0 \"km\"" << 12.34 << "12,3 km";
    // An empty mask falls back to the plain text of the value, 1,5.
    QTest::newRow("empty mask") << "" << 1.5 << "1,5";
    // Decimals are capped at 30, shown ones ('0') as well as optional ones ('#').
    QTest::newRow("35 shown decimals") << "0." + QString(35, u'0') << 1.5 << "1,5" + QString(29, u'0');
    QTest::newRow("35 optional decimals") << "0." + QString(35, u'#') << 1.5 << "1,5";
}

void TestFormat::formatFloat()
{
    QFETCH(QString, mask);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatFloat(mask, value), expected);
}

void TestFormat::floatToStr_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // FloatToStr gives at most 15 significant digits, a decimal comma and no trailing zeros. 0,1 +
    // 0,2 shows as 0,3 because the binary tail lies past the 15th digit.
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("integer") << 100.0 << "100";
    QTest::newRow("fraction") << 1.5 << "1,5";
    QTest::newRow("negative") << -2.25 << "-2,25";
    QTest::newRow("binary noise hidden") << 0.1 + 0.2 << "0,3";
    QTest::newRow("one third") << 1.0 / 3 << "0,333333333333333";
    QTest::newRow("two thirds") << 2.0 / 3 << "0,666666666666667";
    QTest::newRow("0.0001 fixed") << 0.0001 << "0,0001";
    // Below 0,0001 and from 1E15 up the text takes an exponent: a bare E, with no plus sign and no
    // leading zeros.
    QTest::newRow("1E-5") << 1e-5 << "1E-5";
    QTest::newRow("1,5E-7") << 1.5e-7 << "1,5E-7";
    QTest::newRow("-1E-10") << -1e-10 << "-1E-10";
    QTest::newRow("15 digits fixed") << 123456789012345.0 << "123456789012345";
    QTest::newRow("1E15") << 1e15 << "1E15";
    QTest::newRow("1E20") << 1e20 << "1E20";
    // The 16th digit rounds exact halves away from zero, and 999999999999999,5 carries all the way
    // to 1E15.
    QTest::newRow("exact half away") << 100000000000000.5 << "100000000000001";
    QTest::newRow("carry to 1E15") << 999999999999999.5 << "1E15";
    QTest::newRow("infinity") << -std::numeric_limits<double>::infinity() << "-INF";
    // Rounding up to 15 digits would pass the largest double; the text stays within the range.
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << "1,79769313486231E308";
    // Infinities print as INF with their sign.
    QTest::newRow("most negative double") << std::numeric_limits<double>::lowest() << "-1,79769313486231E308";
}

void TestFormat::floatToStr()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(FloatToStr(value), expected);
}

void TestFormat::floatToStrReadsBack_data()
{
    using limits = std::numeric_limits<double>;
    QTest::addColumn<double>("value");

    QTest::newRow("largest") << limits::max();
    QTest::newRow("most negative") << limits::lowest();
    QTest::newRow("just below the largest") << std::nextafter(limits::max(), 0.0);
    // Each of these rows must give a text that ParseNumber accepts, at both ends of the double
    // range and at the subnormal bottom.
    QTest::newRow("last that rounds down") << 1.797693134862314e308;
    QTest::newRow("smallest normal") << limits::min();
    QTest::newRow("smallest subnormal") << limits::denorm_min();
    QTest::newRow("one third") << 1.0 / 3;
    QTest::newRow("calibration index") << 0.027;
}

// A setting written with FloatToStr reads back with ParseNumber, and writing what was read gives
// the same text.
void TestFormat::floatToStrReadsBack()
{
    // Texts are compared, not values, since 15 digits don't keep every bit: 1/3 reads back as a
    // different double but writes the same text.
    QFETCH(double, value);
    const QString text = FloatToStr(value);
    const auto read = ParseNumber(text);
    QVERIFY2(read.has_value(), qPrintable(text));
    QCOMPARE(FloatToStr(*read), text);
}

void TestFormat::zeroPad_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // The result is exactly width characters. Zeros fill on the left, and only the rightmost
    // characters are kept when the text is longer. So 123 in width 2 gives 23, and 1.234 in width
    // 4 gives .234, the thousands point counting as a character.
    QTest::newRow("7") << 2 << 0 << 7.0 << "07";
    QTest::newRow("123 loses leading digit") << 2 << 0 << 123.0 << "23";
    QTest::newRow("zero") << 2 << 0 << 0.0 << "00";
    QTest::newRow("width 3") << 3 << 0 << 5.0 << "005";
    // Rounding to the decimals comes before the cut, so 9,6 becomes 10 and 2,25 with one decimal
    // becomes 2,3.
    QTest::newRow("rounds up") << 2 << 0 << 9.6 << "10";
    QTest::newRow("decimals") << 4 << 1 << 2.25 << "02,3";
    QTest::newRow("thousands") << 10 << 2 << 1234.5 << "001.234,50";
    QTest::newRow("thousands cut") << 4 << 0 << 1234.0 << ".234";
    QTest::newRow("width 0") << 0 << 0 << 5.0 << "";
}

void TestFormat::zeroPad()
{
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(ZeroPad(width, decimals, value), expected);
}

void TestFormat::clockText()
{
    // Seconds become h:mm:ss, with two-digit minutes and seconds. Hours grow past two digits, so
    // 100 hours is 100:00:00. The millisecond form adds three digits: 61001 ms is 00:01:01:001.
    QCOMPARE(ClockText(0), QStringLiteral("00:00:00"));
    QCOMPARE(ClockText(61), QStringLiteral("00:01:01"));
    QCOMPARE(ClockText(3600 + 59 * 60 + 59), QStringLiteral("01:59:59"));
    QCOMPARE(ClockText(100 * 3600), QStringLiteral("100:00:00"));
    QCOMPARE(ClockTextMs(61001), QStringLiteral("00:01:01:001"));
}

void TestFormat::dateText()
{
    // Dates print as dd/MM/yyyy, and an invalid date gives an empty string.
    QCOMPARE(DateText(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    QCOMPARE(DateText(QDate()), QString());
}

void TestFormat::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected"); // invalid: not a date

    // Only a two-digit day and month with a four-digit year, split by slashes, parse after blanks
    // are trimmed. The date must exist, so 29/02 depends on the leap year. An invalid QDate in the
    // table marks text that must be rejected.
    QTest::newRow("plain") << "05/03/2024" << QDate(2024, 3, 5);
    QTest::newRow("blanks around") << " 05/03/2024 " << QDate(2024, 3, 5);
    QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29);
    QTest::newRow("no leap day") << "29/02/2023" << QDate();
    QTest::newRow("31 February") << "31/02/2024" << QDate();
    QTest::newRow("month 13") << "01/13/2024" << QDate();
    QTest::newRow("short parts") << "5/3/2024" << QDate();
    QTest::newRow("two-digit year") << "05/03/24" << QDate();
    QTest::newRow("dashes") << "05-03-2024" << QDate();
    QTest::newRow("mask blanks") << "12/__/2000" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestFormat::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    const auto date = ParseDate(text);
    QCOMPARE(date.has_value(), expected.isValid());
    if (date)
        QCOMPARE(*date, expected);
}

void TestFormat::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("expected");

    // A comma is the only decimal separator, and a point is rejected, even as a thousands
    // separator. A sign, missing digits on one side of the comma and an exponent are allowed, but
    // a lone sign, a lone comma and an exponent without digits are not.
    QTest::newRow("comma") << "1,5" << true << 1.5;
    QTest::newRow("blanks around") << " 1,5 " << true << 1.5;
    QTest::newRow("integer") << "-2" << true << -2.0;
    QTest::newRow("plus sign") << "+3,25" << true << 3.25;
    QTest::newRow("no integer digits") << ",5" << true << 0.5;
    QTest::newRow("no decimals") << "5," << true << 5.0;
    QTest::newRow("six decimals") << "0,027000" << true << 0.027;
    QTest::newRow("exponent") << "1,5E3" << true << 1500.0;
    QTest::newRow("point") << "1.5" << false << 0.0;
    QTest::newRow("thousands") << "1.000,5" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks") << "   " << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("inner blank") << "1 5" << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
    QTest::newRow("comma alone") << "," << false << 0.0;
    QTest::newRow("exponent without digits") << "1E" << false << 0.0;
    // A value past the double range is rejected.
    QTest::newRow("overflow") << "1E999" << false << 0.0;
}

void TestFormat::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, expected);
    const auto value = ParseNumber(text);
    QCOMPARE(value.has_value(), isNumber);
    if (value)
        QCOMPARE(*value, expected);
}

void TestFormat::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<int>("expected");

    // Only the int range parses: -2147483648 is accepted, while 2147483648 and longer texts are
    // rejected, as is any comma.
    QTest::newRow("leading zero") << "05" << true << 5;
    QTest::newRow("blanks around") << " 42 " << true << 42;
    QTest::newRow("negative") << "-7" << true << -7;
    QTest::newRow("plus sign") << "+7" << true << 7;
    QTest::newRow("beyond a byte") << "300" << true << 300;
    QTest::newRow("int max") << "2147483647" << true << 2147483647;
    QTest::newRow("int min") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("beyond int") << "2147483648" << false << 0;
    QTest::newRow("huge") << "99999999999999999999999" << false << 0;
    QTest::newRow("decimal") << "1,5" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign alone") << "+" << false << 0;
    QTest::newRow("letter") << "x" << false << 0;
}

void TestFormat::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(int, expected);
    const auto value = ParseInteger(text);
    QCOMPARE(value.has_value(), isNumber);
    if (value)
        QCOMPARE(*value, expected);
}

void TestFormat::trim()
{
    // Blanks, tabs, CR and LF are removed from both ends while inner spaces stay, and an all-blank
    // text becomes empty.
    QCOMPARE(Trim(QStringLiteral("  a b \t\r\n")), QStringLiteral("a b"));
    QCOMPARE(Trim(QStringLiteral("   ")), QString());
    QCOMPARE(Trim(QStringLiteral("  2,50")), QStringLiteral("2,50"));
}

QTEST_APPLESS_MAIN(TestFormat)
#include "test_format.moc"
