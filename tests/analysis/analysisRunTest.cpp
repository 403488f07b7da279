/*
 * Runs the analysis of a driver and a period against the embedded database, in the first and the
 * 2015 generation. Records are committed before the run that should see them. In the earlier tests
 * lambdas in AnalysisStages take the place of the checks and capture what the context holds, while
 * the last two tests run the complete checks and read their result lines. Expected minutes count
 * from base, so 18.03.2024 06:00 is 14 * 1440 + 360 = 20520. The tests use different driver
 * numbers, which keeps their records apart.
 */
#include "analysis/core/analysisRun.h"
#include "analysis/core/analysis2015.h"
#include "analysis/core/analysisFirst.h"
#include "analysis/core/resultLines.h"
#include "tests/analysis/analysis2015Support.h"
#include "tests/analysis/logLines.h"
#include "tests/analysis/qtPrinters.h"
#include "tests/support/analysisDatabaseFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <QRegularExpression>

using namespace analysis;
using namespace analysis::testdb;
using analysis::testlog::withoutTime;

namespace {

class AnalysisRun : public AnalysisDatabaseTest {};

TEST_F(AnalysisRun, BothGenerationsLoadTheirRangeAndDriver)
{
    Records records(module());
    const int own = records.entry(7);
    const int other = records.entry(8);
    const int foreign = records.entry(9); // an entry of another driver holding an interval of driver 7
    // Minute 600 of the day before base is 600 - 1440 = -840, so the original list of 2015 starts
    // with a negative minute.
    records.interval(records.dayRow(own, base - 1), 7, 600, 700, 3); // before B: 2015 only
    records.interval(records.dayRow(own, base), 7, 480, 540, 2);     // the base day
    const int monday = records.dayRow(own, day(2024, 3, 18));
    records.interval(monday, 7, 360, 600, 3, 2);
    records.interval(monday, 7, 600, 1440, 0, 0);
    records.interval(records.dayRow(own, day(2024, 3, 25)), 7, 0, 60, 3); // D2 + 1: both
    records.interval(records.dayRow(own, day(2024, 3, 26)), 7, 0, 60, 2); // after D2 + 1: 2015 only (H is 31.03)
    records.interval(records.dayRow(own, day(2024, 4, 1)), 7, 0, 60, 2);  // after H: neither
    records.interval(records.dayRow(other, day(2024, 3, 18)), 8, 0, 1440, 3);
    // The first analysis leaves this interval out, while the 2015 one takes it in as 21600 to
    // 21630, since 15 * 1440 = 21600.
    records.interval(records.dayRow(foreign, day(2024, 3, 19)), 7, 0, 30, 1);
    records.commit();

    int firstPeriodRow = -2;
    int weeklyCalls = 0;
    AnalysisStages stages;
    stages.RunWeeklyChecks = [&](AnalysisRunContext &context) {
        ++weeklyCalls;
        firstPeriodRow = context.FirstPeriodRow;
        context.Output.append(QStringLiteral("HHH||NISU PRONAĐENI PREKRŠAJI||0"));
        return 0;
    };

    AnalysisWindowState first(Generation::First);
    QStringList output = {"stale line"};
    // The fractions 0.4 and 0.9 must not move the period, and the stale line must be gone
    // afterwards: the run works on whole days and starts with an empty output.
    RunAnalysis(first, source(), {}, stages, 7, true, d1 + 0.4, d2 + 0.9, output);
    EXPECT_EQ(first.analizaBoxTag, base);
    EXPECT_EQ(output, QStringList{"HHH||NISU PRONAĐENI PREKRŠAJI||0"});
    EXPECT_EQ(first.OriginalIntervals,
              (QStringList{"480||540||2||0", "20520||20760||3||2", "20760||21600||0||0", "30240||30300||3||0"}));
    // Gaps are filled with rest of status 1, here from minute 0 to the first record. At the end
    // the first analysis fills up to 22 * 1440 = 31680, the midnight after its last record on
    // 25.03.
    EXPECT_EQ(first.Intervals.first(), QStringLiteral("0||480||0||1"));
    EXPECT_EQ(first.Intervals.last(), QStringLiteral("30300||31680||0||1"));
    EXPECT_EQ(weeklyCalls, 1);
    // The first period row is the filled rest from Monday 00:00, 14 * 1440 = 20160, up to the
    // first record at 06:00, not that record itself.
    EXPECT_EQ(firstPeriodRow, first.Intervals.indexOf(QStringLiteral("20160||20520||0||1")));
    EXPECT_EQ(first.obrTablica.size(), size_t(first.Intervals.size()));
    // Row 0 is the interval of the base day, so row 1 is Monday's 20520 to 20760; its status 2
    // shows as Posada 1.
    const IntervalGridRow mondayRow = IntervalGridRowOf(first.orgTablica.at(1), first.days);
    EXPECT_EQ(mondayRow.Datum, QStringLiteral("18.03.2024."));
    EXPECT_EQ(mondayRow.Od, QStringLiteral("06:00"));
    EXPECT_EQ(mondayRow.Trajanje, QStringLiteral("04:00"));
    EXPECT_EQ(mondayRow.Posada, 1);
    const QStringList log = withoutTime(first.obradaBox);
    EXPECT_EQ(log.first(), QStringLiteral("\tPočetak obrade"));
    EXPECT_TRUE(log.contains(QStringLiteral("Analiza aktivnosti prema danima: 0s 0ms")));
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Trajanje prilagodbi i obrade: ")));

    AnalysisWindowState y2015(Generation::Y2015);
    weeklyCalls = 0;
    RunAnalysis(y2015, source(), {}, stages, 7, true, d1, d2, output);
    EXPECT_EQ(y2015.analizaBoxTag, base);
    EXPECT_EQ(y2015.OriginalIntervals,
              (QStringList{"-840||-740||3||0||0", "480||540||2||0||0", "20520||20760||3||2||0", "20760||21600||0||0||0",
                           "21600||21630||1||0||0", "30240||30300||3||0||0", "31680||31740||2||0||0"}));
    // The interval at -840 stays in the original list, but the processed timeline begins at minute
    // 0 of base.
    EXPECT_EQ(y2015.Intervals.first(), QStringLiteral("0||480||0||1||0"));
    EXPECT_EQ(y2015.Intervals.last(), QStringLiteral("37440||38880||0||1||0")); // up to Sunday 31.03.2024
    EXPECT_EQ(weeklyCalls, 1);
    // The number after each date is its weekday, Tuesday 2 and Sunday 7. The daily limit is D2 +
    // 2, the weekly one the horizon day.
    EXPECT_EQ(y2015.PerfInfo.mid(0, 2), (QStringList{"d2Dnevni=26.03.2024. 2", "d2(Tjedni)=31.03.2024. 7"}));
    EXPECT_EQ(y2015.TjObracun, QStringList{"obrsve 0"});
}

// Monday's minutes start at 20160, so the interval without activity, 600 to 700, covers 20760 to
// 20860. It is missing from the original list, its time appears in the processed one as rest with
// status 2, and the log names it.
TEST_F(AnalysisRun, NullStatusReadsAsZeroAndNullActivityIsSkipped)
{
    Records records(module());
    const int monday = records.dayRow(records.entry(17), day(2024, 3, 18));
    records.interval(monday, 17, 0, 600, 0, std::nullopt);
    records.interval(monday, 17, 600, 700, std::nullopt, 2);
    records.interval(monday, 17, 700, 1440, 3, 2);
    records.commit();

    for (Generation generation : {Generation::First, Generation::Y2015}) {
        AnalysisWindowState window(generation);
        QStringList output;
        RunAnalysis(window, source(), {}, {}, 17, true, d1, d2, output);
        // The 2015 lines carry a fifth field, so one set of expectations serves both generations
        // with this suffix.
        const QString fifth = generation == Generation::Y2015 ? "||0" : "";
        EXPECT_EQ(window.OriginalIntervals, (QStringList{"20160||20760||0||0" + fifth, "20860||21600||3||2" + fifth}));
        EXPECT_TRUE(window.Intervals.contains("20760||20860||0||2" + fifth))
            << window.Intervals.join(u' ').toStdString();
        EXPECT_TRUE(withoutTime(window.obradaBox)
                        .contains(QStringLiteral("\tPreskočen interval bez aktivnosti - 18.03.2024  10:00-11:40")));
    }
}

// The night stage captures the windows each run hands it, while the same driver is run with no day
// rows, then with one shared window, then with several. A line begins with XXX when one window
// holds for the whole range, and with the day number when the windows differ.
TEST_F(AnalysisRun, NightWindowsOneSeveralOrFromTheSettings)
{
    AnalysisOptions options;
    options.NightWindowStart = 1320;
    options.NightWindowEnd = 360;
    QStringList output;
    std::vector<QStringList> seen;
    AnalysisStages stages;
    stages.CheckNightWork = [&](AnalysisRunContext &context) {
        seen.push_back(context.NightWindows);
        return 0;
    };

    // No day row of the driver: the settings' window.
    AnalysisWindowState window(Generation::Y2015);
    RunAnalysis(window, source(), options, stages, 27, true, d1, d2, output);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.back(), QStringList{"XXX||1320||360"});
    EXPECT_EQ(window.test3, (QStringList{"NOC OD-DO DEFINICIJE U RAZODBLJU, ZA VOZACA",
                                         "NEDEFINRANO!  - inicijalne postavke!", "XXX||1320||360"}));

