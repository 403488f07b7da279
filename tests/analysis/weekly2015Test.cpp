// Weekly rest, weekly driving and working time, and the assembled output of the 2015 analysis.
#include "analysis/core/weekly2015.h"
#include "analysis/core/sections2015.h"
#include "analysis/core/weeklyRest.h"
#include "tests/analysis/analysis2015Support.h"
#include "tests/analysis/qtPrinters.h"

#include <gtest/gtest.h>

using namespace analysis;
using namespace analysis::testing2015;

namespace {

QStringList weeklyRestOf(std::initializer_list<qint64> longestRests)
{
    Run2015 run;
    Timeline timeline;
    for (qint64 rest : longestRests)
        timeline.week(rest);
    run.set(timeline);
    y2015::RunWeeklyChecks(run.context, run.lists);
    return run.lists.WeeklyRestResults;
}

TEST(Weekly2015, WeeklyRestLimits)
{
    const qint64 monday = dayOf(2024, 3, 18); // week 3, the period's week
    const QString w3 = QString::number(monday) + QStringLiteral("||20160||");
    const QString reduced =
        QStringLiteral("902||") + w3 + QStringLiteral("Skraćeni tjedni odmor (24-45 sati) - OBAVIJEST||%1||0||0");
    const QString late =
        QStringLiteral("920||") + w3 + QStringLiteral("Skraćeni odmor nije nadoknađen u roku tri tjedna||%1||%2||0");
    const QString compensated =
        QStringLiteral("903||%1||20160||Nadoknađeni skraćeni tjedni odmor (24-45 sati) - OBAVIJEST||%2||0||0");

    // Week 3 has no weekly rest, and the one of week 2 (ending on Wednesday 11:00) is followed by none in the
    // records, whose last rest begins 39 days later (Art. 8(6)).
    EXPECT_EQ(weeklyRestOf({2700, 2700, 1439, 0, 0, 0, 0}),
              (QStringList{QStringLiteral("901||") + w3
                               + QStringLiteral("U tjednu nema redovitog ni skraćenog tjednog odmora (manje od 24 "
                                                "sata!)||1439||0||0"),
                           QStringLiteral("901||%1||22260||Tjedni odmor nije započeo unutar šest 24-satnih razdoblja "
                                          "od kraja prethodnog tjednog odmora||56340||0||0")
                               .arg(monday)}));
    EXPECT_EQ(weeklyRestOf({2700, 2700, 1440, 0, 0, 0, 0}), (QStringList{reduced.arg(1440), late.arg(1440).arg(2700)}));
    // A minute short: the daily rest of 10 hours after it holds the minute over 9 hours (Art. 8(6b), 8(7)).
    EXPECT_EQ(weeklyRestOf({2700, 2700, 2699, 0, 0, 0, 0}),
              (QStringList{reduced.arg(2699), compensated.arg(monday).arg(600)}));
    EXPECT_EQ(weeklyRestOf({2700, 2700, 2700, 0, 0, 0, 0}), QStringList());
    // Compensated in the second week after by a weekly rest that holds the missing 21 hours over 45 hours: 3959
    // is not enough, 3960 is.
    EXPECT_EQ(weeklyRestOf({2700, 2700, 1440, 3959, 3960, 0, 0}),
              (QStringList{reduced.arg(1440), compensated.arg(monday + 14).arg(3960)}));
    // Uncompensated is known only once the three weeks are all in the data.
    EXPECT_EQ(weeklyRestOf({2700, 2700, 1440, 0, 0}), QStringList{reduced.arg(1440)});
}

TEST(Weekly2015, TwoReducedWeeksInARow)
{
    // Art. 8(6): reduced rests in weeks 2 and 3 break the two-week rule (910 of week 3); Art. 8(6b): each
    // reduction is compensated by the end of the third week after its own, and nothing after week 3 holds either.
    const qint64 monday2 = dayOf(2024, 3, 11);
    EXPECT_EQ(
        weeklyRestOf({2700, 1440, 1500, 0, 0, 0, 0}),
        (QStringList{
            QStringLiteral("902||%1||10080||Skraćeni tjedni odmor (24-45 sati) - OBAVIJEST||1440||0||0").arg(monday2),
            QStringLiteral("920||%1||10080||Skraćeni odmor nije nadoknađen u roku tri tjedna||1440||2700||0")
                .arg(monday2),
            QStringLiteral("910||%1||20160||U dva uzastopna tjedna (aktualni i prethodni) nema 2 redovita ili "
                           "jedan redoviti i jedan skraćeni||1500||1440||0")
                .arg(monday2 + 7),
            QStringLiteral("920||%1||20160||Skraćeni odmor nije nadoknađen u roku tri tjedna||1500||1440||0")
                .arg(monday2 + 7)}));
}

// Days of 14 hours of work and 10 of rest from the timeline's midnight up to the given day index.
void workDays(Timeline &t, qint64 toDay)
{
    while (t.now() < toDay * kMinutesPerDay)
        t.work(840).rest(600);
}

// The weekly rest lines of a run whose period ends on the given day index.
QStringList weeklyRestLines(const Timeline &timeline, int d2 = Run2015::kD2)
{
    Run2015 run;
    run.context.D2 = run.context.B + d2;
    run.context.H = horizonDay(run.context.D2);
    run.context.HorizonMinute = horizonMinute(run.context.days, run.context.H);
    run.set(timeline);
    y2015::RunWeeklyChecks(run.context, run.lists);
    return run.lists.WeeklyRestResults;
}

TEST(Weekly2015, ARestOverMondayCountsWholeForTheWeekThatNeedsIt)
{
    const QString reduced = QStringLiteral("902||%1||%2||Skraćeni tjedni odmor (24-45 sati) - OBAVIJEST||1500||0||0");

    // Week 2 has a reduced rest; week 3 ends with a rest from Saturday 07:05 to Monday 05:52 (46:47), all of
    // it for week 3, not the 40:55 up to Monday 00:00.
    Timeline saturday;
    saturday.week(3000).week(1500);
    workDays(saturday, 19);
    saturday.work(425).restUntil(21, 5, 52).work(608);
    workDays(saturday, 27);
    // It began 10 days after the reduced rest of week 2 ended (Art. 8(6)).
    const QString lateStart = QStringLiteral("901||%1||21060||Tjedni odmor nije započeo unutar šest 24-satnih "
                                             "razdoblja od kraja prethodnog tjednog odmora||%2||0||0");
    EXPECT_EQ(weeklyRestLines(saturday),
              (QStringList{reduced.arg(dayOf(2024, 3, 11)).arg(10080), lateStart.arg(dayOf(2024, 3, 18)).arg(15365)}));

    // Week 3 has a reduced rest of its own; the rest from Sunday 20:00 to Tuesday 18:00 (46 hours) counts for
    // week 4, which has no other; counted for week 3 it would leave week 4 without a weekly rest.
    Timeline sunday;
    sunday.week(3000).week(3000).work(840).rest(1500).work(540);
    workDays(sunday, 20);
    sunday.work(1200).restUntil(22, 18, 0).work(360);
    workDays(sunday, 28);
    EXPECT_EQ(weeklyRestLines(sunday, 27), QStringList{reduced.arg(dayOf(2024, 3, 18)).arg(20160)});
}

TEST(Weekly2015, ARestInTwoWeeksCountsForOneOfThemNotBoth)
{
    // 72 hours from Saturday 00:00 to Tuesday 00:00 and only daily rests around it: one of the two weeks has no
    // weekly rest. The rest counts for the week that holds most of it.
    Timeline t;
    workDays(t, 18);
    t.work(1440).restUntil(22, 0, 0);
    workDays(t, 31);
    WeeklyRestPeriod period;
    period.days = DayClock(dayOf(2024, 3, 4));
    period.D1 = period.days.baseDay() + 14;
    period.D2 = period.days.baseDay() + 27;
    const WeeklyRestReading reading = ReadWeeklyRest(t.lines, period);
    EXPECT_EQ(reading.rest, (std::vector<qint64>{600, 600, 4320, 600, 600}));
    EXPECT_EQ(reading.lastWeek, 5);
    ASSERT_EQ(reading.findings.size(), 2u);
    EXPECT_EQ(reading.findings[0].code, 901);
    EXPECT_EQ(reading.findings[0].week, 2);
    EXPECT_EQ(reading.findings[1].code, 901);
    EXPECT_EQ(reading.findings[1].week, 4);
    EXPECT_EQ(reading.findings[1].rest, 600);
}

TEST(Weekly2015, AWeekTheRecordsEndInIsNotJudgedOnTheFillerRest)
{
    // The records end on Friday at 14:08 and the period on that Friday; the rest that fills the time to Sunday
    // 00:00 is no record: the weekend may still hold a regular weekly rest.
    Timeline t;
    t.week(3000).week(1500);
    workDays(t, 18);
    t.work(848);
    // The records do show that no weekly rest began in the six 24-hour periods after the one of week 2.
    EXPECT_EQ(weeklyRestLines(t, 18),
              (QStringList{QStringLiteral("902||%1||10080||Skraćeni tjedni odmor (24-45 sati) - OBAVIJEST||1500||0||0")
                               .arg(dayOf(2024, 3, 11)),
                           QStringLiteral("901||%1||21060||Tjedni odmor nije započeo unutar šest 24-satnih razdoblja "
                                          "od kraja prethodnog tjednog odmora||14348||0||0")
                               .arg(dayOf(2024, 3, 18))}));
}

// A week of the given driving and other work per day, Monday to Sunday, from 06:00.
void workWeek(Timeline &t, const std::vector<std::pair<qint64, qint64>> &days)
{
    const qint64 monday = t.now();
    for (size_t d = 0; d < 7; ++d) {
        t.restUntil(monday + qint64(d) * kMinutesPerDay + 360);
        if (d < days.size())
            t.drive(days[d].first).work(days[d].second);
    }
    t.restUntil(monday + kMinutesPerWeek);
}

QStringList weeklySums(const std::vector<std::vector<std::pair<qint64, qint64>>> &weeks)
{
    Run2015 run;
    Timeline timeline;
    for (const auto &days : weeks)
        workWeek(timeline, days);
    run.set(timeline);
    y2015::RunWeeklyChecks(run.context, run.lists);
    return run.lists.WeeklyDrivingResults + run.lists.WeeklyWorkResults;
}

TEST(Weekly2015, WeeklyDrivingAndWorkLimits)
{
    const qint64 sunday = dayOf(2024, 3, 24);
    using Days = std::vector<std::pair<qint64, qint64>>;
    const Days none;
    const Days full(7, {480, 0});
    Days over = full;
    over[6] = {481, 0};
    EXPECT_EQ(weeklySums({none, none, full}), QStringList());
    EXPECT_EQ(
        weeklySums({none, none, over}),
        QStringList{QStringLiteral("800||%1||29641||Vise od 56 sati voznje u tjednu||3361||0||0||0").arg(sunday)});

    Days work = full;
    work[6] = {480, 240};
    EXPECT_EQ(weeklySums({none, none, work}), QStringList());
    work[6] = {480, 241};
    EXPECT_EQ(weeklySums({none, none, work}),
              QStringList{QStringLiteral("810||%1||29881||Vise od 60 radnih sati u tjednu||3601||0||0").arg(sunday)});

    // 2700 and 2701 hours of driving in two weeks; the Sunday without work gives the moment 0.
    const Days week2(5, {540, 0});
    Days week3 = week2;
    week3[4] = {541, 0};
    EXPECT_EQ(weeklySums({none, week2, week2}), QStringList());
    EXPECT_EQ(
        weeklySums({none, week2, week3}),
        QStringList{
            QStringLiteral("801||%1||0||Dvostruki tjedan vise od 90 sati voznje||5401||2701||2700||0").arg(sunday)});

    // The average over the weeks from the time base: 48 hours is in order, a minute more is not.
    const Days average(6, {0, 480});
    Days more = average;
    more[5] = {0, 481};
    EXPECT_EQ(weeklySums({average, average, average}), QStringList());
    EXPECT_EQ(
        weeklySums({average, average, more}),
        QStringList{
            QStringLiteral("820||%1||0||Prosjek vise od 48 radnih sati u zadnjih 3 tjedana||8641||0||0").arg(sunday)});
}

TEST(Weekly2015, SectionOrderAndFilters)
{
    y2015::WindowLists lists;
    lists.DailyDrivingResults = {QStringLiteral("412||1||0||a||601||0")};
    lists.DailyRestResults = {QStringLiteral("500||1||0||b||100||0"), QStringLiteral("550||1||0||c||100||0")};
    lists.BreakResults = {QStringLiteral("351||1||0||d||45||")};
    lists.DailyWorkResults = {QStringLiteral("600||1||0||e||0||0||0")};
    const QStringList night{QStringLiteral("661||1||0||f||300||900||601")};
    lists.WeeklyDrivingResults = {QStringLiteral("800||1||0||g||3361||0||0||0")};
    lists.WeeklyWorkResults = {QStringLiteral("810||1||0||h||3601||0||0")};
    lists.WeeklyRestResults = {QStringLiteral("902||1||0||i||1440||0||0"), QStringLiteral("920||1||0||j||1440||0||0")};

    AnalysisOptions options;
    QStringList output{QStringLiteral("stale")};
    y2015::WindowLists all = lists;
    y2015::AppendDailySections(output, all, night, options);
    y2015::AppendWeeklySections(output, all, options);
    EXPECT_EQ(output, (QStringList{"HHH||DNEVNO VRIJEME VOŽNJE||1", "412||1||0||a||601||0", "HHH||DNEVNI ODMOR||2",
                                   "500||1||0||b||100||0", "550||1||0||c||100||0", "HHH||PREKIDI VOŽNJE||1",
                                   "351||1||0||d||45||", "HHH||DNEVNI RAD/RADNO VRIJEME (obračunski dani)||1",
                                   "600||1||0||e||0||0||0", "HHH||NOĆNI RAD/RADNO VRIJEME||1",
                                   "661||1||0||f||300||900||601", "HHH||TJEDNO VRIJEME VOŽNJE||1",
                                   "800||1||0||g||3361||0||0||0", "HHH||TJEDNI RAD||1", "810||1||0||h||3601||0||0",
                                   "HHH||TJEDNI ODMOR||2", "902||1||0||i||1440||0||0", "920||1||0||j||1440||0||0"}));

    // "Ne prikazuj obavijesti" leaves out the information rows; the counts follow.
    options.InfoShow = true;
    y2015::WindowLists filtered = lists;
    y2015::AppendDailySections(output, filtered, {}, options);
    y2015::AppendWeeklySections(output, filtered, options);
    EXPECT_EQ(output, (QStringList{"HHH||DNEVNO VRIJEME VOŽNJE||1", "412||1||0||a||601||0", "HHH||DNEVNI ODMOR||1",
                                   "500||1||0||b||100||0", "HHH||DNEVNI RAD/RADNO VRIJEME (obračunski dani)||1",
                                   "600||1||0||e||0||0||0", "HHH||TJEDNO VRIJEME VOŽNJE||1",
                                   "800||1||0||g||3361||0||0||0", "HHH||TJEDNI RAD||1", "810||1||0||h||3601||0||0",
                                   "HHH||TJEDNI ODMOR||1", "920||1||0||j||1440||0||0"}));

    // Only notices: nothing is found.
    y2015::WindowLists notices;
    notices.DailyRestResults = {QStringLiteral("550||1||0||c||100||0")};
    notices.WeeklyRestResults = {QStringLiteral("902||1||0||i||1440||0||0")};
    y2015::AppendDailySections(output, notices, {}, options);
    y2015::AppendWeeklySections(output, notices, options);
    EXPECT_EQ(output, QStringList{"HHH||NISU PRONAĐENI PREKRŠAJI||0"});

    // The accounting variants of the settings.
    struct Variant {
        bool neSve;
        int driving, rest;
        QStringList headers;
    };
    const Variant variants[] = {
        {true, 1, 2, {"HHH||DNEVNI ODMOR||2"}},
        {true, 2, 0, {"HHH||DNEVNO VRIJEME VOŽNJE||1"}},
        {false, 0, 0, {"HHH||DNEVNO VRIJEME VOŽNJE v2||1", "HHH||DNEVNI ODMOR||2"}},
    };
    for (const Variant &v : variants) {
        AnalysisOptions o;
        o.AnalizaNeSve = v.neSve;
        o.DVoznjaObracun = v.driving;
        o.DOdmorObracun = v.rest;
        y2015::WindowLists daily;
        daily.DailyDrivingResults = lists.DailyDrivingResults;
        daily.DailyRestResults = lists.DailyRestResults;
        y2015::AppendDailySections(output, daily, {}, o);
        QStringList headers;
        for (const QString &line : output)
            if (line.startsWith(QStringLiteral("HHH")))
                headers.append(line);
        EXPECT_EQ(headers, v.headers) << v.neSve << v.driving << v.rest;
    }
}

} // namespace
