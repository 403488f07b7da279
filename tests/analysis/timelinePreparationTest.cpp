/*
 * Runs PrepareTimeline on small sets of stored day rows and compares the interval lists it
 * returns, printed as text lines, and the log it writes. Rows give minutes within a day, while the
 * expected lines count minutes from midnight of the base day, so day 2 at 08:00 is 2 * 1440 + 480
 * = 3360. Activities are 0 rest, 1 availability, 2 other work and 3 driving. The short edge cases
 * form a table that goes through one parameterized body; the tests after it cover the original and
 * working lists, a full week in both generations and the clock changes. Each test builds its own
 * settings and log, so their order does not matter.
 */
#include "analysis/core/timelinePreparation.h"
#include "platform/text/dayNumber.h"
#include "tests/analysis/logLines.h"
#include "tests/analysis/qtPrinters.h"

#include <gtest/gtest.h>

using namespace analysis;
using analysis::testlog::withoutTime;

namespace {

// Day 0 of the rows made by row() and of the clock in settingsFor(). Both must use the same base,
// otherwise the expected minutes shift by whole days.
const int kBase = text::dayNumber(QDate(2024, 3, 4)); // a Monday

// Builds a day row without a zone offset. The times are minutes of that day from 0 to 1440, and
// the day may be negative: row(-1, 1200, 1440, 3) covers minutes -240 to 0, before the base.
IntervalRow row(int day, int from, int to, int activity, int status = 0, bool out = false)
{
    // The day is stored as a double, so it can carry a time of day as a fraction; the rounding
    // test below adds 0.75 to it.
    return IntervalRow{from, to, activity, status, double(kBase + day), out, std::nullopt};
}

// The default horizon of 7 days is minute 10080, so the 2015 cases end with the whole-day rest of
// day 6. The first generation does not fill up to it: without rows it returns no intervals at all.
PreparationSettings settingsFor(Generation generation, const AnalysisOptions &options = {}, int horizonDays = 7)
{
    PreparationSettings settings;
    settings.generation = generation;
    settings.days = DayClock(kBase);
    // Widened before the multiplication, so the product is computed in 64 bits. 27 days give
    // 38880.
    settings.horizonMinute = qint64(horizonDays) * 1440;
    settings.options = options;
    return settings;
}

// One row of the table. The name becomes part of the gtest name, so it must be unique and hold
// only letters, digits and underscores.
struct Case {
    const char *name;
    Generation generation;
    AnalysisOptions options;
    std::vector<IntervalRow> rows;
    // Compared whole and in order. A line reads start||end||activity||status, and the 2015
    // generation adds the out mark as a fifth field, so these texts have to fit the generation of
    // the case.
    QStringList intervals;
    QStringList log; // lines expected in this order (others may come between)
};

// With this option neighbours of equal activity merge even when their statuses differ; the merged
// line keeps the status of the first, as 480-600 with status 2 and 600-700 with status 0 give
// 480||700||3||2.
AnalysisOptions scpGroup()
{
    AnalysisOptions options;
    options.SCPGroup = true;
    return options;
}

// Rows marked out are dropped before the gaps are filled, so a day that holds nothing else ends as
// an unrecorded day, a rest with status 1.
AnalysisOptions excludeOut()
{
    AnalysisOptions options;
    options.ExcludeOUT = true;
    return options;
}

// Expected lines for days without records, both ends included: (1, 6) gives six lines, the first
// 1440||2880||0||1. Status 1 tells such a filler from a recorded rest, which has 0 in these rows.
// For 2015 lines pass "||0" as the fifth field.
QStringList wholeDayRests(int from, int to, const char *fifth = "")
{
    QStringList lines;
    for (int d = from; d <= to; ++d)
        lines.append(QStringLiteral("%1||%2||0||1").arg(d * 1440).arg((d + 1) * 1440) + QString::fromLatin1(fifth));
    return lines;
}

// Carries the parameter for TEST_P only. The plain TEST cases below use the same suite name but
// take no parameter; the table runs under the prefix EdgeCases/Timeline, so the two do not clash
// in gtest.
class Timeline : public ::testing::TestWithParam<Case> {};

// The intervals must match exactly, but the log only has to contain the expected lines in their
// order. A case with an empty log list therefore says nothing about what was logged.
TEST_P(Timeline, Prepares)
{
    const Case &c = GetParam();
    QStringList log;
    const PreparedTimeline timeline = PrepareTimeline(c.rows, settingsFor(c.generation, c.options), &log);
    EXPECT_EQ(intervalLines(timeline.intervals, c.generation), c.intervals);

    const QStringList lines = withoutTime(log);
    // Where the next search starts, just behind the last match. This is what enforces the order,
    // and two equal expected lines need two separate lines in the log.
    qsizetype at = 0;
    for (const QString &expected : c.log) {
        const qsizetype found = lines.indexOf(expected, at);
        EXPECT_GE(found, 0) << "missing log line: " << expected.toStdString() << "\nlog:\n"
                            << lines.join(u'\n').toStdString();
        // A missing line leaves the position where it was, so the lines after it are still looked
        // for and one run reports each that is absent.
        if (found >= 0)
            at = found + 1;
    }
}

// Prefixes of the log texts: a tab before most messages and the control character 8 before the two
// lines written for a merge. They are part of the compared string.
const QString T = QStringLiteral("\t");
const QString BS = QString(QChar(8));

// Holes and short rests are tried on both sides of 15 minutes. A hole of 10 becomes availability
// and one of 16 rest, both with the status of the row after it, while a minute between two rests
// joins them. A rest of 14 minutes after driving turns into other work, 15 stays, and 14 after
// another rest stays too. The function at the end puts the case name into the test name, so a
// filter on EdgeCases/Timeline.Prepares/NoIntervalsFirstRun runs just that one.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, Timeline,
    ::testing::Values(
        Case{"UnrecordedDayBecomesWholeDayRest",
             Generation::First,
             {},
             {row(0, 0, 600, 0), row(0, 600, 1440, 2), row(2, 0, 1440, 0)},
             {"0||600||0||0", "600||1440||2||0", "1440||2880||0||1", "2880||4320||0||0"},
             {T + "Neevidentiran dan - cjelodnevni odmor - 05.03.2024"}},
        Case{"FirstIntervalAtSixOnTheBaseDay",
             Generation::First,
             {},
             {row(0, 360, 1440, 3)},
             {"0||360||0||1", "360||1440||3||0"},
             {T + "Odmor na početku dana - 04.03.2024  06:00"}},
        Case{"FirstIntervalOnDayTwo",
             Generation::First,
             {},
             {row(2, 480, 1440, 2)},
             {"0||1440||0||1", "1440||2880||0||1", "2880||3360||0||1", "3360||4320||2||0"},
             {T + "Neevidentiran dan - cjelodnevni odmor - 04.03.2024",
              T + "Neevidentiran dan - cjelodnevni odmor - 05.03.2024"}},
        Case{"HoleOfTenMinutesIsAvailability",
             Generation::First,
             {},
             {row(0, 0, 480, 0), row(0, 480, 600, 3), row(0, 610, 720, 2, 2), row(0, 720, 1440, 0)},
             {"0||480||0||0", "480||600||3||0", "600||610||1||2", "610||720||2||2", "720||1440||0||0"},
             {T + "Spremnost \"rupa\" - 04.03.2024  10:00-10:10"}},
        // Art. 4(f), 4(g): a minute unrecorded between two rests (the card taken out) leaves one daily rest.
        Case{"HoleOfAMinuteBetweenRestsIsRest",
             Generation::First,
             {},
             {row(0, 0, 600, 3), row(0, 600, 1394, 0), row(0, 1395, 1440, 0)},
             {"0||600||3||0", "600||1440||0||0"},
             {"XX" + T + "Odmor \"rupa\" - 04.03.2024  23:14-23:15"}},
        Case{"HoleOfAMinuteBetweenRestsIsRest2015",
             Generation::Y2015,
             {},
             {row(0, 0, 600, 3), row(0, 600, 1394, 0), row(0, 1395, 1440, 0)},
             QStringList{"0||600||3||0||0", "600||1440||0||0||0"} + wholeDayRests(1, 6, "||0"),
             {"XX" + T + "Odmor \"rupa\" - 04.03.2024  23:14-23:15"}},
        Case{"HoleOfAMinuteAfterRestBeforeWorkIsAvailability",
             Generation::First,
             {},
             {row(0, 0, 600, 0), row(0, 601, 1440, 3)},
             {"0||600||0||0", "600||601||1||0", "601||1440||3||0"},
             {T + "Spremnost \"rupa\" - 04.03.2024  10:00-10:01"}},
        Case{"HoleOfSixteenMinutesIsRest",
             Generation::First,
             {},
             {row(0, 0, 480, 0), row(0, 480, 600, 3), row(0, 616, 720, 2, 2), row(0, 720, 1440, 0)},
             {"0||480||0||0", "480||600||3||0", "600||616||0||2", "616||720||2||2", "720||1440||0||0"},
             {"XX" + T + "Odmor \"rupa\" - 04.03.2024  10:00-10:16"}},
        Case{
            "FourteenMinuteRestBetweenWorkIsOtherWork",
            Generation::First,
            {},
            {row(0, 0, 480, 0), row(0, 480, 600, 3), row(0, 600, 614, 0), row(0, 614, 720, 2, 2), row(0, 720, 1440, 0)},
            {"0||480||0||0", "480||600||3||0", "600||614||2||0", "614||720||2||2", "720||1440||0||0"},
            {"X3" + T + "Odmor u ostali rad - 04.03.2024  10:00-10:14"}},
        Case{
            "FifteenMinuteRestStaysRest",
            Generation::First,
            {},
            {row(0, 0, 480, 0), row(0, 480, 600, 3), row(0, 600, 615, 0), row(0, 615, 720, 2, 2), row(0, 720, 1440, 0)},
            {"0||480||0||0", "480||600||3||0", "600||615||0||0", "615||720||2||2", "720||1440||0||0"},
            {}},
        Case{"FourteenMinuteRestAfterRestStaysRest",
             Generation::First,
             {},
             {row(0, 0, 480, 0), row(0, 480, 494, 0, 2), row(0, 494, 600, 3), row(0, 600, 1440, 0)},
             {"0||480||0||0", "480||494||0||2", "494||600||3||0", "600||1440||0||0"},
             {}},
        Case{"FourteenMinuteRestLastAfterDriving",
             Generation::First,
             {},
             {row(0, 0, 1000, 0), row(0, 1000, 1426, 3), row(0, 1426, 1440, 0)},
             {"0||1000||0||0", "1000||1426||3||0", "1426||1440||2||0"},
             {"X3" + T + "Odmor u ostali rad - 04.03.2024  23:46-00:00"}},
        Case{"ShortRestAtMidnightAfterDrivingMergesIntoOtherWork",
             Generation::First,
             {},
             {row(0, 0, 1000, 0), row(0, 1000, 1440, 3), row(1, 0, 14, 0), row(1, 14, 600, 2), row(1, 600, 1440, 0)},
             {"0||1000||0||0", "1000||1440||3||0", "1440||2040||2||0", "2040||2880||0||0"},
             {"X1" + T + "Odmor u ostali rad - 05.03.2024  00:00-00:14",
              BS + "Brisanje aktivnosti (grupirano) - 05.03.2024  00:14-10:00",
              BS + "Grupirana aktivnost - 05.03.2024  00:00-10:00"}},
        Case{"DifferentStatusesStayApart",
             Generation::First,
             {},
             {row(0, 0, 480, 0), row(0, 480, 600, 3, 2), row(0, 600, 700, 3, 0), row(0, 700, 1440, 0)},
             {"0||480||0||0", "480||600||3||2", "600||700||3||0", "700||1440||0||0"},
             {}},
        Case{"SCPGroupMergesRegardlessOfStatus",
             Generation::First,
             scpGroup(),
             {row(0, 0, 480, 0), row(0, 480, 600, 3, 2), row(0, 600, 700, 3, 0), row(0, 700, 1440, 0)},
             {"0||480||0||0", "480||700||3||2", "700||1440||0||0"},
             {BS + "Brisanje aktivnosti (grupirano**SCP) - 04.03.2024  10:00-11:40",
              BS + "Grupirana aktivnost - 04.03.2024  08:00-11:40"}},
        Case{"LineEndingAtMidnightMergesIntoThePreviousOne",
             Generation::First,
             {},
             {row(0, 0, 1200, 0), row(0, 1200, 1300, 3), row(0, 1300, 1440, 3), row(1, 0, 1440, 0)},
             {"0||1200||0||0", "1200||1440||3||0", "1440||2880||0||0"},
             {BS + "Brisanje aktivnosti (grupirano) - 04.03.2024 21:40 - 05.03.2024 00:00",
              BS + "Grupirana aktivnost - 04.03.2024 20:00 - 05.03.2024 00:00"}},
        Case{"LineEndingAtMidnightIsNeverGrown",
             Generation::First,
             {},
             {row(0, 0, 1300, 0), row(0, 1300, 1440, 3), row(1, 0, 100, 3), row(1, 100, 1440, 0)},
             {"0||1300||0||0", "1300||1440||3||0", "1440||1540||3||0", "1540||2880||0||0"},
             {}},
        Case{
            "OverlappingAndBackwardRowsStayAsTheyAre",
            Generation::First,
            {},
            {row(0, 0, 600, 0), row(0, 600, 700, 3), row(0, 650, 800, 2), row(0, 800, 790, 3), row(0, 800, 1440, 0)},
            {"0||600||0||0", "600||700||3||0", "650||800||2||0", "800||790||3||0", "790||800||1||0", "800||1440||0||0"},
            {}},
        Case{"RowsBeforeTheBaseAreWalkedThenRemoved",
             Generation::Y2015,
             {},
             {row(-3, 0, 600, 3), row(-3, 600, 1440, 0), row(1, 480, 600, 3)},
             QStringList{"0||1440||0||1||0", "1440||1920||0||1||0", "1920||2040||3||0||0", "2040||2880||0||1||0"}
                 + wholeDayRests(2, 6, "||0"),
             {T + "Neevidentiran dan - cjelodnevni odmor - 04.03.2024",
              T + "Neevidentiran dan - cjelodnevni odmor - 06.03.2024",
              T + "Neevidentiran dan - cjelodnevni odmor - 10.03.2024"}},
        Case{"ExcludeOUTLeavesAnOutDayAsWholeDayRest",
             Generation::Y2015,
             excludeOut(),
             {row(0, 0, 1440, 0), row(1, 0, 600, 3, 0, true), row(1, 600, 1440, 0, 0, true), row(2, 0, 1440, 0)},
             QStringList{"0||1440||0||0||0", "1440||2880||0||1||0", "2880||4320||0||0||0"} + wholeDayRests(3, 6, "||0"),
             {T + "Neevidentiran dan - cjelodnevni odmor - 05.03.2024"}},
        Case{"OutDaysStayWithoutExcludeOUT",
             Generation::Y2015,
             {},
             {row(0, 0, 1440, 0), row(1, 0, 600, 3, 0, true), row(1, 600, 1440, 0, 0, true), row(2, 0, 1440, 0)},
             QStringList{"0||1440||0||0||0", "1440||2040||3||0||0", "2040||2880||0||0||0", "2880||4320||0||0||0"}
                 + wholeDayRests(3, 6, "||0"),
             {}},
        Case{"NoIntervalsFirstRun", Generation::First, {}, {}, {}, {}},
        Case{"NoIntervals2015RunIsWholeDayRestsToTheHorizon",
             Generation::Y2015,
             {},
             {},
             wholeDayRests(0, 6, "||0"),
             {}}),
    [](const ::testing::TestParamInfo<Case> &param) { return std::string(param.param.name); });