    // One window for the whole range, on several days.
    Records records(module());
    const int entry = records.entry(27);
    records.interval(records.dayRow(entry, day(2024, 3, 18), 0, 300), 27, 0, 1440, 0);
    records.interval(records.dayRow(entry, day(2024, 3, 19), 0, 300), 27, 0, 1440, 0);
    records.commit();
    RunAnalysis(window, source(), options, stages, 27, true, d1, d2, output);
    EXPECT_EQ(seen.back(), QStringList{"XXX||0||300"});
    // The list test3 grows from run to run: the first run left three lines, so mid(3) is what the
    // second one added.
    EXPECT_EQ(window.test3.mid(3), (QStringList{"NOC OD-DO DEFINICIJE U RAZODBLJU, ZA VOZACA", "XXX||0||300"}));

    // Different windows: one line per day (and per window of a day), a day before the base included.
    const int second = records.entry(27);
    // A second entry gives 19.03 another window, so that day appears twice in the result. Neither
    // of these two rows has an interval, yet their windows count, and the lines come in day order
    // although the earliest day is written last.
    records.dayRow(second, day(2024, 3, 19), 1320, 360);
    records.dayRow(entry, base - 7, 60, 360);
    records.commit();
    RunAnalysis(window, source(), options, stages, 27, true, d1, d2, output);
    const QString mon = QString::number(day(2024, 3, 18));
    const QString tue = QString::number(day(2024, 3, 19));
    EXPECT_EQ(seen.back(), (QStringList{QString::number(base - 7) + "||60||360", mon + "||0||300", tue + "||0||300",
                                        tue + "||1320||360"}));
}

