// A daily rest the records end in is judged only where the unrecorded time after them cannot change the verdict:
// the time is not known to be rest, nor known to be work.
#include "tests/analysis/handBuiltDays.h"
#include "tests/analysis/qtPrinters.h"

#include <gtest/gtest.h>

using namespace analysis;
using namespace analysis::handbuilt;

namespace {

class RestAtTheRecordsEnd : public ::testing::TestWithParam<Generation> {};

TEST_P(RestAtTheRecordsEnd, IsNotJudgedOnTheUnrecordedTime)
{
    // Art. 8(2): the rest of the day that begins on Thursday 06:00 may be taken up to Friday 06:00. The records
    // end on Thursday after the day's work; what follows may hold 9 or 11 hours of rest, or none.
    struct Case {
        const char *name;
        qint64 work; // Thursday's work from 06:00, up to the end of the records
    };
    const Case cases[] = {
        {"records end at 15:30, 8:30 before midnight", 570},
        {"records end at 20:00, 4 hours before midnight", 840},
        {"records end at 20:30, 3:30 before midnight", 870},
    };
    for (const Case &c : cases) {
        Timeline timeline;
        timeline.restUntil(at(kMonday, 6));
        for (int d = 0; d < 3; ++d)
            timeline.work(780).rest(660);
        timeline.work(c.work);
        const Findings found = RunStages(GetParam(), timeline, AnalysisOptions{});
        EXPECT_EQ(found.rest, QStringList{}) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, RestAtTheRecordsEnd, ::testing::Values(Generation::First, Generation::Y2015),
                         GenerationName);

} // namespace