// The original list keeps each loaded row with its out mark and loaded activity; the working list
// has the options applied. Both still hold the row before the base, which the final intervals
// would not.
TEST(Timeline, OriginalAndWorkingListsOf2015KeepTheOutMarkApart)
{
    const std::vector<IntervalRow> rows = {row(-1, 1200, 1440, 3), row(1, 0, 600, 3, 0, true),
                                           row(1, 600, 1440, 1, 2, true)};
    AnalysisOptions options;
    options.SpremnostOdmorPosada = true;
    options.ExcludeOUT = true;
    const PreparedTimeline timeline = PrepareTimeline(rows, settingsFor(Generation::Y2015, options), nullptr);
    EXPECT_EQ(intervalLines(timeline.original, Generation::Y2015),
              (QStringList{"-240||0||3||0||0", "1440||2040||3||0||1", "2040||2880||1||2||1"}));
    // ExcludeOUT removes both marked rows, so the availability row with status 2 never shows up
    // here as a rest.
    EXPECT_EQ(intervalLines(timeline.working, Generation::Y2015), (QStringList{"-240||0||3||0||0"}));
    // The same interval printed for the first generation has four fields; the out mark is left
    // out.
    EXPECT_EQ(intervalLines(timeline.original, Generation::First).first(), QStringLiteral("-240||0||3||0"));
}

