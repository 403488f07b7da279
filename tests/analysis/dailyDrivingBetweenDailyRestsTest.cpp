// Art 4(k), 6(1): the daily driving is the driving between the end of one daily rest and the beginning of the
// next, also where no rest of 9 hours comes within the 24 hours of an accounting day.
#include "tests/analysis/handBuiltDays.h"
#include "tests/analysis/qtPrinters.h"

#include <functional>
#include <gtest/gtest.h>

using namespace analysis;
using namespace analysis::handbuilt;

namespace {

class DailyDrivingBetweenDailyRests : public ::testing::TestWithParam<Generation> {};

// Monday from 06:00: 4:00 and 4:00 of driving with a 45-minute break, 8 hours of rest (no daily rest), more
// driving, then the rest that follows decides.
TEST_P(DailyDrivingBetweenDailyRests, GoesOnPastTheAccountingDayUpToTheNextDailyRest)
{
    struct Case {
        const char *name;
        std::function<void(Timeline &)> night; // from Monday 22:45
        QString expected;
    };
    const int monday = dayOf(2024, 3, 18);
    const QString over10 = QStringLiteral("412||%1||0||Dnevno ukupno vrijeme vožnje veće od 10h||%2||0");
    const Case cases[] = {
        // 1:32 more, 5:48 of rest over the 24-hour limit (Tuesday 06:00), 1:04 more: 10:36 between daily rests.
        {"rest cut at the limit", [](Timeline &t) { t.drive(92).restUntil(at(kMonday + 1, 6, 5)).drive(64); },
         over10.arg(monday).arg(636)},
        // 1:00 more, 6:00 of rest, 1:30 of driving over the limit (it begins the next accounting day): 10:30.
        {"driving over the limit", [](Timeline &t) { t.drive(60).rest(360).drive(90); }, over10.arg(monday).arg(630)},
        // 1:32 more and 10 hours of rest, of which 5:43 before the limit: a daily rest ends the driving at 9:32.
        {"daily rest over the limit", [](Timeline &t) { t.drive(92).rest(600).drive(64); },
         QStringLiteral("411||%1||0||Dnevno ukupno vrijeme vožnje 9-10h, 1/2 tjedno - DOZVOLJENO||572||0").arg(monday)},
    };
    for (const Case &c : cases) {
        Timeline timeline;
        timeline.restUntil(at(kMonday, 6, 0)).drive(240).rest(45).drive(240).rest(480);
        c.night(timeline);
        timeline.rest(660).work(60);
        const Findings found = RunStages(GetParam(), timeline, AnalysisOptions{});
        EXPECT_EQ(found.driving, QStringList{c.expected}) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, DailyDrivingBetweenDailyRests,
                         ::testing::Values(Generation::First, Generation::Y2015), GenerationName);

} // namespace
