// Night work and working time of the 2015 analysis.
#include "analysis/core/nightWork2015.h"
#include "analysis/core/nightWindows.h"
#include "tests/analysis/analysis2015Support.h"
#include "tests/analysis/qtPrinters.h"

#include <functional>
#include <gtest/gtest.h>

using namespace analysis;
using namespace analysis::testing2015;

namespace {

// A position on the timeline, not a time of day: the expected lines add clock minutes to it, so
// kMidnight + 900 is 15:00 on that Monday.
const qint64 kMidnight = Run2015::kD1 * 1440; // 18.03.2024 00:00

// Rests up to Monday midnight, so the durations a test adds start counting at 00:00. Options and
// night windows must be set on the run beforehand, because the check runs in here; each caller
// passes a fresh run, and the results are read from its window and lists.
Run2015 &runNight(Run2015 &run, const std::function<void(Timeline &)> &day)
{
    Timeline timeline;
    timeline.restUntil(kMidnight);
    day(timeline);
    run.set(timeline);
    y2015::CheckNightWork(run.context, run.lists);
    return run;
}

TEST(NightWork2015, SummedWorkingTime)
{
    const qint64 day = dayOf(2024, 3, 18);
    struct Case {
        const char *name;
        std::function<void(Timeline &)> day;
        QStringList expected;
    };
    // Minute 300 still belongs to the window 00:00-05:00, minute 301 does not, and exactly 600
    // minutes is not yet too long. The case with a rest spans 240 to 870, which is 630 minutes,
    // but only 300 + 270 = 570 count. The last case works 780 minutes from 10:00 to 23:00 without
    // touching the window.
    const Case cases[] = {
        {"from 05:00",
         [](Timeline &t) { t.rest(300).work(601); },
         {QStringLiteral(
              "661||%1||%2||Noćni rad - obračunato radno vrijeme dulje od 10 sati unutar 24-satnog razdoblja "
              "(ukupno 10:01)||300||901||601")
              .arg(day)
              .arg(kMidnight + 900)}},
        {"from 05:01", [](Timeline &t) { t.rest(301).work(601); }, {}},
        {"exactly 10 hours", [](Timeline &t) { t.rest(300).work(600); }, {}},
        {"9:30 with a rest between", [](Timeline &t) { t.rest(240).drive(300).rest(60).work(270); }, {}},
        {"work from 23:00 is no night work", [](Timeline &t) { t.rest(600).work(780).rest(60); }, {}},
    };
    for (const Case &c : cases) {
        Run2015 run;
        runNight(run, c.day);
        EXPECT_EQ(run.window.NightWorkResults, c.expected) << c.name;
    }

    Run2015 run;
    runNight(run, cases[0].day);
    // The table row is needed by front() below. Other tests read its columns by position: 3 is the
    // first activity in the night, 5 the working span and 8 the summed minutes.
    ASSERT_EQ(run.lists.nocTablica.size(), size_t(1));
    EXPECT_EQ(run.lists.nocTablica.front(),
              (QStringList{"18.03.2024.", "00:00-05:00", "300", "05:00 (ostali rad)", "300", "05:00-15:01 (ostali rad)",
                           "601", "10:01", "601", "10:01"}));
    EXPECT_EQ(run.window.test3.size(), 2);
}

TEST(NightWork2015, FirstStartToLastEnd)
{
    const qint64 day = dayOf(2024, 3, 18);
    struct Case {
        qint64 lastStart;
        QString expected;
    };
    // Work starts at 240 and the limit is 600 minutes. A last block starting at 870 is already 630
    // minutes away, so the text ends at its start, 14:30. One starting at 810 is only 570 away, so
    // its end counts: 900 - 240 = 660, text up to 15:00.
    const Case cases[] = {
        {870,
         QStringLiteral("660||%1||%2||Noćni rad - radno vrijeme dulje od 10 sati unutar 24-satnog razdoblja (od 04:00 "
                        "do 14:30)||240||900||660")
             .arg(day)
             .arg(kMidnight + 630)},
        {810,
         QStringLiteral("660||%1||%2||Noćni rad - radno vrijeme dulje od 10 sati unutar 24-satnog razdoblja (od 04:00 "
                        "do 15:00)||240||900||660")
             .arg(day)
             .arg(kMidnight + 660)},
    };
    for (const Case &c : cases) {
        Run2015 run;
        run.options.RVDirekt = true;
        // The day always ends at minute 900. Summed work is only 90 or 150 minutes, so a result
        // can come only from the span between first start and last end.
        runNight(run, [&](Timeline &t) { t.rest(240).work(60).rest(c.lastStart - 300).drive(900 - c.lastStart); });
        EXPECT_EQ(run.window.NightWorkResults, QStringList{c.expected}) << c.lastStart;
    }
}

TEST(NightWork2015, AvailabilityOutsideWorkingTime)
{
    for (bool excluded : {false, true}) {
        Run2015 run;
        run.options.RVSpremnostNe = excluded;
        runNight(run, [](Timeline &t) { t.rest(300).available(60).work(601); });
        // Counted, availability starts the work at 05:00, inside the window, and the sum is 661
        // minutes. Left out, work starts at 06:00, outside it, so even 601 minutes give no result;
        // the table row is still written.
        EXPECT_EQ(run.window.NightWorkResults.size(), excluded ? 0 : 1) << excluded;
        ASSERT_EQ(run.lists.nocTablica.size(), size_t(1));
        EXPECT_EQ(run.lists.nocTablica.front()[3],
                  excluded ? QStringLiteral("06:00 (ostali rad)") : QStringLiteral("05:00 (spremnost)"));
    }
}

TEST(NightWork2015, WindowsPerDayAndAcrossMidnight)
{
    struct Case {
        int start, end, minute;
        bool inside;
    };
    // A window within one day includes its end (300), while one across midnight excludes it (359
    // is inside, 360 is not). Equal bounds and -1 contain nothing.
    const Case cases[] = {
        {0, 300, 300, true},      {0, 300, 301, false},   {0, 300, 0, true},       {1320, 360, 1320, true},
        {1320, 360, 1319, false}, {1320, 360, 359, true}, {1320, 360, 360, false}, {1320, 360, 361, false},
        {1320, 360, 0, true},     {600, 600, 600, false}, {-1, -1, 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(y2015::InNightWindow(c.minute, {c.start, c.end}), c.inside)
            << c.start << "-" << c.end << " " << c.minute;

    // Each day takes the window of its own day row: 22:00 to 06:00 on the second day.
    Run2015 run;
    run.context.NightWindows = QStringList{QString::number(run.day(14)) + QStringLiteral("||0||300"),
                                           QString::number(run.day(15)) + QStringLiteral("||1320||360")};
    // Both days work from 05:30 for 601 minutes, so only the window decides: 05:30 lies outside
    // 00:00-05:00 but inside 22:00-06:00. Note that restUntil takes a timeline minute, whereas
    // rest takes a duration.
    runNight(run, [](Timeline &t) { t.rest(330).work(601).restUntil(15 * 1440 + 330).work(601); });
    ASSERT_EQ(run.window.NightWorkResults.size(), 1);
    EXPECT_TRUE(run.window.NightWorkResults.first().startsWith(QStringLiteral("661||%1||").arg(run.day(15))));
    EXPECT_EQ(run.lists.nocTablica.size(), size_t(2));
}

TEST(NightWork2015, WorkOverMidnightFormsTwoGroups)
{
    Run2015 run;
    runNight(run, [](Timeline &t) { t.rest(1200).work(360).rest(60); }); // 20:00 to 02:00
    // The 360 minutes are split at midnight into 240 for the first day and 120 for the second,
    // whose part starts at 00:00.
    ASSERT_EQ(run.lists.nocTablica.size(), size_t(2));
    EXPECT_EQ(run.lists.nocTablica[0][5], QStringLiteral("20:00-24:00 (ostali rad)"));
    EXPECT_EQ(run.lists.nocTablica[0][8], QStringLiteral("240"));
    EXPECT_EQ(run.lists.nocTablica[1][3], QStringLiteral("00:00 (ostali rad)"));
    EXPECT_EQ(run.lists.nocTablica[1][8], QStringLiteral("120"));
}

TEST(NightWork2015, LastDayOfTheTimelineIsNotEvaluated)
{
    Run2015 run;
    Timeline timeline;
    timeline.restUntil(kMidnight).rest(300).work(601);
    // Same day as the "from 05:00" case, which does give a 661. The timeline is set directly
    // because runNight does not pass this false.
    run.set(timeline, false);
    y2015::CheckNightWork(run.context, run.lists);
    EXPECT_TRUE(run.window.NightWorkResults.isEmpty());
    EXPECT_TRUE(run.lists.nocTablica.empty());
}

TEST(NightWindows2015, DayRowWithoutWindowTakesTheSettings)
{
    QStringList test3;
    // With no day rows the result is a single entry under XXX; the true flag replaces the row's
    // own 0 and 0 with the settings 1320 and 360.
    EXPECT_EQ(BuildNightWindows({NightWindowRow{0, 0, 0, true}}, {}, 1320, 360, test3),
              QStringList{QStringLiteral("XXX||1320||360")});
    const std::vector<NightWindowRow> days{{45000, 0, 300, false}, {45001, 0, 0, true}};
    // Once day rows exist, each gives an entry under its own day number and no XXX entry is added.
    // Day 45000 keeps its 0 to 300, and day 45001, flagged true, takes the settings.
    EXPECT_EQ(BuildNightWindows({{0, 0, 300, false}, {0, 0, 0, true}}, days, 1320, 360, test3),
              (QStringList{QStringLiteral("45000||0||300"), QStringLiteral("45001||1320||360")}));
}

} // namespace
