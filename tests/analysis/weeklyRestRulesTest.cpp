// The weekly rest of both generations on hand-built weeks: a rest of 24 hours or more beside the week's weekly
// rest is a daily rest unless a rule needs it, a reduced weekly rest is compensated by the missing time held over
// a rest of 9 hours (45 hours for a weekly rest), a weekly rest begins at the latest six 24-hour periods after
// the previous one the records show, a week is left without a weekly rest only when no reading gives it one, and
// the records' last week keeps the reduced weekly rest a rule needs inside them.
#include "analysis/core/weekly2015.h"
#include "tests/analysis/analysis2015Support.h"
#include "tests/analysis/qtPrinters.h"

#include <functional>
#include <gtest/gtest.h>

using namespace analysis;
using namespace analysis::testing2015;

namespace {

qint64 at(qint64 day, qint64 hour, qint64 minute = 0) { return day * kMinutesPerDay + hour * 60 + minute; }

// Days of 13 hours of work and 11 of rest up to the given minute, which work reaches.
void workUntil(Timeline &t, qint64 minute)
{
    while (minute - t.now() > 780 + 660)
        t.work(780).rest(660);
    t.work(minute - t.now());
}

// Work up to the start of a rest, then the rest.
void restFrom(Timeline &t, qint64 start, qint64 end)
{
    workUntil(t, start);
    t.restUntil(end);
}

// The regular weekly rest of 45 hours from Saturday 03:00 to Monday 00:00 of week w (1: the time base's).
void weekendRest(Timeline &t, int w) { restFrom(t, at(7 * w - 2, 3), at(7 * w, 0)); }

// The regular weekly rest of exactly 45 hours from Saturday 09:00 over Monday to 06:00 of week w + 1.
void weekendRestOverMonday(Timeline &t, int w) { restFrom(t, at(7 * w - 2, 9), at(7 * w, 6)); }

// The records end with the day after D2 (the last day the first analysis loads).
qint64 recordsEnd(int d2) { return (d2 + 2) * kMinutesPerDay; }

// The 2015 analysis loads records up to its horizon, the Sunday of the week after D2's.
qint64 horizonEnd(int d2)
{
    const DayClock days(dayOf(2024, 3, 4));
    return horizonMinute(days, horizonDay(days.baseDay() + d2));
}

// The lines of a timeline up to the given minute.
Timeline cut(const Timeline &recorded, qint64 end)
{
    Timeline t;
    for (const Interval &line : recorded.lines)
        if (line.start < end)
            t.add(line.activity, std::min(line.end, end) - line.start, line.status);
    return t;
}

// The weekly-rest lines of the first analysis over the period of day indexes d1 to d2; the records begin at
// recordsStart (the timeline's rest before it stands for the unrecorded time).
QStringList firstLines(const Timeline &recorded, int d1, int d2, qint64 recordsStart)
{
    FirstRunOnDates run;
    run.recordsStart = recordsStart;
    run.run(recorded.lines, d1, d2, recorded.now());
    return run.lists.WeeklyRestResults;
}

// The same of the 2015 analysis, whose run fills the days after the records with rest up to its horizon.
QStringList lines2015(const Timeline &recorded, int d1, int d2, qint64 recordsStart)
{
    Run2015 run;
    run.context.D1 = run.context.B + d1;
    run.context.D2 = run.context.B + d2;
    run.context.D2Plus2 = run.context.D2 + 2;
    run.context.H = horizonDay(run.context.D2);
    run.context.HorizonMinute = horizonMinute(run.context.days, run.context.H);
    run.set(recorded);
    run.context.RecordsStart = recordsStart;
    y2015::RunWeeklyChecks(run.context, run.lists);
    return run.lists.WeeklyRestResults;
}

QString line(int code, qint64 dayIndex, qint64 moment, const QString &text, qint64 minutes, qint64 other = 0)
{
    return QStringLiteral("%1||%2||%3||%4||%5||%6||0")
        .arg(code)
        .arg(dayOf(2024, 3, 4) + dayIndex)
        .arg(moment)
        .arg(text)
        .arg(minutes)
        .arg(other);
}

const QString kReduced = QStringLiteral("Skraćeni tjedni odmor (24-45 sati) - OBAVIJEST");
const QString kCompensated = QStringLiteral("Nadoknađeni skraćeni tjedni odmor (24-45 sati) - OBAVIJEST");
const QString kUncompensated = QStringLiteral("Skraćeni odmor nije nadoknađen u roku tri tjedna");
const QString kTwoReducedWeeks =
    QStringLiteral("U dva uzastopna tjedna (aktualni i prethodni) nema 2 redovita ili jedan redoviti i jedan skraćeni");
const QString kNoWeeklyRest = QStringLiteral("U tjednu nema redovitog ni skraćenog tjednog odmora (manje od 24 sata!)");
const QString kLate =
    QStringLiteral("Tjedni odmor nije započeo unutar šest 24-satnih razdoblja od kraja prethodnog tjednog odmora");

struct Case {
    const char *name;
    std::function<void(Timeline &)> record; // up to the end of the day after d2
    int d1, d2;
    QStringList expected;
    qint64 recordsStart = 0;
    bool toHorizon = false; // recorded up to the 2015 horizon; the first analysis loads up to the day after d2
};

void expectBothGenerations(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        Timeline recorded;
        c.record(recorded);
        ASSERT_EQ(recorded.now(), c.toHorizon ? horizonEnd(c.d2) : recordsEnd(c.d2)) << c.name;
        EXPECT_EQ(firstLines(cut(recorded, recordsEnd(c.d2)), c.d1, c.d2, c.recordsStart), c.expected)
            << "first: " << c.name;
        EXPECT_EQ(lines2015(recorded, c.d1, c.d2, c.recordsStart), c.expected) << "2015: " << c.name;
    }
}

