// Art 8(2): within 24 hours of the end of the last daily rest a new one of at least 9 hours. Less than 9 hours
// inside the 24 is no daily rest, also where a free day follows: an infringement, never a notice.
#include "tests/analysis/handBuiltDays.h"
#include "tests/analysis/qtPrinters.h"

#include <gtest/gtest.h>

using namespace analysis;
using namespace analysis::handbuilt;

namespace {

class ShortRestBeforeAFreeDay : public ::testing::TestWithParam<Generation> {};

TEST_P(ShortRestBeforeAFreeDay, IsAnInfringement)
{
    struct Case {
        const char *name;
        qint64 start, work; // the day's work from start, then rest up to Wednesday 06:00 (Tuesday is free)
        qint64 rest, limit; // the rest inside the 24 hours, which end at limit
        // The first generation's mark (field 17) holds the whole cut line, a whole free day; the 2015 one what
        // lies past the limit, a whole free day only for a day that began at 00:00.
        bool freeDayNoted2015;
    };
    const Case cases[] = {
        {"day from 06:00, 8 hours up to Tuesday 06:00", at(kMonday, 6), 960, 480, at(kMonday + 1, 6), false},
        {"day from 00:00, 7:20 up to Tuesday 00:00", at(kMonday, 0), 1000, 440, at(kMonday + 1, 0), true},
    };
    for (const Case &c : cases) {
        Timeline timeline;
        timeline.restUntil(c.start).work(c.work).restUntil(at(kMonday + 2, 6)).work(480).rest(720);
        const Findings found = RunStages(GetParam(), timeline, AnalysisOptions{});
        const bool noted = GetParam() == Generation::First || c.freeDayNoted2015;
        EXPECT_EQ(found.rest.value(0),
                  QStringLiteral("500||%1||%2||Prekratki neprekidni dnevni odmor - kraći od 9h%3||%4||0")
                      .arg(dayOf(2024, 3, 18))
                      .arg(c.limit)
                      .arg(noted ? QStringLiteral(" (slobodan sljedeći dan)") : QString())
                      .arg(c.rest))
            << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, ShortRestBeforeAFreeDay,
                         ::testing::Values(Generation::First, Generation::Y2015), GenerationName);

} // namespace
