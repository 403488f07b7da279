#pragma once
// Day lines as both generations build them: the sums and longest runs of a day's pieces, the accounting-day
// line of 19 fields (calendar days use 14, the first analysis's v1 days 16), its day-table cells, and the
// rules by which accounting days begin (each begins with the first activity after the previous one ended).
#include "analysis/core/dayClock.h"
#include "analysis/core/intervalLines.h"

#include <optional>
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

namespace analysis {

// A piece of an interval inside a day. fifth: the continuation mark of the piece (the minutes a day end cut
// off, 660 for a day closed by the 11-hour rule, -1440 for the last interval of the list); none for a piece
// that carries no fifth field.
struct DayPiece {
    qint64 start = 0;
    qint64 end = 0;
    int activity = Rest;
    int status = 0;
    std::optional<qint64> fifth;
};

// start "||" end "||" activity "||" status, and "||" fifth where the piece has one.
QString DayPieceText(const DayPiece &piece);

// Sums and longest runs of a day.
struct DayStatistics {
    qint64 driving = 0;
    qint64 otherWork = 0;
    qint64 availability = 0;
    qint64 longestDriving = 0, longestDrivingStart = 0, longestDrivingEnd = 0;
    qint64 longestRest = 0, longestRestStart = 0, longestRestEnd = 0;
    qint64 secondRest = 0, secondRestStart = 0, secondRestEnd = 0;
    qint64 earlierRest = 0, earlierRestStart = 0; // the second-longest when it started before the longest
    qint64 restAtStart = 0;
    qint64 restAtEnd = 0;
    qint64 lastDrivingEnd = 0; // 0 when the day holds no driving
    qint64 lastWorkEnd = 0;    // last driving or other work; 0 when none
    std::optional<qint64> lastNonRestEnd;
    qint64 continuation = 0; // the fifth field of the last rest piece that ends at the day end (0 when none)
    // Art 4(o): the day's driving is multi-manning: driving with the crew or co-driver bit, and driving without
    // it only in the first hour of the day (when the other driver need not be there yet).
    bool multiManning = false;
};

struct StatisticsRules {
    // Accounting days: pieces that start at or after the day end and end after it are left out.
    bool skipPastDayEnd = false;
    // Each piece is a run by itself (calendar days with SCPGroup); otherwise a run also takes the
    // following pieces of the same activity.
    bool ownRuns = false;
};

DayStatistics ComputeDayStatistics(std::span<const DayPiece> pieces, qint64 dayStart, qint64 dayEnd,
                                   const StatisticsRules &rules);

// One day line. Calendar days use fields 1 to 14, the first analysis's v1 days 1 to 16, accounting days
// (the 2015 days and the first analysis's v2 days) 1 to 19.
struct DayLine {
    qint64 day = 0;                 // 1: day number of the calendar day on which the day starts
    qint64 driving = 0;             // 2
    qint64 otherWork = 0;           // 3
    qint64 availability = 0;        // 4
    qint64 longestDriving = 0;      // 5: longest run of driving pieces
    qint64 longestRest = 0;         // 6
    qint64 earlierRest = 0;         // 7: a rest run before the longest one
    qint64 restAtStart = 0;         // 8
    qint64 restAtEnd = 0;           // 9
    QString diagnostic;             // 10
    qint64 longestDrivingStart = 0; // 11
    qint64 longestDrivingEnd = 0;   // 12
    qint64 longestRestEnd = 0;      // 13
    qint64 secondRestEnd = 0;       // 14
    qint64 start = 0;               // 15
    qint64 end = 0;                 // 16
    qint64 continuation = 0;        // 17: minutes cut off beyond the day, 660 (11-hour rule), -1440 (list end)
    qint64 restAfterWork = 0;       // 18
    int crew = 0;                   // 19: 1 when the day's driving is multi-manning (Art 8(5)), else 0

