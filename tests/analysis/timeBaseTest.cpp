#include "analysis/core/timeBase.h"
#include "analysis/core/analysisViews.h"
#include "analysis/core/dayClock.h"
#include "analysis/core/minuteArithmetic.h"
#include "platform/text/dayNumber.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace analysis;

namespace {

int day(int y, int m, int d) { return text::dayNumber(QDate(y, m, d)); }

TEST(TimeBase, MondayOnOrBeforeFourteenDaysEarlierForEveryWeekday)
{
    // D1 from Monday 18.03.2024 to Sunday 24.03.2024: always Monday 04.03.2024.
    for (int offset = 0; offset < 7; ++offset) {
        const int d1 = day(2024, 3, 18) + offset;
        EXPECT_EQ(timeBaseDay(d1), day(2024, 3, 4)) << "weekday " << offset + 1;
        EXPECT_EQ(timeBaseDay(d1 + 0.75), day(2024, 3, 4)) << "the time of D1 does not count";
        EXPECT_EQ(d1 - timeBaseDay(d1), 14 + offset);
    }
    // Across the change to summer time (31.03.2024) and a year end.
    EXPECT_EQ(timeBaseDay(day(2024, 4, 1)), day(2024, 3, 18));
    EXPECT_EQ(timeBaseDay(day(2025, 1, 1)), day(2024, 12, 16));
}

TEST(TimeBase, HorizonIsTheSundayOnOrAfterTwoDaysAfterD2)
{
    struct Case {
        int d2;
        int horizon;
    };
    const Case cases[] = {
        {day(2024, 3, 21), day(2024, 3, 24)}, // Thursday: Saturday moved to Sunday
        {day(2024, 3, 22), day(2024, 3, 24)}, // Friday: Sunday itself
        {day(2024, 3, 23), day(2024, 3, 31)}, // Saturday: the following week's Sunday
        {day(2024, 3, 24), day(2024, 3, 31)}, // Sunday
    };
    for (const Case &c : cases) {
        EXPECT_EQ(horizonDay(c.d2 + 0.5), c.horizon) << text::dateOfDay(c.d2).toString().toStdString();
        EXPECT_EQ(dayOfWeek(c.horizon), 7);
    }
    const int base = day(2024, 3, 4);
    EXPECT_EQ(horizonMinute(DayClock(base), day(2024, 3, 24)), 20 * 1440);
}

TEST(TimeBase, LoadStartIsSixteenWeeksEarlier)
{
    const int base = day(2024, 3, 4);
    EXPECT_EQ(loadStartDay(base), base - 112);
    EXPECT_EQ(dayOfWeek(loadStartDay(base)), 1);
}

TEST(MinuteArithmetic, NegativeMinutesLieOnTheDayBefore)
{
    EXPECT_EQ(dayOfMinute(-840), -1);
    EXPECT_EQ(minuteOfDay(-840), 600);
    EXPECT_EQ(dayOfMinute(-1440), -1);
    EXPECT_EQ(minuteOfDay(-1440), 0);
    EXPECT_EQ(dayOfMinute(-1441), -2);
    EXPECT_EQ(dayOfMinute(1439), 0);
    EXPECT_EQ(dayOfMinute(1440), 1);
    EXPECT_EQ(floorDiv(-10081, 10080), -2);
    EXPECT_EQ(hourMinuteText(1440), QStringLiteral("00:00"));
    EXPECT_EQ(hourMinuteText(-840), QStringLiteral("10:00"));
    EXPECT_EQ(hourMinuteText(20 * 1440 + 605), QStringLiteral("10:05"));
    EXPECT_EQ(dayOfWeek(day(2024, 3, 4)), 1);
    EXPECT_EQ(dayOfWeek(day(2024, 3, 10)), 7);
    EXPECT_EQ(dayOfWeek(0), 6); // 30.12.1899 was a Saturday
}

TEST(MinuteArithmetic, MomentsAreNeverShiftedBySummerTime)
{
    // 31.03.2024 02:30 does not exist in local time; minutes from a base before it must still show it.
    const int base = day(2024, 3, 25);
    EXPECT_EQ(momentText(base, 6 * 1440 + 150), QStringLiteral("31.03.2024 02:30"));
    EXPECT_EQ(dayText(day(2024, 10, 27), true), QStringLiteral("27.10.2024."));
}

} // namespace