// Runs 7 statuses against 4 option sets, 28 preparations of one availability row from 08:00 to
// 09:00, and checks whether it becomes rest in the working list.
TEST(Timeline, AvailabilityAsRestByOptionAndCardStatus)
{
    struct Option {
        const char *name;
        bool uvijek, posada, suvozac;
    };
    // The order here is the column order of Expect::rest; moving an entry means moving that column
    // in each row of the table.
    const Option options[] = {{"none", false, false, false},
                              {"SpremnostOdmorUvijek", true, false, false},
                              {"SpremnostOdmorPosada", false, true, false},
                              {"SpremnostOdmorSuvozac", false, false, true}};
    // rest[o] tells whether the availability becomes rest when only options[o] is set.
    struct Expect {
        int status;
        bool rest[4];
    };
    // Status bit 2 goes with SpremnostOdmorPosada and bit 4 with SpremnostOdmorSuvozac;
    // SpremnostOdmorUvijek ignores the status. 0x106 is 262 and its low 8 bits are 6, so both
    // rules apply; 0x100 leaves 0, so neither does.
    const Expect expects[] = {
        {0, {false, true, false, false}},
        {2, {false, true, true, false}},
        {4, {false, true, false, true}},
        {6, {false, true, true, true}},
        {0x106, {false, true, true, true}}, // only the low 8 bits count
        {0x100, {false, true, false, false}},
        // Card out, entered by hand on the tachograph: no crew rule.
        {9, {false, true, false, false}},
    };
    for (const Expect &e : expects) {
        for (int o = 0; o < 4; ++o) {
            // Fresh options in each round, so at most one of the three flags is on.
            AnalysisOptions opts;
            opts.SpremnostOdmorUvijek = options[o].uvijek;
            opts.SpremnostOdmorPosada = options[o].posada;
            opts.SpremnostOdmorSuvozac = options[o].suvozac;
            QStringList log;
            const PreparedTimeline timeline =
                PrepareTimeline({row(0, 480, 540, 1, e.status)}, settingsFor(Generation::First, opts), &log);
            // 0 is rest and 1 is availability, the activity the row was loaded with.
            const int expected = e.rest[o] ? 0 : 1;
            EXPECT_EQ(timeline.working.at(0).activity, expected) << options[o].name << " status " << e.status;
            // The conversion touches the working list alone; the loaded activity stays readable
            // here.
            EXPECT_EQ(timeline.original.at(0).activity, 1);
            // The log line is checked only where a conversion is due; a kept availability has no
            // check on the log.
            if (e.rest[o]) {
                bool crew = false, coDriver = false;
                // The expected flags come from the same decoder, so this checks the wording of the
                // line, not the decoding. The status is printed in full after scp=, 262 for 0x106,
                // and the text must equal a whole log entry.
                DecodeCardStatus(e.status, crew, coDriver);
                EXPECT_TRUE(
                    log.contains(QStringLiteral("--- Spremnost --> Odmor    04.03.2024 08:00-09:00  %1 %2  scp=%3")
                                     .arg(int(crew))
                                     .arg(int(coDriver))
                                     .arg(e.status)))
                    << log.join(u'\n').toStdString();
            }
        }
    }
}

