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
// (Tuesday 12:00) when the rest lasts to Tuesday 10:00. A multi-manning day's line gives the rest within the 30
// hours, the time Art 8(5) judges; a single driver's the rest within the 24 (Art 8(2)).
TEST_P(CrewDutyPeriod, IsJudgedByItsOwnDriving)
{
    struct Case {
        const char *name;
        int firstHourStatus; // the first 45 minutes of driving, 06:15 to 07:00
        int dutyStatus;      // the rest of the day's driving
        qint64 nextWork;     // when the next work begins
        int nextStatus;
        int code;
        qint64 rest; // the line's figure
    };
    const Case cases[] = {
        {"crew duty, solo work next morning", Crew, Crew, at(kMonday + 1, 10), 0, 550, 660},
        {"crew duty, next work two days later", Crew, Crew, at(kMonday + 3, 6), 0, 550, 780},
        {"co-driver slot", CoDriver, CoDriver, at(kMonday + 1, 10), 0, 550, 660},
        {"the first hour driven alone", 0, Crew, at(kMonday + 1, 10), 0, 550, 660},
        {"crew duty, 8 hours of rest", Crew, Crew, at(kMonday + 1, 7), 0, 500, 480},
        {"solo duty, crew work next morning", 0, 0, at(kMonday + 1, 10), Crew, 500, 420},
    };
    const QString line = QStringLiteral("%1||%2||%3||Prekratki neprekidni dnevni odmor - kraći od 9h%4||%5||0");
    for (const Case &c : cases) {
        Timeline timeline;
        timeline.restUntil(at(kMonday, 6, 0)).work(15, c.dutyStatus).drive(45, c.firstHourStatus);
        timeline.drive(195, c.dutyStatus).rest(45).drive(240, c.dutyStatus).available(240, c.dutyStatus);
        timeline.drive(240, c.dutyStatus).restUntil(c.nextWork).work(480, c.nextStatus).rest(720);
        const Findings found = RunStages(GetParam(), timeline, AnalysisOptions{});
        const QString expected = line.arg(c.code)
                                     .arg(dayOf(2024, 3, 18))
                                     .arg(at(kMonday + 1, 6))
                                     .arg(c.code == 550 ? QStringLiteral(" - OK (posada - odmor >=9h)") : QString())
                                     .arg(c.rest);
        EXPECT_EQ(found.rest.value(0), expected) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, CrewDutyPeriod, ::testing::Values(Generation::First, Generation::Y2015),
                         GenerationName);

} // namespace
