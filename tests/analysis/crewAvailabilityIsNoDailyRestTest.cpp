// The boxes "Spremnost kao odmor samo kod posade / samo za suvozača" make a crew's availability a break (Art 7: a
// break may be taken in the moving vehicle), never a daily rest (Art 4(f): availability is no rest). Both
// generations over crew days stored in a real database, with the options of a freshly installed window.
#include "analysis/core/analysis2015.h"
#include "analysis/core/analysisFirst.h"
#include "analysis/core/resultLines.h"
#include "tests/analysis/handBuiltDays.h"
#include "tests/analysis/qtPrinters.h"
#include "tests/support/analysisDatabaseFixture.h"

#include <gtest/gtest.h>

using namespace analysis;
using namespace analysis::testdb;

namespace {

constexpr int kDriver = 54;
constexpr int kCrew = 2, kCoDriver = 4, kNoCard = 1;

class CrewAvailability : public AnalysisDatabaseTest, public ::testing::WithParamInterface<Generation> {
protected:
    static void SetUpTestSuite()
    {
        AnalysisDatabaseTest::SetUpTestSuite();
        if (!database->isOpen())
            return;
        Records records(module());
        const int entry = records.entry(kDriver);
        // From Monday 06:00, day after day: 15 minutes of work, 4:30 at the wheel, 4:30 beside the partner,
        // 4:30 at the wheel, 2:15 beside the partner, then 8 hours of rest.
        const std::vector<Records::Part> duty = {{2, 15, kCrew},
                                                 {3, 270, kCrew},
                                                 {1, 270, kCrew | kCoDriver},
                                                 {3, 270, kCrew},
                                                 {1, 135, kCrew | kCoDriver},
                                                 {0, 480, kNoCard}};
        records.repeatDuty(entry, kDriver, day(2024, 3, 18), 360, day(2024, 3, 27), duty);
        records.commit();
    }

    QStringList run(const AnalysisOptions &options) const
    {
        QStringList output;
        if (GetParam() == Generation::Y2015) {
            AnalysisWindowState window(Generation::Y2015);
            y2015::WindowLists lists;
            y2015::RunAnalysis(window, lists, source(), options, kDriver, true, d1, d2, output);
        } else {
            AnalysisWindowState window(Generation::First);
            first::WindowLists lists;
            first::RunAnalysis(window, lists, source(), options, kDriver, true, d1, d2, output);
        }
        return output;
    }

    // The result lines of the codes from..to of the days before the period's last day.
    QStringList lines(const QStringList &output, int from, int to) const
    {
        QStringList found;
        for (const QString &line : output)
            if (!IsHeaderLine(line) && ResultCode(line) >= from && ResultCode(line) <= to
                && ReadResultLine(line).day < int(d2))
                found << line;
        return found;
    }
};

TEST_P(CrewAvailability, IsABreakButNoDailyRest)
{
    // As a fresh install opens the window: both crew boxes checked, "Uvijek" not; notices shown.
    AnalysisOptions options;
    options.SpremnostOdmorPosada = options.SpremnostOdmorSuvozac = true;
    options.SCPGroup = true;
    options.korektSljedeci = true;
    options.ExcludeOUT = true;
    const QStringList output = run(options);

    // 8 hours of rest a day, also within the crew's 30 hours: 500 every day; the 2:15 beside the partner before
    // it do not make it a reduced rest of 10:15 (571).
    const QStringList rests = lines(output, 500, 599);
    ASSERT_FALSE(rests.isEmpty()) << output.join(u'\n').toStdString();
    for (const QString &rest : rests)
        EXPECT_EQ(ResultCode(rest), 500) << rest.toStdString();
    EXPECT_EQ(rests.first(), QStringLiteral("500||%1||%2||Prekratki neprekidni dnevni odmor - kraći od 9h||480||0")
                                 .arg(int(d1))
                                 .arg(15 * 1440 + 360));

    // Each 4:30 at the wheel is followed by the partner's turn, a break in the moving vehicle: no 300 or 301.
    const QStringList breaks = lines(output, 300, 399);
    ASSERT_FALSE(breaks.isEmpty()) << output.join(u'\n').toStdString();
    for (const QString &line : breaks)
        EXPECT_EQ(ResultCode(line), 351) << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, CrewAvailability, ::testing::Values(Generation::First, Generation::Y2015),
                         analysis::handbuilt::GenerationName);

} // namespace