// Each stage notes its name, which shows both whether it ran and in what order. The weekly stage
// also sets FirstAccountingDayStart, from which the run derives how many table rows to hide.
TEST_F(AnalysisRun, StagesRunAsTheGenerationAndTheOptionsSay)
{
    std::vector<std::string> calls;
    AnalysisStages stages;
    stages.CheckNightWork = [&](AnalysisRunContext &) {
        calls.push_back("night");
        return 0;
    };
    stages.RunWeeklyChecks = [&](AnalysisRunContext &context) {
        calls.push_back("weekly");
        context.window.FirstAccountingDayStart = d1 + 0.25; // 06:00 of D1
        return 0;
    };
    QStringList output;

    // First run without intervals: no stage, nothing in the output.
    AnalysisWindowState first(Generation::First);
    RunAnalysis(first, source(), {}, stages, 37, true, d1, d2, output);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(first.Intervals.isEmpty());
    EXPECT_TRUE(output.isEmpty());

    // 2015 run: the timeline is never empty; night work first, unless skipped.
    Records records(module());
    const int monday = records.dayRow(records.entry(37), day(2024, 3, 18));
    records.interval(monday, 37, 0, 360, 0);
    records.interval(monday, 37, 360, 1440, 3);
    records.commit();
    AnalysisWindowState y2015(Generation::Y2015);
    // Left over as if from an earlier run; it must be cleared even though the night stage here
    // writes no results.
    y2015.NightWorkResults = QStringList{"stale"};
    RunAnalysis(y2015, source(), {}, stages, 37, true, d1, d2, output);
    EXPECT_EQ(calls, (std::vector<std::string>{"night", "weekly"}));
    EXPECT_TRUE(y2015.NightWorkResults.isEmpty());
    // Rows before the first accounting day are hidden: the base weeks and the Monday's rest up to 06:00.
    EXPECT_EQ(y2015.obrTablicaHiddenRows, y2015.Intervals.indexOf(QStringLiteral("20520||21600||3||0||0")));
    // The original table has just the two recorded intervals, without filled rest, and the one
    // ending at 06:00 lies before the first accounting day.
    EXPECT_EQ(y2015.orgTablicaHiddenRows, 1);

    AnalysisOptions skip;
    skip.SkipNocno2016 = true;
    calls.clear();
    RunAnalysis(y2015, source(), skip, stages, 37, true, d1, d2, output);
    EXPECT_EQ(calls, std::vector<std::string>{"weekly"});
}

