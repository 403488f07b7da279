// The statistics of a driver's days over a quarter read from a real database: every grouping as sums and
// averages, a week across a year end, a month without work; the period limits; the bars and the chart.
#include "reports/core/activityBars.h"
#include "reports/core/driverStatistics.h"
#include "tests/reports/reportsFixture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace reports;

namespace {

// The database is filled once for the suite and shared by its tests, which only read it. A test
// that writes would change the totals the others expect.
class Statistics : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The prompts exist before the database is created and are deleted after it, so they cover
        // its whole life.
        prompts = new ScriptedPrompts;
        database = new TempDatabase;
        ASSERT_TRUE(database->isOpen()) << database->errorText().toStdString();
        testdb::Records r(database->module());
        r.driver(1, QStringLiteral("Kovač Ivo"));
        // A Monday and a Tuesday in December, the Tuesday 31.12. and Thursday 2.1. The last two
        // fall in one week but in different months and years. Together the four days hold 900
        // minutes of driving, 60 of availability and 90 of other work.
        const QDate a(2024, 12, 2), b(2024, 12, 3), c(2024, 12, 31), d(2025, 1, 2);
        int row = r.dayRow(1, a);
        r.interval(row, 1, a, 0, 360, Rest);
        r.interval(row, 1, a, 360, 840, Driving);
        r.interval(row, 1, a, 840, 900, Availability);
        r.interval(row, 1, a, 900, 930, OtherWork);
        row = r.dayRow(1, b);
        // A full day of rest: it counts as a recorded day but adds nothing to the three sums.
        r.interval(row, 1, b, 0, 1440, Rest);
        row = r.dayRow(1, c);
        r.interval(row, 1, c, 600, 900, Driving);
        r.interval(row, 1, c, 1000, 940, OtherWork); // reversed: its length counts
        row = r.dayRow(1, d);
        r.interval(row, 1, d, 480, 600, Driving);
    }
    static void TearDownTestSuite()
    {
        delete database;
        delete prompts;
    }
    static std::vector<ActivityDay> quarter()
    {
        // Both limits are included: 30 + 31 + 31 = 92 entries, one for each calendar day whether
        // or not it has records.
        return LoadDriverDays(testdb::Source(database->module()), 1, from, QDate(2025, 1, 31));
    }
    static inline ScriptedPrompts *prompts = nullptr;
    static inline TempDatabase *database = nullptr;
    // The same date has to go to the load and to ComputeStatistics, since an entry's place in the
    // vector is counted from it.
    static inline const QDate from{2024, 11, 1};
};

// One row to check: its index in the table, its two texts and its minutes. Minutes of -1 stand for
// a group without days in the averages, as opposed to a sum of 0.
struct Expected {
    int row;
    const char *parameter;
    const char *description;
    int driving, availability, work;
};

// The row count is that of the whole table, while the expected list picks out only the rows worth
// checking.
struct ModeCase {
    StatisticsMode mode;
    const char *parameterHeader;
    size_t rows;
    bool footer;
    std::vector<Expected> expected;
};

