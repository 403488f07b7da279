/*
 * Checks conversions between minutes, typed time texts, day numbers and Unix seconds, along with
 * spans, overlaps, month counts and the limits of summer time. Times are doubles counted in days,
 * so an hour is 1/24 and a minute 1/1440. Two helpers bridge the units: one builds such a value
 * from a calendar date, the other turns a time of day back into whole minutes for comparison.
 */
#include "platform/text/dayNumber.h"
#include "shell/core/commonFunctions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Rounding is needed because most minutes have no exact value as a fraction of a day; cutting off
// could turn 510 into 509.
int minuteOfDay(double timeOfDay) { return int(std::lround(timeOfDay * 1440)); }

double day(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return text::dateTimeToDays(QDate(y, m, d), QTime(h, min, s));
}

// Hours are not wrapped at 24. For negative input, hours and minutes each carry their own sign and
// get a leading 0 when below 10: -90 splits into -1 and -30 and gives "0-1:0-30".
TEST(Minutes, MinutesToHHMM)
{
    const std::pair<int, const char *> cases[] = {
        {0, "00:00"},     {5, "00:05"},      {605, "10:05"},   {1440, "24:00"},   {1500, "25:00"},
        {6000, "100:00"}, {10080, "168:00"}, {-30, "00:0-30"}, {-90, "0-1:0-30"}, {-600, "0-10:00"},
    };
    for (auto [minutes, expected] : cases)
        EXPECT_EQ(MinutesToHHMM(minutes), expected) << minutes;
}

// Here the sign stands once in front, so minus five minutes is "-00:05". Seconds are cut, not
// rounded: 59 minutes and 59 seconds stay "00:59".
TEST(Minutes, DurationToHHMMDropsSeconds)
{
    const std::pair<double, const char *> cases[] = {
        {0, "00:00"},
        {8.5 / 24, "08:30"},
        {1.0, "24:00"},
        {2.25, "54:00"},
        {(59 * 60 + 59) / 86400.0, "00:59"},
        {(9 * 3600 + 5 * 60 + 30) / 86400.0, "09:05"},
        {510.0 / 1440 - 30.0 / 1440, "08:00"},
        {-1.5, "-36:00"},
        {-(5.0 / 1440), "-00:05"},
    };
    for (auto [duration, expected] : cases)
        EXPECT_EQ(DurationToHHMM(duration), expected) << duration;
    // A difference of two times that lands a hair below the minute still shows that minute.
    EXPECT_EQ(DurationToHHMM(day(2024, 1, 1, 17, 0) - day(2024, 1, 1, 8, 30)), "08:30");
}

// The numeric value picks the rule. Below 24 the text means hours with a decimal comma, so "8,5"
// is 510 minutes; 1, -1 and values from 24 up are read by their digits alone. A dot is no decimal
// sign: "8.5" leaves the digits 85, which is 8:05 or 485 minutes.
TEST(Minutes, ParseTimeTextRules)
{
    struct Case {
        const char *text;
        int minute;
    };
    // Up to 59 the digits are plain minutes, so "1,0" is 10. From three digits on, the last two
    // are minutes and the ones before them hours: "25,5" becomes 255, or 2:55, which is 175. An
    // hour of 24 or more or a minute of 60 counts as 0: "1260" is 12:00, and "123456" is read from
    // 3456 and keeps only 56.
    const Case cases[] = {
        // hours with a fraction
        {"8,5", 510},
        {"7", 420},
        {"0", 0},
        {"23,75", 1425},
        {"2", 120},
        {"1,5", 90},
        {"23,99", 1439},
        {"0,125", 8},
        {"0,375", 22}, // halves to the even neighbour
        {" 8,5 ", 510},
        {"-0", 0},
        // 1, -1 and numbers of 24 and more go by their digits
        {"1", 1},
        {"-1", 1},
        {"1,0", 10},
        {"24", 24},
        {"45", 45},
        {"59", 59},
        {"25,5", 175},
        // empty
        {"", 0},
        {"   ", 0},
        // two digits of 60 and more: hour and minute
        {"85", 485},
        {"8.5", 485},
        {"60", 360},
        {"99", 549},
        // three and more digits
        {"830", 510},
        {"8:30", 510},
        {"12:45", 765},
        {"1260", 720},
        {"2400", 0},
        {"12345", 1425},
        {"0830", 510},
        {"8 h 30", 510},
        {"23:59", 1439},
        {"2460", 0},
        {"123456", 56},
    };
    for (const Case &c : cases)
        EXPECT_EQ(minuteOfDay(ParseTimeText(QString::fromUtf8(c.text))), c.minute) << c.text;
}

