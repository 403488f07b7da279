// Both generations over the same crew days of a driver stored in a real database: the driver and the partner
// take turns at the wheel, the one not driving is available as co-driver.
#include "analysis/core/analysis2015.h"
#include "analysis/core/analysisFirst.h"
#include "analysis/core/resultLines.h"
#include "tests/analysis/qtPrinters.h"
#include "tests/support/analysisDatabaseFixture.h"

#include <array>
#include <gtest/gtest.h>

using namespace analysis;
using namespace analysis::testdb;

namespace {

constexpr int kCrewDriver = 41;
constexpr int kCrew = 2, kCoDriver = 4, kNoCard = 1;

class CrewDays : public AnalysisDatabaseTest {
protected:
    static void SetUpTestSuite()
    {
        AnalysisDatabaseTest::SetUpTestSuite();
        if (!database->isOpen())
            return;
        Records records(module());
        const int entry = records.entry(kCrewDriver);
        // From Monday 06:00: a duty of 15 minutes of work, 4:30 at the wheel, 4:30 beside the partner, 4:30 at
        // the wheel and 15 minutes of work, then 9 hours of rest, day after day; the rows split at midnight.
        const std::vector<Records::Part> duty = {{2, 15, kCrew},  {3, 270, kCrew}, {1, 270, kCrew | kCoDriver},
                                                 {3, 270, kCrew}, {2, 15, kCrew},  {0, 540, kNoCard}};
        records.repeatDuty(entry, kCrewDriver, day(2024, 3, 18), 360, day(2024, 3, 28), duty);
        records.commit();
    }

    // The options a fresh install runs with: every box whose key was never stored is checked.
    static AnalysisOptions freshOptions()
    {
        AnalysisOptions o;
        o.SpremnostOdmorUvijek = o.SpremnostOdmorPosada = o.SpremnostOdmorSuvozac = true;
        o.SCPGroup = true;
        o.InfoShow = true;
        o.korektSljedeci = true;
        o.ExcludeOUT = true;
        return o;
    }
    // The result lines of the codes from..to that belong to days before last.
    static QStringList lines(const QStringList &output, int from, int to, int last)
    {
        QStringList found;
        for (const QString &line : output)
            if (!IsHeaderLine(line) && ResultCode(line) >= from && ResultCode(line) <= to
                && ReadResultLine(line).day < last)
                found << line;
        return found;
    }
};

TEST_F(CrewDays, BothGenerationsAgreeWithinThePeriod)
{
    // With availability as work each 9-hour rest is a reduced one that the crew rule accepts (571); as rest,
    // the days are in order.
    for (bool availabilityAsRest : {false, true}) {
        SCOPED_TRACE(availabilityAsRest);
        AnalysisOptions options = freshOptions();
        options.SpremnostOdmorUvijek = options.SpremnostOdmorPosada = options.SpremnostOdmorSuvozac =
            availabilityAsRest;
        options.InfoShow = false;
        QStringList first, y2015;
        {
            AnalysisWindowState window(Generation::First);
            first::WindowLists lists;
            first::RunAnalysis(window, lists, source(), options, kCrewDriver, true, d1, d2, first);
        }
        {
            AnalysisWindowState window(Generation::Y2015);
            y2015::WindowLists lists;
            y2015::RunAnalysis(window, lists, source(), options, kCrewDriver, true, d1, d2, y2015);
        }
        // The first generation checks the accounting days that begin before the period's last day; both
        // walk the driving blocks up to the day after it.
        const QStringList rests = lines(first, 500, 599, int(d2));
        EXPECT_EQ(lines(y2015, 500, 599, int(d2)), rests) << first.join('\n').toStdString() << "\n----\n"
                                                          << y2015.join('\n').toStdString();
        EXPECT_EQ(rests.isEmpty(), availabilityAsRest);
        for (const QString &rest : rests)
            EXPECT_EQ(ResultCode(rest), 571) << rest.toStdString();
        EXPECT_EQ(lines(y2015, 300, 399, int(d2) + 2), lines(first, 300, 399, int(d2) + 2));
        EXPECT_FALSE(lines(first, 300, 399, int(d2) + 2).isEmpty());
    }
}

} // namespace