constexpr qint64 kWeek3 = 2 * kMinutesPerWeek; // the start of the period's first week (day index 14)

TEST(WeeklyRestRules, ARestBesideTheWeeksWeeklyRestIsADailyRestUnlessARuleNeedsIt)
{
    // Art. 4(g), 4(h), 8(6), 8(9): a week whose weekly rest is taken, whose six 24-hour periods hold and whose
    // two-week rule is met needs no second weekly rest; a further rest of 24 hours or more is then a long daily
    // rest, which owes no compensation. Art. 8(4), 8(6): it is a reduced weekly rest only where that avoids a late
    // start or a fourth reduced daily rest between weekly rests, and then its reduction is compensated.
    auto besideWeekend = [](Timeline &t) {
        // Each week a regular rest of exactly 45 hours from Wednesday 03:00; week 3 also 38:15 from Saturday
        // 15:45 over Monday to 06:00.
        for (int w = 1; w <= 7; ++w) {
            restFrom(t, at(7 * (w - 1) + 2, 3), at(7 * (w - 1) + 4, 0));
            if (w == 3)
                restFrom(t, at(19, 15, 45), at(21, 6));
        }
        workUntil(t, recordsEnd(48));
    };
    auto midweek = [](Timeline &t) {
        // Week 3: 38:15 from Tuesday 15:00 to Thursday 05:15 and a regular rest of 62:15 from Friday 09:45.
        weekendRest(t, 1);
        weekendRest(t, 2);
        restFrom(t, at(15, 15), at(17, 5, 15));
        restFrom(t, at(18, 9, 45), at(21, 0));
        for (int w = 4; w <= 7; ++w)
            weekendRest(t, w);
        workUntil(t, recordsEnd(48));
    };
    auto avoidsLateStart = [](Timeline &t) {
        // Week 3: a regular rest from Monday 03:00 to Wednesday 00:00 and 30 hours from Saturday 03:00; without
        // the 30 hours the next weekly rest, on week 4's Saturday, begins ten days after the last.
        weekendRest(t, 1);
        weekendRest(t, 2);
        restFrom(t, at(14, 3), at(16, 0));
        restFrom(t, at(19, 3), at(20, 9));
        for (int w = 4; w <= 7; ++w)
            weekendRest(t, w);
        workUntil(t, recordsEnd(48));
    };
    auto avoidsFourthReducedDailyRest = [](Timeline &t) {
        // Week 3: a regular rest from Tuesday 03:00 to Thursday 00:00, then three days of 10 hours of work and 10
        // of rest, 26 hours of rest up to Monday 00:00, two more such days and a regular rest from Tuesday 18:00
        // of week 4: five reduced daily rests between the regular rests unless the 26 hours are a weekly rest.
        weekendRest(t, 1);
        weekendRest(t, 2);
        restFrom(t, at(15, 3), at(17, 0));
        for (int d = 0; d < 3; ++d)
            t.work(600).rest(600);
        t.work(600).restUntil(at(21, 0));
        for (int d = 0; d < 2; ++d)
            t.work(600).rest(600);
        restFrom(t, at(22, 18), at(24, 15));
        for (int w = 4; w <= 7; ++w)
            weekendRest(t, w);
        workUntil(t, recordsEnd(48));
    };
    expectBothGenerations({
        {"38:15 over Monday beside a regular rest", besideWeekend, 14, 48, {}},
        {"38:15 midweek beside a regular weekend rest of 62:15", midweek, 14, 48, {}},
        {"30 hours that keep the six 24-hour periods",
         avoidsLateStart,
         14,
         48,
         {line(902, 14, kWeek3, kReduced, 1800), line(920, 14, kWeek3, kUncompensated, 1800, 2700)}},
        {"26 hours between the third and the fourth reduced daily rest",
         avoidsFourthReducedDailyRest,
         14,
         48,
         {line(902, 14, kWeek3, kReduced, 1560), line(920, 14, kWeek3, kUncompensated, 1560, 2700)}},
    });
}