TEST(Minutes, ParseTimeTextConversionErrors)
{
    // Negative values other than -1 and -0 are refused. "8,999" fails because 0.999 of an hour
    // rounds to 60 minutes, which is not carried into the next hour; "23,995" fails the same way.
    for (const char *bad : {"abc", ":", "-5", "-0,5", "8,999", "-30", "23,995"}) {
        try {
            ParseTimeText(QString::fromUtf8(bad));
            ADD_FAILURE() << "no error for " << bad;
        } catch (const ConvertError &e) {
            // The message must quote the rejected text, so that the user sees which input was
            // meant.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(bad))) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8("nije ispravno vrijeme"))) << e.what();
        }
    }
}

// The order of the two times doesn't matter. Half minutes go to the even neighbour: 30 seconds
// give 0, while 90 and 150 seconds both give 2.
TEST(Minutes, RoundedMinuteSpanHalvesToEven)
{
    struct Case {
        double a, b;
        int minutes;
    };
    const Case cases[] = {
        {day(2024, 1, 1, 8, 0), day(2024, 1, 1, 9, 30), 90},
        {day(2024, 1, 1, 9, 30), day(2024, 1, 1, 8, 0), 90},
        {day(2024, 1, 1, 8, 0, 0), day(2024, 1, 1, 8, 0, 30), 0},
        {day(2024, 1, 1, 8, 0, 0), day(2024, 1, 1, 8, 1, 30), 2},
        {day(2024, 1, 1, 8, 0, 0), day(2024, 1, 1, 8, 2, 30), 2},
        {day(2024, 1, 1, 8, 0, 0), day(2024, 1, 1, 8, 0, 31), 1},
        {day(2024, 1, 1, 22, 0), day(2024, 1, 3, 6, 0), 1920},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RoundedMinuteSpan(c.a, c.b), c.minutes);
}

// An end before its start lies on the next day, and the window repeats daily: 23:00-01:00 is 1380
// to 1500 and meets the window 00:00-05:00 at 1440, which gives 60. Both parts of a window count,
// so a full day against 22:00-06:00 gives 360 + 120 = 480. Equal ends are empty, except that a
// span of 0 to 0 is the whole day.
TEST(Minutes, OverlapMinutesWithWindowsPassingMidnight)
{
    struct Case {
        int from, to, windowFrom, windowTo, minutes;
    };
    const Case cases[] = {
        {1380, 60, 0, 300, 60},                          // 23:00-01:00 against 00:00-05:00
        {1380, 60, 1320, 360, 120},                      // against 22:00-06:00
        {600, 600, 0, 300, 0},      {0, 0, 0, 300, 300}, // the whole day
        {0, 1440, 1320, 360, 480},  {240, 480, 0, 300, 60},  {1200, 1440, 1320, 360, 120},
        {300, 1320, 1320, 360, 60}, {100, 200, 0, 0, 0}, // equal ends count nothing
        {100, 200, 150, 150, 0},    {100, 200, 50, 150, 50}, {0, 0, 1320, 360, 480},
        {1400, 20, 1320, 360, 60},  {0, 0, 0, 1440, 0}, // 00:00 counts as 24:00: an empty window
    };
    for (const Case &c : cases)
        EXPECT_EQ(OverlapMinutes(c.from, c.to, c.windowFrom, c.windowTo), c.minutes)
            << c.from << "-" << c.to << " in " << c.windowFrom << "-" << c.windowTo;
}