// Printing and parsing must be inverse, also for minutes before the base and for a status above
// 255.
TEST(Timeline, IntervalLinesReadBack)
{
    const Interval before{-1441, -60, 3, 262, 1};
    EXPECT_EQ(intervalLine(before, Generation::Y2015), QStringLiteral("-1441||-60||3||262||1"));
    EXPECT_EQ(parseIntervalLine(intervalLine(before, Generation::Y2015)), before);
    // The last field is 0 because a first-generation line has no room for it: a mark of 1 would
    // not survive the trip.
    const Interval first{20160, 21600, 0, 1, 0};
    EXPECT_EQ(parseIntervalLine(intervalLine(first, Generation::First)), first);
}

// A row without an activity is left out on loading, and its time is then treated like any other
// hole.
TEST(Timeline, IntervalWithoutActivityIsSkippedWithALogLine)
{
    IntervalRow missing = row(0, 600, 700, 0);
    // TAKT is optional; reset leaves the times in place and only the activity empty.
    missing.TAKT.reset();
    QStringList log;
    const PreparedTimeline timeline =
        PrepareTimeline({row(0, 0, 600, 3), missing, row(0, 700, 1440, 2)}, settingsFor(Generation::First), &log);
    EXPECT_EQ(intervalLines(timeline.original, Generation::First), (QStringList{"0||600||3||0", "700||1440||2||0"}));
    // The skipped row leaves a hole of 100 minutes from 600 to 700, which is long enough to be
    // filled as rest.
    EXPECT_EQ(intervalLines(timeline.intervals, Generation::First),
              (QStringList{"0||600||3||0", "600||700||0||0", "700||1440||2||0"}));
    EXPECT_TRUE(withoutTime(log).contains(T + "Preskočen interval bez aktivnosti - 04.03.2024  10:00-11:40"));
}

