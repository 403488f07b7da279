// The whole 2015 analysis of a driver and a period stored in an embedded database.
#include "analysis/core/analysis2015.h"
#include "tests/analysis/qtPrinters.h"
#include "tests/support/analysisDatabaseFixture.h"

#include <array>
#include <gtest/gtest.h>
#include <initializer_list>

using namespace analysis;
using namespace analysis::testdb;

namespace {

// A driver's records written as the import writes them: one entry, a day row per day, the intervals.
class DriverRecords {
public:
    DriverRecords(TDataModule1 &module, int driver) : records_(module), driver_(driver), entry_(records_.entry(driver))
    {
    }

    // A day with its intervals: from, to (minutes of the day), activity.
    // The day row's night window is 00:00 to 05:00, or none (NULL) with withoutWindow.
    void dayOf(int dayNumber, std::initializer_list<std::array<int, 3>> intervals, bool withoutWindow = false)
    {
        const int row = withoutWindow ? records_.dayRow(entry_, dayNumber, std::nullopt, std::nullopt)
                                      : records_.dayRow(entry_, dayNumber);
        for (const auto &[from, to, activity] : intervals)
            records_.interval(row, driver_, from, to, activity);
    }

    void commit() { records_.commit(); }

private:
    Records records_;
    int driver_;
    int entry_;
};

class Analysis2015Run : public AnalysisDatabaseTest {
protected:
    static void SetUpTestSuite()
    {
        AnalysisDatabaseTest::SetUpTestSuite();
        if (!database->isOpen())
            return;
        // Monday: 4:31 of driving without a break in time; Tuesday: work from 04:00, 10:10 of working time
        // and a correct break; Wednesday: eight hours of driving.
        DriverRecords records(module(), kDriver);
        records.dayOf(day(2024, 3, 18), {{{360, 631, 3}}, {{676, 720, 2}}, {{720, 960, 3}}});
        records.dayOf(day(2024, 3, 19), {{{240, 480, 2}}, {{525, 795, 3}}, {{840, 940, 2}}});
        records.dayOf(day(2024, 3, 20), {{{480, 720, 3}}, {{765, 1005, 3}}});
        records.commit();

        // Day rows without a night window of their own; work from 05:30 lies in a window of 22:00 to 06:00.
        DriverRecords unset(module(), kDriverWithoutWindow);
        unset.dayOf(day(2024, 3, 19), {{{330, 960, 2}}}, true);
        unset.commit();
    }
    QStringList analyse(const AnalysisOptions &options)
    {
        QStringList output;
        y2015::RunAnalysis(window, lists, source(), options, kDriver, true, day(2024, 3, 18), day(2024, 3, 24), output);
        return output;
    }

    static constexpr int kDriver = 5;
    static constexpr int kDriverWithoutWindow = 6;
    AnalysisWindowState window{Generation::Y2015};
    y2015::WindowLists lists;
};

TEST_F(Analysis2015Run, CompleteOutputOfADriversPeriod)
{
    const int monday = day(2024, 3, 18);
    const QStringList output = analyse(AnalysisOptions{});
    EXPECT_EQ(
        output,
        (QStringList{
            "HHH||DNEVNO VRIJEME VOŽNJE||1",
            QStringLiteral("400||%1||20520||Neprekidno vrijeme voznje vece od 4.5h||271||20791").arg(monday),
            "HHH||PREKIDI VOŽNJE||2",
            QStringLiteral("300||%1||20790||Manje od 45 minuta prekida unutar 4.5h vožnje - pogrešna raspodjela "
                           "prekida||0|| | ||-1||-1||-1||-1||-1||-1")
                .arg(monday),
            QStringLiteral("351||%1||22395||Prekidi vožnje unutar 4.5h vožnje - blok iznad 45min - ispravno||45||45 | "
                           "19.3. 13:15||-1||-1||22395||-1||-1||45")
                .arg(monday + 1),
            "HHH||NOĆNI RAD/RADNO VRIJEME||1",
            QStringLiteral("661||%1||22530||Noćni rad - obračunato radno vrijeme dulje od 10 sati unutar 24-satnog "
                           "razdoblja (ukupno 10:10)||240||940||610")
                .arg(monday + 1),
        }));
    EXPECT_EQ(window.analizaBoxTag, day(2024, 3, 4));
    EXPECT_EQ(lists.obTablica2.size(), size_t(3));
    EXPECT_EQ(lists.nocTablica.size(), size_t(3));
    EXPECT_EQ(lists.VoznjaUk2, QStringLiteral("21:01"));
    EXPECT_EQ(window.FirstAccountingDayStart, monday + 0.25);
    // The interval table hides the rows before the first accounting day.
    ASSERT_GT(window.obrTablicaHiddenRows, 0);
    EXPECT_EQ(window.obrTablica.at(size_t(window.obrTablicaHiddenRows)).start, 20520);
}

TEST_F(Analysis2015Run, NoticesLeftOutAndNightWorkSkipped)
{
    AnalysisOptions options;
    options.InfoShow = true;
    options.SkipNocno2016 = true;
    const QStringList output = analyse(options);
    EXPECT_EQ(output.size(), 4);
    EXPECT_EQ(output.at(2), QStringLiteral("HHH||PREKIDI VOŽNJE||1"));
    EXPECT_TRUE(window.NightWorkResults.isEmpty());
    EXPECT_TRUE(lists.nocTablica.empty());
}

TEST_F(Analysis2015Run, DriverWithoutRecords)
{
    QStringList output;
    y2015::RunAnalysis(window, lists, source(), {}, kDriver + 10, true, day(2024, 3, 18), day(2024, 3, 24), output);
    EXPECT_EQ(output, QStringList{"HHH||NISU PRONAĐENI PREKRŠAJI||0"});
    EXPECT_TRUE(lists.DayLines.isEmpty());
}

TEST_F(Analysis2015Run, DayRowsWithoutNightWindowTakeTheSettings)
{
    AnalysisOptions options;
    options.NightWindowStart = 1320;
    options.NightWindowEnd = 360;
    QStringList output;
    y2015::RunAnalysis(window, lists, source(), options, kDriverWithoutWindow, true, day(2024, 3, 18), day(2024, 3, 24),
                       output);
    EXPECT_EQ(window.NightWorkResults,
              QStringList{QStringLiteral("661||%1||%2||Noćni rad - obračunato radno vrijeme dulje od 10 sati unutar "
                                         "24-satnog razdoblja (ukupno 10:30)||330||960||630")
                              .arg(day(2024, 3, 19))
                              .arg(15 * 1440 + 930)});
    EXPECT_EQ(lists.nocTablica.front()[1], QStringLiteral("22:00-06:00"));
}

} // namespace