TEST_F(Statistics, GroupsTheQuarterInEveryMode)
{
    const std::vector<ActivityDay> days = quarter();
    ASSERT_EQ(days.size(), 92u);
    // The weekly table has 10 rows although the period touches 14 weeks: empty weeks before the
    // last record stay, those after 02.01. are expected to be cut. In "2 (1)" the first number
    // counts recorded days and the second those with work, so Tuesday's 300 minutes of driving
    // average 150. Month days sit at row day - 1: the 2nd joins 2.12. and 2.1., 480 + 120 = 600 as
    // a sum and 300 as an average.
    const std::vector<ModeCase> cases = {
        // Weeks from Monday 28.10.2024; the week of 30.12 runs into 2025; weeks without records read "--".
        {StatisticsMode::WeeklySums,
         "Tjedan",
         10,
         true,
         {{0, "1||28.10 - 03.11.2024", "--", 0, 0, 0},
          {5, "6||02.12 - 08.12.2024", "02.12-03.12.2024", 480, 60, 30},
          {9, "10||30.12 - 05.01.2025", "31.12-02.01.2025", 420, 0, 60}}},
        // November has no work: it stays as a row of zeros named by its own month.
        {StatisticsMode::MonthlySums,
         "Mjesec",
         3,
         true,
         {{0, "studeni 2024", "---", 0, 0, 0},
          {1, "prosinac 2024", "02.12.-31.12.2024", 780, 60, 90},
          {2, "siječanj 2025", "02.01.-02.01.2025", 120, 0, 0}}},
        // Tuesdays: a rest-only day counts and halves the average; Saturdays have no days.
        {StatisticsMode::WeekdayAverages,
         "Dan u tjednu",
         7,
         false,
         {{0, "nedjelja", "0 (0)", -1, -1, -1},
          {1, "ponedjeljak", "1 (1)", 480, 60, 30},
          {2, "utorak", "2 (1)", 150, 0, 30},
          {6, "subota", "0 (0)", -1, -1, -1}}},
        {StatisticsMode::WeekdaySums,
         "Dan u tjednu",
         7,
         true,
         {{2, "utorak", "2 (1)", 300, 0, 60}, {4, "četvrtak", "1 (1)", 120, 0, 0}}},
        {StatisticsMode::MonthDayAverages,
         "Dan u mjesecu",
         31,
         false,
         {{1, "2", "2 (2)", 300, 30, 15}, {30, "31", "1 (1)", 300, 0, 60}}},
        {StatisticsMode::MonthDaySums,
         "Dan u mjesecu",
         31,
         true,
         {{1, "2", "2 (2)", 600, 60, 30}, {2, "3", "1 (0)", 0, 0, 0}, {28, "29", "0 (0)", 0, 0, 0}}},
    };
    for (const ModeCase &c : cases) {
        // The sums and averages of one grouping share a header, so this trace alone does not tell
        // which of the two failed.
        SCOPED_TRACE(c.parameterHeader);
        const StatisticsTable table = ComputeStatistics(days, from, c.mode);
        EXPECT_EQ(table.parameterHeader, QString::fromUtf8(c.parameterHeader));
        EXPECT_EQ(table.showFooter, c.footer);
        // Stops the test here if rows are missing, because the loop below indexes the table
        // without a check.
        ASSERT_EQ(table.rows.size(), c.rows);
        for (const Expected &e : c.expected) {
            SCOPED_TRACE(e.row);
            const StatisticsRow &r = table.rows[size_t(e.row)];
            EXPECT_EQ(r.parameter, QString::fromUtf8(e.parameter));
            EXPECT_EQ(r.description, QString::fromUtf8(e.description));
            EXPECT_EQ(r.driving, e.driving);
            EXPECT_EQ(r.availability, e.availability);
            EXPECT_EQ(r.work, e.work);
        }
        // The totals are the same for each grouping with a footer: 480 + 300 + 120 driving and 30
        // + 60 other work.
        if (c.footer) {
            EXPECT_EQ(table.totalDriving, 900);
            EXPECT_EQ(table.totalWork, 90);
        }
    }
    // The averages scale by the largest average day.
    EXPECT_EQ(ComputeStatistics(days, from, StatisticsMode::WeekdayAverages).maximum, 570);
}

TEST_F(Statistics, LastDayOfThePeriodIsLoaded)
{
    // The period ends on the day of the last record, so an end limit treated as exclusive would
    // lose its 120 minutes.
    const std::vector<ActivityDay> days =
        LoadDriverDays(testdb::Source(database->module()), 1, QDate(2025, 1, 1), QDate(2025, 1, 2));
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[1].minutes[Driving], 120);
    EXPECT_EQ(DayMaximum(days), 120);
    EXPECT_EQ(LatestRecordDate(testdb::Source(database->module()), 1), QDate(2025, 1, 2));
    // Driver 2 has no records in this suite, and the answer is then an invalid date.
    EXPECT_FALSE(LatestRecordDate(testdb::Source(database->module()), 2).isValid());
}

TEST(StatisticsWeeks, ALongPeriodKeepsItsLastWeek)
{
    // 1500 days from a Sunday touch 216 weeks.
    const QDate sunday(2020, 3, 1);
    // Entries left at their defaults are days without records. The Sunday closes the first week,
    // the next 1498 days fill 214 weeks and the last day opens one more: 1 + 214 + 1 = 216.
    std::vector<ActivityDay> days(1500);
    // Day numbers count from 30.12.1899. Only the last entry gets one, so the final week appears
    // only if the table reaches the very end of the period.
    days.back().day = int(QDate(1899, 12, 30).daysTo(sunday.addDays(1499)));
    days.back().minutes[Driving] = 60;
    const StatisticsTable table = ComputeStatistics(days, sunday, StatisticsMode::WeeklySums);
    ASSERT_EQ(table.rows.size(), 216u);
    EXPECT_EQ(table.rows.back().driving, 60);
}