TEST(Timeline, MergedLineStartingAtMidnightOfTheBaseIsRemoved)
{
    // Two loaded rows both starting at minute 0: the second merges into the first and must go.
    const PreparedTimeline timeline = PrepareTimeline({row(0, 0, 300, 0), row(0, 0, 480, 0), row(0, 480, 1440, 3)},
                                                      settingsFor(Generation::First), nullptr);
    // The merged line takes the later end, 480 instead of 300, and the driving follows it without
    // a gap.
    EXPECT_EQ(intervalLines(timeline.intervals, Generation::First), (QStringList{"0||480||0||0", "480||1440||3||0"}));
}

// The flag silences the log but must not change the result: the same row with the flag on logs the
// two unrecorded days.
TEST(Timeline, WithoutFlagNothingIsLogged)
{
    PreparationSettings settings = settingsFor(Generation::First);
    settings.flag = false;
    QStringList log;
    const PreparedTimeline timeline = PrepareTimeline({row(2, 480, 1440, 2)}, settings, &log);
    EXPECT_TRUE(log.isEmpty());
    // Whole-day rests for days 0 and 1, the rest from 2880 to 3360, and the recorded work from
    // 3360 to 4320.
    EXPECT_EQ(timeline.intervals.size(), 4u);
}

TEST(Timeline, FirstGenerationRoundsTheDayOffsetOf2015TakesWholeDays)
{
    // A day row stored with a time of day after noon: the first run rounds it onto the next day.
    IntervalRow late = row(1, 0, 1440, 3);
    // The stored day is now base + 1.75. Rounded it is day 2, which starts at 2880; cut to whole
    // days it is day 1, at 1440.
    late.DATUM += 0.75;
    const PreparedTimeline first = PrepareTimeline({late}, settingsFor(Generation::First), nullptr);
    EXPECT_EQ(first.original.at(0).start, 2 * 1440);
    const PreparedTimeline y2015 = PrepareTimeline({late}, settingsFor(Generation::Y2015), nullptr);
    EXPECT_EQ(y2015.original.at(0).start, 1440);
}

