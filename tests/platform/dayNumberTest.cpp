/*
 * Pins the conversion between dates and times and a day number in which 30.12.1899 is 0 and the
 * time of day is a fraction. Known values fix the scale, and the other tests cover a skipped local
 * hour, days before zero, rounding and whole minutes.
 */
#include "platform/text/dayNumber.h"

#include <gtest/gtest.h>

namespace {

TEST(DayNumber, KnownDates)
{
    struct Case {
        QDate date;
        int day;
    };
    const Case cases[] = {
        {{1899, 12, 30}, 0},   {{1899, 12, 31}, 1},    {{1900, 1, 1}, 2},    {{1970, 1, 1}, 25569},
        {{2000, 1, 1}, 36526}, {{2024, 2, 29}, 45351}, {{1899, 12, 29}, -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(text::dayNumber(c.date), c.day) << c.date.toString().toStdString();
        EXPECT_EQ(text::dateOfDay(c.day), c.date);
    }
}

TEST(DayNumber, TimeIsTheFractionWithoutLocalTime)
{
    // 31.03.2024 02:30 does not exist in Central European local time; as a day number it must.
    QDateTime dt(QDate(2024, 3, 31), QTime(2, 30));
    double days = text::dateTimeToDays(dt);
    // 02:30 is 150 of the day's 1440 minutes.
    EXPECT_DOUBLE_EQ(days, 45382 + 150.0 / 1440.0);
    EXPECT_EQ(text::daysToDateTime(days).time(), QTime(2, 30));
    EXPECT_EQ(text::daysToDateTime(days).date(), QDate(2024, 3, 31));
}

TEST(DayNumber, NegativeDaysKeepAPositiveFraction)
{
    // The whole part -1 gives 29.12.1899, and the quarter counts forward from its midnight to
    // 06:00.
    QDateTime dt = text::daysToDateTime(-1.25);
    EXPECT_EQ(dt.date(), QDate(1899, 12, 29));
    EXPECT_EQ(dt.time(), QTime(6, 0));
    EXPECT_DOUBLE_EQ(text::dateTimeToDays(dt), -1.25);
}

TEST(DayNumber, MillisecondRoundingCarriesIntoTheNextDay)
{
    // 0.2 ms before midnight rounds to a full day, which must carry into the date.
    double almost = 45000 + (86400000.0 - 0.2) / 86400000.0;
    EXPECT_EQ(text::daysToDateTime(almost), QDateTime(text::dateOfDay(45001), QTime(0, 0)));
    // Before day zero the fraction still counts forward from the whole day: the end of 29.12.1899 is 30.12.1899.
    double almostNegative = -1 - (86400000.0 - 0.2) / 86400000.0;
    EXPECT_EQ(text::daysToDateTime(almostNegative), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(text::daysToMinutes(almostNegative), 0);
}

TEST(DayNumber, MinutesFloorAcrossZero)
{
    // Minutes run evenly through zero while the fraction does not: -60 is day -1 plus 1380
    // minutes, hence -1 - 1380/1440.
    const std::pair<qint64, double> cases[] = {
        {0, 0.0}, {1, 1.0 / 1440}, {1440, 1.0}, {-1080, -1.25}, {-60, -1.0 - 1380.0 / 1440}, {-1440, -1.0},
    };
    for (auto [minutes, days] : cases) {
        EXPECT_DOUBLE_EQ(text::minutesToDays(minutes), days) << minutes;
        EXPECT_EQ(text::daysToMinutes(days), minutes) << minutes;
    }
}

} // namespace