TEST(StatisticsPeriod, LimitsAndReversedDates)
{
    // The dates are passed as variables because CheckPeriod changes them: a reversed pair is
    // swapped and accepted.
    QDate from(2024, 3, 31), to(2024, 3, 1);
    EXPECT_TRUE(CheckPeriod(from, to, 60));
    EXPECT_EQ(from, QDate(2024, 3, 1));
    EXPECT_EQ(to, QDate(2024, 3, 31));

    const QDate end(2024, 12, 31);
    for (auto [days, limit] : {std::pair{1500, 1500}, {60, 60}}) {
        // Both ends count, so 60 days ending 31.12. begin 59 days earlier, on 2.11.
        from = end.addDays(-(days - 1));
        to = end;
        EXPECT_TRUE(CheckPeriod(from, to, limit));
        from = from.addDays(-1);
        // One day too many is refused, and the start is moved up to the earliest day the limit
        // permits, counted from the unchanged end.
        EXPECT_FALSE(CheckPeriod(from, to, limit));
        EXPECT_EQ(from, end.addDays(-(limit - 1)));
    }
    EXPECT_EQ(PeriodTooLongMessage(60), QStringLiteral("Maksimalno je moguće pregledati 60 dana!"));
}

// Counts exact matches in one pixel column, wherever they stand in it. Blended edge pixels are not
// counted, which is why the chart test needs a tolerance.
int countColour(const QImage &image, const QColor &colour, int x)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += image.pixelColor(x, y) == colour;
    return n;
}

TEST(ActivityBars, BarSegmentsFollowTheValues)
{
    const BarColors colors;
    QImage image(208, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&image);
        // Bar area 200 px wide: 600 of 1200 minutes is 100 px.
        PaintActivityBar(p, image.rect(), 600, 300, 300, 1200, colors);
    }
    // The bar keeps 4 px free on each side, so it covers x 4 to 203. Driving takes 4 to 103,
    // availability 50 px from 104 and work 50 px from 154; x 205 is already margin.
    EXPECT_EQ(image.pixelColor(4, 10), colors.driving);
    EXPECT_EQ(image.pixelColor(103, 10), colors.driving);
    EXPECT_EQ(image.pixelColor(104, 10), colors.availability);
    EXPECT_EQ(image.pixelColor(154, 10), colors.work);
    EXPECT_EQ(image.pixelColor(205, 10), QColor(Qt::white));

    // A zero maximum and a row without data draw nothing.
    for (auto [driving, maximum] : {std::pair{0, 0}, {-1, 600}}) {
        QImage empty(208, 20, QImage::Format_RGB32);
        empty.fill(Qt::white);
        QPainter p(&empty);
        // Maximum 0 would otherwise be a divisor, and driving -1 is the value the averages give a
        // group without days.
        PaintActivityBar(p, empty.rect(), driving, 0, 0, maximum, colors);
        p.end();
        EXPECT_EQ(empty.pixelColor(10, 10), QColor(Qt::white));
    }
}

// Compares proportions instead of pixel heights, so the test holds whatever room the axis and
// labels take. Driving of 480, 240 and 120 minutes must stand 4 : 2 : 1, side by side and stacked
// alike.
TEST(ActivityChart, BarsStandAsHighAsTheirDays)
{
    const BarColors colors;
    const std::vector<ChartDay> days = {{QStringLiteral("01.03"), 480, 0, 0},
                                        {QStringLiteral("02.03"), 240, 60, 0},
                                        {QStringLiteral("04.03"), 120, 0, 30}};
    for (bool stacked : {false, true}) {
        SCOPED_TRACE(stacked);
        QImage image(600, 400, QImage::Format_RGB32);
        {
            QPainter p(&image);
            PaintActivityChart(p, image.rect(), days, ChartView{ChartDepth::Flat, stacked}, colors);
        }
        // The tallest driving column of each third of the plot.
        std::vector<int> heights;
        for (int part = 0; part < 3; ++part) {
            int tallest = 0;
            // The thirds are x 60 to 239, 240 to 419 and 420 to 599, one for each day. The tallest
            // column is taken because a bar fills only part of its third.
            for (int x = 60 + part * 180; x < 60 + (part + 1) * 180 && x < image.width(); ++x)
                tallest = std::max(tallest, countColour(image, colors.driving, x));
            heights.push_back(tallest);
        }
        // The last bar is the divisor of both ratios below.
        ASSERT_GT(heights[2], 0);
        // Within the pixel or two the bars' outlines take.
        EXPECT_NEAR(double(heights[0]) / heights[2], 4.0, 0.25);
        EXPECT_NEAR(double(heights[1]) / heights[2], 2.0, 0.15);
    }
}

TEST(ActivityChart, AxisLabels)
{
    // A full day, 1440, is the last value shown as a time; one minute more gives the overflow
    // text, and a negative value gives no label.
    const std::pair<double, const char *> cases[] = {{1500, ">24h ??"}, {1441, ">24h ??"}, {1440, "24:00"},
                                                     {90, "01:30"},     {0, "00:00"},      {-60, ""}};
    for (const auto &[value, text] : cases)
        EXPECT_EQ(ChartAxisLabel(value), QString::fromUtf8(text)) << value;
}

} // namespace
