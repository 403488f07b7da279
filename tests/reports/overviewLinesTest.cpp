// The overview report's lines: day lines, filler days, week lines and the period's totals.
#include "reports/core/overviewLines.h"

#include <gtest/gtest.h>

using namespace reports;

namespace {

// Times are minutes: 360 prints as 06:00, 1080 as 18:00, and their difference gives the 12:00
// field.
OverviewDay day(QDate date, double km = 0, int s4 = 0)
{
    OverviewDay d;
    d.date = date;
    d.km = km;
    d.m1 = 360;
    d.m2 = 1080;
    d.s1 = 600;
    d.s2 = 60;
    d.s3 = 120;
    d.s4 = s4;
    return d;
}

// Field 0 is the date on a day or filler line and "Tjedan:" on a week line, so the result shows
// the order of the lines without their values.
QStringList firstFields(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        out << l.section(QStringLiteral("||"), 0, 0);
    return out;
}

OverviewLineOptions options(bool fillDays, bool fillWeekDays, bool dropEmptyWeeks)
{
    OverviewLineOptions o;
    o.fillDays = fillDays;
    o.fillWeekDays = fillWeekDays;
    o.dropEmptyWeeks = dropEmptyWeeks;
    return o;
}

} // namespace

TEST(OverviewLines, DayAndWeekLinesAsTexts)
{
    OverviewDay d = day(QDate(2024, 3, 8), 100.5, 660);
    d.n1 = 30;
    // s4 of 660 minutes is 11 hours, so the day's speed is 100 / 11 = 9,09. The 13:00 near the end
    // is s3 plus s4, 120 + 660 minutes.
    const QStringList lines = DaySummaryLines({d}, true, options(false, false, true), SpeedKm::Truncated);
    ASSERT_EQ(lines.size(), 2);
    // The day's speed drops the fraction of the kilometres; the week's keeps it.
    EXPECT_EQ(lines[0], QStringLiteral("08.03.2024||pet||100,50||06:00||18:00||12:00||10:00||01:00||02:00||11:00||"
                                       "00:30||00:00||9,09||13:00||00:30"));
    // The week's speed is 100.5 / 11 = 9,14. The start and end fields hold a blank on a week line,
    // which keeps the later fields in their places.
    EXPECT_EQ(lines[1], QStringLiteral("Tjedan:||1 dana||100,50|| || ||12:00||10:00||01:00||02:00||11:00||00:30||"
                                       "00:00||9,14||13:00||00:30"));
    // The window's print rounds the kilometres instead: 100,5 -> 100 (halves to even), 101,5 -> 102.
    d.km = 101.5;
    // Field 12 is the speed: 102 / 11 = 9,27, where truncating would give 101 / 11 = 9,18.
    EXPECT_EQ(DayLineText(d, SpeedKm::Rounded).section(QStringLiteral("||"), 12, 12), QStringLiteral("9,27"));
    // Without driving.
    EXPECT_EQ(DayLineText(day(QDate(2024, 3, 9)), SpeedKm::Truncated).section(QStringLiteral("||"), 12, 12),
              QStringLiteral("--"));
}