    // Not a field: the minutes the rest that ends the day goes on past its end (0 when field 17 is 0 or less).
    qint64 following = 0;
};

// Fields 2 to 14 from the statistics (the diagnostic with the given prefix).
void FillFromStatistics(DayLine &line, const DayStatistics &statistics, const QString &prefix);

// Fields 1 to fieldCount (14, 16 or 19) joined by "||".
QString DayLineText(const DayLine &line, int fieldCount = 19);

// An accounting day from its pieces between S and E: fields 1 to 19. With the 11-hour rule, a day whose
// rest after its last work reaches 11 hours ends 11 hours after that work (field 16 and field 18).
DayLine AccountingDayOf(std::span<const DayPiece> pieces, qint64 S, qint64 E, const DayClock &days, bool korekt2013);

// The longest (Lr, ending at Le) and the earlier rest (Rr, ending at Re) of an accounting day as the daily-rest
// check works on them.
struct RestPair {
    qint64 Lr = 0, Le = 0;
    qint64 Rr = 0, Re = 0;
};
// The pair as the rest that ends the day at E and goes on for `credit` minutes past it makes it (shown in the
// day table, never judged: only the rest inside the day counts). That rest is credited once, with its whole
// length: in place of the longest when the longest is that rest, else as the longest or the earlier rest by
// its length. restAfterWork: field 18.
void CorrectRestPair(RestPair &pair, qint64 E, qint64 restAfterWork, qint64 credit);

// A reduced rest that goes on past the day end to 11 hours or more (the longest rest X, else the rest after the
// last work Y) becomes `noticeCode` with the continuation note; otherwise code and note stay.
void NoteContinuedRest(const std::optional<qint64> &X, const std::optional<qint64> &Y, int &code, QString &note,
                       int noticeCode);

// The uninterrupted rest in the list from the given minute on.
qint64 RestFrom(const std::vector<Interval> &intervals, qint64 minute);
// The same up to the minute the records end (-1: where the list ends): the rest filled in after them is no
// rest the driver is known to have taken.
qint64 RecordedRestFrom(const std::vector<Interval> &intervals, qint64 minute, qint64 lastRecordEnd);

// Art 8(2), 8(4): a longest rest of 9 to 11 hours that is not a valid split (9 hours and 3 hours before it,
// 12 together) is a reduced daily rest, whatever rest came before it in the day.
bool IsReducedDailyRest(const DayLine &line);

// Whether the daily rest of a day is judged: a day whose 24 hours reach past the end of the records (minute
// lastRecordEnd; -1: unknown) only where the unrecorded time, rest or work, cannot change the verdict, that is
// where no rest of 9 hours fits in the day even with all of it rest.
bool DailyRestKnown(const DayLine &line, const std::vector<Interval> &intervals, qint64 lastRecordEnd);

// Art 8(5): the rest that ends the day, counted up to 30 hours after the day began (what follows the day end
// included).
qint64 CrewRestWithin30Hours(const DayLine &line);

// Art 4(g): the day ends with a daily rest: the rest after its last activity, with what goes on past the day
// end, lasts 9 hours or more.
bool EndsWithDailyRest(const DayLine &line);

// Art 4(k), 6(1): the daily driving of each accounting day: the driving from its start to the beginning of the
// next daily rest, over the days that follow it while none of them ends with one. A day that continues the
// driving of an earlier day (none of 9 hours or more between them) has none of its own: std::nullopt.
std::vector<std::optional<qint64>> DailyDrivingOfDays(const std::vector<DayLine> &days);

// The first other-work or driving interval of the work run that holds, or follows, the interval
// firstPeriodRow; -1 when there is none.
int FindStartInterval(const std::vector<Interval> &intervals, int firstPeriodRow);

// Where the accounting day after a day that ended at dayEnd begins. The search looks at the lines from
// index `from` on that start at or after dayEnd.
struct NextAccountingDay {
    bool found = false;       // a line other than rest starts at or after dayEnd
    bool workFollows = false; // an other-work or driving line starts at or after dayEnd
    qint64 start = 0;         // the start of the first line other than rest
    int index = -1;           // its index: the next day is read from there
};

// The next day is read from its first activity, not from its first work: availability, and the rest
// between it and the first work, are the new day's pieces (a 3 + 9 split that begins with availability
// stays a split).
NextAccountingDay FindNextAccountingDay(const std::vector<Interval> &intervals, int from, qint64 dayEnd);

// "dd.mm. HH:MM" of a minute from the time base (the "Razdoblje" column).
QString PeriodMomentText(const DayClock &days, qint64 minute);

// The day-table cells every accounting day shows: "Razdoblje", the sums, the longest runs (columns 0 to 7)
// and the diagnostic (column 10). The row must hold at least 11 cells.
void FillDayCells(QStringList &row, const DayLine &line, const DayClock &days);
// The cells of a checked accounting day: "odmor kraj" (12), "slijedi" (13), "last" (14) and the crew mark (16).
void FillCheckedDayCells(QStringList &row, const DayLine &line);

} // namespace analysis