TEST(WeeklyRestRules, ASurplusRestIsNoWeeklyRestWhateverTheRestsOverMonday)
{
    // Art. 8(9): each weekend rest of exactly 45 hours from Saturday 09:00 to Monday 06:00 may count for either
    // of its weeks, and counted for the week after it every week still has a regular weekly rest. Art. 4(g),
    // 4(h), 8(6): a further rest of 24 hours or more is then a weekly rest only where a rule needs it, whichever
    // week each weekend rest is counted for; the 2015 analysis reads records up to its horizon.
    // Weekend rests up to the 2015 horizon of a period that ends on day d2.
    auto weekendsUpToTheHorizon = [](Timeline &t, int fromWeek, int d2) {
        const qint64 horizon = horizonEnd(d2);
        for (int w = fromWeek; at(7 * w - 2, 9) < horizon; ++w)
            restFrom(t, at(7 * w - 2, 9), std::min(at(7 * w, 6), horizon));
        workUntil(t, horizon);
    };
    auto besideWeekend = [=](Timeline &t, int d2) {
        // Week 3 also has 38:15 from Tuesday 15:45 to Thursday 06:00.
        weekendRestOverMonday(t, 1);
        weekendRestOverMonday(t, 2);
        restFrom(t, at(15, 15, 45), at(17, 6));
        weekendsUpToTheHorizon(t, 3, d2);
    };
    auto compensatedBySurplus = [=](Timeline &t, int d2) {
        // Week 3's only weekly rest is 24 hours from Saturday 06:00, which the six 24-hour periods from Monday
        // 06:00 need; week 4 has 30 hours from Wednesday 06:00 (21 hours over the 9 a daily rest is attached
        // to) beside its 70 hours from Friday 08:00 over Monday: the 30 hours are a daily rest that makes up the
        // 21 hours the 24 hours are short.
        weekendRestOverMonday(t, 1);
        weekendRestOverMonday(t, 2);
        restFrom(t, at(19, 6), at(20, 6));
        restFrom(t, at(23, 6), at(24, 12));
        restFrom(t, at(25, 8), at(28, 6));
        weekendsUpToTheHorizon(t, 5, d2);
    };
    // Over periods that end on a Saturday and on a Sunday; the records reach the 2015 horizon, or end with the
    // day after the period (the first analysis's records, and a card that ends there).
    std::vector<Case> cases;
    for (int d2 : {47, 48}) {
        for (bool toHorizon : {true, false}) {
            auto upTo = [d2, toHorizon](std::function<void(Timeline &, int)> weeks) {
                return [=](Timeline &t) {
                    weeks(t, d2);
                    if (!toHorizon)
                        t = cut(t, recordsEnd(d2));
                };
            };
            Case beside{"38:15 midweek beside weekend rests over Monday", upTo(besideWeekend), 14, d2, {}};
            Case compensated{"24 hours made up by 30 hours beside weekend rests over Monday",
                             upTo(compensatedBySurplus),
                             14,
                             d2,
                             {line(902, 14, kWeek3, kReduced, 1440), line(903, 21, kWeek3, kCompensated, 1800)}};
            beside.toHorizon = compensated.toHorizon = toHorizon;
            cases.push_back(beside);
            cases.push_back(compensated);
        }
    }
    expectBothGenerations(cases);
}