// A week of a driver's records from Monday 18.03.2024 (day 14 of the time base 04.03.2024).
std::vector<IntervalRow> fixtureWeek()
{
    // Chosen to meet several rules at once: no row for day 16, a hole of 5 minutes on day 14 at
    // 15:10, no record after 16:40 that day, and a rest of 10 minutes between two drives on day
    // 15. The rows must stay in time order when one is added.
    return {
        row(14, 360, 600, 3),    row(14, 600, 645, 0),  row(14, 645, 900, 3),    row(14, 900, 910, 2),
        row(14, 915, 1000, 2),   row(15, 0, 420, 0),    row(15, 420, 700, 3, 2), row(15, 700, 710, 0, 2),
        row(15, 710, 900, 3, 2), row(15, 900, 1440, 0), row(17, 0, 300, 0),      row(17, 300, 420, 1),
        row(17, 420, 800, 3),    row(17, 800, 1440, 0), row(18, 0, 1440, 0),
    };
}

// Expected lines in the four-field form; the 2015 test appends the out mark to each of them.
QStringList goldenWeek()
{
    // Days 0 to 13 come before the first record. Day 14 starts at 14 * 1440 = 20160, so its first
    // drive at 06:00 is 20520, and the missing day 16 is the rest from 23040 to 24480. Rests that
    // meet at midnight stay separate lines, as at 25920.
    return wholeDayRests(0, 13)
           + QStringList{
               "20160||20520||0||1", "20520||20760||3||0", "20760||20805||0||0", "20805||21060||3||0",
               "21060||21070||2||0", "21070||21075||1||0", "21075||21160||2||0", "21160||21600||0||1",
               "21600||22020||0||0", "22020||22300||3||2", "22300||22310||2||2", "22310||22500||3||2",
               "22500||23040||0||0", "23040||24480||0||1", "24480||24780||0||0", "24780||24900||1||0",
               "24900||25280||3||0", "25280||25920||0||0", "25920||27360||0||0",
           };
}

