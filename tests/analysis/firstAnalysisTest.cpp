// The first analysis on built timelines: accounting days, daily and weekly checks and the output.
#include "analysis/core/accountingDaysFirst.h"
#include "analysis/core/analysisFirst.h"
#include "analysis/core/dailyRestFirst.h"
#include "analysis/core/drivingBlocksFirst.h"
#include "analysis/core/intervalGrid.h"
#include "analysis/core/minuteArithmetic.h"
#include "analysis/core/resultLines.h"
#include "analysis/core/weeklyFirst.h"
#include "analysis/core/workingTime.h"
#include "platform/text/dayNumber.h"
#include "tests/analysis/qtPrinters.h"

#include "shell/core/commonFunctions.h"

#include <gtest/gtest.h>

using namespace analysis;
using namespace analysis::first;

namespace {

constexpr qint64 kDay = 1440;
const int kBase = text::dayNumber(QDate(2024, 3, 4)); // Monday; the time base of the period below
const double kD1 = kBase + 14;                        // Monday 18.03.2024
const double kD2 = kBase + 20;                        // Sunday 24.03.2024

qint64 at(qint64 day, qint64 hour, qint64 minute = 0) { return day * kDay + hour * 60 + minute; }

// A gap-free timeline as the run prepares it: lines within one calendar day, neighbours of the same activity
// and status within a day merged.
class Timeline {
public:
    Timeline &to(qint64 end, int activity, int status = 0)
    {
        while (at_ < end) {
            const qint64 dayEnd = (dayOfMinute(at_) + 1) * kDay;
            const qint64 pieceEnd = std::min(end, dayEnd);
            if (!lines_.empty() && lines_.back().end == at_ && lines_.back().activity == activity
                && lines_.back().status == status && minuteOfDay(at_) != 0)
                lines_.back().end = pieceEnd;
            else
                lines_.push_back(Interval{at_, pieceEnd, activity, status, 0});
            at_ = pieceEnd;
        }
        return *this;
    }
    Timeline &rest(qint64 minutes, int status = 0) { return to(at_ + minutes, Rest, status); }
    Timeline &drive(qint64 minutes, int status = 0) { return to(at_ + minutes, Driving, status); }
    Timeline &work(qint64 minutes, int status = 0) { return to(at_ + minutes, OtherWork, status); }
    Timeline &avail(qint64 minutes, int status = 0) { return to(at_ + minutes, Availability, status); }
    // 12 hours of other work and 12 hours of rest in turn, until 06:00 of the day given is passed.
    Timeline &workDaysUntil(qint64 day)
    {
        while (at_ < at(day, 6))
            work(720).rest(720);
        return *this;
    }
    qint64 now() const { return at_; }
    const std::vector<Interval> &lines() const { return lines_; }

private:
    qint64 at_ = 0;
    std::vector<Interval> lines_;
};

int startOf(const std::vector<Interval> &lines);

// The weekly stage (and with it the daily stage) over a timeline, as the run calls it.
struct FirstRun {
    AnalysisOptions options;
    AnalysisWindowState window{Generation::First};
    WindowLists lists;
    QStringList output;

    void run(const std::vector<Interval> &intervals, double d1 = kD1, double d2 = kD2)
    {
        AnalysisRunContext context(window, options, output);
        context.B = kBase;
        context.days = DayClock(kBase);
        context.D1 = d1;
        context.D2 = d2;
        context.intervals = intervals;
        context.FirstPeriodRow = FindFirstPeriodRow(intervals, DayClock(kBase), wholeDay(d1));
        RunWeeklyChecks(context, lists);
    }
    // The context alone, for the block and working-time walks.
    void runBlocks(const std::vector<Interval> &intervals)
    {
        const int startIndex = startOf(intervals);
        AnalysisRunContext context(window, options, output);
        context.B = kBase;
        context.days = DayClock(kBase);
        context.D1 = kD1;
        context.D2 = kD2;
        context.intervals = intervals;
        CheckDrivingBlocks(context, lists, startIndex);
        CheckWorkingTimeBreaks(context, lists.DailyWorkResults, false);
    }
};

// The first work of the period, as the daily stage finds it.
int startOf(const std::vector<Interval> &lines)
{
    return FindStartInterval(lines, FindFirstPeriodRow(lines, DayClock(kBase), kBase + 14));
}

QStringList codes(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines)
        out.append(IsHeaderLine(line) ? GetField(line, 2) : GetField(line, 1));
    return out;
}