TEST_F(AnalysisRun, RecordsOnlyBeforeD1LeaveNoFirstPeriodRow)
{
    Records records(module());
    records.interval(records.dayRow(records.entry(57), day(2024, 3, 11)), 57, 300, 900, 3);
    records.commit();
    std::vector<int> seen;
    AnalysisStages stages;
    stages.RunWeeklyChecks = [&](AnalysisRunContext &context) {
        seen.push_back(context.FirstPeriodRow);
        return 0;
    };
    QStringList output;
    AnalysisWindowState window(Generation::First);
    RunAnalysis(window, source(), {}, stages, 57, true, d1, d2, output);
    EXPECT_EQ(seen, std::vector<int>{-1}); // the weekly stage runs, the daily checks will not
    // The record ends at 7 * 1440 + 900 = 10980 and the timeline stops at the next midnight,
    // 11520. D1 starts at 20160, so no row reaches the period and the index is -1.
    EXPECT_EQ(window.Intervals.last(), QStringLiteral("10980||11520||0||1"));

    // Without Flag: no log, no tables, and so no FirstPeriodRow either.
    Records more(module());
    more.interval(more.dayRow(more.entry(57), day(2024, 3, 18)), 57, 300, 900, 3);
    more.commit();
    AnalysisWindowState quiet(Generation::First);
    RunAnalysis(quiet, source(), {}, stages, 57, false, d1, d2, output);
    // The driver now has a record inside the period, found in the timeline as 20460 to 21060, so
    // this -1 comes from the false Flag and not from missing rows.
    EXPECT_EQ(seen.back(), -1);
    EXPECT_TRUE(quiet.obradaBox.isEmpty());
    EXPECT_TRUE(quiet.obrTablica.empty());
    EXPECT_TRUE(quiet.Intervals.contains(QStringLiteral("20460||21060||3||0")));
}

