// Art 8(4): at most three reduced daily rests between two weekly rests, however the calendar week falls.
#include "tests/analysis/handBuiltDays.h"
#include "tests/analysis/qtPrinters.h"

#include <gtest/gtest.h>

using namespace analysis;
using namespace analysis::handbuilt;

namespace {

class ReducedRestsBetweenWeeklyRests : public ::testing::TestWithParam<Generation> {};

// The week before: work days with 12 hours of rest and a weekly rest from Friday 18:00 to Sunday 06:00.
// Monday to Wednesday: 14 hours of work and 10 of rest (three reduced rests); Thursday: work up to 16:00 and a
// weekly rest of 46 hours up to Saturday 14:00; Saturday and Sunday: 14 hours of work and 10 of rest again.
// The Saturday and Sunday rests are the first and the second after the weekly rest, not the fourth and fifth
// of the calendar week.
TEST_P(ReducedRestsBetweenWeeklyRests, AreCountedFromTheLastWeeklyRest)
{
    Timeline timeline;
    timeline.restUntil(at(kMonday - 7, 6));
    for (int d = 0; d < 5; ++d)
        timeline.work(720).rest(720);
    timeline.restUntil(at(kMonday - 1, 6)).work(480).restUntil(at(kMonday, 6));
    for (int d = 0; d < 3; ++d)
        timeline.work(840).rest(600);
    timeline.work(600).rest(2760); // Thursday 16:00 to Saturday 14:00
    timeline.work(840).rest(600).work(840).rest(600).work(480).rest(720);
    const Findings found = RunStages(GetParam(), timeline, AnalysisOptions{});

    const QString allowed = QStringLiteral("521||%1||%2||Skraćeni dnevni odmor - DOZVOLJENO - %3/3 u tjednu||600||0");
    const int monday = dayOf(2024, 3, 18);
    EXPECT_EQ(found.rest, (QStringList{allowed.arg(monday).arg(at(kMonday + 1, 6)).arg(1),
                                       allowed.arg(monday + 1).arg(at(kMonday + 2, 6)).arg(2),
                                       allowed.arg(monday + 2).arg(at(kMonday + 3, 6)).arg(3),
                                       allowed.arg(monday + 5).arg(at(kMonday + 6, 14)).arg(1),
                                       allowed.arg(monday + 6).arg(at(kMonday + 7, 14)).arg(2)}));
}

// Without a weekly rest between them the fourth reduced rest is an infringement, across the calendar week's end:
// Friday to Monday, four days of 14 hours of work and 10 of rest.
TEST_P(ReducedRestsBetweenWeeklyRests, FourthWithoutWeeklyRestAcrossTheWeekEnd)
{
    Timeline timeline;
    timeline.restUntil(at(kMonday + 4, 6));
    for (int d = 0; d < 4; ++d)
        timeline.work(840).rest(600);
    timeline.work(480).rest(720);
    const Findings found = RunStages(GetParam(), timeline, AnalysisOptions{});
    const int monday = dayOf(2024, 3, 18);
    ASSERT_EQ(found.rest.size(), 5);
    EXPECT_EQ(found.rest.at(3), QStringLiteral("501||%1||%2||Prekratki neprekidni dnevni odmor - već iskorištena 3 "
                                               "skraćena dnevna odmora u tjednu||600||0")
                                    .arg(monday + 7)
                                    .arg(at(kMonday + 8, 6)));
}

// The fourth is an infringement also where a free day and a weekly rest follow it: Monday to Wednesday 14 hours of
// work and 10 of rest, Thursday 14 hours of work and rest from 20:00 to Saturday 06:00 (10 hours of it inside
// Thursday's 24 hours).
TEST_P(ReducedRestsBetweenWeeklyRests, FourthBeforeAFreeDayIsAnInfringement)
{
    Timeline timeline;
    timeline.restUntil(at(kMonday, 6));
    for (int d = 0; d < 3; ++d)
        timeline.work(840).rest(600);
    timeline.work(840).restUntil(at(kMonday + 5, 6)).work(480).rest(720);
    const Findings found = RunStages(GetParam(), timeline, AnalysisOptions{});
    const int thursday = dayOf(2024, 3, 21);
    const qint64 end = at(kMonday + 4, 6);
    EXPECT_EQ(testing2015::withCodes(found.rest, {501, 502, 551, 552}),
              (QStringList{QStringLiteral("501||%1||%2||Prekratki neprekidni dnevni odmor - već iskorištena 3 skraćena "
                                          "dnevna odmora u tjednu||600||0")
                               .arg(thursday)
                               .arg(end),
                           QStringLiteral("502||%1||%2||Prekratki neprekidni dnevni odmor - najdulji neprekidni kraći "
                                          "od 11h, dva neprekidna (drugi kraći od 9h)||600||0||%2")
                               .arg(thursday)
                               .arg(end)}));
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, ReducedRestsBetweenWeeklyRests,
                         ::testing::Values(Generation::First, Generation::Y2015), GenerationName);

} // namespace