TEST(WeeklyRestRules, OneMoreMinuteOfRestNeverAddsAnInfringement)
{
    // Art. 8(6b), 8(7): the reduced weekly rest of 24 hours of week 3 (Saturday 06:00 to Sunday 06:00) is 21
    // hours short. In week 4, beside its regular rest of 64 hours (19 hours over 45), a rest of 23:59, 24:00 or
    // 30:00 from Wednesday 06:00 is a daily rest (see above): it holds the missing time over its 9 hours only
    // at 30 hours, which then compensate the reduction.
    auto weeks = [](qint64 midweekRest) {
        return [midweekRest](Timeline &t) {
            weekendRest(t, 1);
            weekendRest(t, 2);
            restFrom(t, at(19, 6), at(20, 6));
            restFrom(t, at(23, 6), at(23, 6) + midweekRest);
            restFrom(t, at(25, 8), at(28, 0));
            for (int w = 5; w <= 7; ++w)
                weekendRest(t, w);
            workUntil(t, recordsEnd(48));
        };
    };
    const QString reduced = line(902, 14, kWeek3, kReduced, 1440);
    const QString uncompensated = line(920, 14, kWeek3, kUncompensated, 1440, 2700);
    expectBothGenerations({
        {"23:59", weeks(1439), 14, 48, {reduced, uncompensated}},
        {"24:00", weeks(1440), 14, 48, {reduced, uncompensated}},
        {"30:00", weeks(1800), 14, 48, {reduced, line(903, 21, kWeek3, kCompensated, 1800)}},
    });
}

TEST(WeeklyRestRules, AReductionInTheSecondOfTwoReducedWeeksIsCheckedToo)
{
    // Art. 8(6), 8(6b): reduced weekly rests of 38:15 in weeks 3 and 4 (Saturday 09:45 to Monday 00:00) break
    // the two-week rule in week 4, and each reduction must still be compensated by the end of the third week
    // after its own; the regular rests of exactly 45 hours that follow hold nothing over.
    auto weeks = [](Timeline &t) {
        weekendRest(t, 1);
        weekendRest(t, 2);
        restFrom(t, at(19, 9, 45), at(21, 0));
        restFrom(t, at(26, 9, 45), at(28, 0));
        for (int w = 5; w <= 7; ++w)
            weekendRest(t, w);
        workUntil(t, recordsEnd(48));
    };
    constexpr qint64 kWeek4 = 3 * kMinutesPerWeek;
    expectBothGenerations({
        {"38:15 twice",
         weeks,
         14,
         48,
         {line(902, 14, kWeek3, kReduced, 2295), line(920, 14, kWeek3, kUncompensated, 2295, 2700),
          line(910, 21, kWeek4, kTwoReducedWeeks, 2295, 2295), line(920, 21, kWeek4, kUncompensated, 2295, 2295)}},
    });
}

TEST(WeeklyRestRules, TheSixPeriodsRunFromTheLatestEndOfTheWeeklyRestBeforeTheRecords)
{
    // Art. 8(6): the records begin in work on Thursday 14:49 of week 3, so the weekly rest before them ended by
    // then, and the next had to begin by Wednesday 14:49 of week 4; the first they show begins on week 4's
    // Saturday 03:00, late whatever the driver did before them. The rest filled in before them is no weekly
    // rest whose end the periods could run from.
    auto weeks = [](Timeline &t) {
        t.restUntil(at(17, 14, 49));
        for (int w = 4; w <= 7; ++w)
            weekendRest(t, w);
        workUntil(t, recordsEnd(48));
    };
    // The first rest of 24 hours they show is a weekly rest, whatever the week is given from before them: 30
    // hours from Friday 03:00, then none up to week 5's Saturday.
    auto firstShown = [](Timeline &t) {
        t.restUntil(at(17, 14, 49));
        restFrom(t, at(18, 3), at(19, 9));
        for (int w = 5; w <= 7; ++w)
            weekendRest(t, w);
        workUntil(t, recordsEnd(48));
    };
    Case unrecordedBefore{"records from Thursday 14:49",
                          weeks,
                          14,
                          48,
                          {line(901, 21, at(23, 14, 49), kLate, at(26, 3) - at(17, 14, 49))}};
    Case firstRestShown{"records from Thursday 14:49 with 30 hours of rest on Friday",
                        firstShown,
                        14,
                        48,
                        {line(902, 14, kWeek3, kReduced, 1800),
                         line(920, 14, kWeek3, kUncompensated, 1800, at(17, 14, 49)),
                         line(901, 21, 3 * kMinutesPerWeek, kNoWeeklyRest, 660),
                         line(901, 21, at(25, 9), kLate, at(33, 3) - at(19, 9))}};
    unrecordedBefore.recordsStart = firstRestShown.recordsStart = at(17, 14, 49);
    expectBothGenerations({unrecordedBefore, firstRestShown});
}