namespace {

// Weeks of zone +1 (the import's summer time) around each change: the Sunday is day index 6.
const int kSpringWeek = day(2024, 3, 25);
const int kAutumnWeek = day(2024, 10, 21);

TEST(DayClock, TheDaysOfTheClockChangesHave23And25Hours)
{
    const DayClock spring(kSpringWeek, 1), autumn(kAutumnWeek, 1);
    EXPECT_EQ(spring.dayStart(6), 6 * 1440);
    EXPECT_EQ(spring.dayLength(5), 1440);
    EXPECT_EQ(spring.dayLength(6), 1380);
    EXPECT_EQ(spring.dayStart(7), 7 * 1440 - 60);
    EXPECT_EQ(spring.weekStart(2), 7 * 1440 - 60);
    EXPECT_EQ(spring.dayOf(7 * 1440 - 61), 6);
    EXPECT_EQ(spring.dayOf(7 * 1440 - 60), 7);
    EXPECT_EQ(spring.weekOf(7 * 1440 - 61), 1);
    EXPECT_EQ(spring.weekOf(7 * 1440 - 60), 2);
    EXPECT_EQ(autumn.dayLength(6), 1500);
    EXPECT_EQ(autumn.dayStart(7), 7 * 1440 + 60);
    EXPECT_EQ(autumn.dayOf(7 * 1440 + 59), 6);
    // Summer all along, and a time base in summer: days of 24 hours.
    EXPECT_EQ(DayClock(day(2024, 7, 1), 1).dayStart(14), 14 * 1440);
    // Without a zone: no change at all.
    EXPECT_EQ(DayClock(kSpringWeek).dayLength(6), 1440);
    EXPECT_FALSE(DayClock(kSpringWeek).hasClockChanges());
}

TEST(DayClock, LocalTimesGoOnRealTimeAndBack)
{
    struct Case {
        const char *name;
        int week;
        int clock;               // minute of the Sunday on the local clock
        std::optional<int> zone; // the offset the record was stored in
        qint64 real;             // minutes after the Sunday's 00:00
        const char *shown;
    };
    const Case cases[] = {
        {"spring, before the change", kSpringWeek, 119, std::nullopt, 119, "01:59"},
        {"spring, the change", kSpringWeek, 120, 1, 120, "03:00"},
        {"spring, the skipped hour", kSpringWeek, 150, std::nullopt, 120, "03:00"},
        {"spring, after the change", kSpringWeek, 180, 2, 120, "03:00"},
        {"spring, evening", kSpringWeek, 1200, 2, 1140, "20:00"},
        {"spring, next midnight", kSpringWeek, 1440, 2, 1380, "00:00"},
        {"autumn, summer time", kAutumnWeek, 150, 2, 150, "02:30"},
        {"autumn, the hour again", kAutumnWeek, 150, 1, 210, "02:30"},
        {"autumn, unknown pass: the first", kAutumnWeek, 150, std::nullopt, 150, "02:30"},
        {"autumn, after the change", kAutumnWeek, 240, std::nullopt, 300, "04:00"},
        {"autumn, next midnight", kAutumnWeek, 1440, 1, 1500, "00:00"},
        {"a zone the day cannot have", kSpringWeek, 1200, 5, 1140, "20:00"},
    };
    for (const Case &c : cases) {
        const DayClock days(c.week, 1);
        const qint64 minute = days.fromClock(6, c.clock, c.zone);
        EXPECT_EQ(minute - days.dayStart(6), c.real) << c.name;
        EXPECT_EQ(days.clockText(minute), QString::fromLatin1(c.shown)) << c.name;
    }
    const DayClock autumn(kAutumnWeek, 1);
    EXPECT_EQ(autumn.clockMinuteIn(6, autumn.dayStart(7)), 1440);
    EXPECT_EQ(autumn.momentText(autumn.dayStart(6) + 210), QStringLiteral("27.10.2024 02:30"));
    EXPECT_EQ(DayClock(kSpringWeek, 1).momentText(7 * 1440 - 60), QStringLiteral("01.04.2024 00:00"));
}

// The day chart of a clock-change Sunday runs as long as the day: its rows lie on the day's real-time axis one
// after the other (the repeated hour after its first pass, no gap for the skipped one) and sum to the intervals'
// real length; the axis names the change and the shift. A day of one offset keeps its 24 hours and clock rows.
TEST(DayClock, TheDayChartOfAClockChangeRunsOnItsOwnAxis)
{
    const int summerWeek = day(2024, 7, 1);
    struct Piece {
        qint64 to; // real minutes from the Sunday's 00:00; each piece starts where the one before ended
        int activity;
    };
    const struct {
        const char *name;
        int week;
        std::vector<Piece> pieces;
        DayAxis axis;
        QStringList rows;
    } cases[] = {
        {"spring, rest 00:00-04:00 over the change",
         kSpringWeek,
         {{180, Rest}, {1380, OtherWork}},
         {1380, 120, -60},
         {"0||180||0||0||0", "180||1380||2||0||0"}},
        {"autumn, rest 00:00-03:17 over the change",
         kAutumnWeek,
         {{257, Rest}, {1500, OtherWork}},
         {1500, 180, 60},
         {"0||257||0||0||0", "257||1500||2||0||0"}},
        {"autumn, driving 02:30 (+2) to 02:30 (+1), the repeated hour's two passes",
         kAutumnWeek,
         {{150, Rest}, {210, Driving}, {240, Availability}, {1500, OtherWork}},
         {1500, 180, 60},
         {"0||150||0||0||0", "150||210||3||0||0", "210||240||1||0||0", "240||1500||2||0||0"}},
        {"spring, work in the hour after the change",
         kSpringWeek,
         {{100, Rest}, {140, OtherWork}, {1380, Rest}},
         {1380, 120, -60},
         {"0||100||0||0||0", "100||140||2||0||0", "140||1380||0||0||0"}},
        {"summer, one offset all day",
         summerWeek,
         {{257, Rest}, {1440, OtherWork}},
         {},
         {"0||257||0||0||0", "257||1440||2||0||0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DayClock days(c.week, 1);
        const qint64 sunday = days.dayStart(6), monday = days.dayStart(7);
        std::vector<Interval> intervals;
        qint64 from = sunday, real = 0;
        for (const Piece &p : c.pieces) {
            intervals.push_back({from, sunday + p.to, p.activity, 0, 0});
            real += sunday + p.to - from;
            from = sunday + p.to;
        }
        ASSERT_EQ(from, monday) << "the case fills the day";
        const std::vector<DayListItem> items =
            BuildDayList(intervalLines(intervals, Generation::Y2015), Generation::Y2015, days, c.week + 6, true);
        ASSERT_EQ(items.size(), 1u);
        const DayListItem &sundayItem = items[0];
        EXPECT_EQ(sundayItem.axis, c.axis);
        EXPECT_EQ(sundayItem.axis.length, monday - sunday);
        EXPECT_EQ(sundayItem.rows, c.rows);
        qint64 all = 0, previousEnd = 0;
        for (const QString &row : sundayItem.rows) {
            const QStringList f = row.split(QStringLiteral("||"));
            const qint64 rowFrom = f[0].toLongLong(), rowTo = f[1].toLongLong();
            EXPECT_GE(rowFrom, previousEnd) << "no two rows overlap: " << row.toStdString();
            EXPECT_LE(rowFrom, rowTo) << row.toStdString();
            EXPECT_LE(rowTo, sundayItem.axis.length) << row.toStdString();
            all += rowTo - rowFrom;
            previousEnd = rowTo;
        }
        EXPECT_EQ(all, real);
        // The axis tells the clock: the day's last minute is 24:00, the first after the change the clock's.
        EXPECT_EQ(sundayItem.axis.clockMinute(sundayItem.axis.length), 1440);
    }
}

} // namespace
