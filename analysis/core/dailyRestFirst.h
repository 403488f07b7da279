#pragma once
// Daily checks of the first analysis on its day lines: continuous and daily driving (v0 calendar days and
// the accounting days) and daily rest (v0 and v1 infringements only; v2 also allowed reduced rests and
// notices for rests that go on into the next day, a free next day or crew work).
#include "analysis/core/accountingDaysFirst.h"
#include "analysis/core/analysisOptions.h"
#include "analysis/core/minuteArithmetic.h"
#include "analysis/core/reducedDailyRests.h"

#include <optional>
#include <QStringList>
#include <vector>

namespace analysis::first {

// Day lines k - 1, k - 2, ... of the same calendar week as line k for which the predicate holds.
// The look-back goes by date: counting by list position would take days of the week before when day lines
// are missing, and miss days of this week when a calendar day holds two accounting days.
template <typename Predicate>
int CountEarlierInWeek(const std::vector<DayLine> &lines, int k, Predicate predicate)
{
    const qint64 day = lines[size_t(k)].day;
    const qint64 monday = day - (dayOfWeek(day) - 1);
    int count = 0;
    for (int p = k - 1; p >= 0 && lines[size_t(p)].day >= monday; --p)
        if (predicate(lines[size_t(p)]))
            ++count;
    return count;
}

// 100/400 (continuous driving over 4.5 h), 110/410 and 111/411 (9 to 10 hours, third use or allowed),
// 112/412 (over 10 hours). base: 100 for calendar days, 400 for accounting days. dailyDriving, when given,
// holds the daily driving of each line (DailyDrivingOfDays), else each line's own driving is its daily driving.
void CheckDailyDriving(const std::vector<DayLine> &lines, int k, int base, QStringList &out,
                       const std::vector<std::optional<qint64>> *dailyDriving = nullptr);

// 200/500 to 203/503. base: 200 for calendar days, 500 for v1 days. The reduced rests are counted in the
// calendar week, or, with reducedRests (of lines) given, since the last weekly rest (Art 8(4)).
void CheckDailyRestV1(const std::vector<DayLine> &lines, int k, int base, QStringList &out,
                      const ReducedRestCount *reducedRests = nullptr);

// v2: 500 to 503, 521, 550 to 553, 571. korekcija receives the cell of the "korekcija" column; the reduced rests
// are counted since the last weekly rest (reducedRests, of lines; none given: since the first line), traced to
// trace when given.
void CheckDailyRestV2(const std::vector<DayLine> &lines, int k, const AnalysisOptions &options, QStringList &out,
                      QString *korekcija, QStringList *trace, const ReducedRestCount *reducedRests = nullptr);

} // namespace analysis::first
