// A reduced daily rest that goes on past the accounting day's end is noted with the whole rest's length.
#include "tests/analysis/handBuiltDays.h"
#include "tests/analysis/qtPrinters.h"

#include <gtest/gtest.h>

using namespace analysis;
using namespace analysis::handbuilt;

namespace {

class ContinuedDailyRest : public ::testing::TestWithParam<Generation> {};

TEST_P(ContinuedDailyRest, IsNotedWithTheWholeRest)
{
    // The day from Monday 20:00 holds 10:05 of the rest from Tuesday 09:55 to Wednesday 00:50, which is 14:55
    // long over midnight.
    Timeline timeline;
    timeline.restUntil(at(kMonday, 20)).work(835).restUntil(at(kMonday + 2, 0, 50));
    timeline.work(780).rest(660).work(480).rest(720);
    const Findings found = RunStages(GetParam(), timeline, AnalysisOptions{});
    EXPECT_EQ(found.rest.value(0), QStringLiteral("571||%1||%2||Skraćeni dnevni odmor - DOZVOLJENO - 1/3 u tjednu - OK "
                                                  "(nastavak sljedeći dan - ukupno 14:55)||605||0")
                                       .arg(dayOf(2024, 3, 18))
                                       .arg(at(kMonday + 1, 20)));
}

TEST_P(ContinuedDailyRest, CountsOnlyTheRestTheRecordsShow)
{
    // The same rest, with the records ending in it at Wednesday 00:50: the time after them is not known to be
    // rest, so the whole rest is the 14:55 they show.
    Timeline timeline;
    timeline.restUntil(at(kMonday, 20)).work(835).restUntil(at(kMonday + 2, 0, 50));
    const Findings found = RunStages(GetParam(), timeline, AnalysisOptions{});
    EXPECT_EQ(found.rest.value(0), QStringLiteral("571||%1||%2||Skraćeni dnevni odmor - DOZVOLJENO - 1/3 u tjednu - OK "
                                                  "(nastavak sljedeći dan - ukupno 14:55)||605||0")
                                       .arg(dayOf(2024, 3, 18))
                                       .arg(at(kMonday + 1, 20)));
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, ContinuedDailyRest, ::testing::Values(Generation::First, Generation::Y2015),
                         GenerationName);

} // namespace
