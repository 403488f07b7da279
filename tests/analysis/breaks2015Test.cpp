// Driving breaks within 4.5 hours of driving and the breaks of daily working time, 2015 analysis.
#include "analysis/core/daily2015.h"
#include "tests/analysis/analysis2015Support.h"
#include "tests/analysis/qtPrinters.h"

#include <functional>
#include <gtest/gtest.h>

using namespace analysis;
using namespace analysis::testing2015;

namespace {

// Timeline minutes count from midnight fourteen days before the period's first day: kD1 is 14, so
// this is 14 * 1440 + 360 = 20520. The minutes written out in the expected lines rest on it, such
// as 20790 for 270 minutes after 06:00.
const qint64 kMorning = Run2015::kD1 * 1440 + 360; // 18.03.2024 06:00

// Runs the daily stage on a timeline that begins at 06:00 of the first day of the period.
Run2015 &runDay(Run2015 &run, const std::function<void(Timeline &)> &day)
{
    Timeline timeline;
    // This filler has to come before the case's own steps, which are appended at the timeline's
    // current end; without it their durations would not count from 06:00.
    timeline.restUntil(kMorning);
    day(timeline);
    // The checks read the context that set prepares, so the order is fixed. Options must be
    // changed on the run before runDay is called, because the stage has already finished when it
    // returns.
    run.set(timeline);
    y2015::RunDailyChecks(run.context, run.lists);
    return run;
}

TEST(Breaks2015, FourAndAHalfHourPointIn2013Mode)
{
    const qint64 day = dayOf(2024, 3, 18);
    struct Case {
        const char *name;
        std::function<void(Timeline &)> day;
        QString expected;
    };
    // The 4.5-hour point is the minute at which driving adds up to 270. In "20 then 35" that is
    // 100 + 20 + 100 + 10 + 70 = 300 minutes after 06:00, so 20820; the 10-minute rest is left out
    // of the 55. "35 then 20" has the same total, but in the wrong order, which gives 301. The
    // last case stops at 269 minutes of driving and reaches no point.
    const Case cases[] = {
        {"270 and a 45-minute break", [](Timeline &t) { t.drive(270).rest(45).drive(60); },
         QStringLiteral(
             "351||%1||20790||Prekidi vožnje unutar 4.5h vožnje - blok iznad 45min - ispravno||45||45 | 18.3. "
             "10:30||-1||-1||20790||-1||-1||45")},
        {"271 and a 45-minute break", [](Timeline &t) { t.drive(271).rest(45).drive(60); },
         QStringLiteral(
             "300||%1||20790||Manje od 45 minuta prekida unutar 4.5h vožnje - pogrešna raspodjela prekida||0|| "
             "| ||-1||-1||-1||-1||-1||-1")},
        {"20 then 35", [](Timeline &t) { t.drive(100).rest(20).drive(100).rest(10).drive(70).rest(35).drive(60); },
         QStringLiteral(
             "351||%1||20820||Prekidi vožnje unutar 4.5h vožnje - ispravna raspodjela prekida||55||20 + 35 | "
             "18.3. 07:40 18.3. 11:00||20620||20820||-1||20||35||-1")},
        {"35 then 20", [](Timeline &t) { t.drive(100).rest(35).drive(100).rest(20).drive(70).work(30).drive(60); },
         QStringLiteral(
             "301||%1||20845||Prekidi vožnje unutar 4.5h vožnje - pogrešna raspodjela i prekratki prekidi||55||35 "
             "+ 20 | 18.3. 07:40 18.3. 09:55||20620||-1||-1||35||-1||-1")},
        {"never 4.5 hours", [](Timeline &t) { t.drive(200).rest(20).drive(69).rest(60); }, QString()},
    };
    for (const Case &c : cases) {
        // A fresh run for each case keeps the result lines of one case out of the next.
        Run2015 run;
        runDay(run, c.day);
        // An empty expectation stands for no result line at all, not for one empty line; the other
        // cases demand exactly one line.
        EXPECT_EQ(run.lists.BreakResults, c.expected.isEmpty() ? QStringList() : QStringList{c.expected.arg(day)})
            << c.name;
    }
}

// A rest stored as two lines is one break, and a rest taken after 4.5 hours of driving, before any further
// driving, is the break that follows it, other work between them or not.
TEST(Breaks2015, OneRestInTwoLinesAndTheRestThatFollowsTheDriving)
{
    const qint64 day = dayOf(2024, 3, 18);
    // The markers are filled from the lowest number up: day, minute of the 4.5-hour point, break
    // length (three places), break start as text and break start as a minute. The point and the
    // start differ when other work lies between, as with 270 and 285 minutes after 06:00.
    const QString full = QStringLiteral("351||%1||%2||Prekidi vožnje unutar 4.5h vožnje - blok iznad 45min - "
                                        "ispravno||%3||%3 | %4||-1||-1||%5||-1||-1||%3");
    struct Case {
        const char *name;
        std::function<void(Timeline &)> day;
        QString expected;
    };
    // 39 minutes of rest are a first break of 39, not a full one: the 30 minutes after them complete the
    // split, and the next 4.5 hours end in a 45-minute break.
    const auto split = [](Timeline &t, bool overMidnight) {
        // Driving from 21:11 for 150 minutes ends at 23:41, so the 19 minutes of rest end exactly
        // at midnight and the 20 fall on the next day. The other branch divides the same 39
        // minutes by card status instead.
        if (overMidnight)
            t.restUntil(Run2015::kD1, 21, 11).drive(150).rest(19).rest(20);
        else
            t.drive(150).rest(19).rest(20, Crew);
        // Only 150 + 100 = 250 minutes are driven before the 30-minute rest. If the split did not
        // restart the count, the point would come 20 minutes into the next driving instead of at
        // its end.
        t.drive(100).rest(30).drive(270).rest(45).drive(30).rest(600);
    };
    const Case cases[] = {
        {"39 minutes over midnight, then 30", [&](Timeline &t) { split(t, true); },
         full.arg(day + 1)
             .arg((Run2015::kD1 + 1) * 1440 + 420)
             .arg(45)
             .arg(QStringLiteral("19.3. 07:00"))
             .arg((Run2015::kD1 + 1) * 1440 + 420)},
        {"39 minutes split by the card status, then 30", [&](Timeline &t) { split(t, false); },
         full.arg(day).arg(kMorning + 589).arg(45).arg(QStringLiteral("18.3. 15:49")).arg(kMorning + 589)},
        {"4.5 hours, then a rest split by the card status",
         [](Timeline &t) { t.drive(270).rest(10).rest(35, Crew).drive(60); },
         full.arg(day).arg(kMorning + 270).arg(45).arg(QStringLiteral("18.3. 10:30")).arg(kMorning + 270)},
        {"4.5 hours, other work, then the daily rest", [](Timeline &t) { t.drive(270).work(15).rest(660).drive(60); },
         full.arg(day).arg(kMorning + 270).arg(660).arg(QStringLiteral("18.3. 10:45")).arg(kMorning + 285)},
        {"4.5 hours, other work, then driving", [](Timeline &t) { t.drive(270).work(15).drive(10).rest(660); },
         QStringLiteral("300||%1||%2||Manje od 45 minuta prekida unutar 4.5h vožnje - pogrešna raspodjela prekida||0|| "
                        "| ||-1||-1||-1||-1||-1||-1")
             .arg(day)
             .arg(kMorning + 270)},
    };
    for (const Case &c : cases) {
        Run2015 run;
        runDay(run, c.day);
        EXPECT_EQ(run.lists.BreakResults, QStringList{c.expected}) << c.name;
    }
}

// Here the 10-minute rests count as well: 10 + 10 + 20 = 40, still under 45. Driving stands at 250
// before the last stretch, so the point lies 20 minutes into it, 310 minutes after 06:00 (20830),
// and the 45-minute rest comes too late.
TEST(Breaks2015, ClassicModeCountsEveryBreak)
{
    Run2015 run;
    run.options.Prekidi2013 = false;
    runDay(run, [](Timeline &t) { t.drive(100).rest(10).drive(100).rest(10).drive(50).rest(20).drive(40).rest(45); });
    EXPECT_EQ(
        run.lists.BreakResults,
        QStringList{QStringLiteral("300||%1||20830||Manje od 45 minuta prekida unutar 4.5h vožnje||40|| + 10 + 10 + 20")
                        .arg(run.day(Run2015::kD1))});
}

TEST(Breaks2015, CardStatusKeepsDrivingLinesApartWithoutChangingThePoint)
{
    for (bool scpGroup : {false, true}) {
        Run2015 run;
        run.options.SCPGroup = scpGroup;
        // The 270th minute falls 70 minutes into the second driving line, so the count must run on
        // across the change of status. The rest begins 30 minutes after the point, hence 300.
        runDay(run, [](Timeline &t) { t.drive(200, Crew).drive(100, 0).rest(45); });
        // Stops the test before first() is called on an empty list.
        ASSERT_EQ(run.lists.BreakResults.size(), 1) << scpGroup;
        EXPECT_TRUE(run.lists.BreakResults.first().startsWith(QStringLiteral("300||%1||20790||").arg(run.day(14))));
    }
}

TEST(Breaks2015, WorkingTimeBreaks)
{
    const qint64 day = dayOf(2024, 3, 18);
    const QString over6 = QStringLiteral("600||%1||%2||Manje od 30 minuta odmora unutar 6-9h rada||20520||0||0");
    const QString over9 = QStringLiteral("601||%1||%2||Manje od 45 minuta odmora u više od 9h rada||20520||0||0");
    struct Case {
        const char *name;
        std::function<void(Timeline &)> day;
        QStringList expected;
    };
    // The reported minute is where work passes 6 or 9 hours, with rests included in the clock
    // time. In "both", 300 minutes of work and 16 of rest leave 60 to the sixth hour (316 + 60)
    // and 240 to the ninth (316 + 240). Availability counts as work here: after the uncounted 15
    // minutes it supplies the missing 60.
    const Case cases[] = {
        {"6 hours", [](Timeline &t) { t.work(360); }, {}},
        {"6 hours and a minute", [](Timeline &t) { t.work(361); }, {over6.arg(day).arg(kMorning + 360)}},
        {"a break of exactly 15 minutes does not count",
         [](Timeline &t) { t.work(300).rest(15).available(120); },
         {over6.arg(day).arg(kMorning + 315 + 60)}},
        {"30 minutes of break", [](Timeline &t) { t.work(300).rest(30).work(120); }, {}},
        {"over 9 hours with 30 minutes of break",
         [](Timeline &t) { t.work(300).rest(30).work(241); },
         {over9.arg(day).arg(kMorning + 330 + 240)}},
        {"over 9 hours with 45 minutes of break", [](Timeline &t) { t.work(300).rest(45).work(241); }, {}},
        {"both",
         [](Timeline &t) { t.work(300).rest(16).work(300); },
         {over6.arg(day).arg(kMorning + 316 + 60), over9.arg(day).arg(kMorning + 316 + 240)}},
    };
    for (const Case &c : cases) {
        Run2015 run;
        runDay(run, c.day);
        EXPECT_EQ(run.lists.DailyWorkResults, c.expected) << c.name;
    }
}

TEST(Breaks2015, WorkingTimeBeforeThePeriodIsReported)
{
    // The walks cover the whole list, as in the first analysis: ten hours of work three days before D1.
    Run2015 run;
    Timeline timeline;
    const qint64 start = (Run2015::kD1 - 3) * 1440 + 360;
    // Built by hand because runDay fills everything before 06:00 of D1 with rest, leaving no room
    // for earlier work.
    timeline.restUntil(start).work(600).restUntil(kMorning).work(60);
    run.set(timeline);
    y2015::RunDailyChecks(run.context, run.lists);
    const qint64 day = run.day(Run2015::kD1 - 3);
    // The lines carry the date and start of the early work, not those of D1. The parentheses keep
    // the macro from splitting its argument at the comma between the two strings.
    EXPECT_EQ(run.lists.DailyWorkResults,
              (QStringList{QStringLiteral("600||%1||%2||Manje od 30 minuta odmora unutar 6-9h rada||%3||0||0")
                               .arg(day)
                               .arg(start + 360)
                               .arg(start),
                           QStringLiteral("601||%1||%2||Manje od 45 minuta odmora u više od 9h rada||%3||0||0")
                               .arg(day)
                               .arg(start + 540)
                               .arg(start)}));
}

} // namespace
