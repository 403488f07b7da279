#include "analysis/core/timeBase.h"
#include "analysis/core/minuteArithmetic.h"
#include "platform/text/dayNumber.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(horizonMinute(base, day(2024, 3, 24)), 20 * 1440);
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