// Days and times are ignored: 31 January to 1 February is one month, 3 to 30 March none. An
// earlier second date gives a negative count.
TEST(Dates, MonthsBetweenByYearAndMonth)
{
    struct Case {
        double from, to;
        int months;
    };
    const Case cases[] = {
        {day(2024, 1, 31), day(2024, 2, 1), 1},         {day(2024, 5, 1), day(2024, 2, 28), -3},
        {day(2023, 11, 15), day(2024, 2, 1), 3},        {day(2024, 1, 1), day(2023, 12, 31), -1},
        {day(2024, 3, 3), day(2024, 3, 30), 0},         {day(2020, 1, 1), day(2024, 1, 1), 48},
        {day(2023, 12, 1), day(2024, 1, 1, 23, 59), 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MonthsBetween(c.from, c.to), c.months) << c.from;
}

TEST(Dates, SummerTimeOnPublishedChangeDates)
{
    struct Case {
        int year;
        QDate start, end;
    };
    const Case cases[] = {
        {2024, {2024, 3, 31}, {2024, 10, 27}}, {2021, {2021, 3, 28}, {2021, 10, 31}},
        {2023, {2023, 3, 26}, {2023, 10, 29}}, {2019, {2019, 3, 31}, {2019, 10, 27}},
        {2026, {2026, 3, 29}, {2026, 10, 25}},
    };
    for (const Case &c : cases) {
        // Both values are filled by the call, for the year of the date passed as third argument;
        // the zeros make sure that the comparisons below see what the call wrote.
        double start = 0, end = 0;
        // The change is at 01:00 UTC of the last Sunday, not at the date's midnight.
        const double hour = 1.0 / 24, minute = hour / 60;
        EXPECT_TRUE(IsSummerTime(start, end, day(c.year, 6, 1)));
        EXPECT_DOUBLE_EQ(start, text::dayNumber(c.start) + hour);
        EXPECT_DOUBLE_EQ(end, text::dayNumber(c.end) + hour);
        EXPECT_FALSE(IsSummerTime(start, end, text::dayNumber(c.start))) << c.year;
        // The start belongs to summer time and the end doesn't: one minute before the start is
        // still winter, and the exact end is winter again.
        EXPECT_FALSE(IsSummerTime(start, end, text::dayNumber(c.start) + hour - minute)) << c.year;
        EXPECT_TRUE(IsSummerTime(start, end, text::dayNumber(c.start) + hour)) << c.year;
        EXPECT_TRUE(IsSummerTime(start, end, text::dayNumber(c.end))) << c.year;
        EXPECT_TRUE(IsSummerTime(start, end, text::dayNumber(c.end) + hour - minute)) << c.year;
        EXPECT_FALSE(IsSummerTime(start, end, text::dayNumber(c.end) + hour)) << c.year;
        EXPECT_FALSE(IsSummerTime(start, end, text::dayNumber(c.end) + 0.5)) << c.year;
        EXPECT_FALSE(IsSummerTime(start, end, day(c.year, 1, 15))) << c.year;
    }
}

TEST(Dates, UnixSecondsAsTachographTimes)
{
    EXPECT_DOUBLE_EQ(UnixSecondsToDateTime(0), day(1970, 1, 1));
    // This second is 01:00 UTC on the day summer time began in 2024. The result stays 01:00, so no
    // local offset is added.
    EXPECT_EQ(text::daysToDateTime(UnixSecondsToDateTime(1711846800)), QDateTime(QDate(2024, 3, 31), QTime(1, 0)));
    EXPECT_EQ(text::daysToDateTime(UnixSecondsToDateTime(-86400)), QDateTime(QDate(1969, 12, 31), QTime(0, 0)));
    // The largest signed 32-bit number of seconds must still convert exactly, down to the second.
    EXPECT_EQ(text::daysToDateTime(UnixSecondsToDateTime(2147483647)), QDateTime(QDate(2038, 1, 19), QTime(3, 14, 7)));
}

} // namespace
