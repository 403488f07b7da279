// The day chart painter over a recorded page: where bars, marks and brackets land for the kinds of chart rows.
#include "dayrecords/core/dayChart.h"
#include "dayrecords/core/chartRows.h"
#include "platform/report/recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <QTime>

namespace {

const QColor kRest(128, 128, 128), kAvailability(255, 255, 0), kWork(0, 255, 255), kDriving(255, 0, 0);
const QColor kOutOfScope(0xEE, 0xEE, 0xEE), kNavy(0, 0, 0x80);

DayChartColors colors()
{
    DayChartColors c;
    c.rest = kRest;
    c.availability = kAvailability;
    c.work = kWork;
    c.driving = kDriving;
    return c;
}

struct Bar {
    int x1, x2;
    QColor fill;
};

// A chart 14400 units wide without margins: ten units per minute.
report::Page paint(const QStringList &rows, int width = 14400, DayChartScale *scale = nullptr)
{
    report::Document doc;
    {
        report::DocumentPainter out(doc);
        DayChartLayout layout;
        layout.marginX = layout.marginY = 0;
        const DayChartScale s = DrawDayChart(out.painter(), QRect(0, 0, width, 6000), rows, colors(), layout);
        if (scale)
            *scale = s;
    }
    return doc.pages.front();
}

// The filled bars of the activity and out-of-scope colours, in drawing order.
std::vector<Bar> bars(const report::Page &page)
{
    std::vector<Bar> out;
    for (const report::RectItem *r : page.rects())
        for (const QColor &c : {kRest, kAvailability, kWork, kDriving, kOutOfScope, kNavy})
            if (r->fill == c)
                out.push_back({int(r->rect.left()), int(r->rect.left() + r->rect.width()) + (c == kNavy ? 0 : 1), c});
    return out;
}

struct ChartCase {
    const char *name;
    QStringList rows;
    std::vector<std::tuple<int, int, QColor>> expected; // x1, x2 in units, fill
};

class DayChartRows : public ::testing::TestWithParam<ChartCase> {};

TEST_P(DayChartRows, BarsWhereTheMinutesAre)
{
    const ChartCase &c = GetParam();
    std::vector<Bar> drawn = bars(paint(c.rows));
    ASSERT_EQ(drawn.size(), c.expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].x1, std::get<0>(c.expected[i])) << i;
        EXPECT_EQ(drawn[i].x2, std::get<1>(c.expected[i])) << i;
        EXPECT_EQ(drawn[i].fill, std::get<2>(c.expected[i])) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DayChartRows,
    ::testing::Values(
        // Driving is drawn after rest, whatever the row order.
        ChartCase{"Overlapping", {"300||900||3||0", "0||600||0||0"}, {{0, 6000, kRest}, {3000, 9000, kDriving}}},
        ChartCase{"WholeDay", {"0||1440||0||0"}, {{0, 14400, kRest}}},
        ChartCase{"TwentyTwoToMidnight", {"1320||1440||3||0"}, {{13200, 14400, kDriving}}},
        ChartCase{"UnknownActivityAndMissingStart", {"0||100||7||0", "||100||3||0", "-1||100||3||0"}, {}},
        // A first-generation analysis row: the status field is no out-of-scope flag.
        ChartCase{"FourFieldAnalysisRow", {"0||600||2||1"}, {{0, 6000, kWork}}},
        // A day-view row of 1 km: field 5 is the distance, the empty flag after the marker decides.
        ChartCase{"DayViewRowOfOneKm", {"0||600||3||0||1||0||0||0||ZG-123||XIX|||XIX|1||XIX|0"}, {{0, 6000, kDriving}}},
        ChartCase{
            "OutOfScopeFlag", {"0||600||3||0||1||0||0||0||ZG-123||XIX|1||XIX|1||XIX|0"}, {{0, 6000, kOutOfScope}}},
        ChartCase{"FifthFieldOfAShortRow", {"0||600||1||0||1"}, {{0, 6000, kOutOfScope}}},
        ChartCase{"Crew", {"600||660||3||2"}, {{6000, 6600, kDriving}, {6000, 6600, kNavy}}}),
    [](const auto &paramInfo) { return std::string(paramInfo.param.name); });

