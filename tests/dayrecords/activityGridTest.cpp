// The activity grid's reading of typed rows, and the chart window's activity text read back.
#include "dayrecords/core/activityGrid.h"

#include <gtest/gtest.h>

namespace {

// Only three fields are set here, so the remaining state of the row is whatever ActivityRow gives
// itself by default.
ActivityRow row(int activity, const QString &from, const QString &to)
{
    ActivityRow r;
    r.activity = activity;
    r.from = from;
    r.to = to;
    return r;
}

TEST(ActivityGrid, GridTimes)
{
    struct Case {
        const char *text;
        bool ok;
        int minute;
    };
    // Text without a separator is split into hours and minutes: "830" is 8 * 60 + 30 = 510 and
    // "75" is 7 * 60 + 5 = 425. A lone "2" means two hours, yet "1" is expected to be one minute.
    // A comma marks a decimal part of an hour, so "8,5" is also 510. Empty text is accepted as 0.
    const Case cases[] = {{"24:00", true, 1440}, {"2400", true, 1440}, {"24", true, 1440}, {"08:30", true, 510},
                          {"8,5", true, 510},    {"830", true, 510},   {"2", true, 120},   {"1", true, 1},
                          {"75", true, 425},     {"", true, 0},        {"ab", false, 0},   {"-3", false, 0}};
    for (const Case &c : cases) {
        // No case expects -7, so a parse that reports success without writing the result fails,
        // even for the empty text whose answer is 0.
        int minute = -7;
        EXPECT_EQ(ParseGridTime(c.text, minute), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(minute, c.minute) << c.text;
        }
    }
    // The end of the day keeps its own text; if 1440 wrapped to 00:00 it would read back as the
    // start of the day.
    EXPECT_EQ(GridTimeText(1440), "24:00");
    EXPECT_EQ(GridTimeText(0), "00:00");
}

TEST(ActivityGrid, RowsReadOrRefusedNamingTheRow)
{
    struct Case {
        const char *name;
        QList<ActivityRow> rows;
        bool ok;
        QString message;
        QList<std::pair<int, int>> intervals;
    };
    const Case cases[] = {
        {"whole day as 00:00-24:00", {row(0, "00:00", "24:00")}, true, "", {{0, 1440}}},
        {"end 00:00 after a start is midnight", {row(3, "08:00", "00:00")}, true, "", {{480, 1440}}},
        {"empty rows count for nothing",
         {row(0, "", ""), row(2, "00:00", "00:00"), row(3, "6", "7")},
         true,
         "",
         {{360, 420}}},
        {"joined rows",
         {row(0, "0", "6"), row(3, "6", "11"), row(0, "11", "24:00")},
         true,
         "",
         {{0, 360}, {360, 660}, {660, 1440}}},
        {"end before start",
         {row(0, "0", "6"), row(3, "10:00", "09:00")},
         false,
         "Redak 2: završetak 09:00 je prije početka 10:00.",
         {}},
        {"unreadable time", {row(3, "xx", "09:00")}, false, "Redak 1: vrijeme početka \"xx\" nije ispravno.", {}},
        {"overlapping rows",
         {row(3, "06:00", "10:00"), row(2, "09:00", "11:00")},
         false,
         "Redak 2: preklapa se s retkom 1.",
         {}},
        {"start at 24:00", {row(3, "24:00", "24:00")}, false, "Redak 1: početak ne može biti 24:00.", {}},
    };
    for (const Case &c : cases) {
        // 0 and 300 are the night window in minutes, 00:00 to 05:00. The sums it feeds are checked
        // in the next test.
        const ActivityGridResult r = ReadActivityGrid(c.rows, 0, 300);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        QList<std::pair<int, int>> got;
        for (const ActivityInterval &in : r.intervals)
            got << std::pair(in.from, in.to);
        // Intervals are compared only for accepted grids, so what a refused grid leaves in them is
        // not fixed here.
        if (c.ok) {
            EXPECT_EQ(got, c.intervals) << c.name;
        }
    }
}

TEST(ActivityGrid, SumsWithTheNightWindow)
{
    // Night 00:00-05:00: driving 03:00-07:00 has 120 night minutes, rest 00:00-03:00 180 of "Noć ukupno" only.
    const ActivityGridResult r = ReadActivityGrid({row(0, "0", "3"), row(3, "3", "7"), row(0, "7", "00:00")}, 0, 300);
    ASSERT_TRUE(r.ok);
    // The first value is rest, 00:00-03:00 and 07:00-24:00, and the fourth is driving,
    // 03:00-07:00; 1200 + 240 fills the day's 1440 minutes. The 300 is the whole night window: 180
    // of rest and 120 of driving.
    EXPECT_EQ(SumValues(r.sums), QList<int>({180 + 1020, 0, 0, 240, 120, 300, 120, 0}));
    EXPECT_EQ(TotalTimeText(r.totalMinutes), "24:00");
    // 240 minutes are 4 hours, and 200 / 4 is 50. With zero minutes there is nothing to divide by,
    // so the text stays empty.
    EXPECT_EQ(AverageSpeedText(200, 240), "50,00");
    EXPECT_EQ(AverageSpeedText(200, 0), "");
}

TEST(ChartActivityText, RoundTripAndSecondDayLeftOut)
{
    const QList<ActivityRow> rows = {row(0, "00:00", "06:15"), row(3, "06:15", "08:00"), row(0, "08:00", "24:00")};
    const PastedActivities one = ReadChartActivityText(WriteChartActivityText(rows, {}, "01.03.2024 10:00:00"));
    ASSERT_TRUE(one.ok);
    EXPECT_TRUE(one.message.isEmpty());
    EXPECT_EQ(one.rows, rows);

    // The two-day form: rows of the second day never land under this day's date.
    const QList<ActivityRow> both = {row(3, "20:00", "24:00"), row(0, "00:00", "05:00")};
    // The list gives the day of each row: 1 for the first, 2 for the second. Leaving out a row is
    // no refusal: ok stays true and the message reports it.
    const PastedActivities two = ReadChartActivityText(WriteChartActivityText(both, {1, 2}, "01.03.2024 10:00:00"));
    ASSERT_TRUE(two.ok);
    EXPECT_EQ(two.rows, QList<ActivityRow>({both.first()}));
    EXPECT_TRUE(two.message.contains("drugog dana")) << two.message.toStdString();

    // A one-day sheet copied with the two-day marker keeps all its rows.
    QString text = WriteChartActivityText(rows, {1, 1, 1}, "x");
    EXPECT_TRUE(text.startsWith("VELMORA||ATR2||"));
    EXPECT_EQ(ReadChartActivityText(text).rows, rows);

    // The first line must match exactly, letter case and separators included, and a first line
    // with nothing after it is refused too.
    for (const char *bad :
         {"VELMORAX||ATR||\r\n\r\nh\r\n3\t1\t2", "VELMORA||ATR||\r\n", "VELMORA\r\nx\r\nh", "velmora||ATR||\r\n\r\nh"})
        EXPECT_FALSE(ReadChartActivityText(bad).ok) << bad;
}

} // namespace