QStringList linesWithCode(const QStringList &lines, int code)
{
    QStringList out;
    for (const QString &line : lines)
        if (ResultCode(line) == code)
            out.append(line);
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Start interval and accounting days.

TEST(FirstStartInterval, WorkRunBackwardsOrNextWork)
{
    struct Case {
        const char *name;
        std::vector<Interval> lines;
        int firstPeriodRow;
        int expected;
    };
    const std::vector<Case> cases = {
        {"driving at 00:00 after rest", {{0, 100, Rest, 0}, {100, 200, Driving, 0}}, 1, 1},
        {"driving continued from the day before, other work before it",
         {{0, 50, Rest, 0}, {50, 1440, OtherWork, 0}, {1440, 1500, Driving, 0}, {1500, 1600, Driving, 2}},
         3,
         1},
        {"rest first: the next work", {{0, 100, Rest, 0}, {100, 150, Availability, 0}, {150, 200, OtherWork, 0}}, 0, 2},
        {"availability stops the walk back", {{0, 50, Availability, 0}, {50, 100, Driving, 0}}, 1, 1},
        {"no work after it", {{0, 50, Driving, 0}, {50, 100, Rest, 0}, {100, 200, Availability, 0}}, 1, -1},
        {"no period row", {{0, 50, Driving, 0}}, -1, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindStartInterval(c.lines, c.firstPeriodRow), c.expected) << c.name;
}

TEST(FirstAccountingDays, NoWorkFromTheFirstPeriodDayGivesNoDays)
{
    Timeline t;
    t.workDaysUntil(10).to(at(22, 0), Rest);
    FirstRun run;
    run.run(t.lines());
    EXPECT_TRUE(run.lists.obTablica.empty());
    EXPECT_TRUE(run.lists.obTablica2.empty());
    for (const QStringList *list :
         {&run.lists.DailyDrivingResultsV1, &run.lists.DailyRestResultsV1, &run.lists.DailyDrivingResults,
          &run.lists.DailyRestResults, &run.lists.BreakResults, &run.lists.DailyWorkResults})
        EXPECT_TRUE(list->isEmpty());
    // The calendar days are still there and checked: 22 days, a full week of rest gives no daily finding.
    EXPECT_EQ(run.lists.dnTablica.size(), size_t(22));
    EXPECT_TRUE(run.lists.DailyRestResultsV0.isEmpty());
}

TEST(FirstAccountingDays, V1DaysRunFromTheAnchorWhateverTheDriverDoes)
{
    Timeline t;
    t.to(at(14, 6), Rest).drive(240).rest(45).drive(200).work(60).to(at(15, 2), Rest);
    t.work(300).rest(120).drive(300).to(at(16, 3), Rest).drive(500).to(at(17, 0), Rest);
    const int start = FindStartInterval(t.lines(), FindFirstPeriodRow(t.lines(), DayClock(kBase), kBase + 14));
    ASSERT_EQ(start, startOf(t.lines()));
    const std::vector<DayLine> days = BuildDaysV1(t.lines(), start, DayClock(kBase), nullptr, nullptr);
    ASSERT_EQ(days.size(), size_t(3));
    for (size_t k = 0; k < days.size(); ++k) {
        EXPECT_EQ(days[k].start, at(14 + qint64(k), 6));
        EXPECT_EQ(days[k].end, at(15 + qint64(k), 6));
        EXPECT_EQ(days[k].day, kBase + 14 + qint64(k));
    }
    EXPECT_EQ(days[0].driving, 440);
    EXPECT_EQ(days[0].otherWork, 60 + 240); // the work from 02:00 is cut at 06:00
    EXPECT_EQ(days[1].driving, 300 + 180);  // the drive from 03:00 is cut at 06:00
    EXPECT_EQ(days[1].longestDriving, 300);
    EXPECT_EQ(days[2].driving, 320);
}

TEST(FirstAccountingDays, V1ZeroLengthPieceAndCarriedInterval)
{
    // Anchor 06:00; a rest that ends exactly at the day end, then driving from 06:00.
    Timeline t;
    t.to(at(14, 6), Rest).drive(240).to(at(15, 0), Rest).to(at(15, 6), Rest, 2).drive(120).to(at(16, 0), Rest);
    QStringList test1;
    const std::vector<DayLine> days = BuildDaysV1(t.lines(), startOf(t.lines()), DayClock(kBase), nullptr, &test1);
    ASSERT_GE(days.size(), size_t(2));
    EXPECT_EQ(days[0].driving, 240);
    EXPECT_EQ(days[0].longestRest, 840 + 360);
    EXPECT_EQ(days[0].restAtEnd, 360);
    const QString zeroPiece = QStringLiteral("%1||%1||3||0").arg(at(15, 6));
    const QString secondDay = QStringLiteral("%1 %2  ").arg(at(15, 6)).arg(at(16, 6));
    int firstDayEnd = -1;
    for (int i = 0; i < test1.size() && firstDayEnd < 0; ++i)
        if (test1[i].startsWith(secondDay))
            firstDayEnd = i;
    ASSERT_GT(firstDayEnd, 0) << test1.join(u'\n').toStdString();
    EXPECT_EQ(test1.indexOf(zeroPiece), firstDayEnd - 1); // the last piece of the first day
    EXPECT_EQ(days[1].driving, 120);                      // carried over whole
    EXPECT_EQ(days[1].longestDrivingStart, at(15, 6));
}

TEST(FirstAccountingDays, V1DayCutShortByTheEndOfTheDataIsNotJudgedForItsRest)
{
    // The day before ends with 8 hours of rest; the last day (D2 + 1) has its work and then six recorded hours.
    Timeline t;
    t.to(at(14, 6), Rest);
    for (int d = 14; d < 20; ++d)
        t.work(720).to(at(d + 1, 6), Rest);
    t.work(960).to(at(21, 6), Rest).work(720).to(at(22, 0), Rest);
    FirstRun run;
    run.run(t.lines());
    EXPECT_EQ(run.lists.DailyRestResultsV1,
              QStringList{QString("500||%1||%2||Prekratki neprekidni dnevni odmor - kraći od 9h||480||0")
                              .arg(kBase + 20)
                              .arg(at(21, 6))});
    ASSERT_EQ(run.lists.obTablica.size(), size_t(8));
    EXPECT_EQ(run.lists.obTablica.back()[0], QStringLiteral("25.03. 06:00-26.03. 06:00")); // shown all the same
}

TEST(FirstAccountingDays, V2DrivingAcrossTheLimitBeginsTheNextDay)
{
    Timeline t;
    t.to(at(14, 6), Rest)
        .drive(240)
        .rest(60)
        .work(540)
        .to(at(15, 5), Rest)
        .drive(120)
        .rest(600)
        .work(60)
        .to(at(17, 0), Rest);
    const std::vector<DayLine> days =
        BuildDaysV2(t.lines(), startOf(t.lines()), DaysV2Settings{DayClock(kBase), kD2, true}, nullptr);
    ASSERT_GE(days.size(), size_t(2));
    EXPECT_EQ(days[0].start, at(14, 6));
    EXPECT_EQ(days[0].end, at(15, 5));
    EXPECT_EQ(days[0].restAfterWork, 540);
    EXPECT_EQ(days[1].start, at(15, 5));
    EXPECT_EQ(days[1].longestDrivingStart, at(15, 5));
}

TEST(FirstAccountingDays, V2ElevenHourRuleClosesTheDay)
{
    Timeline t;
    t.to(at(14, 9), Rest).work(600).to(at(15, 8), Rest).drive(120).to(at(16, 0), Rest);
    QStringList trace;
    const std::vector<DayLine> days =
        BuildDaysV2(t.lines(), startOf(t.lines()), DaysV2Settings{DayClock(kBase), kD2, true}, &trace);
    ASSERT_GE(days.size(), size_t(2));
    EXPECT_EQ(days[0].end, at(15, 6));
    EXPECT_EQ(days[0].continuation, 660);
    EXPECT_EQ(days[0].restAfterWork, 660);
    EXPECT_EQ(days[0].following, 120); // the rest goes on from 06:00 to 08:00
    EXPECT_TRUE(trace.contains(QStringLiteral("%1||%2||0||0||660").arg(at(15, 0)).arg(at(15, 6))));
    EXPECT_TRUE(trace.contains(QStringLiteral("17.7.2013 - kracenje dana nakon 11h pauze i pocetak novog!")));
    EXPECT_EQ(days[1].start, at(15, 8));
}

TEST(FirstAccountingDays, V2CutRestCarriesItsWholeLength)
{
    Timeline t;
    t.to(at(14, 7), Rest).work(720).to(at(15, 8), Rest).drive(120).to(at(16, 0), Rest);
    const std::vector<DayLine> days =
        BuildDaysV2(t.lines(), startOf(t.lines()), DaysV2Settings{DayClock(kBase), kD2, false}, nullptr);
    ASSERT_GE(days.size(), size_t(2));
    EXPECT_EQ(days[0].end, at(15, 7));
    EXPECT_EQ(days[0].continuation, 480); // the rest 00:00-08:00 was cut at 07:00
    EXPECT_EQ(days[0].longestRest, 300 + 420);
    EXPECT_EQ(days[0].following, 60);
    // The next day begins at 08:00; the carried hour 07:00-08:00 lies before it.
    EXPECT_EQ(days[1].start, at(15, 8));
    EXPECT_EQ(days[1].restAtStart, 0);
}

TEST(FirstAccountingDays, V2DaysFromD2OnAreDropped)
{
    Timeline t;
    t.to(at(14, 6), Rest).workDaysUntil(22);
    const std::vector<DayLine> days =
        BuildDaysV2(t.lines(), startOf(t.lines()), DaysV2Settings{DayClock(kBase), kD2, true}, nullptr);
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(days.back().start, at(19, 6)); // Saturday; the Sunday (D2) day is dropped
}

TEST(FirstAccountingDays, V2AvailabilityBeforeTheFirstWorkBelongsToTheDay)
{
    Timeline t;
    t.to(at(14, 6), Rest).drive(600).to(at(15, 4), Rest).avail(30).to(at(15, 6), Rest).work(120).to(at(16, 0), Rest);
    const std::vector<DayLine> days =
        BuildDaysV2(t.lines(), startOf(t.lines()), DaysV2Settings{DayClock(kBase), kD2, true}, nullptr);
    ASSERT_GE(days.size(), size_t(2));
    EXPECT_EQ(days[1].start, at(15, 4));
    EXPECT_EQ(days[1].availability, 30);
    EXPECT_EQ(days[1].otherWork, 120);
}

// Art 4(o), 8(5): field 19 is the day's own multi-manning: its driving with the crew bit. Crew driving on the
// first day; other work with the crew bit on the second; solo driving on the third.
TEST(FirstAccountingDays, V2CrewFlagOfTheDaysOwnDrivingAndTheEndOfTheData)
{
    Timeline t;
    t.to(at(14, 6), Rest).drive(240, Crew).to(at(15, 6), Rest).work(60, Crew).to(at(17, 6), Rest).drive(60);
    t.to(at(18, 0), Rest);
    const std::vector<DayLine> days =
        BuildDaysV2(t.lines(), startOf(t.lines()), DaysV2Settings{DayClock(kBase), kD2, true}, nullptr);
    ASSERT_GE(days.size(), size_t(3));
    EXPECT_EQ(days[0].crew, 1);
    EXPECT_EQ(days[1].crew, 0);
    EXPECT_EQ(days[2].crew, 0);

    // The data end with a short rest: the day is marked, its rest gets the note and "slijedi" shows "??".
    Timeline end;
    end.to(at(14, 6), Rest).work(300).to(at(15, 6), Rest).work(840).to(at(16, 0), Rest);
    FirstRun run;
    run.run(end.lines());
    ASSERT_EQ(run.lists.obTablica2.size(), size_t(2));
    EXPECT_EQ(run.lists.obTablica2[1][13], QStringLiteral("??"));
    EXPECT_EQ(run.lists.obTablica2[0][13], QStringLiteral("11:00"));
    EXPECT_EQ(run.lists.DailyRestResults,
              QStringList{QString("500||%1||%2||Prekratki neprekidni dnevni odmor - kraći od 9h (nema podataka o "
                                  "sljedećem danu)||240||0")
                              .arg(kBase + 15)
                              .arg(at(16, 0))});
}

TEST(FirstAccountingDays, DaysBeforeD1AreShownButNotChecked)
{
    // Seven hours of driving from Sunday 20:00 run into the first period day.
    Timeline t;
    t.to(at(13, 20), Rest).to(at(14, 3), Driving).to(at(14, 15), Rest).drive(60).to(at(16, 0), Rest);
    FirstRun run;
    run.run(t.lines());
    ASSERT_FALSE(run.lists.obTablica.empty());
    EXPECT_EQ(run.lists.obTablica[0][0], QStringLiteral("17.03. 20:00-18.03. 20:00"));
    EXPECT_EQ(run.lists.obTablica[0][2], QStringLiteral("07:00"));
    ASSERT_FALSE(run.lists.obTablica2.empty());
    EXPECT_EQ(run.lists.obTablica2[0][0].left(12), QStringLiteral("17.03. 20:00"));
    EXPECT_TRUE(run.lists.DailyDrivingResults.isEmpty());
    // The driving blocks are not limited to the period.
    EXPECT_EQ(codes(run.lists.DailyDrivingResultsV1), QStringList{"1400"});
    EXPECT_EQ(ReadResultLine(run.lists.DailyDrivingResultsV1[0]).moment, at(13, 20));
}

// ---------------------------------------------------------------------------------------------------------
// Daily checks on day lines.

DayLine dayLine(qint64 dayIndex, qint64 driving, qint64 longestRest = 720, qint64 earlierRest = 0)
{
    DayLine line;
    line.day = kBase + dayIndex;
    line.driving = driving;
    line.longestRest = longestRest;
    line.earlierRest = earlierRest;
    line.start = at(dayIndex, 6);
    line.end = at(dayIndex + 1, 6);
    line.longestRestEnd = at(dayIndex, 23);
    line.secondRestEnd = at(dayIndex, 12);
    return line;
}

// Driving of the given total in runs of 3 hours with 45-minute breaks.
Timeline &driveInRuns(Timeline &timeline, qint64 total)
{
    while (total > 180) {
        timeline.drive(180).rest(45);
        total -= 180;
    }
    return timeline.drive(total);
}

// Art 4(k): daily driving lies between two daily rests, and a rest of 9 hours or more is one (the week of the
// 2015 test: Monday 1:09, 10:21 of rest, 9:27; the long days counted by date within the week).
TEST(FirstDailyChecks, ReducedDailyRestEndsTheDrivingDay)
{
    Timeline timeline;
    timeline.to(at(14, 6), Rest).drive(69).rest(621);
    driveInRuns(timeline, 567).to(at(15, 17), Rest);
    timeline.drive(69).rest(621).drive(60).to(at(16, 17), Rest);
    driveInRuns(timeline, 567).to(at(17, 17), Rest);
    driveInRuns(timeline, 570).to(at(28, 0), Rest);
    FirstRun run;
    run.run(timeline.lines());
    const QString allowed =
        QStringLiteral("411||%1||0||Dnevno ukupno vrijeme vožnje 9-10h, %2/2 tjedno - DOZVOLJENO||567||0");
    EXPECT_EQ(
        run.lists.DailyDrivingResults,
        (QStringList{allowed.arg(kBase + 14).arg(1), allowed.arg(kBase + 16).arg(2),
                     QStringLiteral("410||%1||0||Dnevno ukupno vrijeme vožnje 9-10h, iskoristeno 2x tjedno||570||0")
                         .arg(kBase + 17)}));
    const QString reduced = QStringLiteral("521||%1||%2||Skraćeni dnevni odmor - DOZVOLJENO - %3/3 u tjednu||621||0");
    EXPECT_EQ(run.lists.DailyRestResults, (QStringList{reduced.arg(kBase + 14).arg(at(14, 17, 30)).arg(1),
                                                       reduced.arg(kBase + 15).arg(at(16, 4, 30)).arg(2)}));
}

TEST(FirstDailyChecks, DrivingLimitsAndTheWeeklyCountOfLongDays)
{
    struct Case {
        qint64 longestDriving;
        qint64 driving;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {270, 540, {}}, {271, 540, {"400"}}, {200, 541, {"411"}}, {200, 600, {"411"}}, {200, 601, {"412"}},
    };
    for (const Case &c : cases) {
        std::vector<DayLine> lines{dayLine(14, c.driving)};
        lines[0].longestDriving = c.longestDriving;
        QStringList out;
        CheckDailyDriving(lines, 0, 400, out);
        EXPECT_EQ(codes(out), c.expected) << c.longestDriving << " " << c.driving;
    }

    // Three days of 9 h 30 in one week: 1/2, 2/2, then 410.
    const std::vector<DayLine> week{dayLine(14, 570), dayLine(15, 570), dayLine(16, 570)};
    QStringList out;
    for (int k = 0; k < 3; ++k)
        CheckDailyDriving(week, k, 400, out);
    EXPECT_EQ(
        out,
        (QStringList{
            QString("411||%1||0||Dnevno ukupno vrijeme vožnje 9-10h, 1/2 tjedno - DOZVOLJENO||570||0").arg(kBase + 14),
            QString("411||%1||0||Dnevno ukupno vrijeme vožnje 9-10h, 2/2 tjedno - DOZVOLJENO||570||0").arg(kBase + 15),
            QString("410||%1||0||Dnevno ukupno vrijeme vožnje 9-10h, iskoristeno 2x tjedno||570||0").arg(kBase + 16)}));

    // Long days of the week before do not count, even when days in between are missing from the list.
    const std::vector<DayLine> gap{dayLine(11, 570), dayLine(12, 570), dayLine(16, 570)};
    out.clear();
    CheckDailyDriving(gap, 2, 100, out);
    EXPECT_EQ(out,
              QStringList{QString("111||%1||0||Dnevno ukupno vrijeme vožnje 9-10h, 1/2 tjedno - DOZVOLJENO||570||0")
                              .arg(kBase + 16)});
}

TEST(FirstDailyChecks, RestOfCalendarAndV1Days)
{
    struct Case {
        qint64 longest, earlier;
        QString expected; // code, "" for none
    };
    // Art 8(2), 8(4): 9 to 11 hours are a reduced rest whatever rest came before; only the fourth of a week
    // is an infringement.
    const std::vector<Case> cases = {
        {539, 0, "500"}, {540, 180, ""}, {540, 179, ""}, {560, 170, ""}, {660, 0, ""}, {659, 0, ""},
    };
    for (const Case &c : cases) {
        const std::vector<DayLine> lines{dayLine(16, 0, c.longest, c.earlier)};
        QStringList v1, v0;
        CheckDailyRestV1(lines, 0, 500, v1);
        CheckDailyRestV1(lines, 0, 200, v0);
        EXPECT_EQ(v1.join(u'\n').section(QStringLiteral("||"), 0, 0), c.expected) << c.longest << "+" << c.earlier;
        EXPECT_EQ(v0.size(), v1.size());
    }

    // The fourth reduced rest of a week is 501, also after a short rest (600 + 150); a valid split (600 + 180)
    // is not a reduced rest.
    const std::vector<DayLine> week{dayLine(14, 0, 600, 150), dayLine(15, 0, 600, 180), dayLine(15, 0, 600),
                                    dayLine(16, 0, 600), dayLine(17, 0, 600)};
    QStringList out;
    for (int k = 0; k < 5; ++k)
        CheckDailyRestV1(week, k, 500, out);
    EXPECT_EQ(out, QStringList{QString("501||%1||%2||Prekratki neprekidni dnevni odmor - već iskorištena 3 skraćena "
                                       "dnevna odmora u tjednu||600||0")
                                   .arg(kBase + 17)
                                   .arg(at(17, 23))});

    // Reduced rests of the week before do not count, even when days in between are missing from the list.
    const std::vector<DayLine> gap{dayLine(11, 0, 600), dayLine(12, 0, 600), dayLine(13, 0, 600), dayLine(16, 0, 600)};
    for (int base : {500, 200}) {
        out.clear();
        CheckDailyRestV1(gap, 3, base, out);
        EXPECT_EQ(out, QStringList()) << base;
    }
}

AnalysisOptions restOptions(bool dnevniSljedeci = false, bool korektSljedeci = false, bool posada9 = false)
{
    AnalysisOptions options;
    options.DnevniSljedeci = dnevniSljedeci;
    options.korektSljedeci = korektSljedeci;
    options.Posada9 = posada9;
    return options;
}

QString v2Rest(const std::vector<DayLine> &lines, int k, const AnalysisOptions &options, QString *cell = nullptr)
{
    QStringList out;
    QString korekcija;
    CheckDailyRestV2(lines, k, options, out, &korekcija, nullptr);
    if (cell)
        *cell = korekcija;
    return out.join(u'\n');
}

TEST(FirstDailyChecks, RestOfV2Days)
{
    struct Case {
        qint64 longest, earlier;
        QString expected;
    };
    const std::vector<Case> cases = {
        {539, 0, "500"}, {540, 180, ""}, {540, 179, "521"}, {560, 170, "521"}, {660, 0, ""},
    };
    for (const Case &c : cases) {
        const std::vector<DayLine> lines{dayLine(16, 0, c.longest, c.earlier)};
        EXPECT_EQ(v2Rest(lines, 0, restOptions()).section(QStringLiteral("||"), 0, 0), c.expected)
            << c.longest << "+" << c.earlier;
    }
    const std::vector<DayLine> one{dayLine(16, 0, 600)};
    EXPECT_EQ(v2Rest(one, 0, restOptions()),
              QString("521||%1||%2||Skraćeni dnevni odmor - DOZVOLJENO - 1/3 u tjednu||600||0")
                  .arg(kBase + 16)
                  .arg(at(16, 23)));

    // The fourth reduced rest: 501 and the split-rest line of the same day.
    const std::vector<DayLine> week{dayLine(14, 0, 600), dayLine(15, 0, 600), dayLine(16, 0, 600), dayLine(17, 0, 600)};
    QStringList found;
    for (int k = 0; k < 4; ++k)
        found.append(v2Rest(week, k, restOptions()).split(u'\n'));
    EXPECT_EQ(codes(found), (QStringList{"521", "521", "521", "501", "502"}));
    EXPECT_TRUE(found[2].contains(QStringLiteral("3/3 u tjednu")));

    // A crew duty period.
    std::vector<DayLine> crew{dayLine(16, 0, 540)};
    crew[0].crew = 1;
    EXPECT_EQ(
        v2Rest(crew, 0, restOptions(false, false, true)),
        QString("571||%1||%2||Prekratki neprekidni dnevni odmor - najdulji neprekidni kraći od 11h, dva neprekidna "
                "(drugi kraći od 9h) - OK (posada - odmor >9h)||540||0||%3")
            .arg(kBase + 16)
            .arg(at(16, 23))
            .arg(at(16, 12)));
    EXPECT_EQ(v2Rest(crew, 0, restOptions(false, false, false)).left(3), QStringLiteral("521"));
}

TEST(FirstDailyChecks, V2RestNotesOfTheNextDay)
{
    struct Case {
        bool endsDay;
        qint64 continuation;
        QString expected;
    };
    const QString under9 = QStringLiteral("Prekratki neprekidni dnevni odmor - kraći od 9h");
    // Art 8(2): under 9 hours inside the 24 is no daily rest, also when the next day is free.
    const std::vector<Case> cases = {
        {true, 1440, "500||" + under9 + " (slobodan sljedeći dan)"},
        {false, 1440, "500||" + under9 + " (slobodan sljedeći dan)"},
        {true, -1440, "500||" + under9 + " (nema podataka o sljedećem danu)"},
        {true, 0, "500||" + under9},
    };
    for (const Case &c : cases) {
        std::vector<DayLine> lines{dayLine(16, 0, 480)};
        lines[0].continuation = c.continuation;
        if (c.endsDay)
            lines[0].longestRestEnd = lines[0].end;
        QString cell;
        const QStringList fields = v2Rest(lines, 0, restOptions(), &cell).split(QStringLiteral("||"));
        ASSERT_GE(fields.size(), 4);
        EXPECT_EQ(fields[0] + "||" + fields[3], c.expected);
        EXPECT_EQ(cell, QStringLiteral("-"));
    }

    // With DnevniSljedeci the rest that goes on into the next day is shown whole.
    std::vector<DayLine> lines{dayLine(16, 0, 480)};
    lines[0].longestRestEnd = lines[0].end;
    lines[0].continuation = 480;
    lines[0].following = 300;
    // Only the 8 hours inside the day count (Art 8(2)): still a 500 with DnevniSljedeci and with korektSljedeci,
    // which shows the rest credited once.
    QString cell;
    const QString under = QString("500||%1||%2||Prekratki neprekidni dnevni odmor - kraći od 9h||480||0")
                              .arg(kBase + 16)
                              .arg(lines[0].end);
    EXPECT_EQ(v2Rest(lines, 0, restOptions(true), &cell), under);
    EXPECT_EQ(cell, QStringLiteral("08:00 00:00"));
    EXPECT_EQ(v2Rest(lines, 0, restOptions(true, true), &cell), under);
    EXPECT_EQ(cell, QStringLiteral("13:00 00:00"));
    // A reduced rest that goes on is an allowed one with the continuation's notice; credited once in the column.
    lines[0].longestRest = lines[0].restAfterWork = 600;
    EXPECT_EQ(v2Rest(lines, 0, restOptions(true, true), &cell),
              QString("571||%1||%2||Skraćeni dnevni odmor - DOZVOLJENO - 1/3 u tjednu - OK (nastavak sljedeći dan - "
                      "ukupno 15:00)||600||0")
                  .arg(kBase + 16)
                  .arg(lines[0].end));
    EXPECT_EQ(cell, QStringLiteral("15:00 00:00"));
}

// Art 8(2): work from 03:15 to 23:37 and rest from 23:37: only the 3:38 inside the day count, however long the rest
// goes on; when the day's driving is multi-manning the 30 hours of Art 8(5) decide (9:38 up to 09:15 when the
// rest lasts to 11:00, 8:53 when it ends at 08:30).
TEST(FirstDailyChecks, RestContinuedPastTheDayCountsOnlyInsideIt)
{
    struct Case {
        const char *name;
        int status;
        qint64 restEnd;
        QString expected;
    };
    // A single driver's line gives the rest within the 24 hours (Art 8(2)); a multi-manning day's the rest
    // within the 30 hours its verdict is taken from (Art 8(5)).
    const QString line = QString("%1||%2||%3||Prekratki neprekidni dnevni odmor - kraći od 9h%4||%5||0");
    const std::vector<Case> cases = {
        {"solo", 0, at(15, 11), line.arg(500).arg(kBase + 14).arg(at(15, 3, 15)).arg(QString()).arg(218)},
        {"crew, 9:38", Crew, at(15, 11),
         line.arg(550).arg(kBase + 14).arg(at(15, 3, 15)).arg(QStringLiteral(" - OK (posada - odmor >=9h)")).arg(578)},
        {"crew, 8:53", Crew, at(15, 8, 30), line.arg(500).arg(kBase + 14).arg(at(15, 3, 15)).arg(QString()).arg(533)},
    };
    for (const Case &c : cases) {
        Timeline timeline;
        timeline.to(at(14, 3, 15), Rest).work(982).drive(240, c.status).to(c.restEnd, Rest).work(600);
        timeline.to(at(28, 0), Rest);
        FirstRun run;
        run.run(timeline.lines());
        EXPECT_EQ(run.lists.DailyRestResults.value(0), c.expected) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Driving blocks, breaks and working time.

TEST(FirstDrivingBlocks, LongRunsAndNineHours)
{
    {
        FirstRun run;
        Timeline t;
        t.to(at(14, 6), Rest).drive(300).rest(60);
        run.runBlocks(t.lines());
        EXPECT_EQ(run.lists.DailyDrivingResultsV1,
                  QStringList{QString("1400||%1||%2||Neprekidno vrijeme vožnje veće od 4.5h||300||%3||0")
                                  .arg(kBase + 14)
                                  .arg(at(14, 6))
                                  .arg(at(14, 11))});
    }
    {
        // After a 10-minute rest the 300 minutes start a segment of their own and are not tested alone...
        FirstRun run;
        Timeline t;
        t.to(at(14, 6), Rest).drive(100).rest(10).drive(300).rest(60);
        run.runBlocks(t.lines());
        EXPECT_TRUE(linesWithCode(run.lists.DailyDrivingResultsV1, 1400).isEmpty());
        // ...but a further driving element joined to them is, with the whole segment.
        FirstRun joined;
        Timeline u;
        u.to(at(14, 6), Rest).drive(100).rest(10).drive(300).drive(50, 2).rest(60);
        joined.runBlocks(u.lines());
        EXPECT_EQ(linesWithCode(joined.lists.DailyDrivingResultsV1, 1400),
                  QStringList{QString("1400||%1||%2||Neprekidno vrijeme vožnje veće od 4.5h||350||%3||0")
                                  .arg(kBase + 14)
                                  .arg(at(14, 7, 50))
                                  .arg(at(14, 13, 40))});
    }
    {
        FirstRun run;
        Timeline t;
        t.to(at(14, 6), Rest).drive(300).drive(241, 2).rest(60);
        run.runBlocks(t.lines());
        EXPECT_EQ(linesWithCode(run.lists.DailyDrivingResultsV1, 1420),
                  QStringList{QString("1420||%1||%2||Više od 9h vožnje u obračunskom danu||541||%3||0")
                                  .arg(kBase + 14)
                                  .arg(at(14, 11))
                                  .arg(at(14, 15, 1))});
    }
}

TEST(FirstDrivingBlocks, BreaksInBothModes)
{
    auto breaks = [](const Timeline &t, bool mode2013) {
        FirstRun run;
        run.options.Prekidi2013 = mode2013;
        run.runBlocks(t.lines());
        return run.lists.BreakResults;
    };
    Timeline exact;
    exact.to(at(14, 6), Rest).drive(270).rest(45).drive(60).rest(600);
    EXPECT_EQ(
        breaks(exact, true),
        QStringList{QString("351||%1||%2||Prekidi vožnje unutar 4.5h vožnje - blok iznad 45min - ispravno||45||45 | "
                            "18.3. 10:30||-1||-1||%2||-1||-1||45")
                        .arg(kBase + 14)
                        .arg(at(14, 10, 30))});
    Timeline over;
    over.to(at(14, 6), Rest).drive(271).rest(45).drive(60).rest(600);
    EXPECT_EQ(codes(breaks(over, true)), QStringList{"300"});
    EXPECT_TRUE(
        breaks(over, true).value(0).contains(QStringLiteral("pogrešna raspodjela prekida||0|| | ||-1||-1||-1")));

    Timeline pattern;
    pattern.to(at(14, 6), Rest).drive(100).rest(20).drive(100).rest(10).drive(70).rest(35).drive(60).rest(600);
    EXPECT_EQ(breaks(pattern, true),
              QStringList{QString("351||%1||%2||Prekidi vožnje unutar 4.5h vožnje - ispravna raspodjela prekida||55||"
                                  "20 + 35 | 18.3. 07:40 18.3. 11:00||%3||%2||-1||20||35||-1")
                              .arg(kBase + 14)
                              .arg(at(14, 11, 0))
                              .arg(at(14, 7, 40))});

    // A zero-length drive between two rests ends the rest stretch: the 35 minutes are a first break of their
    // own, the block goes on to 4.5 hours of driving and its breaks are judged.
    const std::vector<Interval> separated{{0, at(14, 6), Rest, 0},
                                          {at(14, 6), at(14, 9, 20), Driving, 0},
                                          {at(14, 9, 20), at(14, 9, 30), Rest, 0},
                                          {at(14, 9, 30), at(14, 9, 30), Driving, 0},
                                          {at(14, 9, 30), at(14, 10, 5), Rest, 0},
                                          {at(14, 10, 5), at(14, 11, 45), Driving, 0},
                                          {at(14, 11, 45), at(15, 0), Rest, 0}};
    FirstRun zero;
    zero.runBlocks(separated);
    EXPECT_EQ(codes(zero.lists.BreakResults), QStringList{"300"});

    Timeline classic;
    classic.to(at(14, 6), Rest).drive(60).rest(10).drive(60).rest(10).drive(60).rest(20).drive(100).rest(60);
    EXPECT_EQ(breaks(classic, false),
              QStringList{QString("300||%1||%2||Manje od 45 minuta prekida unutar 4.5h vožnje||40|| + 10 + 10 + 20")
                              .arg(kBase + 14)
                              .arg(at(14, 6) + 310)});
}

// A rest stored as two intervals is one break, and a rest taken after 4.5 hours of driving, before any further
// driving, is the break that follows it, other work between them or not.
TEST(FirstDrivingBlocks, OneRestInTwoIntervalsAndTheRestThatFollowsTheDriving)
{
    const QString full = QStringLiteral("351||%1||%2||Prekidi vožnje unutar 4.5h vožnje - blok iznad 45min - "
                                        "ispravno||%3||%3 | %4||-1||-1||%5||-1||-1||%3");
    // 39 minutes of rest are a first break of 39, not a full one: the 30 minutes after them complete the
    // split, and the next 4.5 hours end in a 45-minute break.
    Timeline midnight;
    midnight.to(at(14, 21, 11), Rest).drive(150).rest(39).drive(100).rest(30).drive(270).rest(45).drive(30).rest(600);
    Timeline status;
    status.to(at(14, 6), Rest)
        .drive(150)
        .rest(19)
        .rest(20, Crew)
        .drive(100)
        .rest(30)
        .drive(270)
        .rest(45)
        .drive(30)
        .rest(600);
    Timeline splitRest;
    splitRest.to(at(14, 6), Rest).drive(270).rest(10).rest(35, Crew).drive(60).rest(600);
    Timeline dailyRest;
    dailyRest.to(at(14, 6), Rest).drive(270).work(15).rest(660).drive(60).rest(600);
    Timeline driving;
    driving.to(at(14, 6), Rest).drive(270).work(15).drive(10).rest(660);
    struct Case {
        const char *name;
        const Timeline &timeline;
        QString expected;
    };
    const Case cases[] = {
        {"39 minutes over midnight, then 30", midnight,
         full.arg(kBase + 15).arg(at(15, 7)).arg(45).arg(QStringLiteral("19.3. 07:00")).arg(at(15, 7))},
        {"39 minutes split by the card status, then 30", status,
         full.arg(kBase + 14).arg(at(14, 15, 49)).arg(45).arg(QStringLiteral("18.3. 15:49")).arg(at(14, 15, 49))},
        {"4.5 hours, then a rest split by the card status", splitRest,
         full.arg(kBase + 14).arg(at(14, 10, 30)).arg(45).arg(QStringLiteral("18.3. 10:30")).arg(at(14, 10, 30))},
        {"4.5 hours, other work, then the daily rest", dailyRest,
         full.arg(kBase + 14).arg(at(14, 10, 30)).arg(660).arg(QStringLiteral("18.3. 10:45")).arg(at(14, 10, 45))},
        {"4.5 hours, other work, then driving", driving,
         QString("300||%1||%2||Manje od 45 minuta prekida unutar 4.5h vožnje - pogrešna raspodjela prekida||0|| | "
                 "||-1||-1||-1||-1||-1||-1")
             .arg(kBase + 14)
             .arg(at(14, 10, 30))},
    };
    for (const Case &c : cases) {
        FirstRun run;
        run.runBlocks(c.timeline.lines());
        EXPECT_EQ(run.lists.BreakResults, QStringList{c.expected}) << c.name;
    }
}

TEST(FirstWorkingTime, OneLineWhereTheWorkPassesItsLimit)
{
    {
        FirstRun run;
        Timeline t;
        t.to(at(14, 6), Rest).work(400).rest(60).work(10).rest(600);
        run.runBlocks(t.lines());
        EXPECT_EQ(run.lists.DailyWorkResults,
                  QStringList{QString("600||%1||%2||Manje od 30 minuta odmora unutar 6-9h rada||%3||0||0")
                                  .arg(kBase + 14)
                                  .arg(at(14, 12))
                                  .arg(at(14, 6))});
    }
    // A rest of exactly 15 minutes is no working-time break; 16 minutes are.
    for (int shortRest : {15, 16}) {
        FirstRun run;
        Timeline t;
        t.to(at(14, 6), Rest).work(300).rest(30).drive(200).rest(shortRest).drive(100).rest(600);
        run.runBlocks(t.lines());
        if (shortRest == 15)
            EXPECT_EQ(run.lists.DailyWorkResults,
                      QStringList{QString("601||%1||%2||Manje od 45 minuta odmora u više od 9h rada||%3||0||0")
                                      .arg(kBase + 14)
                                      .arg(at(14, 6) + 300 + 30 + 200 + 15 + 40)
                                      .arg(at(14, 6))});
        else
            EXPECT_TRUE(run.lists.DailyWorkResults.isEmpty()) << run.lists.DailyWorkResults.join(u'\n').toStdString();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Weekly stage and output.

TEST(FirstWeeklyRest, RestOverMondayAndRunsCreditedToTheirOwnWeeks)
{
    // Week 2 ends with a long rest up to Sunday 23:00; work runs over Monday 00:00; week 3 has only 12-hour rests.
    Timeline t;
    t.to(at(0, 6), Rest).workDaysUntil(12).work(240).to(at(13, 23), Rest).to(at(14, 8), OtherWork).rest(720);
    t.workDaysUntil(22);
    FirstRun run;
    run.run(t.lines());
    const QStringList weekly = run.lists.WeeklyRestResults;
    EXPECT_TRUE(weekly.contains(QString("910||%1||10080||U dva uzastopna tjedna (aktualni i prethodni) nema 2 redovita "
                                        "ili jedan redoviti i jedan skraćeni||%2||720||0")
                                    .arg(kBase + 7)
                                    .arg(840 + 1380)))
        << weekly.join(u'\n').toStdString();
    EXPECT_TRUE(weekly.contains(QString("901||%1||20160||U tjednu nema redovitog ni skraćenog tjednog odmora (manje od "
                                        "24 sata!)||720||0||0")
                                    .arg(kBase + 14)))
        << weekly.join(u'\n').toStdString();

    // A rest from Saturday 06:00 to Monday 18:00 (60 hours) counts whole for one of its weeks, not in both: the
    // old week, which holds most of it; the new week has only rests of 12 hours.
    Timeline over;
    over.to(at(0, 6), Rest).workDaysUntil(18).work(1440).to(at(21, 18), Rest).work(600).rest(600).work(600);
    over.workDaysUntil(27); // to the end of the new week, with rests of 12 hours
    over.work(600);         // and work on the Monday after it: a rest the records end with may go on (Art. 8(9))
    FirstRun second;
    second.run(over.lines(), kD1, kBase + 21);
    // No weekly rest has begun by Sunday 18:00, six 24-hour periods after the 60 hours (Art. 8(6)): a late start.
    ASSERT_EQ(codes(second.lists.WeeklyRestResults), (QStringList{"901", "901", "901"}));
    EXPECT_EQ(ReadResultLine(second.lists.WeeklyRestResults[1]).moment, 30240);
    EXPECT_EQ(ReadResultLine(second.lists.WeeklyRestResults[1]).minutes, 720);
    EXPECT_EQ(ReadResultLine(second.lists.WeeklyRestResults[2]).moment, at(27, 18));
}

// Days of 14 hours of work and 10 of rest from the timeline's midnight up to the given day.
void workDays(Timeline &t, qint64 toDay)
{
    while (t.now() < at(toDay, 0))
        t.work(840).rest(600);
}

TEST(FirstWeeklyRest, ARestOverMondayCountsWholeForTheWeekThatNeedsIt)
{
    const QString reduced = QStringLiteral("902||%1||%2||Skraćeni tjedni odmor (24-45 sati) - OBAVIJEST||1500||0||0");
    // Week 1 regular, week 2 a reduced rest.
    auto firstWeeks = [](Timeline &t, qint64 week2Rest) {
        t.work(840).rest(3000);
        t.to(at(7, 0), OtherWork);
        t.work(840).rest(week2Rest);
        t.to(at(10, 0), OtherWork);
        workDays(t, 14);
    };

    // Week 3 ends with a rest from Saturday 07:05 to Monday 05:52 (46:47): all of it counts for week 3, not the
    // 40:55 up to Monday 00:00.
    Timeline saturday;
    firstWeeks(saturday, 1500);
    workDays(saturday, 19);
    saturday.work(425).to(at(21, 5, 52), Rest).to(at(21, 20), OtherWork).rest(240);
    workDays(saturday, 28);
    FirstRun a;
    a.run(saturday.lines());
    // It began 10 days after the reduced rest of week 2 ended (Art. 8(6)).
    EXPECT_EQ(a.lists.WeeklyRestResults,
              (QStringList{reduced.arg(kBase + 7).arg(10080),
                           QString("901||%1||21060||Tjedni odmor nije započeo unutar šest 24-satnih razdoblja od "
                                   "kraja prethodnog tjednog odmora||15365||0||0")
                               .arg(kBase + 14)}));

    // Week 3 has a reduced rest of its own; the rest from Sunday 20:00 to Tuesday 18:00 (46 hours) counts for
    // week 4, which has no other; counted for week 3 it would leave week 4 without a weekly rest.
    Timeline sunday;
    firstWeeks(sunday, 3000);
    sunday.work(840).rest(1500).to(at(16, 0), OtherWork);
    workDays(sunday, 20);
    sunday.work(1200).to(at(22, 18), Rest).work(360);
    workDays(sunday, 28);
    sunday.work(600); // the records end in work: week 4 has no rest that may still go on
    FirstRun b;
    b.run(sunday.lines(), kD1, kBase + 27);
    EXPECT_EQ(b.lists.WeeklyRestResults, QStringList{reduced.arg(kBase + 14).arg(20160)});
}

TEST(FirstWeeklyRest, AWeekTheDataEndInIsJudgedOnlyWhenItsUnrecordedDaysCannotChangeTheVerdict)
{
    // Week 2 holds a 25-hour rest (902), begun 171 hours after the 45 hours of rest the records begin with
    // (901 of week 2, Art. 8(6)); week 3, the period's week, is recorded up to the given minute, with a 25-hour
    // rest from Tuesday 00:00 when it reaches the weekend. Art. 8(6): the next weekly rest had to begin by week
    // 3's Tuesday 04:00, and those 25 hours are the only rest of 24 hours begun by then: a reduced weekly rest
    // (Art. 4(h)) whatever the rest the records end in makes of the week. Whether that rest makes the week
    // regular is open, and with it the two-week rule (910).
    struct Case {
        const char *name;
        qint64 dataEnd;
        qint64 lastRest; // the rest that ends the data
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"Wednesday to Sunday unrecorded", at(16, 0), 0, {"902", "901"}},
        // Art. 8(9): a rest begun in the week's last hours may go on over Monday and count whole for it.
        {"Sunday unrecorded after an hour of rest: it may still be regular", at(20, 0), 60, {"902", "901", "902"}},
        {"Sunday unrecorded after 21 hours of rest: it may be regular", at(20, 0), 1260, {"902", "901", "902"}},
        {"records end on Friday at 14:08: the weekend may be regular", at(19, 0), 592, {"902", "901", "902"}},
    };
    for (const Case &c : cases) {
        Timeline t;
        t.to(at(1, 21), Rest).workDaysUntil(8).work(180).rest(1500);
        if (c.dataEnd > at(16, 1))
            t.to(at(15, 0), OtherWork).rest(1500);
        t.to(c.dataEnd - c.lastRest, OtherWork).to(c.dataEnd, Rest);
        FirstRun run;
        run.run(t.lines());
        EXPECT_EQ(codes(run.lists.WeeklyRestResults), c.expected) << c.name;
    }
}

TEST(FirstWeeklyRest, LimitsCompensationAndDataEnd)
{
    // Week 1 regular; week 2 rest of the given length; week 3 a rest of the given length; data to D2 + 1.
    auto weekly = [](qint64 week2, qint64 week3, qint64 dataEndDay) {
        Timeline t;
        t.to(at(0, 6), Rest).work(720).rest(2700).workDaysUntil(9).work(720).rest(week2);
        t.workDaysUntil(16).work(720).rest(week3).workDaysUntil(dataEndDay);
        FirstRun run;
        run.run(t.lines());
        return run.lists.WeeklyRestResults;
    };
    // Week 2 (judged: it ends on D1) and week 3; the week 3 rests shown are those that pass 720.
    // Week 1's weekly rest ends on Wednesday 15:00 and the next begins more than seven days later: a 901 of the
    // late start in week 2 (Art. 8(6)), and in week 3 after the rest of week 2 when that is a weekly one. A
    // reduction is made up by the missing time over 45 hours (a weekly rest) or over 9 hours (the daily rests
    // of 12 hours make up the minute of 2699; Art. 8(6b), 8(7)).
    EXPECT_EQ(codes(weekly(1439, 2700, 22)), (QStringList{"901", "901"}));
    EXPECT_EQ(codes(weekly(1440, 3960, 22)), (QStringList{"902", "903", "901", "901"}));
    // The weeks after it are not all in the data.
    EXPECT_EQ(codes(weekly(1440, 3959, 22)), (QStringList{"902", "901", "901"}));
    EXPECT_EQ(codes(weekly(2700, 2699, 22)), (QStringList{"901", "902", "903"}));
    // Two reduced weeks in a row (910, Art. 8(6)); the second reduction must still be compensated (Art. 8(6b)),
    // and a daily rest of 12 hours holds its minute.
    EXPECT_EQ(codes(weekly(2699, 2699, 22)), (QStringList{"902", "903", "901", "910", "903"}));
    const QStringList compensated = weekly(1440, 3960, 22);
    EXPECT_EQ(compensated.value(1),
              QString("903||%1||10080||Nadoknađeni skraćeni tjedni odmor (24-45 sati) - OBAVIJEST||3960||0||0")
                  .arg(kBase + 14));
}

TEST(FirstWeeklyRest, UncompensatedWithinTheDataGives920)
{
    Timeline t;
    t.to(at(0, 6), Rest).work(720).rest(2700).workDaysUntil(9).work(720).rest(1440).workDaysUntil(44);
    FirstRun run;
    run.run(t.lines());
    // Week 2 and week 3 also begin their weekly rests late (Art. 8(6)).
    EXPECT_EQ(codes(run.lists.WeeklyRestResults), (QStringList{"902", "920", "901", "901", "901"}));
}

TEST(FirstWeeklyDriving, WeekSumsAndAverage)
{
    // Week 3 (the period week): six days of 9 h 20 driving: 3360 is no finding, a seventh minute is.
    for (qint64 extra : {0, 1}) {
        Timeline t;
        t.workDaysUntil(13);
        for (int d = 14; d < 20; ++d)
            t.to(at(d, 6), Rest).drive(d == 14 ? 560 + extra : 560);
        t.to(at(22, 0), Rest);
        FirstRun run;
        run.run(t.lines());
        EXPECT_EQ(codes(linesWithCode(run.lists.WeeklyDrivingResults, 800)), extra ? QStringList{"800"} : QStringList{})
            << extra;
    }
}

TEST(FirstWeeklyDriving, TwoWeeksWorkAndAverageLimits)
{
    // Six days a week: the minutes of driving and of other work of each day in weeks 1 to 3 (week 3 is the
    // period's week), and one extra minute of the given activity on the Monday of week 3.
    struct Case {
        const char *name;
        qint64 drive[3], work[3];
        int extraActivity;
        QStringList expected;
    };
    const QString monday = QString::number(kBase + 20); // the week's last calendar day: Sunday
    const std::vector<Case> cases = {
        {"two weeks of exactly 90 hours", {0, 450, 450}, {0, 0, 0}, -1, {}},
        {"two weeks over 90 hours",
         {0, 450, 450},
         {0, 0, 0},
         Driving,
         {"801||" + monday + "||0||Dvostruki tjedan vise od 90 sati voznje||5401||2701||2700||0"}},
        {"exactly 60 hours of work", {0, 0, 0}, {0, 0, 600}, -1, {}},
        {"over 60 hours of work",
         {0, 0, 0},
         {0, 0, 600},
         OtherWork,
         {"810||" + monday + "||0||Vise od 60 radnih sati u tjednu||3601||0||0"}},
        {"an average of exactly 48 hours", {0, 0, 0}, {480, 480, 480}, -1, {}},
        {"an average over 48 hours",
         {0, 0, 0},
         {480, 480, 480},
         OtherWork,
         {"820||" + monday + "||0||Prosjek vise od 48 radnih sati u zadnjih 3 tjedana||8641||0||0"}},
    };
    for (const Case &c : cases) {
        Timeline t;
        for (int week = 0; week < 3; ++week)
            for (int d = week * 7; d < week * 7 + 6; ++d) {
                t.to(at(d, 6), Rest);
                if (week == 2 && d == 14 && c.extraActivity >= 0)
                    t.to(t.now() + 1, c.extraActivity);
                t.drive(c.drive[week]).work(c.work[week]);
            }
        t.to(at(22, 0), Rest);
        FirstRun run;
        run.run(t.lines());
        EXPECT_EQ(run.lists.WeeklyDrivingResults + run.lists.WeeklyWorkResults, c.expected) << c.name;
    }
}

TEST(FirstOutput, VariantMatrix)
{
    // A period with findings in every daily variant: long driving, short rests.
    Timeline t;
    t.workDaysUntil(13);
    for (int d = 14; d < 21; ++d)
        t.to(at(d, 6), Rest).drive(300).rest(30).drive(330).rest(480).work(300);
    t.to(at(22, 0), Rest);

    struct Case {
        bool neSve;
        int driving;
        int rest;
        QStringList titles;
    };
    const QString dv = QStringLiteral("DNEVNO VRIJEME VOŽNJE");
    const QString dr = QStringLiteral("DNEVNI ODMOR");
    const std::vector<Case> cases = {
        {false, 2, 2, {dv + " v0", dv + " v1", dv + " v2", dr + " v0", dr + " v1", dr}},
        {true, 0, 0, {dv, dr}},
        {true, 1, 1, {dv, dr}},
        {true, 2, 2, {dv, dr}},
        {true, 3, 1, {dr}},
    };
    for (const Case &c : cases) {
        FirstRun run;
        run.options.AnalizaNeSve = c.neSve;
        run.options.DVoznjaObracun = c.driving;
        run.options.DOdmorObracun = c.rest;
        run.run(t.lines());
        QStringList titles;
        for (const QString &line : run.output)
            if (IsHeaderLine(line) && (line.contains(dv) || line.contains(dr)))
                titles.append(ReadHeaderLine(line).title);
        EXPECT_EQ(titles, c.titles) << c.neSve << c.driving << c.rest;
        // Each chosen section is the list of its variant.
        if (c.neSve && c.driving >= 0 && c.driving <= 2) {
            const QStringList *chosen[] = {&run.lists.DailyDrivingResultsV0, &run.lists.DailyDrivingResultsV1,
                                           &run.lists.DailyDrivingResults};
            const int header =
                int(run.output.indexOf(HeaderLine(Section::DailyDriving, int(chosen[c.driving]->size()))));
            ASSERT_GE(header, 0);
            EXPECT_EQ(run.output.mid(header + 1, chosen[c.driving]->size()), *chosen[c.driving]);
        }
    }
}

TEST(FirstOutput, InformationRowsAndNoFindings)
{
    WindowLists lists;
    lists.WeeklyRestResults = {ResultLine(902, kBase + 14, 20160, ResultCodeText(902), 1500, {0, 0})};
    lists.BreakResults = {ResultLine(351, kBase + 14, 20500, ResultCodeText(351), 45, QStringList{"45"})};
    QStringList output;
    AnalysisOptions options;
    WriteOutput(output, lists, options);
    EXPECT_EQ(codes(output), (QStringList{"PREKIDI VOŽNJE", "351", "TJEDNI ODMOR", "902"}));
    options.InfoShow = true;
    WriteOutput(output, lists, options);
    EXPECT_EQ(output, QStringList{"HHH||NISU PRONAĐENI PREKRŠAJI||0"});
}

} // namespace
