// A day's length and its lines on the real-time axis, told by the offsets of the day's own lines.
#include "dayrecords/core/dayTimeline.h"

#include <gtest/gtest.h>

namespace {

struct Line {
    int from, to, zone;
};

struct TimelineCase {
    const char *name;
    std::vector<Line> lines; // as stored, in minute order
    int length, changeAt;
    std::vector<std::pair<int, int>> spans;
};

class DayTimelineCases : public testing::TestWithParam<TimelineCase> {};

TEST_P(DayTimelineCases, LengthAndSpansFollowTheOffsets)
{
    const TimelineCase &c = GetParam();
    std::vector<LineClock> clocks;
    for (const Line &l : c.lines)
        clocks.push_back({l.from, l.zone, true, l.to});
    const DayTimeline t = DayTimelineOf(clocks);
    EXPECT_EQ(t.axis.length, c.length);
    EXPECT_EQ(t.axis.changeAt, c.changeAt);
    EXPECT_EQ(t.spans, c.spans);
    // Every day: the spans run end to end from 0 to the day's length in real-time order, each as long as its line,
    // and the clock read back at a span's start is the line's own start.
    std::vector<std::pair<int, int>> sorted = t.spans;
    std::sort(sorted.begin(), sorted.end());
    int at = 0;
    for (const auto &[from, to] : sorted) {
        EXPECT_EQ(from, at);
        at = to;
    }
    EXPECT_EQ(at, c.length);
    for (size_t i = 0; i < c.lines.size(); ++i) {
        EXPECT_EQ(t.spans[i].second - t.spans[i].first, c.lines[i].to - c.lines[i].from);
        EXPECT_EQ(t.axis.clockMinute(t.spans[i].first), c.lines[i].from) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Days, DayTimelineCases,
    testing::Values(
        TimelineCase{"Ordinary", {{0, 600, 1}, {600, 1440, 1}}, 1440, -1, {{0, 600}, {600, 1440}}},
        TimelineCase{"Spring", {{0, 120, 1}, {180, 1440, 2}}, 1380, 120, {{0, 120}, {120, 1380}}},
        TimelineCase{
            "Autumn", {{0, 180, 2}, {120, 600, 1}, {600, 1440, 1}}, 1500, 180, {{0, 180}, {180, 660}, {660, 1500}}},
        // +2 then +1 (GMT+3, GMT+2 in summer): the lines as the card-day review stored them, the +2
        // line of 00:00-02:00 before the +3 hour that came first.
        TimelineCase{"MeetingBackOneHour",
                     {{0, 120, 2}, {0, 60, 3}, {120, 1440, 2}},
                     1500,
                     60,
                     {{60, 180}, {0, 60}, {180, 1500}}},
        TimelineCase{"MeetingForwardTwoHours", {{0, 300, 1}, {420, 1440, 3}}, 1320, 300, {{0, 300}, {300, 1320}}},
        TimelineCase{"MeetingBackTwoHours",
                     {{0, 180, 1}, {60, 600, -1}, {600, 1440, -1}},
                     1560,
                     180,
                     {{0, 180}, {180, 720}, {720, 1560}}},
        TimelineCase{"MeetingForwardOneHour", {{0, 360, 1}, {420, 1440, 2}}, 1380, 360, {{0, 360}, {360, 1380}}}),
    [](const testing::TestParamInfo<TimelineCase> &i) { return std::string(i.param.name); });

TEST(DayTimeline, ALineWithoutOffsetLeavesTheDayOnItsClock)
{
    const DayTimeline t = DayTimelineOf({{0, 2, true, 180}, {120, 0, false, 1440}});
    EXPECT_EQ(t.axis, DayAxis{});
    EXPECT_EQ(t.spans, (std::vector<std::pair<int, int>>{{0, 180}, {120, 1440}}));
}

TEST(DayTimeline, ChartRowsTakeTheirPlaceOnTheAxis)
{
    const DayTimeline t = DayTimelineOf({{0, 2, true, 120}, {0, 3, true, 60}, {120, 2, true, 1440}});
    // The lines' rows move to their spans; an attestation row after them (clock minutes) to its first pass.
    const QStringList rows =
        ChartRowsOnAxis({"0||120||0||1", "0||60||3||1", "120||1440||0||1", "30||1440||101||7||x"}, t);
    EXPECT_EQ(rows, (QStringList{"60||180||0||1", "0||60||3||1", "180||1500||0||1", "30||1500||101||7||x"}));
    EXPECT_EQ(OffsetText(2), "GMT +2");
    EXPECT_EQ(OffsetText(-1), "GMT -1");
}

} // namespace
