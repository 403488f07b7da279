#pragma once
// Day lines of the first analysis: the sums and longest runs of a day's pieces, the calendar days of the
// weekly stage and the two kinds of accounting day of the daily stage (v1: consecutive 24-hour periods from
// one anchor; v2: each day begins with the first activity after the previous one ended).
#include "analysis/core/intervalLines.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <vector>

namespace analysis::first {

// A piece of an interval inside a day. fifth: the v2 mark of the piece (the whole length of an interval
// the day end cut, 660 for a day closed by the 11-hour rule, -1440 for the last interval of the list).
struct DayPiece {
    qint64 start = 0;
    qint64 end = 0;
    int activity = Rest;
    int status = 0;
    std::optional<qint64> fifth;
};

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
    qint64 lastDrivingEnd = 0;      // 0 when the day holds no driving
    qint64 lastWorkEnd = 0;         // last driving or other work; 0 when none
    std::optional<qint64> lastNonRestEnd;
};

struct StatisticsRules {
    // v2: pieces that start at or after the day end and end after it are left out.
    bool skipPastDayEnd = false;
    // Each piece is a run by itself (calendar days with SCPGroup); otherwise a run also takes the
    // following pieces of the same activity.
    bool ownRuns = false;
};

DayStatistics ComputeDayStatistics(std::span<const DayPiece> pieces, qint64 dayStart, qint64 dayEnd,
                                   const StatisticsRules &rules);

// One day line. Calendar days use fields 1 to 14, v1 days 1 to 16, v2 days 1 to 19.
struct DayLine {
    qint64 day = 0;                 // 1: day number of the calendar day on which the day starts
    qint64 driving = 0;             // 2
    qint64 otherWork = 0;           // 3
    qint64 availability = 0;        // 4
    qint64 longestDriving = 0;      // 5
    qint64 longestRest = 0;         // 6
    qint64 earlierRest = 0;         // 7
    qint64 restAtStart = 0;         // 8
    qint64 restAtEnd = 0;           // 9
    QString diagnostic;             // 10
    qint64 longestDrivingStart = 0; // 11
    qint64 longestDrivingEnd = 0;   // 12
    qint64 longestRestEnd = 0;      // 13
    qint64 secondRestEnd = 0;       // 14
    qint64 start = 0;               // 15
    qint64 end = 0;                 // 16
    qint64 continuation = 0;        // 17 (v2)
    qint64 restAfterWork = 0;       // 18 (v2)
    int crewNext = -1;              // 19 (v2): 1 crew, 0 single, -1 no further work

    // Not a field: v2, the minutes the rest that ends the day goes on past its end (0 when field 17 is 0 or
    // less).
    qint64 following = 0;
};

// Fields 2 to 14 from the statistics (the diagnostic with the given prefix).
void FillFromStatistics(DayLine &line, const DayStatistics &statistics, const QString &prefix);

QString CalendarDayText(const DayLine &line);   // 14 fields
QString AccountingDayText(const DayLine &line, bool v2); // 16 or 19 fields

// The calendar days of a list: one line per day index that holds intervals, with the ends of the day's last
// driving and last work for the weekly sums.
struct CalendarDay {
    DayLine line;
    qint64 dayIndex = 0;
    qint64 lastDrivingEnd = 0;
    qint64 lastWorkEnd = 0;
};
std::vector<CalendarDay> BuildCalendarDays(const std::vector<Interval> &intervals, int baseDay, bool scpGroup);

// The first other-work or driving interval of the work run that holds, or follows, the interval
// firstPeriodRow; -1 when there is none.
int FindStartInterval(const std::vector<Interval> &intervals, int firstPeriodRow);

// v1: 24-hour days from the start of the start interval. Day traces go to the given lists when given.
std::vector<DayLine> BuildDaysV1(const std::vector<Interval> &intervals, int startIndex, int baseDay,
                                 QStringList *trace, QStringList *test1);

struct DaysV2Settings {
    int baseDay = 0;
    double D2 = 0;          // days that start at 00:00 of D2 or later are dropped
    bool korekt2013 = true; // KorektObracunskiDan2013: a day closes once 11 hours of rest are complete
};
std::vector<DayLine> BuildDaysV2(const std::vector<Interval> &intervals, int startIndex,
                                 const DaysV2Settings &settings, QStringList *trace);

// The uninterrupted rest in the list from the given minute on.
qint64 RestFrom(const std::vector<Interval> &intervals, qint64 minute);

} // namespace analysis::first