TEST(WeeklyRestRules, TheFirstRestTheRecordsShowIsAWeeklyRestOnlyWhereARuleNeedsIt)
{
    // Art. 4(g), 4(h), 8(6): the records begin in work on Monday 00:00 of week 3 and show 26 hours of rest from
    // Wednesday 03:00 beside the regular rest from Saturday 03:00, which begins within six 24-hour periods of
    // the records' first minute: the 26 hours are a daily rest, as they are with records a week earlier.
    auto weeks = [](qint64 recordsStart) {
        return [recordsStart](Timeline &t) {
            t.restUntil(recordsStart);
            if (recordsStart < at(14, 0))
                weekendRest(t, 2);
            restFrom(t, at(16, 3), at(17, 5));
            for (int w = 3; w <= 7; ++w)
                weekendRest(t, w);
            workUntil(t, recordsEnd(48));
        };
    };
    Case fromMonday{"records from Monday", weeks(at(14, 0)), 14, 48, {}};
    Case weekEarlier{"records a week earlier", weeks(at(7, 0)), 14, 48, {}};
    fromMonday.recordsStart = at(14, 0);
    weekEarlier.recordsStart = at(7, 0);
    expectBothGenerations({fromMonday, weekEarlier});
}

TEST(WeeklyRestRules, ALateStartCertainFromTheStartOfTheRecordsIsReported)
{
    // Art. 8(6): the records begin in work on Tuesday 14:49 of week 3, so the driver's last weekly rest ended at
    // 14:49 at the latest, and the next one had to begin by Monday 14:49 of week 4. The first rest of 24 hours
    // they show begins 329 hours after their start: late under any reading of the time before them. Week 4 has
    // no rest of 24 hours at all.
    auto weeks = [](Timeline &t) {
        t.restUntil(at(15, 14, 49));
        restFrom(t, at(29, 7, 49), at(31, 4, 49));
        for (int w = 5; w <= 7; ++w)
            weekendRest(t, w);
        workUntil(t, recordsEnd(48));
    };
    // Records that begin in a rest of 20 hours up to Wednesday 10:49: the last weekly rest ended by then.
    auto inRest = [](Timeline &t) {
        t.restUntil(at(15, 14, 49)).rest(1200);
        restFrom(t, at(29, 7, 49), at(31, 4, 49));
        for (int w = 5; w <= 7; ++w)
            weekendRest(t, w);
        workUntil(t, recordsEnd(48));
    };
    Case inWork{"records begin in work",
                weeks,
                14,
                48,
                {line(901, 21, 3 * kMinutesPerWeek, kNoWeeklyRest, 660),
                 line(901, 21, at(21, 14, 49), kLate, at(29, 7, 49) - at(15, 14, 49))}};
    Case beginInRest{"records begin in rest",
                     inRest,
                     14,
                     48,
                     {line(901, 21, 3 * kMinutesPerWeek, kNoWeeklyRest, 660),
                      line(901, 21, at(22, 10, 49), kLate, at(29, 7, 49) - at(16, 10, 49))}};
    inWork.recordsStart = beginInRest.recordsStart = at(15, 14, 49);
    expectBothGenerations({inWork, beginInRest});
}

