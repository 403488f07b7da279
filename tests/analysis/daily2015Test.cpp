// Accounting days and the daily driving and daily rest checks of the 2015 analysis.
#include "analysis/core/daily2015.h"
#include "analysis/core/resultLines.h"
#include "tests/analysis/analysis2015Support.h"
#include "tests/analysis/qtPrinters.h"

#include <gtest/gtest.h>

using namespace analysis;
using namespace analysis::testing2015;

namespace {

// Driving of the given total in runs of 180 minutes with 45-minute breaks.
Timeline &driveInRuns(Timeline &timeline, qint64 total)
{
    while (total > 180) {
        timeline.drive(180).rest(45);
        total -= 180;
    }
    return timeline.drive(total);
}

QString field(const QString &line, int n) { return line.split(QStringLiteral("||")).value(n - 1); }

TEST(Daily2015, ContinuousAndDailyDrivingLimits)
{
    struct Case {
        qint64 run;   // one continuous run
        qint64 total; // or a day's driving in runs
        QStringList expected;
    };
    const qint64 day = dayOf(2024, 3, 18);
    const Case cases[] = {
        {270, 0, {}},
        {271, 0, {QStringLiteral("400||%1||20520||Neprekidno vrijeme voznje vece od 4.5h||271||20791").arg(day)}},
        {0, 540, {}},
        {0,
         541,
         {QStringLiteral("411||%1||0||Dnevno ukupno vrijeme vožnje 9-10h, 1/2 tjedno - DOZVOLJENO||541||0").arg(day)}},
        {0,
         600,
         {QStringLiteral("411||%1||0||Dnevno ukupno vrijeme vožnje 9-10h, 1/2 tjedno - DOZVOLJENO||600||0").arg(day)}},
        {0, 601, {QStringLiteral("412||%1||0||Dnevno ukupno vrijeme vožnje veće od 10h||601||0").arg(day)}},
    };
    for (const Case &c : cases) {
        Run2015 run;
        Timeline timeline;
        timeline.restUntil(Run2015::kD1, 6, 0);
        if (c.run > 0)
            timeline.drive(c.run);
        else
            driveInRuns(timeline, c.total);
        run.set(timeline);
        y2015::RunDailyChecks(run.context, run.lists);
        EXPECT_EQ(run.lists.DailyDrivingResults, c.expected) << c.run << " " << c.total;
    }
}

TEST(Daily2015, ExtensionsAreCountedWithinTheWeekOnly)
{
    // Sunday of the week before, a free Monday, then Tuesday to Thursday with 9.5 hours of driving: Tuesday
    // looks back one line, which is the Sunday of the previous week, and must not count it.
    Run2015 run;
    run.context.D1 = run.context.B + 13;
    Timeline timeline;
    for (int d : {13, 15, 16, 17}) {
        timeline.restUntil(d, 6, 0);
        driveInRuns(timeline, 570);
    }
    run.set(timeline);
    y2015::RunDailyChecks(run.context, run.lists);
    const QString allowed =
        QStringLiteral("411||%1||0||Dnevno ukupno vrijeme vožnje 9-10h, %2/2 tjedno - DOZVOLJENO||570||0");
    EXPECT_EQ(
        run.lists.DailyDrivingResults,
        (QStringList{allowed.arg(run.day(13)).arg(1), allowed.arg(run.day(15)).arg(1), allowed.arg(run.day(16)).arg(2),
                     QStringLiteral("410||%1||0||Dnevno ukupno vrijeme vožnje 9-10h, iskoristeno 2x tjedno||570||0")
                         .arg(run.day(17))}));
}

// Art 4(k): daily driving lies between two daily rests, and a rest of 9 hours or more is one. Monday: 1:09 of
// driving, 10:21 of rest, then 9:27; Tuesday evening 1:09 and 10:21 again, Wednesday evening and Thursday
// evening 9:27 and 9:30 (each after a regular rest). The reduced rests end their days, so Monday gives two days
// (no 412 for 10:36), and the long days are counted by date within the week: Wednesday's is the second, Thursday's
// the third (410) although two short days lie between.
TEST(Daily2015, ReducedDailyRestEndsTheDrivingDay)
{
    Run2015 run;
    Timeline timeline;
    timeline.restUntil(Run2015::kD1, 6, 0).drive(69).rest(621); // to Monday 17:30
    driveInRuns(timeline, 567).restUntil(Run2015::kD1 + 1, 17, 0);
    timeline.drive(69).rest(621).drive(60).restUntil(Run2015::kD1 + 2, 17, 0); // Wednesday 04:30 to 05:30
    driveInRuns(timeline, 567).restUntil(Run2015::kD1 + 3, 17, 0);
    driveInRuns(timeline, 570);
    run.set(timeline);
    y2015::RunDailyChecks(run.context, run.lists);
    const QString allowed =
        QStringLiteral("411||%1||0||Dnevno ukupno vrijeme vožnje 9-10h, %2/2 tjedno - DOZVOLJENO||567||0");
    EXPECT_EQ(
        run.lists.DailyDrivingResults,
        (QStringList{allowed.arg(run.day(14)).arg(1), allowed.arg(run.day(16)).arg(2),
                     QStringLiteral("410||%1||0||Dnevno ukupno vrijeme vožnje 9-10h, iskoristeno 2x tjedno||570||0")
                         .arg(run.day(17))}));
    const QString reduced = QStringLiteral("521||%1||%2||Skraćeni dnevni odmor - DOZVOLJENO - %3/3 u tjednu||621||0");
    EXPECT_EQ(run.lists.DailyRestResults, (QStringList{reduced.arg(run.day(14)).arg(14 * 1440 + 17 * 60 + 30).arg(1),
                                                       reduced.arg(run.day(15)).arg(16 * 1440 + 4 * 60 + 30).arg(2)}));
    ASSERT_GE(run.lists.DayLines.size(), 2);
    EXPECT_EQ(field(run.lists.DayLines.at(0), 16), QString::number(14 * 1440 + 17 * 60 + 30));
    EXPECT_EQ(field(run.lists.DayLines.at(0), 17), QStringLiteral("0"));
    EXPECT_EQ(field(run.lists.DayLines.at(1), 15), QString::number(14 * 1440 + 17 * 60 + 30));
}

TEST(Daily2015, DailyRestLimits)
{
    struct Case {
        const char *name;
        qint64 earlierRest; // from 10:00
        qint64 workUntil;   // minute of the day at which the last rest begins (it lasts to 06:00)
        QStringList expected;
    };
    const qint64 day = dayOf(2024, 3, 18);
    const qint64 nextMorning = 15 * 1440 + 360;
    const Case cases[] = {
        {"3 + 9 hours", 180, 21 * 60, {}},
        {"539 minutes",
         180,
         21 * 60 + 1,
         {QStringLiteral("500||%1||%2||Prekratki neprekidni dnevni odmor - kraći od 9h||539||0")
              .arg(day)
              .arg(nextMorning)}},
        // Art 8(2), 8(4): a reduced rest whatever rest came before it, not an irregular split.
        {"10 hours after 2:59",
         179,
         20 * 60,
         {QStringLiteral("521||%1||%2||Skraćeni dnevni odmor - DOZVOLJENO - 1/3 u tjednu||600||0")
              .arg(day)
              .arg(nextMorning)}},
        {"9:45 after 2:15",
         135,
         20 * 60 + 15,
         {QStringLiteral("521||%1||%2||Skraćeni dnevni odmor - DOZVOLJENO - 1/3 u tjednu||585||0")
              .arg(day)
              .arg(nextMorning)}},
    };
    for (const Case &c : cases) {
        Run2015 run;
        Timeline timeline;
        timeline.restUntil(Run2015::kD1, 6, 0).work(240).rest(c.earlierRest);
        timeline.work(Run2015::kD1 * 1440 + c.workUntil - timeline.now()).restUntil(Run2015::kD1 + 1, 6, 0).work(480);
        run.set(timeline);
        y2015::RunDailyChecks(run.context, run.lists);
        EXPECT_EQ(run.lists.DailyRestResults, c.expected) << c.name;
        ASSERT_FALSE(run.lists.DayLines.isEmpty());
        EXPECT_EQ(field(run.lists.DayLines.first(), 16), QString::number(nextMorning)) << c.name;
    }
}

TEST(Daily2015, ElevenHourRuleEndsTheDay)
{
    // Two adjoining rests of 300 and 400 minutes (different card status keeps them apart).
    Run2015 run;
    Timeline timeline;
    timeline.restUntil(Run2015::kD1, 0, 0).work(480).rest(300, 0).rest(400, 1).work(120);
    run.set(timeline);
    y2015::RunDailyChecks(run.context, run.lists);
    ASSERT_GE(run.lists.DayLines.size(), 2);
    const QString first = run.lists.DayLines.first();
    const qint64 start = Run2015::kD1 * 1440;
    EXPECT_EQ(field(first, 15), QString::number(start));
    EXPECT_EQ(field(first, 16), QString::number(start + 480 + 660)); // 11 hours after the rest began
    EXPECT_EQ(field(first, 6), QStringLiteral("660"));
    EXPECT_EQ(field(first, 9), QStringLiteral("360"));
    EXPECT_EQ(field(first, 17), QStringLiteral("660"));
    EXPECT_EQ(field(first, 18), QStringLiteral("660"));
    EXPECT_TRUE(run.lists.DailyRestResults.isEmpty());
    // The next day begins with the work after the rest.
    EXPECT_EQ(field(run.lists.DayLines.at(1), 15), QString::number(start + 480 + 700));

    // A stretch of exactly 11 hours ends the day at its end and is counted once.
    Run2015 exact;
    Timeline elevenHours;
    elevenHours.restUntil(Run2015::kD1, 0, 0).work(480).rest(300, 0).rest(360, 1).work(120);
    exact.set(elevenHours);
    y2015::RunDailyChecks(exact.context, exact.lists);
    EXPECT_EQ(field(exact.lists.DayLines.first(), 16), QString::number(start + 480 + 660));
    EXPECT_EQ(field(exact.lists.DayLines.first(), 6), QStringLiteral("660"));
    EXPECT_EQ(field(exact.lists.DayLines.first(), 9), QStringLiteral("360"));

    // Without the rule the day runs its 24 hours.
    Run2015 plain;
    plain.options.KorektObracunskiDan2013 = false;
    plain.set(timeline);
    y2015::RunDailyChecks(plain.context, plain.lists);
    EXPECT_EQ(field(plain.lists.DayLines.first(), 16), QString::number(start + 1440));
}

TEST(Daily2015, RestCutAtTheDayLimitContinuesIntoTheNextDay)
{
    Run2015 run;
    Timeline timeline;
    timeline.restUntil(Run2015::kD1, 6, 0).work(840).rest(720).work(480); // the rest runs to 08:00
    run.set(timeline);
    y2015::RunDailyChecks(run.context, run.lists);
    const qint64 limit = Run2015::kD1 * 1440 + 360 + 1440;
    EXPECT_EQ(field(run.lists.DayLines.first(), 17), QStringLiteral("120"));
    ASSERT_FALSE(run.lists.obTablica2.empty());
    const y2015::TableRow &row = run.lists.obTablica2.front();
    EXPECT_EQ(row[0], QStringLiteral("18.03. 06:00-19.03. 06:00"));
    EXPECT_EQ(row[13], QStringLiteral("02:00")); // "slijedi"
    EXPECT_EQ(row[6], QStringLiteral("10:00"));
    EXPECT_EQ(row[17], QStringLiteral("-"));
    EXPECT_EQ(
        withCodes(run.lists.DailyRestResults, {521, 571}),
        QStringList{QStringLiteral("571||%1||%2||Skraćeni dnevni odmor - DOZVOLJENO - 1/3 u tjednu - OK (nastavak "
                                   "sljedeći dan - ukupno 12:00)||600||0")
                        .arg(run.day(Run2015::kD1))
                        .arg(limit)});

    // Without the continuation setting the reduced rest is reported as such.
    Run2015 strict;
    strict.options.DnevniSljedeci = false;
    strict.set(timeline);
    y2015::RunDailyChecks(strict.context, strict.lists);
    EXPECT_EQ(strict.lists.DailyRestResults,
              QStringList{QStringLiteral("521||%1||%2||Skraćeni dnevni odmor - DOZVOLJENO - 1/3 u tjednu||600||0")
                              .arg(strict.day(Run2015::kD1))
                              .arg(limit)});

    // The correction shows the rest continued into the next day, credited once; the verdict stays with the 10
    // hours inside the 24 (Art 8(2)).
    Run2015 corrected;
    corrected.options.korektSljedeci = true;
    corrected.set(timeline);
    y2015::RunDailyChecks(corrected.context, corrected.lists);
    EXPECT_EQ(corrected.lists.DailyRestResults, run.lists.DailyRestResults);
    EXPECT_EQ(corrected.lists.obTablica2.front()[17], QStringLiteral("12:00 00:00"));
    EXPECT_TRUE(corrected.lists.obTablica2KorekcijaShown);
}

// Art 8(2): only the rest inside the 24 hours counts. Work from 03:15 to 23:37 and rest from 23:37: 3:38 lie
// inside the day, however long the rest goes on (a 500, not the continuation's notice). When the day's driving
// is multi-manning the 30 hours of Art 8(5) decide: up to 09:15 the rest reaches 9:38 when it lasts to 11:00,
// 8:53 when it ends at 08:30.
TEST(Daily2015, RestContinuedPastTheDayCountsOnlyInsideIt)
{
    struct Case {
        const char *name;
        int status; // of the day's driving
        int restEndHour, restEndMinute;
        int code;
        QString note;
        int rest; // a single driver's rest within the 24 hours (Art 8(2)); a crew's within the 30 (Art 8(5))
    };
    const Case cases[] = {
        {"solo", 0, 11, 0, 500, QString(), 218},
        {"crew, 9:38 within 30 hours", Crew, 11, 0, 550, QStringLiteral(" - OK (posada - odmor >=9h)"), 578},
        {"crew, 8:53 within 30 hours", Crew, 8, 30, 500, QString(), 533},
    };
    for (const Case &c : cases) {
        Run2015 run;
        Timeline timeline;
        timeline.restUntil(Run2015::kD1, 3, 15).work(982).drive(240, c.status);
        timeline.restUntil(Run2015::kD1 + 1, c.restEndHour, c.restEndMinute).work(600);
        run.set(timeline);
        y2015::RunDailyChecks(run.context, run.lists);
        EXPECT_EQ(run.lists.DailyRestResults.value(0),
                  QStringLiteral("%1||%2||%3||Prekratki neprekidni dnevni odmor - kraći od 9h%4||%5||0")
                      .arg(c.code)
                      .arg(run.day(Run2015::kD1))
                      .arg((Run2015::kD1 + 1) * 1440 + 195)
                      .arg(c.note)
                      .arg(c.rest))
            << c.name;
    }
}

TEST(Daily2015, DrivingOverTheDayLimitStartsTheNextDay)
{
    Run2015 run;
    Timeline timeline;
    timeline.restUntil(Run2015::kD1, 6, 0).work(720).rest(600).drive(240); // the driving runs from 04:00 to 08:00
    run.set(timeline);
    y2015::RunDailyChecks(run.context, run.lists);
    ASSERT_GE(run.lists.DayLines.size(), 2);
    const qint64 drivingStart = (Run2015::kD1 + 1) * 1440 + 240;
    EXPECT_EQ(field(run.lists.DayLines.at(0), 16), QString::number(drivingStart));
    EXPECT_EQ(field(run.lists.DayLines.at(0), 2), QStringLiteral("0"));
    EXPECT_EQ(field(run.lists.DayLines.at(1), 15), QString::number(drivingStart));
    EXPECT_EQ(field(run.lists.DayLines.at(1), 2), QStringLiteral("240"));
}

TEST(Daily2015, EndOfDataIsNoted)
{
    Run2015 run;
    Timeline timeline;
    timeline.restUntil(Run2015::kD1, 6, 0).work(960).rest(120);
    run.set(timeline, false);
    y2015::RunDailyChecks(run.context, run.lists);
    EXPECT_EQ(
        run.lists.DailyRestResults,
        QStringList{QStringLiteral("500||%1||%2||Prekratki neprekidni dnevni odmor - kraći od 9h (nema podataka o "
                                   "sljedećem danu)||120||0")
                        .arg(run.day(Run2015::kD1))
                        .arg(15 * 1440)});
    EXPECT_EQ(run.lists.obTablica2.front()[13], QStringLiteral("??"));
}

TEST(Daily2015, DaysUpToTheDayAfterThePeriodAreChecked)
{
    Run2015 run;
    Timeline timeline;
    timeline.restUntil(Run2015::kD1, 6, 0).work(60);
    timeline.restUntil(Run2015::kD2 + 1, 0, 0);
    driveInRuns(timeline, 601);
    timeline.restUntil(Run2015::kD2 + 2, 0, 0);
    driveInRuns(timeline, 601);
    run.set(timeline);
    y2015::RunDailyChecks(run.context, run.lists);
    EXPECT_EQ(
        withCodes(run.lists.DailyDrivingResults, {412}),
        QStringList{QStringLiteral("412||%1||0||Dnevno ukupno vrijeme vožnje veće od 10h||601||0").arg(run.day(21))});
    ASSERT_EQ(run.lists.DayLines.size(), 3);
    EXPECT_EQ(field(run.lists.DayLines.at(2), 1), QString::number(run.day(22)));
    ASSERT_EQ(run.lists.obTablica2.size(), size_t(2));
    EXPECT_TRUE(run.lists.obTablica2.back()[0].startsWith(QStringLiteral("25.03. 00:00")));
    EXPECT_EQ(run.lists.VoznjaUk2, QStringLiteral("10:01"));
    EXPECT_EQ(run.window.FirstAccountingDayStart, run.context.B + Run2015::kD1 + 0.25);
}

TEST(Daily2015, FourthReducedRestOfTheWeek)
{
    Run2015 run;
    Timeline timeline;
    timeline.restUntil(Run2015::kD1, 6, 0);
    for (int d = 0; d < 4; ++d)
        timeline.work(840).rest(600); // ten hours of rest, every morning at 06:00 again
    timeline.work(60);
    run.set(timeline);
    y2015::RunDailyChecks(run.context, run.lists);
    const QString allowed = QStringLiteral("521||%1||%2||Skraćeni dnevni odmor - DOZVOLJENO - %3/3 u tjednu||600||0");
    auto morning = [](int d) { return qint64(d) * 1440 + 360; };
    EXPECT_EQ(run.lists.DailyRestResults,
              (QStringList{
                  allowed.arg(run.day(14)).arg(morning(15)).arg(1), allowed.arg(run.day(15)).arg(morning(16)).arg(2),
                  allowed.arg(run.day(16)).arg(morning(17)).arg(3),
                  QStringLiteral("501||%1||%2||Prekratki neprekidni dnevni odmor - već iskorištena 3 skraćena dnevna "
                                 "odmora u tjednu||600||0")
                      .arg(run.day(17))
                      .arg(morning(18)),
                  QStringLiteral("502||%1||%2||Prekratki neprekidni dnevni odmor - najdulji neprekidni kraći od 11h, "
                                 "dva neprekidna (drugi kraći od 9h)||600||0||%2")
                      .arg(run.day(17))
                      .arg(morning(18))}));
    // Work that begins exactly 24 hours after the day began starts the next day and is counted once.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(field(run.lists.DayLines.at(k), 3), QStringLiteral("840")) << k;
}

// A day that starts at 00:00 and is followed by a free calendar day: the limit cuts the free day's rest at
// its start, so the day's last rest line carries the whole next day (1440) as its remainder.
TEST(Daily2015, FreeDayAfterTheDayGivesItsNotes)
{
    const qint64 day = dayOf(2024, 3, 18);
    const qint64 end = (Run2015::kD1 + 1) * 1440;
    struct Case {
        const char *name;
        std::function<void(Timeline &)> day;
        bool continued; // DnevniSljedeci
        QString expected;
    };
    const qint64 dayStart = Run2015::kD1 * 1440;
    const QString shortRest = QStringLiteral("Prekratki neprekidni dnevni odmor - kraći od 9h");
    const QString freeDay = QStringLiteral(" - OK? (slobodni dan nakon povratka!)");
    // Art 8(2): 7:20 of rest inside the 24 hours is no daily rest, whatever free day follows: a 500.
    const QString freeNextDay = QStringLiteral(" (slobodan sljedeći dan)");
    const Case cases[] = {
        {"short rest up to the free day", [](Timeline &t) { t.work(1000).rest(440); }, false,
         QStringLiteral("500||%1||%2||%3||440||0").arg(day).arg(end).arg(shortRest + freeNextDay)},
        {"short rest earlier in the day", [](Timeline &t) { t.work(60).rest(500).work(840).rest(40); }, false,
         QStringLiteral("500||%1||%2||%3 (slobodan sljedeći dan)||500||0").arg(day).arg(dayStart + 560).arg(shortRest)},
        {"reduced rest up to the free day", [](Timeline &t) { t.work(840).rest(600); }, false,
         QStringLiteral("571||%1||%2||Skraćeni dnevni odmor - DOZVOLJENO - 1/3 u tjednu%3||600||0")
             .arg(day)
             .arg(end)
             .arg(freeDay)},
        {"reduced rest after a short one, up to the free day",
         [](Timeline &t) { t.work(60).rest(170).work(610).rest(600); }, false,
         QStringLiteral("571||%1||%2||Skraćeni dnevni odmor - DOZVOLJENO - 1/3 u tjednu%3||600||0")
             .arg(day)
             .arg(end)
             .arg(freeDay)},
        // Only the 7:20 inside the 24 hours count: the continuation is no reason for a notice either.
        {"continued into the free day", [](Timeline &t) { t.work(1000).rest(440); }, true,
         QStringLiteral("500||%1||%2||%3||440||0").arg(day).arg(end).arg(shortRest + freeNextDay)},
    };
    for (const Case &c : cases) {
        Run2015 run;
        run.options.KorektObracunskiDan2013 = false;
        run.options.DnevniSljedeci = c.continued;
        Timeline timeline;
        timeline.restUntil(Run2015::kD1, 0, 0);
        c.day(timeline);
        timeline.restUntil(Run2015::kD1 + 2, 6, 0).work(60);
        run.set(timeline);
        y2015::RunDailyChecks(run.context, run.lists);
        ASSERT_FALSE(run.lists.DayLines.isEmpty()) << c.name;
        EXPECT_EQ(field(run.lists.DayLines.first(), 17), QStringLiteral("1440")) << c.name;
        EXPECT_EQ(run.lists.DailyRestResults.value(0), c.expected) << c.name;
    }
}

// Art 8(4): the fourth reduced rest between weekly rests is an infringement, also before a free day; it is no
// notice.
TEST(Daily2015, FourthReducedRestBeforeAFreeDay)
{
    Run2015 run;
    run.options.KorektObracunskiDan2013 = false;
    run.options.DnevniSljedeci = false;
    Timeline timeline;
    timeline.restUntil(Run2015::kD1, 0, 0);
    for (int d = 0; d < 4; ++d)
        timeline.work(840).rest(600); // every day from 00:00: ten hours of rest up to midnight
    timeline.restUntil(Run2015::kD1 + 5, 6, 0).work(60);
    run.set(timeline);
    y2015::RunDailyChecks(run.context, run.lists);
    const qint64 thursday = Run2015::kD1 + 3;
    const QString end = QString::number((thursday + 1) * 1440);
    EXPECT_EQ(
        withCodes(run.lists.DailyRestResults, {501, 502, 551, 552}),
        (QStringList{QStringLiteral("501||%1||%2||Prekratki neprekidni dnevni odmor - već iskorištena 3 skraćena "
                                    "dnevna odmora u tjednu||600||0")
                         .arg(run.day(int(thursday)))
                         .arg(end),
                     QStringLiteral("502||%1||%2||Prekratki neprekidni dnevni odmor - najdulji neprekidni kraći od "
                                    "11h, dva neprekidna (drugi kraći od 9h)||600||0||0")
                         .arg(run.day(int(thursday)))
                         .arg(end)}));
    EXPECT_EQ(withCodes(run.lists.DailyRestResults, {521}).size(), 3);
}

// Art 8(5): a day whose driving is multi-manning (field 19, "+" in the day table) has the crew's rule.
TEST(Daily2015, CrewRule)
{
    Timeline timeline;
    timeline.restUntil(Run2015::kD1, 6, 0).drive(240, Crew).work(600).rest(600).work(840);
    for (bool posada9 : {true, false}) {
        Run2015 run;
        run.options.Posada9 = posada9;
        run.set(timeline);
        y2015::RunDailyChecks(run.context, run.lists);
        EXPECT_EQ(field(run.lists.DayLines.first(), 19), QStringLiteral("1"));
        EXPECT_EQ(run.lists.obTablica2.front()[16], QStringLiteral("+"));
        const QString expected =
            posada9 ? QStringLiteral("571||%1||21960||Prekratki neprekidni dnevni odmor - najdulji neprekidni kraći od "
                                     "11h, dva neprekidna (drugi kraći od 9h) - OK (posada - odmor >9h)||600||0||21960")
                    : QStringLiteral("521||%1||21960||Skraćeni dnevni odmor - DOZVOLJENO - 1/3 u tjednu||600||0");
        EXPECT_EQ(run.lists.DailyRestResults.first(), expected.arg(run.day(Run2015::kD1))) << posada9;
    }
}

TEST(Daily2015, NoWorkInThePeriodGivesNoDays)
{
    Run2015 run;
    Timeline timeline;
    timeline.work(60);
    run.set(timeline);
    y2015::RunDailyChecks(run.context, run.lists);
    EXPECT_TRUE(run.lists.DayLines.isEmpty());
    EXPECT_TRUE(run.lists.obTablica2.empty());
    EXPECT_EQ(run.window.FirstAccountingDayStart, 0);
}

TEST(Daily2015, StartIntervalReachesBackToTheWorkRun)
{
    // Driving that runs over midnight into D1: the first day begins with the evening's work and is shown
    // with its totals only.
    Run2015 run;
    Timeline timeline;
    timeline.restUntil(Run2015::kD1 - 1, 22, 0).drive(240);
    run.set(timeline);
    EXPECT_EQ(FindStartInterval(run.context.intervals, run.context.FirstPeriodRow), run.context.FirstPeriodRow - 1);
    y2015::RunDailyChecks(run.context, run.lists);
    ASSERT_EQ(run.lists.obTablica2.size(), size_t(1));
    EXPECT_EQ(run.lists.obTablica2.front()[0].left(12), QStringLiteral("17.03. 22:00"));
    EXPECT_TRUE(run.lists.obTablica2.front()[13].isEmpty());
    EXPECT_TRUE(run.lists.DailyRestResults.isEmpty());
}

} // namespace
