// Art 8(5): a driver in multi-manning has a new daily rest of 9 hours within 30 hours of the end of the last one.
// Whether the duty period is multi-manning is read from its own driving (Art 4(o): the first hour may be driven
// alone), not from the work that follows it.
#include "tests/analysis/handBuiltDays.h"
#include "tests/analysis/qtPrinters.h"

#include <gtest/gtest.h>

using namespace analysis;
using namespace analysis::handbuilt;

namespace {

class CrewDutyPeriod : public ::testing::TestWithParam<Generation> {};

// Monday 06:00 to 23:00 on duty, then rest: 7 hours lie within the 24 hours (Tuesday 06:00), 11 within the 30
// (Tuesday 12:00) when the rest lasts to Tuesday 10:00.
TEST_P(CrewDutyPeriod, IsJudgedByItsOwnDriving)
{
    struct Case {
        const char *name;
        int firstHourStatus; // the first 45 minutes of driving, 06:15 to 07:00
        int dutyStatus;      // the rest of the day's driving
        qint64 nextWork;     // when the next work begins
        int nextStatus;
        bool crew;
    };
    const Case cases[] = {
        {"crew duty, solo work next morning", Crew, Crew, at(kMonday + 1, 10), 0, true},
        {"crew duty, next work two days later", Crew, Crew, at(kMonday + 3, 6), 0, true},
        {"co-driver slot", CoDriver, CoDriver, at(kMonday + 1, 10), 0, true},
        {"the first hour driven alone", 0, Crew, at(kMonday + 1, 10), 0, true},
        {"solo duty, crew work next morning", 0, 0, at(kMonday + 1, 10), Crew, false},
    };
    const QString line = QStringLiteral("%1||%2||%3||Prekratki neprekidni dnevni odmor - kraći od 9h%4||420||0");
    for (const Case &c : cases) {
        Timeline timeline;
        timeline.restUntil(at(kMonday, 6, 0)).work(15, c.dutyStatus).drive(45, c.firstHourStatus);
        timeline.drive(195, c.dutyStatus).rest(45).drive(240, c.dutyStatus).available(240, c.dutyStatus);
        timeline.drive(240, c.dutyStatus).restUntil(c.nextWork).work(480, c.nextStatus).rest(720);
        const Findings found = RunStages(GetParam(), timeline, AnalysisOptions{});
        const QString expected = line.arg(c.crew ? 550 : 500)
                                     .arg(dayOf(2024, 3, 18))
                                     .arg(at(kMonday + 1, 6))
                                     .arg(c.crew ? QStringLiteral(" - OK (posada - odmor >=9h)") : QString());
        EXPECT_EQ(found.rest.value(0), expected) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, CrewDutyPeriod, ::testing::Values(Generation::First, Generation::Y2015),
                         GenerationName);

} // namespace
