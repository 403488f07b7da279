#pragma once
// The sums and first/last activity minutes every day row (DUNOS) carries, computed from its activity
// intervals (SATIUNOS). Every writer of day rows uses these, so the overviews and analyses read the same
// figures whoever wrote the day.
#include <QList>
#include <QString>

namespace fb {
class Statement;
}

// Activity codes of SATIUNOS.TAKT.
enum DayActivity { ActivityRest = 0, ActivityAvailability = 1, ActivityOtherWork = 2, ActivityDriving = 3 };

// S1 to S6, N1 and N2 of one day, summed interval by interval.
struct DaySums {
    int activity[4] = {0, 0, 0, 0}; // S1 rest, S2 availability, S3 other work, S4 driving
    int nightWork = 0;              // S5: night minutes of every activity but rest
    int nightTotal = 0;             // S6: night minutes of all intervals
    int nightDriving = 0;           // N1
    int nightOtherWork = 0;         // N2

    // Adds one interval (minutes of the day, to = 1440 at midnight) against the night-work window.
    // An activity outside 0..3 counts towards nothing.
    void add(int activityCode, int from, int to, int nightFrom, int nightTo);
    int activityTotal() const { return activity[0] + activity[1] + activity[2] + activity[3]; }
};

// Which first/last minute columns a writer sets: the card import leaves the "OUT" columns M100 and M200
// as they are, since its intervals carry no "OUT" mark.
enum class DayAggregateColumns { All, WithoutOut };

// One first/last minute column and the value the store gives it: a subquery over SATIUNOS for the day
// row aliased A1.
struct DayAggregateColumn {
    QString name;
    QString value;
};
// The columns a writer sets, in the order M1, M2, M10, M20, M100, M200. A check of stored days compares
// with these very values, so it judges a day exactly as the store would compute it.
QList<DayAggregateColumn> DayAggregateValues(DayAggregateColumns columns = DayAggregateColumns::All);

// Sets M1, M2, M10, M20 (and, for All, M100 and M200) of each day row from its intervals, on the caller's
// statement and inside its transaction (which must be active); no commit. The statement's text is replaced.
// A day without the intervals a column asks for gets NULL there.
void UpdateDayAggregates(fb::Statement &statement, const QList<int> &dayIds,
                         DayAggregateColumns columns = DayAggregateColumns::All);
