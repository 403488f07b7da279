/*
 * Pins the texts the program writes and reads for numbers, whole numbers, dates and times, with a
 * decimal comma and day-first dates. Writing and reading are checked with fixed tables, and some
 * values are passed through both to show that they fit together. Reading functions return whether
 * the text was accepted and put the value in their last or second argument. The final test changes
 * the process-wide locale and puts it back.
 */
#include "platform/text/formats.h"
#include "platform/text/dayNumber.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Formats, FloatTextAsTheProgramWritesIt)
{
    // At most 15 significant digits are written, which turns 0.1 + 0.2 into 0,3. The exponent form
    // starts at 1E15 for large values and at 1E-5 for small ones, and negative zero loses its
    // sign.
    const std::pair<double, const char *> cases[] = {
        {0.5, "0,5"},
        {100, "100"},
        {1e20, "1E20"},
        {1.0 / 3, "0,333333333333333"},
        {-2.25, "-2,25"},
        {0, "0"},
        {-0.0, "0"},
        {1e-4, "0,0001"},
        {1e-5, "1E-5"},
        {1.5e-7, "1,5E-7"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {0.1 + 0.2, "0,3"},
        {2.0 / 3, "0,666666666666667"},
        {std::numeric_limits<double>::infinity(), "INF"},
    };
    for (auto [value, expected] : cases)
        EXPECT_EQ(text::formatFloat(value), QString::fromUtf8(expected)) << value;
}

TEST(Formats, FixedDecimalsRoundHalfAwayFromZero)
{
    struct Case {
        double value;
        int decimals;
        bool thousands;
        const char *expected;
    };
    // 0.125 is exact in binary, so it shows the rule for halves: 0,13 and -0,13. The double
    // nearest to 1.005 lies just below it and gives 1,00. A negative value that rounds to zero is
    // written without a minus.
    const Case cases[] = {
        {1234567.891, 2, true, "1.234.567,89"},
        {1234567.891, 2, false, "1234567,89"},
        {1234.5, 2, true, "1.234,50"},
        {999.996, 2, true, "1.000,00"},
        {999.995, 2, true, "1.000,00"},
        {1.005, 2, false, "1,00"},
        {0.125, 2, false, "0,13"},
        {-0.125, 2, false, "-0,13"},
        {-0.001, 2, false, "0,00"},
        {0, 2, true, "0,00"},
        {123456.785, 2, true, "123.456,79"},
        {100000, 0, true, "100.000"},
        {-1234567, 2, true, "-1.234.567,00"},
        {0.05, 1, false, "0,1"},
        {12345678901.23, 2, true, "12.345.678.901,23"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text::formatFixed(c.value, c.decimals, c.thousands), QString::fromUtf8(c.expected)) << c.value;
}

TEST(Formats, ParseFloatWithDecimalComma)
{
    const std::pair<const char *, double> good[] = {
        {"0,5", 0.5}, {" 12,25 ", 12.25}, {"-3", -3}, {"+1,5E3", 1500}, {",5", 0.5}, {"5,", 5}, {"1e-2", 0.01},
    };
    for (auto [textValue, expected] : good) {
        double v = 0;
        EXPECT_TRUE(text::parseFloat(QString::fromUtf8(textValue), v)) << textValue;
        EXPECT_DOUBLE_EQ(v, expected) << textValue;
    }
    // Grouping dots are refused, so a text from formatFixed with thousands cannot be read back by
    // parseFloat.
    for (const char *bad : {"", " ", "1.5", "1.234,5", "1,2,3", "abc", "1e", "nan", "inf", "12 3", "-", ","}) {
        double v = 0;
        EXPECT_FALSE(text::parseFloat(QString::fromUtf8(bad), v)) << bad;
    }
    double v = 0;
    // The optional last argument replaces the comma as decimal separator.
    EXPECT_TRUE(text::parseFloat(u"1.5", v, u'.'));
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_EQ(text::parseFloatDef(u"x", 7.5), 7.5);
}

TEST(Formats, ParseFloatReadsItsOwnOutput)
{
    for (double value : {0.1, 1.0 / 3, 1e20, 1e-7, -123.456, 6.02214076e23}) {
        double back = 0;
        ASSERT_TRUE(text::parseFloat(text::formatFloat(value), back)) << value;
        // The tolerance is relative, as 15 digits do not restore a value such as 1/3 exactly.
        EXPECT_NEAR(back, value, std::fabs(value) * 1e-14) << value;
    }
}

TEST(Formats, IntegersAsStoredInSettings)
{
    // Both $ and 0x start a hexadecimal number. Hex digits may fill all 32 bits, so $FFFFFFFF is
    // -1, whereas a decimal number beyond the int range is refused. Leading blanks are accepted,
    // trailing ones are not.
    const std::pair<const char *, int> good[] = {
        {"12", 12},
        {"-7", -7},
        {"+3", 3},
        {"  42", 42},
        {"$1F", 31},
        {"0x10", 16},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"$FFFFFFFF", -1},
        {"007", 7},
    };
    for (auto [textValue, expected] : good) {
        int v = 0;
        EXPECT_TRUE(text::parseInteger(QString::fromUtf8(textValue), v)) << textValue;
        EXPECT_EQ(v, expected) << textValue;
    }
    for (const char *bad : {"", " ", "12 ", "1,5", "abc", "2147483648", "-2147483649", "--1", "0x", "$", "1e3"}) {
        int v = 0;
        EXPECT_FALSE(text::parseInteger(QString::fromUtf8(bad), v)) << bad;
    }
    // The second argument is returned when the text is not a number.
    EXPECT_EQ(text::parseIntegerDef(u"x", -1977), -1977);
}

TEST(Formats, DatesAndTimes)
{
    EXPECT_EQ(text::formatShortDate(QDate(2024, 3, 5)), "05.03.2024.");
    EXPECT_EQ(text::formatLongDate(QDate(2024, 3, 5)), QString::fromUtf8("05.ožujak 2024."));
    EXPECT_EQ(text::formatLongDate(QDate(2021, 1, 31)), QString::fromUtf8("31.siječanj 2021."));
    EXPECT_EQ(text::formatTime(QTime(8, 5, 9)), "08:05:09");
    EXPECT_EQ(text::formatShortTime(QTime(8, 5, 9)), "08:05");
    EXPECT_EQ(text::formatShortDate(QDate()), "");

    const double day = text::dayNumber(QDate(2024, 3, 31));
    // A day number without a fraction is written as a date alone, with no midnight time.
    EXPECT_EQ(text::formatDateTime(day), "31.03.2024.");
    EXPECT_EQ(text::formatDateTime(day + 150.0 / 1440), "31.03.2024. 02:30:00");
    // The fraction is dropped, not rounded, so late evening still belongs to the same day.
    EXPECT_EQ(text::formatShortDate(day + 0.99), "31.03.2024.");
}

TEST(Formats, ParseDates)
{
    // Dates without a year are completed with the current one, so the expected value has to come
    // from the clock.
    const int thisYear = QDate::currentDate().year();
    struct Case {
        const char *text;
        QDate date;
    };
    const Case good[] = {
        {"05.03.2024.", {2024, 3, 5}}, {"5.3.2024", {2024, 3, 5}}, {" 29.02.2024. ", {2024, 2, 29}},
        {"5.3.", {thisYear, 3, 5}},    {"1.1.1900", {1900, 1, 1}},
    };
    for (const Case &c : good) {
        QDate d;
        EXPECT_TRUE(text::parseDate(QString::fromUtf8(c.text), d)) << c.text;
        EXPECT_EQ(d, c.date) << c.text;
    }
    QDate twoDigit;
    ASSERT_TRUE(text::parseDate(u"5.3.24", twoDigit));
    EXPECT_EQ(twoDigit.year() % 100, 24);
    // The century is chosen near today, so the test allows 50 years either way instead of naming a
    // year.
    EXPECT_LE(std::abs(twoDigit.year() - thisYear), 50);
    for (const char *bad : {"", "31.02.2024.", "5", "a.b.c", "5.3.2024.1", "5/3/2024", "32.1.2024"}) {
        QDate d;
        EXPECT_FALSE(text::parseDate(QString::fromUtf8(bad), d)) << bad;
    }
}

TEST(Formats, ParseTimesAndDateTimes)
{
    QTime t;
    ASSERT_TRUE(text::parseTime(u"8:05", t));
    EXPECT_EQ(t, QTime(8, 5));
    ASSERT_TRUE(text::parseTime(u"23:59:59", t));
    EXPECT_EQ(t, QTime(23, 59, 59));
    // The day ends at 23:59:59; 24:00 is not another way to write midnight.
    for (const char16_t *bad : {u"24:00", u"8", u"8:60", u"8:5:5:5", u"x:10", u"8:123"})
        EXPECT_FALSE(text::parseTime(bad, t)) << QString::fromUtf16(bad).toStdString();

    double days = 0;
    ASSERT_TRUE(text::parseDateTime(u"31.03.2024. 02:30:00", days));
    EXPECT_EQ(text::formatDateTime(days), "31.03.2024. 02:30:00");
    // A date alone reads as its midnight, the whole day number.
    ASSERT_TRUE(text::parseDateTime(u"31.03.2024.", days));
    EXPECT_EQ(days, text::dayNumber(QDate(2024, 3, 31)));
    // A bad time refuses the whole text; the date is not accepted on its own.
    EXPECT_FALSE(text::parseDateTime(u"31.03.2024. 25:00", days));
}

TEST(Formats, ProcessFormatsGiveWidgetsADecimalComma)
{
    // Keeps the default locale for the restore at the end, so later tests in this process are not
    // affected. The checks between are EXPECT, which continue after a failure; an ASSERT would
    // return before the restore.
    QLocale before;
    text::installProcessFormats();
    EXPECT_EQ(QLocale().decimalPoint(), ",");
    EXPECT_EQ(QLocale().groupSeparator(), ".");
    EXPECT_EQ(QLocale().toString(2.5, 'f', 1), "2,5");
    QLocale::setDefault(before);
}

} // namespace