TEST(OverviewLines, WeekdayNamesAreCroatian)
{
    const QStringList expected{"pon", "uto", "sri", "čet", "pet", "sub", "ned"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(CroatianWeekdayShort(QDate(2024, 3, 4).addDays(i)), expected[i]);
}

TEST(OverviewLines, MissingDaysFilledOnlyWhenAsked)
{
    const std::vector<OverviewDay> rows{day(QDate(2024, 3, 4)), day(QDate(2024, 3, 5)), day(QDate(2024, 3, 7))};
    // 6 March is the only gap. Its filler line stops after three fields, so code that splits lines
    // must not count on the full number of fields.
    const QStringList filled = DaySummaryLines(rows, false, options(true, false, true), SpeedKm::Truncated);
    ASSERT_EQ(filled.size(), 4);
    EXPECT_EQ(filled[2], QStringLiteral("06.03.2024||sri||---"));
    // fillWeekDays has no effect when week lines are not asked for, so only the three real days
    // remain.
    EXPECT_EQ(DaySummaryLines(rows, false, options(false, true, true), SpeedKm::Truncated).size(), 3);
}

TEST(OverviewLines, WeekBoundaryCrossedByFilledDays)
{
    // Friday and the next Tuesday: Saturday, Sunday and Monday are filled, the week line counts real days only.
    const std::vector<OverviewDay> rows{day(QDate(2024, 3, 8), 10, 60), day(QDate(2024, 3, 12), 20, 60)};
    const QStringList lines = DaySummaryLines(rows, true, options(false, true, true), SpeedKm::Truncated);
    EXPECT_EQ(firstFields(lines), QStringList({"08.03.2024", "09.03.2024", "10.03.2024", "Tjedan:", "11.03.2024",
                                               "12.03.2024", "Tjedan:"}));
    EXPECT_EQ(lines[3].section(QStringLiteral("||"), 1, 1), QStringLiteral("1 dana"));
    EXPECT_EQ(lines[6].section(QStringLiteral("||"), 1, 1), QStringLiteral("1 dana"));
    // Not weekly: filled days, no week lines.
    EXPECT_EQ(DaySummaryLines(rows, false, options(true, false, true), SpeedKm::Truncated).size(), 5);
}

TEST(OverviewLines, EmptyWeeksDroppedOrCounted)
{
    const std::vector<OverviewDay> rows{day(QDate(2024, 3, 1)), day(QDate(2024, 3, 19))};
    // The weeks of 4 and 11 March hold no real day, so they lose both their week line and their
    // filler days. 18 March stays because its week also holds the 19th.
    const QStringList dropped = DaySummaryLines(rows, true, options(false, true, true), SpeedKm::Truncated);
    EXPECT_EQ(firstFields(dropped), QStringList({"01.03.2024", "02.03.2024", "03.03.2024", "Tjedan:", "18.03.2024",
                                                 "19.03.2024", "Tjedan:"}));
    const QStringList kept = DaySummaryLines(rows, true, options(false, true, false), SpeedKm::Truncated);
    // The 19 dates and four week lines make 23. Index 11 closes the first empty week: three days,
    // a week line and seven fillers come before it.
    EXPECT_EQ(kept.size(), 23);
    EXPECT_EQ(kept[11].section(QStringLiteral("||"), 0, 1), QStringLiteral("Tjedan:||0 dana"));
}

TEST(OverviewLines, IsoWeeksAcrossTheNewYear)
{
    const OverviewLineOptions o = options(false, false, true);
    // 2020 has a week 53 that runs into 2021: one week.
    const QStringList week53 =
        DaySummaryLines({day(QDate(2020, 12, 31)), day(QDate(2021, 1, 1))}, true, o, SpeedKm::Truncated);
    // Comparing calendar years would cut this week in two at New Year, so the year that counts is
    // the one the ISO week belongs to.
    EXPECT_EQ(firstFields(week53), QStringList({"31.12.2020", "01.01.2021", "Tjedan:"}));
    EXPECT_EQ(week53[2].section(QStringLiteral("||"), 1, 1), QStringLiteral("2 dana"));
    // 31 December 2024 is in week 1 of 2025, with 1 January; 29 December is in week 52.
    const QStringList week1 = DaySummaryLines(
        {day(QDate(2024, 12, 29)), day(QDate(2024, 12, 31)), day(QDate(2025, 1, 1))}, true, o, SpeedKm::Truncated);
    EXPECT_EQ(firstFields(week1), QStringList({"29.12.2024", "Tjedan:", "31.12.2024", "01.01.2025", "Tjedan:"}));
    // Week 1 of 2024 and week 1 of 2025 are two weeks, though their numbers match.
    const QStringList sameNumber =
        DaySummaryLines({day(QDate(2024, 1, 2)), day(QDate(2024, 12, 31))}, true, o, SpeedKm::Truncated);
    EXPECT_EQ(firstFields(sameNumber), QStringList({"02.01.2024", "Tjedan:", "31.12.2024", "Tjedan:"}));
}

TEST(OverviewLines, TotalsRecord)
{
    OverviewTotals totals;
    DaySummaryLines({day(QDate(2024, 3, 4), 120, 90), day(QDate(2024, 3, 6), 30.25, 0)}, false,
                    options(true, false, true), SpeedKm::Truncated, &totals);
    EXPECT_EQ(totals.days, 2);
    const QStringList fields = TotalsRecordText(totals).split(kTotalsSeparator);
    // The filler for 5 March is not counted as a day. s3 and s4 appear twice, as 04:00 and 01:30
    // and again as plain minutes, 240 and 90. The speed is 150.25 km over 1.5 hours, 100,17.
    EXPECT_EQ(fields, QStringList({"150,25", "2", "20:00", "02:00", "04:00", "01:30", "00:00", "00:00", "240", "90",
                                   "0", "0", "100,17"}));
    // Without driving time there is nothing to divide by, so the speed field becomes "---", while
    // a day line writes "--".
    EXPECT_EQ(TotalsRecordText(OverviewTotals()).split(kTotalsSeparator).last(), QStringLiteral("---"));
}
