// The weekly rest of both generations on hand-built weeks: every weekly rest counts, a reduced one is
// compensated by the missing time held over a rest of 9 hours (45 hours for a weekly rest), a weekly rest
// begins at the latest six 24-hour periods after the previous one, and a week is left without a weekly rest
// only when no reading gives it one.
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

// The records end with the day after D2 (the last day the first analysis loads).
qint64 recordsEnd(int d2) { return (d2 + 2) * kMinutesPerDay; }

// The weekly-rest lines of the first analysis over the period of day indexes d1 to d2.
QStringList firstLines(const Timeline &recorded, int d1, int d2)
{
    FirstRunOnDates run;
    run.run(recorded.lines, d1, d2, recorded.now());
    return run.lists.WeeklyRestResults;
}

// The same of the 2015 analysis, whose run fills the days after the records with rest up to its horizon.
QStringList lines2015(const Timeline &recorded, int d1, int d2)
{
    Run2015 run;
    run.context.D1 = run.context.B + d1;
    run.context.D2 = run.context.B + d2;
    run.context.D2Plus2 = run.context.D2 + 2;
    run.context.H = horizonDay(run.context.D2);
    run.context.HorizonMinute = horizonMinute(run.context.days, run.context.H);
    run.set(recorded);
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
const QString kLate =
    QStringLiteral("Tjedni odmor nije započeo unutar šest 24-satnih razdoblja od kraja prethodnog tjednog odmora");

struct Case {
    const char *name;
    std::function<void(Timeline &)> record; // up to the end of the day after d2
    int d1, d2;
    QStringList expected;
};

void expectBothGenerations(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        Timeline recorded;
        c.record(recorded);
        ASSERT_EQ(recorded.now(), recordsEnd(c.d2)) << c.name;
        EXPECT_EQ(firstLines(recorded, c.d1, c.d2), c.expected) << "first: " << c.name;
        EXPECT_EQ(lines2015(recorded, c.d1, c.d2), c.expected) << "2015: " << c.name;
    }
}

constexpr qint64 kWeek3 = 2 * kMinutesPerWeek; // the start of the period's first week (day index 14)

TEST(WeeklyRestRules, EveryReducedWeeklyRestIsReportedAndItsCompensationChecked)
{
    // Art. 8(6), 8(6b): each week from the first to the seventh has a regular weekly rest of exactly 45 hours;
    // week 3 also has a rest of 38:15 from Saturday 15:45 to Monday 06:00. Counted whole in week 3, which holds
    // most of it, it is a reduced weekly rest 6:45 short that the later rests of 45 hours and 11 hours never
    // make up.
    auto weeks = [](Timeline &t) {
        for (int w = 1; w <= 7; ++w) {
            restFrom(t, at(7 * (w - 1) + 2, 3), at(7 * (w - 1) + 4, 0));
            if (w == 3)
                restFrom(t, at(19, 15, 45), at(21, 6));
        }
        workUntil(t, recordsEnd(48));
    };
    expectBothGenerations({
        {"a 38:15 rest over Monday beside a regular rest",
         weeks,
         14,
         48,
         {line(902, 14, kWeek3, kReduced, 2295), line(920, 14, kWeek3, kUncompensated, 2295, 2700)}},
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
