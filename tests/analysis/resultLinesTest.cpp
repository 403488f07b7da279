/*
 * Checks the text form of analysis results: one line of fields joined by "||", holding code, day
 * number, minute from the time base, text, minutes and then further fields. ResultLine writes such
 * a line, ReadResultLine takes it apart, and the day, moment and detail texts are derived from the
 * line for a given view. AppendSection puts a counting header in front of a section's lines, and
 * KeepLinesOfPeriod later cuts the finished list to a span of days and corrects those counts. The
 * expected texts are literals, so a change of wording or field order shows up here.
 */
#include "analysis/core/resultLines.h"
#include "analysis/core/dayClock.h"
#include "platform/text/dayNumber.h"
#include "tests/analysis/qtPrinters.h"

#include <gtest/gtest.h>

using namespace analysis;

namespace {

// A Monday. Day index n stands for kBase + n and its minutes start at n * 1440, so 14 * 1440 + 480
// is 18.03.2024 08:00. Another base would shift the dates written out in the tests.
const int kBase = text::dayNumber(QDate(2024, 3, 4));

TEST(ResultLines, BreakLineWithTwelveFieldsReadsBack)
{
    // Seven further fields after the five fixed ones give the twelve. The first holds the breaks
    // as text and is what the detail text puts in parentheses.
    const QStringList further = {"15 + 30 | 18.3. 10:15 18.3. 12:00", "1", "2", "3", "4", "5", "6"};
    const QString line = ResultLine(300, kBase + 14, 14 * 1440 + 480, ResultCodeText(300, true), 45, further);
    EXPECT_EQ(line.split("||").size(), 12);
    const ResultFields fields = ReadResultLine(line);
    EXPECT_EQ(fields.code, 300);
    EXPECT_EQ(fields.day, kBase + 14);
    EXPECT_EQ(fields.moment, 14 * 1440 + 480);
    EXPECT_EQ(fields.text,
              QStringLiteral("Manje od 45 minuta prekida unutar 4.5h vožnje - pogrešna raspodjela prekida"));
    EXPECT_EQ(fields.minutes, 45);
    EXPECT_EQ(fields.further, further);
    EXPECT_FALSE(IsHeaderLine(line));
    EXPECT_FALSE(IsInformationRow(line));

    EXPECT_EQ(ResultDayText(line), QStringLiteral("18.03.2024"));
    EXPECT_EQ(ResultMomentText(line, DayClock(kBase)), QStringLiteral("18.03.2024 08:00"));
    for (ResultView view : {ResultView::FirstWindow, ResultView::Window2015, ResultView::Report})
        EXPECT_EQ(ResultDetailText(line, view), QStringLiteral("Prekidi: 00:45 (15 + 30 | 18.3. 10:15 18.3. 12:00)"));
}

TEST(ResultLines, NightWorkLineShowsItsThreeValuesIn2015WindowAndReport)
{
    // The work span 120 to 780 is 02:00 to 13:00, or 660 minutes. The minutes field holds 180
    // (03:00 of night work); the further fields hold 150 (02:30) and 660 (11:00).
    const QString line = ResultLine(660, kBase + 15, 15 * 1440 + 120, NightWorkSpanText(120, 780), 180, {150, 660});
    EXPECT_EQ(line, QStringLiteral("660||%1||%2||Noćni rad - radno vrijeme dulje od 10 sati unutar 24-satnog razdoblja "
                                   "(od 02:00 do 13:00)||180||150||660")
                        .arg(kBase + 15)
                        .arg(15 * 1440 + 120));
    EXPECT_EQ(ResultDetailText(line, ResultView::Window2015),
              QStringLiteral("Noćni rad: 03:00   Zadnji rad: 02:30   Radno vrijeme: 11:00"));
    EXPECT_EQ(ResultDetailText(line, ResultView::Report),
              QStringLiteral("Noćni rad: 03:00   Zadnji rad: 02:30   Radno vrijeme: 11:00"));
    // The first window has no night work form and falls back to the plain duration, taken from the
    // minutes field alone.
    EXPECT_EQ(ResultDetailText(line, ResultView::FirstWindow), QStringLiteral("Trajanje: 03:00"));

    // 661: the window shows the night values, the report only the duration.
    const QString total = ResultLine(661, kBase + 15, 15 * 1440 + 120, NightWorkTotalText(700), 180, {150, 700});
    EXPECT_TRUE(ReadResultLine(total).text.endsWith(QStringLiteral("(ukupno 11:40)")));
    EXPECT_EQ(ResultDetailText(total, ResultView::Window2015),
              QStringLiteral("Noćni rad: 03:00   Zadnji rad: 02:30   Radno vrijeme: 11:40"));
    EXPECT_EQ(ResultDetailText(total, ResultView::Report), QStringLiteral("Trajanje: 03:00"));
}

TEST(ResultLines, CompensatedWeeklyRestShowsMondayAndTheReducedWeeksStart)
{
    // Reduced week 2 (from minute 10080), compensated in week 4 (Monday 25.03.2024).
    const QString line = ResultLine(903, kBase + 21, 10080, ResultCodeText(903), 3300, {0, 0});
    const ResultFields fields = ReadResultLine(line);
    EXPECT_EQ(fields.further, (QStringList{"0", "0"}));
    EXPECT_TRUE(IsInformationRow(line));
    EXPECT_EQ(ResultDayText(line), QStringLiteral("25.03.2024"));
    EXPECT_EQ(ResultMomentText(line, DayClock(kBase)), QStringLiteral("11.03.2024 00:00"));
    EXPECT_EQ(ResultDetailText(line, ResultView::FirstWindow), QStringLiteral("Trajanje: 55:00"));
}

TEST(ResultLines, LineWithoutMomentAndBreakLineWithoutBreaks)
{
    // A moment of 0 means that the line has none, so the moment text is empty instead of the base
    // day's 00:00.
    const QString daily = ResultLine(110, kBase + 14, 0, ResultCodeText(110), 570, {0});
    EXPECT_EQ(ResultMomentText(daily, DayClock(kBase)), QString());
    EXPECT_EQ(ResultDetailText(daily, ResultView::Report), QStringLiteral("Trajanje: 09:30"));

    // One empty further field stands for no breaks; the parentheses are still written around it.
    const QString breaks = ResultLine(300, kBase + 14, 14 * 1440 + 600, ResultCodeText(300), 0, QStringList{""});
    EXPECT_EQ(ResultDetailText(breaks, ResultView::FirstWindow), QStringLiteral("Prekidi: 00:00 ()"));
}

TEST(ResultLines, WorkingTimeBreakLinesShowNoDurationFromTheirStartMinute)
{
    // Field 5 is where the work began (minute 56032 of the run), which read as a length gave "933:52".
    for (int code : {600, 601}) {
        // The moment is 600 minutes after the start: 56632 = 39 * 1440 + 472, which is 07:52 on
        // day index 39. The clock is built without a zone, so the change to summer time in between
        // moves nothing.
        const QString line =
            ResultLine(code, kBase + 39, 56032 + 600, ResultCodeText(code), 56032, QStringList{"0", "0"});
        for (ResultView view : {ResultView::FirstWindow, ResultView::Window2015, ResultView::Report})
            EXPECT_EQ(ResultDetailText(line, view), QString()) << code;
        EXPECT_EQ(ResultMomentText(line, DayClock(kBase)), QStringLiteral("12.04.2024 07:52"));
    }
}

TEST(ResultLines, HeadersAndTheEmptyOutput)
{
    EXPECT_EQ(NoFindingsLine(), QStringLiteral("HHH||NISU PRONAĐENI PREKRŠAJI||0"));
    EXPECT_TRUE(IsHeaderLine(NoFindingsLine()));
    // The line is a header with count 0, but no count is shown for it.
    EXPECT_EQ(HeaderCountText(NoFindingsLine(), ResultView::Window2015), QString());

    const QString header = HeaderLine(Section::DailyRest, 3);
    EXPECT_EQ(header, QStringLiteral("HHH||DNEVNI ODMOR||3"));
    EXPECT_EQ(ReadHeaderLine(header).title, QStringLiteral("DNEVNI ODMOR"));
    EXPECT_EQ(ReadHeaderLine(header).count, 3);
    EXPECT_EQ(HeaderCountText(header, ResultView::FirstWindow), QStringLiteral("Broj stavki: 3"));
    // "HHH" is not a number, so a header reads as code -1, which lies outside the information
    // codes.
    EXPECT_EQ(ResultCode(header), -1);
    EXPECT_FALSE(IsInformationRow(header));

    QStringList output;
    // A section without lines adds nothing, not even a header with count 0.
    AppendSection(output, Section::WeeklyRest, {});
    EXPECT_TRUE(output.isEmpty());
    AppendSection(output, Section::NightWork, {"660||1||2||x||3||4||5"});
    EXPECT_EQ(output, (QStringList{"HHH||NOĆNI RAD/RADNO VRIJEME||1", "660||1||2||x||3||4||5"}));
}

TEST(ResultLines, InformationRowBoundaries)
{
    struct Case {
        int code;
        bool info;
    };
    // Both sides of each range end are probed: 350 to 399, 550 to 599 and 902 to 905 are
    // information. 521 is not, although its text says that the rest is allowed.
    const Case cases[] = {{349, false}, {350, true},  {351, true},  {399, true},  {400, false}, {549, false},
                          {550, true},  {571, true},  {599, true},  {600, false}, {901, false}, {902, true},
                          {905, true},  {906, false}, {111, false}, {411, false}, {521, false}, {-1, false}};
    for (const Case &c : cases) {
        EXPECT_EQ(IsInformationCode(c.code), c.info) << c.code;
        EXPECT_EQ(IsInformationRow(QString::number(c.code) + "||45000||0||x||0"), c.info) << c.code;
    }
    EXPECT_EQ(ResultCode(QStringLiteral("abc||1||2||x||3")), -1);
}

TEST(ResultLines, CodeTableAndCountedTexts)
{
    // An unknown code gives a null pointer. The lookups of 600 and 660 below are dereferenced
    // unchecked, so removing either from the table would crash this test instead of failing it.
    EXPECT_EQ(FindResultCode(999), nullptr);
    for (const ResultCodeInfo &info : ResultCodes()) {
        // A code must belong to at least one generation, and its text must not contain the field
        // separator.
        EXPECT_TRUE(info.first || info.y2015) << info.code;
        EXPECT_FALSE(QString::fromUtf16(info.text).contains(QStringLiteral("||"))) << info.code;
    }
    EXPECT_EQ(SectionTitle(FindResultCode(600)->section), QStringLiteral("DNEVNI RAD (obračunski dani)"));
    EXPECT_FALSE(FindResultCode(660)->first);
    EXPECT_EQ(DailyDrivingAllowedText(2),
              QStringLiteral("Dnevno ukupno vrijeme vožnje 9-10h, 2/2 tjedno - DOZVOLJENO"));
    EXPECT_EQ(ReducedDailyRestAllowedText(1), QStringLiteral("Skraćeni dnevni odmor - DOZVOLJENO - 1/3 u tjednu"));
    EXPECT_EQ(WeeklyAverageText(17), QStringLiteral("Prosjek vise od 48 radnih sati u zadnjih 17 tjedana"));
    EXPECT_EQ(ContinuedNextDaySuffix(700), QStringLiteral(" - OK (nastavak sljedeći dan - ukupno 11:40)"));
    EXPECT_TRUE(SectionOf2015(Section::NightWork));
    EXPECT_FALSE(SectionOfFirst(Section::NightWork));
    EXPECT_FALSE(SectionOf2015(Section::DailyRestV0));

    // A stray separator in a text cannot break the line's fields.
    EXPECT_EQ(ReadResultLine(ResultLine(500, 1, 2, QStringLiteral("a||b"), 3, {0})).minutes, 3);
}

TEST(ResultLines, OnlyTheLinesOfThePeriodAreKept)
{
    // The period is Wednesday 20.03 to Tuesday 26.03.2024 (day indexes 16 to 22 of a Monday time base).
    auto result = [](int code, int dayIndex, qint64 moment = 0) {
        return ResultLine(code, kBase + dayIndex, moment, ResultCodeText(code), 1);
    };
    // Daily lines go by their own day, both ends included: 16 and 22 stay, 15 and 23 go.
    const QString before = result(601, 15), first = result(601, 16), last = result(600, 22), after = result(601, 23);
    const QString mondayAfterTouching = result(901, 21), weekAfter = result(901, 28);
    // Index 13 is Sunday 17.03, before the period; index 20 is Sunday 24.03, inside it.
    const QString sundayBefore = result(800, 13), sundayOfPeriod = result(810, 20);
    // A compensation carries the start of its reduction's week and is listed where that reduction is.
    constexpr qint64 kWeek2 = 7 * 1440, kWeek3 = 14 * 1440, kWeek4 = 21 * 1440;
    // The compensation's own week (index 14 to 20) touches the period, yet the line goes, because
    // its moment lies in week 2 with the dropped reduction.
    const QString reducedBefore = result(902, 7, kWeek2), itsCompensation = result(903, 14, kWeek2);
    // Index 14 lies before the period's first day, but its week reaches into it, so the reduction
    // stays. Its compensation at index 35 stays with it through the moment kWeek3.
    const QString reduced = result(902, 14, kWeek3), compensationAfter = result(903, 35, kWeek3);
    const QString twoReduced = result(910, 21, kWeek4), itsCompensationAfter = result(903, 28, kWeek4);
    QStringList output{HeaderLine(Section::DailyWorkFirst, 4),
                       before,
                       first,
                       last,
                       after,
                       HeaderLine(Section::WeeklyDriving, 1),
                       sundayBefore,
                       HeaderLine(Section::WeeklyWork, 1),
                       sundayOfPeriod,
                       HeaderLine(Section::WeeklyRest, 8),
                       reducedBefore,
                       itsCompensation,
                       reduced,
                       compensationAfter,
                       mondayAfterTouching,
                       twoReduced,
                       itsCompensationAfter,
                       weekAfter};
    // Headers are recounted (4 becomes 2, 8 becomes 5), the order is kept, and the weekly driving
    // header goes with its last line.
    KeepLinesOfPeriod(output, kBase + 16, kBase + 22);
    EXPECT_EQ(output,
              (QStringList{HeaderLine(Section::DailyWorkFirst, 2), first, last, HeaderLine(Section::WeeklyWork, 1),
                           sundayOfPeriod, HeaderLine(Section::WeeklyRest, 5), reduced, compensationAfter,
                           mondayAfterTouching, twoReduced, itsCompensationAfter}));

    // When the period leaves no line at all, the list becomes the no-findings line instead of
    // staying empty; a list that already holds just that line is unchanged.
    QStringList outside{HeaderLine(Section::DailyWorkFirst, 1), before};
    KeepLinesOfPeriod(outside, kBase + 16, kBase + 22);
    EXPECT_EQ(outside, QStringList{NoFindingsLine()});
    QStringList none{NoFindingsLine()};
    KeepLinesOfPeriod(none, kBase + 16, kBase + 22);
    EXPECT_EQ(none, QStringList{NoFindingsLine()});
}

} // namespace