TEST(DayChart, AttestationBracketsAndText)
{
    const report::Page page = paint({"600||900||101||5||bio na godišnjem odmoru"});
    EXPECT_TRUE(bars(page).empty());
    std::vector<int> verticals;
    for (const report::LineItem *l : page.lines())
        if (l->line.x1() == l->line.x2() && l->width == 3 && l->color == QColor(Qt::black))
            verticals.push_back(int(l->line.x1()));
    EXPECT_EQ(verticals, std::vector<int>({6000, 9000}));
    ASSERT_EQ(page.find("AETR").size(), 1u);
    const auto mark = page.find("AETR").front();
    EXPECT_NEAR(mark->rect.center().x(), 7500, 2);
    EXPECT_EQ(page.find("bio na godišnjem odmoru").size(), 1u);

    // Narrower than "AETR": "A" and no text.
    const report::Page narrow = paint({"600||601||101||5||bio na godišnjem odmoru"});
    EXPECT_EQ(narrow.find("A").size(), 1u);
    EXPECT_TRUE(narrow.find("bio na godišnjem odmoru").empty());
}

TEST(DayChart, HoursUnderTheTicksAndScale)
{
    DayChartScale scale;
    const report::Page page = paint({}, 14400, &scale);
    EXPECT_EQ(scale.chartLeft, 0);
    EXPECT_DOUBLE_EQ(scale.minuteScale, 10);
    for (int hour : {0, 12, 23})
        ASSERT_EQ(page.find(QString::number(hour)).size(), 1u) << hour;
    EXPECT_NEAR(page.find("12").front()->rect.center().x(), 7200, 30);
    EXPECT_TRUE(page.find("24").empty());
    EXPECT_EQ(scale.minuteAt(14400), 1440);
    EXPECT_EQ(scale.minuteAt(-10), -1); // a minute left of the chart
    EXPECT_EQ(scale.minuteAt(14410), -1);
}

// A day of two offsets is drawn as long as it lasts, its hours named in its clock: the repeated hour twice, the
// skipped one not at all.
TEST(DayChart, ADayOfTwoOffsetsRunsItsOwnLength)
{
    struct Case {
        DayAxis axis;
        QString twice, missing;
    };
    for (const Case &c : {Case{{1500, 180, 60}, "2", ""}, Case{{1320, 300, -120}, "", "5"}}) {
        report::Document doc;
        DayChartScale scale;
        {
            report::DocumentPainter out(doc);
            DayChartLayout layout;
            layout.marginX = layout.marginY = 0;
            layout.axis = c.axis;
            scale = DrawDayChart(out.painter(), QRect(0, 0, 14400, 6000),
                                 {"0||180||3", "180||" + QString::number(c.axis.length) + "||0"}, colors(), layout);
        }
        const report::Page &page = doc.pages.front();
        EXPECT_DOUBLE_EQ(scale.minuteScale, 14400.0 / c.axis.length);
        EXPECT_EQ(scale.minuteAt(14400), c.axis.length);
        const std::vector<Bar> drawn = bars(page);
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_NEAR(drawn[0].x2, 14400, 2); // the rest runs to the day's end
        if (!c.twice.isEmpty()) {
            EXPECT_EQ(page.find(c.twice).size(), 2u);
        }
        if (!c.missing.isEmpty()) {
            EXPECT_TRUE(page.find(c.missing).empty());
        }
        EXPECT_EQ(page.find("23").size(), 1u);
    }
}

