// The rules both generations share, run on the same recorded data: the first analysis (its v2 accounting
// days) and the 2015 analysis must give the same result lines.
#include "analysis/core/weekly2015.h"
#include "analysis/core/weeklyFirst.h"
#include "tests/analysis/analysis2015Support.h"
#include "tests/analysis/qtPrinters.h"

#include <functional>
#include <gtest/gtest.h>

using namespace analysis;
using namespace analysis::testing2015;

namespace {

// What the generations write for the rules they share.
struct Findings {
    QStringList DailyRestResults;
    QStringList DailyWorkResults;
    QStringList WeeklyRestResults;
    std::vector<QStringList> obTablica2;
};

template <typename Lists>
Findings findingsOf(const Lists &lists)
{
    return Findings{lists.DailyRestResults, lists.DailyWorkResults, lists.WeeklyRestResults, lists.obTablica2};
}

// The first analysis on the dates of Run2015; its run fills the last recorded day with rest.
Findings runFirst(Timeline recorded)
{
    if (minuteOfDay(recorded.now()) != 0)
        recorded.restUntil((dayOfMinute(recorded.now()) + 1) * kMinutesPerDay, 1);
    FirstRunOnDates run;
    run.run(recorded.lines);
    return findingsOf(run.lists);
}

// The 2015 analysis; its run fills the days up to the horizon with rest.
Findings run2015(const Timeline &recorded)
{
    Run2015 run;
    run.set(recorded);
    y2015::RunWeeklyChecks(run.context, run.lists);
    return findingsOf(run.lists);
}

qint64 at(qint64 day, qint64 hour) { return day * kMinutesPerDay + hour * 60; }

// 15 hours of work from 06:00 and 9 hours of rest, two days running, then an hour of work.
void longDays(Timeline &t) { t.restUntil(Run2015::kD1, 6, 0).work(900).rest(540).work(900).rest(540).work(60); }

TEST(SharedRules, BothGenerationsGiveTheSameLines)
{
    const qint64 d1 = dayOf(2024, 3, 18);
    const QString reduced = QStringLiteral("521||%1||%2||Skraćeni dnevni odmor - DOZVOLJENO - %3/3 u tjednu||540||0");
    const QString work6 = QStringLiteral("600||%1||%2||Manje od 30 minuta odmora unutar 6-9h rada||%3||0||0");
    const QString work9 = QStringLiteral("601||%1||%2||Manje od 45 minuta odmora u više od 9h rada||%3||0||0");
    struct Case {
        const char *name;
        std::function<void(Timeline &)> record;
        QStringList Findings::*list;
        QStringList expected;
    };
    const Case cases[] = {
        {"a 3 + 9 split that begins with availability, four days in a week",
         [](Timeline &t) {
             t.restUntil(Run2015::kD1, 1, 0).work(780).restUntil(Run2015::kD1 + 1, 2, 0);
             for (int d = 0; d < 4; ++d) // 02:00, 02:10, 06:00 to 16:15, then to 02:00 (08:00 after the last)
                 t.available(10).rest(230).work(615).rest(d < 3 ? 585 : 945);
             t.work(60);
         },
         &Findings::DailyRestResults,
         {}},
        {"work 06:00 to 21:00 and a 9-hour rest: daily rest",
         longDays,
         &Findings::DailyRestResults,
         {reduced.arg(d1).arg(at(15, 6)).arg(1), reduced.arg(d1 + 1).arg(at(16, 6)).arg(2)}},
        {"work 06:00 to 21:00 and a 9-hour rest: working time",
         longDays,
         &Findings::DailyWorkResults,
         {work6.arg(d1).arg(at(14, 12)).arg(at(14, 6)), work6.arg(d1 + 1).arg(at(15, 12)).arg(at(15, 6)),
          work9.arg(d1).arg(at(14, 15)).arg(at(14, 6)), work9.arg(d1 + 1).arg(at(15, 15)).arg(at(15, 6))}},
        {"a working-time breach a week before D1",
         [](Timeline &t) { t.restUntil(Run2015::kD1 - 7, 6, 0).work(400).restUntil(Run2015::kD1, 6, 0).work(60); },
         &Findings::DailyWorkResults,
         {work6.arg(d1 - 7).arg(at(7, 12)).arg(at(7, 6))}},
        {"a last week recorded up to Tuesday: no verdict on the week, but the weekly rest that ended on "
         "Wednesday 11:00 was followed by none by Tuesday 11:00 (Art. 8(6))",
         [](Timeline &t) { t.week(2700).week(2700).work(840).rest(600).work(840).rest(600); },
         &Findings::WeeklyRestResults,
         {QStringLiteral("901||%1||%2||Tjedni odmor nije započeo unutar šest 24-satnih razdoblja od kraja "
                         "prethodnog tjednog odmora||8820||0||0")
              .arg(d1)
              .arg(at(15, 11))}},
    };
    for (const Case &c : cases) {
        Timeline recorded;
        c.record(recorded);
        EXPECT_EQ(runFirst(recorded).*c.list, c.expected) << "first: " << c.name;
        EXPECT_EQ(run2015(recorded).*c.list, c.expected) << "2015: " << c.name;
    }
}

TEST(SharedRules, WorkStartingAtTheDayLimitIsCountedOnce)
{
    Timeline recorded;
    longDays(recorded);
    for (const Findings &findings : {runFirst(recorded), run2015(recorded)}) {
        ASSERT_GE(findings.obTablica2.size(), size_t(2));
        for (size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(findings.obTablica2[k][3], QStringLiteral("15:00")) << k; // "Uk. ostali rad"
            EXPECT_EQ(findings.obTablica2[k][5], QStringLiteral("09:00")) << k; // "Uk. odmor"
        }
    }
}

} // namespace