TEST(WeeklyRestRules, TheLastWeekKeepsTheReducedWeeklyRestTheSixPeriodsNeed)
{
    // Art. 8(6): after the regular weekly rest from Friday 15:45 to Sunday 16:00 of week 2 the next weekly rest
    // had to begin by Saturday 16:00 of week 3. The records end on week 4's Monday 00:00, in a rest begun on week
    // 3's Saturday at 18:00, too late to be it: the rest of 24 hours or more begun by then is a weekly rest, and
    // under 45 hours a reduced one (Art. 4(h)), whatever the rest the records end in makes of the week. Art.
    // 8(6b), 8(7): its reduction is made up by a rest after it that holds the missing time over 9 hours. Whether
    // the rest they end in gives the week a regular weekly rest (Art. 8(9)) is not known, nor is anything that
    // hangs on it.
    auto weeks = [](std::vector<std::pair<qint64, qint64>> week3Rests, qint64 lastRestStart, bool workingMonday) {
        return [=](Timeline &t) {
            weekendRest(t, 1);
            restFrom(t, at(11, 15, 45), at(13, 16));
            for (const auto &[start, end] : week3Rests)
                restFrom(t, start, end);
            restFrom(t, lastRestStart, at(21, 0));
            if (workingMonday)
                t.work(kMinutesPerDay);
        };
    };
    // 38:15 from Tuesday 15:45 to Thursday 06:00, 6:45 short, and 15:45 from Thursday 14:15.
    const std::vector<std::pair<qint64, qint64>> reducedAndMadeUp{{at(15, 15, 45), at(17, 6)},
                                                                  {at(17, 14, 15), at(18, 6)}};
    // 32 hours from Monday 16:00, 13 hours short, and 26 hours from Wednesday 08:00, 17 hours over 9: the week's
    // weekly rest is the longer, which the shorter makes up.
    const std::vector<std::pair<qint64, qint64>> twoBeforeTheDeadline{{at(14, 16), at(16, 0)}, {at(16, 8), at(17, 10)}};
    const QStringList madeUp{line(902, 14, kWeek3, kReduced, 2295), line(903, 14, kWeek3, kCompensated, 945)};
    const QStringList longerMadeUp{line(902, 14, kWeek3, kReduced, 1920), line(903, 14, kWeek3, kCompensated, 1560)};
    expectBothGenerations({
        {"records end in the rest begun on Saturday 18:00", weeks(reducedAndMadeUp, at(19, 18), false), 14, 19, madeUp},
        {"the same with a working Monday after it", weeks(reducedAndMadeUp, at(19, 18), true), 14, 20, madeUp},
        {"the rest the records end in begun on Saturday 14:00, in time: 38:15 may be a daily rest beside it",
         weeks(reducedAndMadeUp, at(19, 14), false),
         14,
         19,
         {}},
        {"two rests before the deadline", weeks(twoBeforeTheDeadline, at(19, 18), false), 14, 19, longerMadeUp},
        {"two rests before the deadline with a working Monday after them",
         weeks(twoBeforeTheDeadline, at(19, 18), true), 14, 20, longerMadeUp},
    });
}