// The time under the pointer is the day's clock at the axis minute under it: the repeated hour shows its clock
// time on both passes, the skipped hour never, the day's end 24:00; off the chart nothing.
TEST(DayChart, TheTimeUnderThePointerIsTheDaysClock)
{
    const DayChartScale day24{100, 10, 1440};
    const DayAxis plain, autumn{1500, 180, 60}, spring{1380, 120, -60};
    const struct {
        DayAxis axis;
        int minute;
        const char *shown;
    } cases[] = {
        {plain, 0, "00:00"},     {plain, 1439, "23:59"}, {plain, 1440, "24:00"}, {autumn, 179, "02:59"},
        {autumn, 180, "02:00"},  {autumn, 239, "02:59"}, {autumn, 240, "03:00"}, {autumn, 1499, "23:59"},
        {autumn, 1500, "24:00"}, {spring, 119, "01:59"}, {spring, 120, "03:00"}, {spring, 1380, "24:00"},
    };
    for (const auto &c : cases) {
        const DayChartScale scale = day24.over(c.axis.length);
        EXPECT_EQ(scale.length, c.axis.length);
        const int x = 100 + int(std::ceil(c.minute * scale.minuteScale));
        EXPECT_EQ(ClockTimeAt(scale, c.axis, x), QString::fromLatin1(c.shown)) << c.minute << " of " << c.axis.length;
    }
    EXPECT_DOUBLE_EQ(day24.over(1500).minuteScale, 9.6); // the 14400 units of the row over 25 hours
    EXPECT_EQ(ClockTimeAt(day24.over(1500), autumn, 99), QString());
    EXPECT_EQ(ClockTimeAt(day24.over(1500), autumn, 100 + 14400 + 10), QString());
    EXPECT_EQ(ClockTimeAt(DayChartScale{}.over(1500), autumn, 100), QString()) << "no chart painted yet";

    // Over every minute of days whose clock goes back or forward at any half hour: the clock runs on by one
    // minute, but once, at the change, by the change; the day ends at 24:00.
    for (const int shift : {60, 120, -60, -120}) {
        for (int changeAt = std::max(30, shift); changeAt < 1440 + std::min(0, shift) - 30; changeAt += 30) {
            const DayAxis axis{1440 + shift, changeAt, shift};
            const DayChartScale scale{0, 1, axis.length};
            QTime previous(0, 0);
            int jumps = 0;
            for (int m = 1; m <= axis.length; ++m) {
                const QString shown = ClockTimeAt(scale, axis, m);
                if (m == axis.length) {
                    EXPECT_EQ(shown, QStringLiteral("24:00")) << shift << " at " << changeAt;
                    break;
                }
                const QTime now = QTime::fromString(shown, QStringLiteral("hh:mm"));
                ASSERT_TRUE(now.isValid()) << shown.toStdString();
                const int step = previous.secsTo(now) / 60;
                if (step != 1) {
                    ++jumps;
                    EXPECT_EQ(m, changeAt);
                    EXPECT_EQ(step, 1 - shift) << shift << " at " << changeAt;
                }
                previous = now;
            }
            EXPECT_EQ(jumps, 1) << shift << " at " << changeAt;
        }
    }
}

TEST(DayChart, ZeroWidthDrawsNoBarsAndGivesNoMinute)
{
    DayChartScale scale;
    const report::Page page = paint({"0||600||3||0"}, 0, &scale);
    EXPECT_EQ(scale.minuteScale, 0);
    EXPECT_EQ(scale.minuteAt(0), -1);
    EXPECT_EQ(scale.minuteAt(100), -1);
}

TEST(DayChart, TotalsBesideTheChart)
{
    report::Document doc;
    {
        report::DocumentPainter out(doc);
        DayChartLayout layout;
        layout.marginX = layout.marginY = 300;
        layout.showSums = true;
        layout.sumBoxWidth = layout.sumBoxHeight = 500;
        layout.penWidth = layout.lineUnit = 30;
        for (bool twoByTwo : {true, false}) {
            layout.sums2x2 = twoByTwo;
            DrawDayChart(out.painter(), QRect(1000, 2000, 19000, 3000), {"0||480||0||0", "480||1000||3||0"}, colors(),
                         layout);
            out.newPage();
        }
    }
    for (int p = 0; p < 2; ++p) {
        const report::Page &page = doc.pages[size_t(p)];
        EXPECT_EQ(page.find("08:00").size(), 1u) << p;
        EXPECT_EQ(page.find("08:40").size(), 1u) << p;
        EXPECT_EQ(page.find("00:00").size(), 2u) << p;
        // Every total stands right of the chart's last hour, inside the rectangle.
        const double chartEnd = page.find("23").front()->rect.right();
        for (const char *t : {"08:00", "08:40"}) {
            EXPECT_GT(page.find(t).front()->rect.left(), chartEnd) << t;
            EXPECT_LT(page.find(t).front()->rect.right(), 20000) << t;
        }
    }
}

} // namespace