// An INSERT stays uncommitted in IBTransaction1 while both generations run. The transaction must
// still be open afterwards, and the row must vanish with the rollback; had a run committed it, the
// final count would be 1.
TEST_F(AnalysisRun, ReadsWithoutCommittingAnotherWindowsPendingWrite)
{
    TDataModule1 &module = this->module();
    module.IBTransaction1.ensureStarted();
    fb::Statement pending(module.DB, module.IBTransaction1);
    pending.setSql(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME) VALUES (4711,'NEDOVRSENO')"));
    pending.execute();

    for (Generation generation : {Generation::First, Generation::Y2015}) {
        AnalysisWindowState window(generation);
        QStringList output;
        RunAnalysis(window, source(), {}, {}, 47, true, d1, d2, output);
    }
    EXPECT_TRUE(module.IBTransaction1.inTransaction());
    module.IBTransaction1.rollback();
    EXPECT_EQ(module.QueryInt(QStringLiteral("SELECT COUNT(*) FROM DJELATNICI WHERE IDDJ=4711")), 0);
}

TEST_F(AnalysisRun, BothGenerationsListOnlyTheLinesOfTheChosenPeriod)
{
    // Ten hours of work without a break on Monday 11.03 (before the period, which the first analysis loads from
    // 04.03), Wednesday 20.03 and Monday 25.03 (after it, which both load): a 600 and a 601 on each. Each run reads
    // beyond the period to judge it; the list shows the lines of 18.03 to 24.03, its headers count them.
    constexpr int kDriver = 31;
    Records records(module());
    const int entry = records.entry(kDriver);
    for (const int dayNumber : {day(2024, 3, 11), day(2024, 3, 20), day(2024, 3, 25)})
        records.interval(records.dayRow(entry, dayNumber), kDriver, 360, 960, 2);
    records.commit();

    // Adds up the counts the header lines announce and compares them with the lines that follow,
    // so dropping lines outside the period without correcting their headers fails here. ASSERT_EQ
    // leaves just the lambda, so the 2015 run is still checked when the first one fails.
    auto check = [&](const char *generation, const QStringList &output) {
        int counted = 0, listed = 0;
        for (const QString &line : output) {
            if (IsHeaderLine(line)) {
                counted += ReadHeaderLine(line).count;
                continue;
            }
            ++listed;
            EXPECT_GE(ReadResultLine(line).day, qint64(d1)) << generation << ": " << line.toStdString();
            EXPECT_LE(ReadResultLine(line).day, qint64(d2)) << generation << ": " << line.toStdString();
        }
        EXPECT_EQ(counted, listed) << generation;
        const QStringList breaks = output.filter(QRegularExpression(QStringLiteral("^60[01]\\|\\|")));
        ASSERT_EQ(breaks.size(), 2) << generation; // a 600 and a 601
        for (const QString &line : breaks)
            EXPECT_EQ(ReadResultLine(line).day, day(2024, 3, 20)) << generation;
    };
    AnalysisOptions options;
    options.AnalizaNeSve = false;
    QStringList output;
    AnalysisWindowState first(Generation::First);
    first::WindowLists firstLists;
    // The complete analysis runs here, with no captured stages. The same output list goes to both
    // runs, so each is checked before the next one replaces its content.
    first::RunAnalysis(first, firstLists, source(), options, kDriver, true, d1, d2, output);
    check("first", output);
    AnalysisWindowState y2015(Generation::Y2015);
    y2015::WindowLists lists2015;
    y2015::RunAnalysis(y2015, lists2015, source(), options, kDriver, true, d1, d2, output);
    check("2015", output);
}

