#pragma once
// Accounting days as both generations build them (the 2015 days and the first analysis's v2 days): each day
// begins with the first activity after the previous one ended.
#include "analysis/core/intervalLines.h"

#include <vector>

namespace analysis {

// Where the accounting day after a day that ended at dayEnd begins. The search looks at the lines from
// index `from` on that start at or after dayEnd.
struct NextAccountingDay {
    bool found = false;     // a line other than rest starts at or after dayEnd
    bool workFollows = false; // an other-work or driving line starts at or after dayEnd
    qint64 start = 0;       // the start of the first line other than rest
    int index = -1;         // its index: the next day is read from there
    int crewNext = -1;      // field 19 of the ended day: 1 crew, 0 single or a day or more later, -1 no work
};

// The next day is read from its first activity, not from its first work: availability, and the rest
// between it and the first work, are the new day's pieces (a 3 + 9 split that begins with availability
// stays a split).
NextAccountingDay FindNextAccountingDay(const std::vector<Interval> &intervals, int from, qint64 dayEnd);

} // namespace analysis
