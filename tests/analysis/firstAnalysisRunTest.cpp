// The whole first analysis of a driver's records stored in a real embedded database.
#include "analysis/core/analysisFirst.h"
#include "tests/analysis/qtPrinters.h"
#include "tests/support/analysisDatabaseFixture.h"

#include <gtest/gtest.h>

using namespace analysis;
using namespace analysis::testdb;

namespace {

// Takes driver records through the whole path: rows are stored and committed, RunAnalysis reads
// them back for one driver and period, and the tests compare the output lines and the lists it
// fills. The first test runs one set of records under several option sets, the second asks for a
// driver with no rows. Moments in the expected lines are minutes from the fixture's base, whose
// day 14 is Monday 18 March.
class FirstAnalysisRun : public AnalysisDatabaseTest {};

TEST_F(FirstAnalysisRun, CompleteOutputInEachVariant)
{
    // Monday: 5 hours of driving, 45 minutes of rest, 4 more hours; Tuesday: an hour of work, 4 h 30 of driving.
    // The rest of the week is unrecorded, so its weekly rest is not judged.
    Records records(module());
    const int entry = records.entry(21);
    const int monday = records.dayRow(entry, day(2024, 3, 18));
    records.interval(monday, 21, 360, 660, 3);
    records.interval(monday, 21, 660, 705, 0);
    // With the 300 minutes before the break this makes 540, exactly 9 hours, so the daily total
    // gives no finding.
    records.interval(monday, 21, 705, 945, 3);
    records.interval(monday, 21, 945, 1440, 0);
    const int tuesday = records.dayRow(entry, day(2024, 3, 19));
    records.interval(tuesday, 21, 0, 300, 0);
    records.interval(tuesday, 21, 300, 360, 2);
    records.interval(tuesday, 21, 360, 630, 3);
    records.interval(tuesday, 21, 630, 1440, 0);
    records.interval(records.dayRow(records.entry(22), day(2024, 3, 18)), 22, 0, 1440, 3); // another driver
    records.commit();

    const QString mon = QString::number(base + 14), tue = QString::number(base + 15);
    const QString v0Driving = "100||" + mon + "||20520||Neprekidno vrijeme voznje vece od 4.5h||300||20820";
    // The calendar day cuts Monday's rest at midnight: 1440 - 945 = 495 minutes, under 9 hours. In
    // days that run from 06:00 it lasts until 05:00, 795 minutes, so v1 and v2 expect no such
    // line.
    const QString v0Rest = "200||" + mon + "||21600||Prekratki neprekidni dnevni odmor - kraći od 9h||495||0";
    const QString continuous = "400||" + mon + "||20520||Neprekidno vrijeme voznje vece od 4.5h||300||20820";
    const QString block = "1400||" + mon + "||20520||Neprekidno vrijeme vožnje veće od 4.5h||300||20820||0";
    // 20790 is 20520 + 270, the moment the driving reaches 4.5 hours without a break.
    const QString breakLate = "300||" + mon
                              + "||20790||Manje od 45 minuta prekida unutar 4.5h vožnje - pogrešna "
                                "raspodjela prekida||0|| | ||-1||-1||-1||-1||-1||-1";
    // Tuesday's drive is exactly 270 minutes, so the rest that follows at 21600 + 630 = 22230 is
    // its break, 1440 - 630 = 810 minutes long.
    const QString breakLong = "351||" + tue
                              + "||22230||Prekidi vožnje unutar 4.5h vožnje - blok iznad 45min - "
                                "ispravno||810||810 | 19.3. 10:30||-1||-1||22230||-1||-1||810";

    struct Case {
        const char *name;
        // True writes only the variant chosen by the two numbers below (0 calendar days, 1 v1, 2
        // v2); false writes each variant that has findings.
        bool neSve;
        int driving, rest;
        // True drops the 351 notice, and the header count falls from 2 to 1.
        bool infoShow;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"the settings' defaults: v2 only",
         true,
         2,
         2,
         false,
         {"HHH||DNEVNO VRIJEME VOŽNJE||1", continuous, "HHH||PREKIDI VOŽNJE||2", breakLate, breakLong}},
        {"all variants",
         false,
         2,
         2,
         false,
         {"HHH||DNEVNO VRIJEME VOŽNJE v0||1", v0Driving, "HHH||DNEVNO VRIJEME VOŽNJE v1||2", continuous, block,
          "HHH||DNEVNO VRIJEME VOŽNJE v2||1", continuous, "HHH||DNEVNI ODMOR v0||1", v0Rest, "HHH||PREKIDI VOŽNJE||2",
          breakLate, breakLong}},
        {"calendar days",
         true,
         0,
         0,
         false,
         {"HHH||DNEVNO VRIJEME VOŽNJE||1", v0Driving, "HHH||DNEVNI ODMOR||1", v0Rest, "HHH||PREKIDI VOŽNJE||2",
          breakLate, breakLong}},
        {"v1 days without notices",
         true,
         1,
         1,
         true,
         {"HHH||DNEVNO VRIJEME VOŽNJE||2", continuous, block, "HHH||PREKIDI VOŽNJE||1", breakLate}},
    };
    for (const Case &c : cases) {
        AnalysisOptions options;
        options.AnalizaNeSve = c.neSve;
        options.DVoznjaObracun = c.driving;
        options.DOdmorObracun = c.rest;
        options.InfoShow = c.infoShow;
        AnalysisWindowState window(Generation::First);
        first::WindowLists lists;
        // The run must replace what the caller's list held, not append to it.
        QStringList output{"stale line"};
        first::RunAnalysis(window, lists, source(), options, 21, true, d1, d2, output);
        EXPECT_EQ(output, c.expected) << c.name;
        EXPECT_EQ(window.analizaBoxTag, base);
        // Holds in each case, so the v2 days are built even when another variant is shown.
        EXPECT_EQ(lists.obTablica2.size(), size_t(2)) << c.name;
        // 300 + 240 + 270 = 810 minutes; the other driver's 1440 would show up here.
        EXPECT_EQ(lists.VoznjaUk2, QStringLiteral("13:30"));
    }
}

TEST_F(FirstAnalysisRun, DriverWithoutRecordsHasNoFindingsAndKeepsNothingOfEarlierRuns)
{
    AnalysisWindowState window(Generation::First);
    first::WindowLists lists;
    // Seeded to prove that old results are emptied even when the run finds no interval.
    lists.DailyRestResults = {"500||1||1||old||1||0"};
    QStringList output;
    first::RunAnalysis(window, lists, source(), {}, 999, true, d1, d2, output);
    EXPECT_TRUE(output.isEmpty()); // no interval: no stage runs
    EXPECT_TRUE(lists.DailyRestResults.isEmpty());
}

} // namespace