TEST(Timeline, GoldenWeekFirstGeneration)
{
    QStringList log;
    // The horizon is left at 7 days, although the records start on day 14; the first generation
    // ends with its last record all the same.
    const PreparedTimeline timeline = PrepareTimeline(fixtureWeek(), settingsFor(Generation::First), &log);
    EXPECT_EQ(intervalLines(timeline.intervals, Generation::First), goldenWeek());
    const QStringList lines = withoutTime(log);
    EXPECT_TRUE(lines.contains(T + "Odmor do kraja dana - 18.03.2024  16:40"));
    EXPECT_TRUE(lines.contains(T + "Spremnost \"rupa\" - 18.03.2024  15:10-15:15"));
    EXPECT_TRUE(lines.contains("X3" + T + "Odmor u ostali rad - 19.03.2024  11:40-11:50"));
    EXPECT_TRUE(lines.contains(T + "Neevidentiran dan - cjelodnevni odmor - 20.03.2024"));
    // Fourteen lines for the unrecorded days 0 to 13 and the four checked above. An extra log line
    // of any kind fails here, unlike in the table.
    EXPECT_EQ(lines.count(), 14 + 4) << lines.join(u'\n').toStdString();
}

TEST(Timeline, GoldenWeek2015GenerationReachesTheHorizon)
{
    // D2 on Sunday 24.03.2024: the horizon is Sunday 31.03.2024, day 27. A row before the base is dropped.
    std::vector<IntervalRow> rows = fixtureWeek();
    // Put at the front to keep the rows in time order.
    rows.insert(rows.begin(), row(-1, 1200, 1440, 3));
    // Day 27 starts at minute 38880, which is where the last filler rest, that of day 26, ends.
    const PreparedTimeline timeline = PrepareTimeline(rows, settingsFor(Generation::Y2015, {}, 27), nullptr);
    QStringList expected;
    for (const QString &line : goldenWeek())
        expected.append(line + "||0");
    // The records stop with day 18, so days 19 to 26 are filled up to the horizon.
    expected += wholeDayRests(19, 26, "||0");
    EXPECT_EQ(intervalLines(timeline.intervals, Generation::Y2015), expected);
}

} // namespace