TEST(WeeklyRestRules, AReductionIsCompensatedByTheMissingTimeOverARestOfNineOrFortyFiveHours)
{
    // Art. 8(6b), 8(7): a reduced weekly rest of 38:28 in week 3 is 6:32 short. A rest taken en bloc before the
    // end of week 6 that holds those 6:32 over the 9 hours it is attached to (over 45 hours where it is itself a
    // weekly rest) compensates it; the rests of 11 and 45 hours around it do not. With a second such rest in
    // the week (Tuesday 03:00 to Wednesday 17:28) the later rest makes up both only when it holds them both.
    auto weeks = [](qint64 laterRest, bool twoReduced = false) {
        return [laterRest, twoReduced](Timeline &t) {
            weekendRest(t, 1);
            weekendRest(t, 2);
            if (twoReduced)
                restFrom(t, at(15, 3), at(16, 17, 28));
            restFrom(t, at(19, 3), at(20, 17, 28)); // Saturday 03:00 to Sunday 17:28
            restFrom(t, at(22, 3), at(22, 3) + laterRest);
            for (int w = 4; w <= 7; ++w)
                weekendRest(t, w);
            workUntil(t, recordsEnd(48));
        };
    };
    const QString reduced = line(902, 14, kWeek3, kReduced, 2308);
    const QString uncompensated = line(920, 14, kWeek3, kUncompensated, 2308, 2700);
    auto compensatedBy = [](qint64 rest) { return line(903, 21, kWeek3, kCompensated, rest); };
    expectBothGenerations({
        {"21:51 the Tuesday after", weeks(1311), 14, 48, {reduced, compensatedBy(1311)}},
        {"9 hours and 6:32", weeks(932), 14, 48, {reduced, compensatedBy(932)}},
        {"a minute less", weeks(931), 14, 48, {reduced, uncompensated}},
        {"a weekly rest of 45 hours and 6:32", weeks(3092), 14, 48, {reduced, compensatedBy(3092)}},
        {"a weekly rest a minute shorter", weeks(3091), 14, 48, {reduced, uncompensated}},
        {"9 hours and twice 6:32 after two reduced rests",
         weeks(1324, true),
         14,
         48,
         {reduced, compensatedBy(1324), reduced, compensatedBy(1324)}},
        {"a minute less makes up only the first",
         weeks(1323, true),
         14,
         48,
         {reduced, compensatedBy(1323), reduced, uncompensated}},
    });
}

TEST(WeeklyRestRules, AWeeklyRestBegunLaterThanSixDaysAfterThePreviousIsReported)
{
    // Art. 8(6): the weekly rest that ended on Monday 06:00 of week 3 is followed by one that begins on its
    // Sunday. Each day of the week driving 06:00-10:00 and 11:00-14:00; the Sunday rest begins after that
    // driving (152 hours after the last), or after work from 00:00 to 06:00 (144 hours: in order) or 06:01.
    auto week = [](qint64 sundayRestStart) {
        return [sundayRestStart](Timeline &t) {
            weekendRest(t, 1);
            restFrom(t, at(9, 3), at(11, 0));
            restFrom(t, at(12, 9), at(14, 6)); // Saturday 09:00 to Monday 06:00
            for (int d = 14; d <= 20; ++d) {
                if (d == 20 && sundayRestStart <= at(20, 6, 1)) {
                    t.restUntil(at(20, 0)).work(sundayRestStart - at(20, 0));
                    break;
                }
                t.restUntil(at(d, 6)).drive(240).rest(60).drive(180);
            }
            t.restUntil(at(22, 11)); // to Tuesday 11:00
            weekendRest(t, 4);
            workUntil(t, recordsEnd(27));
        };
    };
    expectBothGenerations({
        {"Sunday after driving", week(at(20, 14)), 14, 27, {line(901, 14, at(20, 6), kLate, 9120)}},
        {"Sunday at 06:00", week(at(20, 6)), 14, 27, {}},
        {"Sunday at 06:01", week(at(20, 6, 1)), 14, 27, {line(901, 14, at(20, 6), kLate, 8641)}},
    });
}

TEST(WeeklyRestRules, AWeekIsLeftWithoutAWeeklyRestOnlyWhenNoReadingGivesItOne)
{
    // Art. 8(9), 8(6): week 3 has no weekly rest of its own; a reduced one of 30 hours runs from its Sunday
    // 20:00 to Tuesday 02:00, and week 4 has a regular one besides. Counted for week 4 (which holds most of it)
    // it would be compensated in week 7 but leave week 3 with none; counted for week 3 it is not compensated
    // by the end of week 6. The week with a weekly rest is the lighter verdict. It began 164 hours after the
    // weekly rest before it ended.
    auto weeks = [](Timeline &t) {
        weekendRest(t, 1);
        weekendRest(t, 2);
        restFrom(t, at(20, 20), at(22, 2));
        weekendRest(t, 4);
        weekendRest(t, 5);
        weekendRest(t, 6);
        restFrom(t, at(45, 12), at(48, 0)); // 60 hours: a regular rest and 15 hours more
        workUntil(t, recordsEnd(48));
    };
    expectBothGenerations({
        {"a reduced rest over Monday after a week without one",
         weeks,
         14,
         48,
         {line(902, 14, kWeek3, kReduced, 1800), line(920, 14, kWeek3, kUncompensated, 1800, 2700),
          line(901, 14, at(20, 0), kLate, 9840)}},
    });
}

} // namespace