TEST_F(AnalysisRun, BothGenerationsListACompensationWithTheReductionItMakesUp)
{
    // Art. 8(6): reduced weekly rests of 38:15 from Saturday 09:45 to Monday 00:00 in the week before the period
    // and in its week, after a regular one; the second breaks the two-week rule. Art. 8(6b), 8(7): each is 6:45
    // short, made up by 15:45 of rest on the Tuesday after the first and on the Monday after the second, 9 hours
    // and 6:45 en bloc. The list shows the period's week: its 910 with the compensation after the period, not the
    // compensation in the period of a reduction before it.
    constexpr int kDriver = 32;
    testing2015::Timeline t;
    // Minutes from the time base: at(5, 3) is 5 * 1440 + 180 = 7380, Saturday 09.03 at 03:00.
    auto at = [](qint64 day, qint64 hour, qint64 minute = 0) { return day * kMinutesPerDay + hour * 60 + minute; };
    // Days of 13 hours of work and 11 of rest, and work up to the rest.
    auto restFrom = [&](qint64 start, qint64 end) {
        // Each turn adds 780 + 660 = 1440 minutes and so keeps the time of day. From minute 0 to
        // 7380 five turns reach 7200, and the remaining 180 minutes become work right up to the
        // rest.
        while (start - t.now() > kMinutesPerDay)
            t.work(780).rest(660);
        t.work(start - t.now()).restUntil(end);
    };
    // Saturday 03:00 to Monday 00:00 is 45 hours, the regular weekly rest that precedes the two
    // reduced ones.
    restFrom(at(5, 3), at(7, 0));
    // Saturday 09:45 to Monday 00:00 is 2295 minutes, which is 405 less than the 2700 of a regular
    // rest.
    restFrom(at(12, 9, 45), at(14, 0));
    // From 03:00 to 18:45 is 945 minutes: 540 of daily rest and the 405 owed.
    restFrom(at(15, 3), at(15, 18, 45));
    restFrom(at(19, 9, 45), at(21, 0));
    restFrom(at(21, 3), at(21, 18, 45));
    // Work up to midnight ends the last compensation at 18:45. Without it the records would stop
    // there, and rest filled in behind them could lengthen it.
    t.work(at(22, 0) - t.now());
    Records records(module());
    const int entry = records.entry(kDriver);
    int row = -1;
    qint64 rowDay = -1;
    for (const Interval &line : t.lines) {
        const qint64 dayIndex = line.start / kMinutesPerDay;
        // A day row is made whenever the day index changes, and the initial -1 makes the first
        // line create one. Timeline splits its lines at midnight, so each fits into a single day
        // row.
        if (dayIndex != rowDay)
            row = records.dayRow(entry, base + int(dayIndex));
        rowDay = dayIndex;
        // Both ends are taken relative to the day of the start, so a line that runs up to midnight
        // ends at 1440 and not at 0.
        records.interval(row, kDriver, int(line.start - dayIndex * kMinutesPerDay),
                         int(line.end - dayIndex * kMinutesPerDay), line.activity);
    }
    records.commit();

    // Both lines carry minute 20160, the start of the period's week. The 2295 is the length of the
    // reduced rest and the 945 that of the rest making it up, which is listed although its day,
    // 25.03, lies after d2.
    const QStringList expected{
        ResultLine(910, day(2024, 3, 18), 2 * kMinutesPerWeek, ResultCodeText(910), 2295, {2295, 0}),
        ResultLine(903, day(2024, 3, 25), 2 * kMinutesPerWeek, ResultCodeText(903), 945, {0, 0})};
    auto weeklyRest = [](const QStringList &output) {
        return output.filter(QRegularExpression(QStringLiteral("^9\\d\\d\\|\\|")));
    };
    AnalysisOptions options;
    QStringList output;
    AnalysisWindowState first(Generation::First);
    first::WindowLists firstLists;
    first::RunAnalysis(first, firstLists, source(), options, kDriver, true, d1, d2, output);
    // Comparing the whole list also shows that no 903 appears for the rest of Tuesday 19.03: it
    // lies in the period but belongs to the reduction of the week before.
    EXPECT_EQ(weeklyRest(output), expected) << "first";
    AnalysisWindowState y2015(Generation::Y2015);
    y2015::WindowLists lists2015;
    y2015::RunAnalysis(y2015, lists2015, source(), options, kDriver, true, d1, d2, output);
    EXPECT_EQ(weeklyRest(output), expected) << "2015";
}

} // namespace