namespace {

// A day row of the weeks around the clock changes of 2024 (zone +1), as the import stores it: local times and
// the offset each was stored in.
IntervalRow zoned(int week, int day, int from, int to, int activity, int zone)
{
    // Here week is the absolute day number of a Monday, not an offset from kBase, so the clock in
    // the settings has to be built on the same Monday.
    return IntervalRow{from, to, activity, 0, double(week + day), false, zone};
}

// Minutes count elapsed time. In spring 03:00 at offset 2 is the same moment as 02:00 at offset 1,
// minute 8760, so the two rests meet. In autumn 03:00 at offset 2 and 02:00 at offset 1 are both
// 8820, and the work of the second pass runs from there to 8850.
TEST(Timeline, TheClockChangesGiveNoHourThatWasNotAndKeepTheHourThatWasTwice)
{
    // The Mondays of the two weeks whose Sunday, day index 6, has the clock change.
    const int spring = text::dayNumber(QDate(2024, 3, 25)), autumn = text::dayNumber(QDate(2024, 10, 21));
    struct ClockCase {
        const char *name;
        int week;
        std::vector<IntervalRow> rows; // Saturday work to 20:00, then the Sunday
        QStringList sunday;            // the prepared lines of the Sunday (day index 6 starts at 8640)
    };
    const ClockCase cases[] = {
        {"spring: the clock skips 02:00-03:00",
         spring,
         {zoned(spring, 5, 0, 1200, OtherWork, 1), zoned(spring, 5, 1200, 1440, Rest, 1),
          zoned(spring, 6, 0, 120, Rest, 1), zoned(spring, 6, 180, 420, Rest, 2),
          zoned(spring, 6, 420, 1440, OtherWork, 2)},
         {"8640||9000||0||0", "9000||10020||2||0"}},
        {"autumn: 02:00-03:00 twice, work in the second pass",
         autumn,
         {zoned(autumn, 5, 0, 1200, OtherWork, 2), zoned(autumn, 5, 1200, 1440, Rest, 2),
          zoned(autumn, 6, 0, 180, Rest, 2), zoned(autumn, 6, 120, 150, OtherWork, 1),
          zoned(autumn, 6, 150, 1440, Rest, 1)},
         {"8640||8820||0||0", "8820||8850||2||0", "8850||10140||0||0"}},
    };
    for (const ClockCase &c : cases) {
        for (const Generation generation : {Generation::First, Generation::Y2015}) {
            PreparationSettings settings = settingsFor(generation);
            // Replaces the plain clock of settingsFor, and must come before the horizon, which is
            // computed from it.
            settings.days = DayClock(c.week, 1);
            // Not 7 * 1440 = 10080: the spring Sunday has 23 hours and ends at 10020, the autumn
            // one has 25 and ends at 10140.
            settings.horizonMinute = settings.days.dayStart(7);
            QStringList log;
            const PreparedTimeline timeline = PrepareTimeline(c.rows, settings, &log);
            QStringList sunday;
            for (const Interval &i : timeline.intervals) {
                // Rebuilt with the out mark at 0 and printed in the first-generation form, so that
                // one list of expected lines serves both generations.
                if (settings.days.dayOf(i.start) == 6)
                    sunday.append(intervalLine(Interval{i.start, i.end, i.activity, i.status, 0}, Generation::First));
            }
            EXPECT_EQ(sunday, c.sunday) << c.name;
            // Neither the skipped nor the repeated hour may be reported as a hole between records.
            for (const QString &line : withoutTime(log))
                EXPECT_FALSE(line.contains(QStringLiteral("\"rupa\""))) << c.name << ": " << line.toStdString();
            // Saturday's rest from 20:00 runs on into the Sunday without a gap.
            EXPECT_EQ(timeline.intervals.back().end, settings.days.dayStart(7)) << c.name;
        }
    }
}

// The row from 02:10 to 02:50 lies wholly in the hour the clock skips, so it covers no real time.
// Its neighbours also end and begin inside that hour and still have to join.
TEST(Timeline, ARowInTheSkippedHourIsLeftOutWithALogLine)
{
    const int spring = text::dayNumber(QDate(2024, 3, 25));
    PreparationSettings settings = settingsFor(Generation::First);
    settings.days = DayClock(spring, 1);
    QStringList log;
    const PreparedTimeline timeline =
        PrepareTimeline({zoned(spring, 6, 0, 130, Rest, 1), zoned(spring, 6, 130, 170, Driving, 1),
                         zoned(spring, 6, 170, 1440, Rest, 2)},
                        settings, &log);
    // The last line is the Sunday, since the unrecorded days before it come first. One rest over
    // all 1380 minutes shows that the dropped driving left neither a gap nor an interval behind.
    EXPECT_EQ(intervalLines(timeline.intervals, Generation::First).last(), QStringLiteral("8640||10020||0||0"));
    EXPECT_TRUE(withoutTime(log).contains(
        T + "Preskočen interval u satu koji nije postojao (ljetno vrijeme) - 31.03.2024  02:10-02:50"));
}

} // namespace
