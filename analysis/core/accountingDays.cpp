/*
 * Reduces the pieces of one day to sums and longest runs, turns those into a day line, and answers
 * questions about daily rest and daily driving from such lines. AccountingDayOf is the main path:
 * ComputeDayStatistics walks the pieces and folds each rest run, FillFromStatistics copies the
 * result, and the end of the day is settled last. The functions keep no state between calls and
 * count in minutes on one time base. The line's `following` is not set here: the caller fills it
 * after AccountingDayOf, and it must be there before EndsWithDailyRest, CrewRestWithin30Hours or
 * DailyDrivingOfDays reads the line.
 */
#include "analysis/core/accountingDays.h"

#include "analysis/core/fieldText.h"
#include "analysis/core/minuteArithmetic.h"
#include "analysis/core/resultLines.h"
#include "platform/text/dayNumber.h"

#include <algorithm>

namespace analysis {

namespace {

constexpr qint64 kElevenHours = 660;
constexpr qint64 kNineHours = 540;
constexpr qint64 kFirstHourOfMultiManning = 60;

// The longest and the second-longest rest run of a day, and the earlier rest: the second-longest at the
// last moment it started before the longest. Equal lengths change nothing (the first of equal runs stays).
void foldRestRun(DayStatistics &s, qint64 run, qint64 start, qint64 end)
{
    bool changed = false;
    if (run > s.longestRest) {
        // The old longest moves down before it is overwritten, so a new longest run leaves its
        // predecessor as the second.
        s.secondRest = s.longestRest;
        s.secondRestStart = s.longestRestStart;
        s.secondRestEnd = s.longestRestEnd;
        s.longestRest = run;
        s.longestRestStart = start;
        s.longestRestEnd = end;
        changed = true;
    } else if (run > s.secondRest) {
        s.secondRest = run;
        s.secondRestStart = start;
        s.secondRestEnd = end;
        changed = true;
    }
    // When the second rest starts after the longest, the earlier rest keeps its former value. Runs
    // of 200 at minute 0 and 600 at 300 give an earlier rest of 200; a later run of 250 at 1000
    // becomes the second rest, yet the earlier one stays 200.
    if (changed && s.secondRestStart < s.longestRestStart) {
        s.earlierRest = s.secondRest;
        s.earlierRestStart = s.secondRestStart;
    }
}

} // namespace

QString DayPieceText(const DayPiece &piece)
{
    QString text = number(piece.start) + kFieldSeparator + number(piece.end) + kFieldSeparator + number(piece.activity)
                   + kFieldSeparator + number(piece.status);
    // A mark of 0 is still written as a fifth field; only a piece without a mark gives four
    // fields.
    if (piece.fifth)
        text += kFieldSeparator + number(*piece.fifth);
    return text;
}

DayStatistics ComputeDayStatistics(std::span<const DayPiece> pieces, qint64 dayStart, qint64 dayEnd,
                                   const StatisticsRules &rules)
{
    DayStatistics s;
    bool crewDriving = false, soloDrivingLater = false;
    const size_t n = pieces.size();
    auto leftOut = [&](const DayPiece &piece) {
        // Both conditions are needed: a piece of no length exactly at dayEnd is kept.
        return rules.skipPastDayEnd && piece.start >= dayEnd && piece.end > dayEnd;
    };
    for (size_t i = 0; i < n; ++i) {
        const DayPiece &piece = pieces[i];
        if (leftOut(piece))
            continue;
        const qint64 length = piece.end - piece.start;
        switch (piece.activity) {
        case Driving:
            s.driving += length;
            break;
        case OtherWork:
            s.otherWork += length;
            break;
        case Availability:
            s.availability += length;
            break;
        default:
            break;
        }
        if (piece.activity != Rest) {
            s.lastNonRestEnd = piece.end;
            if (piece.activity == Driving) {
                s.lastDrivingEnd = piece.end;
                // Driving without either bit is tolerated while it ends no later than minute 60 of
                // the day. From a day start of 0, a solo piece 0-45 is ignored, but 0-75 rules
                // multi-manning out for the whole day.
                if ((piece.status & (Crew | CoDriver)) != 0)
                    crewDriving = true;
                else if (piece.end > dayStart + kFirstHourOfMultiManning)
                    soloDrivingLater = true;
            }
            if (IsWork(piece.activity))
                s.lastWorkEnd = piece.end;
        }
        // Runs are kept for rest and driving alone; other work and availability have already been
        // summed above.
        if (piece.activity != Rest && piece.activity != Driving)
            continue;

        // The run taken at this piece: the piece and the following ones of the same activity.
        qint64 run = length;
        qint64 runEnd = piece.end;
        // The run is a sum of piece lengths, so a hole between two pieces is not counted, and a
        // left-out piece does not break it. Later pieces of the same run come round again with the
        // shorter remainder that starts at them.
        if (!rules.ownRuns) {
            for (size_t j = i + 1; j < n; ++j) {
                const DayPiece &next = pieces[j];
                if (leftOut(next))
                    continue;
                if (next.activity != piece.activity)
                    break;
                run += next.end - next.start;
                runEnd = next.end;
            }
        }

        if (piece.activity == Driving) {
            // The strict comparison keeps the first of equal runs.
            if (run > s.longestDriving) {
                s.longestDriving = run;
                s.longestDrivingStart = piece.start;
                s.longestDrivingEnd = runEnd;
            }
            continue;
        }
        foldRestRun(s, run, piece.start, runEnd);
        if (piece.start == dayStart)
            s.restAtStart = run;
        // The run is measured from the piece that ends the day, whereas restAtStart joins
        // everything that follows the first piece. With rest 1200-1300 and 1300-1440 and a day end
        // of 1440, restAtEnd is 140.
        if (piece.end == dayEnd) {
            s.restAtEnd = run;
            s.continuation = piece.fifth.value_or(0);
        }
    }
    s.multiManning = crewDriving && !soloDrivingLater;
    return s;
}

// Fields 1 and 15 to 19 are left alone; the caller sets those it needs. The length of the second
// rest and the starts of the rest runs reach the line only as text in the diagnostic.
void FillFromStatistics(DayLine &line, const DayStatistics &s, const QString &prefix)
{
    line.driving = s.driving;
    line.otherWork = s.otherWork;
    line.availability = s.availability;
    line.longestDriving = s.longestDriving;
    line.longestRest = s.longestRest;
    line.earlierRest = s.earlierRest;
    line.restAtStart = s.restAtStart;
    line.restAtEnd = s.restAtEnd;
    line.diagnostic = prefix + QStringLiteral("   ") + number(s.secondRest) + u' ' + number(s.earlierRest)
                      + QStringLiteral("--") + number(s.longestRestStart) + u'-' + number(s.secondRestStart) + u'-'
                      + number(s.earlierRestStart);
    line.longestDrivingStart = s.longestDrivingStart;
    line.longestDrivingEnd = s.longestDrivingEnd;
    line.longestRestEnd = s.longestRestEnd;
    line.secondRestEnd = s.secondRestEnd;
}

QString DayLineText(const DayLine &l, int fieldCount)
{
    // The position in this list is the field number, and shorter lines are cut from the right, so
    // inserting a field anywhere but at the end shifts the numbering for 14- and 16-field lines
    // too.
    QStringList fields{number(l.day),
                       number(l.driving),
                       number(l.otherWork),
                       number(l.availability),
                       number(l.longestDriving),
                       number(l.longestRest),
                       number(l.earlierRest),
                       number(l.restAtStart),
                       number(l.restAtEnd),
                       l.diagnostic,
                       number(l.longestDrivingStart),
                       number(l.longestDrivingEnd),
                       number(l.longestRestEnd),
                       number(l.secondRestEnd),
                       number(l.start),
                       number(l.end),
                       number(l.continuation),
                       number(l.restAfterWork),
                       number(l.crew)};
    return fields.mid(0, fieldCount).join(kFieldSeparator);
}

DayLine AccountingDayOf(std::span<const DayPiece> pieces, qint64 S, qint64 E, const DayClock &days, bool korekt2013)
{
    DayLine line;
    line.day = days.baseDay() + days.dayOf(S);
    // The statistics are taken against E, before the 11-hour rule may move the end, so
    // longestRestEnd can lie later than field 16.
    const DayStatistics statistics = ComputeDayStatistics(pieces, S, E, StatisticsRules{true, false});
    FillFromStatistics(line, statistics, QString());
    line.continuation = statistics.continuation;
    line.crew = statistics.multiManning ? 1 : 0;
    qint64 end = E;
    // A day of rest alone has no last activity: it keeps E as its end and 0 in field 18.
    // Availability counts as activity here.
    if (statistics.lastNonRestEnd) {
        const qint64 lastWork = *statistics.lastNonRestEnd;
        // With E at 1440 and the last activity ending at 700, the 740 minutes of rest are cut to
        // 660 and the day ends at 1360. Without the rule the end stays 1440 and field 18 is 740.
        if (korekt2013 && end - lastWork >= kElevenHours) {
            end = lastWork + kElevenHours;
            line.restAfterWork = kElevenHours;
        } else {
            line.restAfterWork = end - lastWork;
        }
    }
    line.start = S;
    line.end = end;
    return line;
}

// X is tried first and Y only when X is absent or under 660: X of 600 with Y of 700 gives a note
// for 700.
void NoteContinuedRest(const std::optional<qint64> &X, const std::optional<qint64> &Y, int &code, QString &note,
                       int noticeCode)
{
    if (X && *X >= kElevenHours) {
        code = noticeCode;
        note = ContinuedNextDaySuffix(int(*X));
    } else if (Y && *Y >= kElevenHours) {
        code = noticeCode;
        note = ContinuedNextDaySuffix(int(*Y));
    }
}

void CorrectRestPair(RestPair &p, qint64 E, qint64 restAfterWork, qint64 credit)
{
    if (credit <= 0)
        return;
    // The rest that ends the day is one rest: the longest when the longest ends at E (its run may be shorter
    // than the rest after the last work when a status change splits it), else a rest of its own.
    const qint64 inDay = std::max(restAfterWork, p.Le == E ? p.Lr : 0);
    if (inDay <= 0)
        return;
    const qint64 whole = inDay + credit;
    if (p.Le == E) {
        p.Lr = whole;
        return;
    }
    // Take E 1440, restAfterWork 300 and a longest rest of 500 ending at 800. A credit of 400
    // makes 700, which becomes the longest and moves 500 to the earlier place. A credit of 100
    // makes 400, which can only replace a shorter earlier rest. An earlier rest that already ended
    // at E is overwritten in either case, so it is not held twice.
    if (whole > p.Lr) {
        p.Rr = p.Lr;
        p.Re = p.Le;
        p.Lr = whole;
        p.Le = E;
    } else if (whole > p.Rr) {
        p.Rr = whole;
        p.Re = E;
    }
}

// The binary search needs the intervals in order of their start.
qint64 RestFrom(const std::vector<Interval> &intervals, qint64 minute)
{
    auto it = std::lower_bound(intervals.begin(), intervals.end(), minute,
                               [](const Interval &interval, qint64 m) { return interval.start < m; });
    size_t pos = size_t(it - intervals.begin());
    // The search finds the first interval that starts at or after the minute, so the one before it
    // may still contain the minute and has to be looked at.
    if (pos > 0)
        --pos;
    qint64 at = minute;
    qint64 total = 0;
    for (; pos < intervals.size(); ++pos) {
        const Interval &interval = intervals[pos];
        if (interval.end <= at)
            continue;
        // A hole ends the rest just as another activity does. With rest 0-600 and 600-900, then
        // work, asking from minute 300 gives 300 + 300 = 600.
        if (interval.start > at || interval.activity != Rest)
            break;
        total += interval.end - at;
        at = interval.end;
    }
    return total;
}

bool IsReducedDailyRest(const DayLine &line)
{
    // Both parts of the test matter: 540 after 180 is a valid split, but 600 after 120 also adds
    // up to 720 and still counts as reduced.
    const bool validSplit = line.longestRest + line.earlierRest >= 720 && line.earlierRest >= 180;
    return line.longestRest >= 540 && line.longestRest < kElevenHours && !validSplit;
}

qint64 CrewRestWithin30Hours(const DayLine &line)
{
    constexpr qint64 kThirtyHours = 1800;
    const qint64 windowEnd = line.start + kThirtyHours;
    // Field 18 and the longest rest may describe the same closing rest with different lengths; the
    // longer one is used.
    const qint64 inDay = std::max(line.restAfterWork, line.longestRestEnd == line.end ? line.longestRest : 0);
    if (inDay <= 0)
        return 0;
    // For a day 0-1440 with 200 minutes of closing rest and 500 following, the window ends at
    // 1800, so 360 are added and the result is 560.
    const qint64 after =
        line.continuation > 0 ? std::min(line.following, std::max<qint64>(windowEnd - line.end, 0)) : 0;
    // The second bound takes effect only when the day itself ends after the window.
    return std::min(inDay + after, windowEnd - (line.end - inDay));
}

bool EndsWithDailyRest(const DayLine &line)
{
    const qint64 following = line.continuation > 0 ? line.following : 0;
    return line.restAfterWork + following >= kNineHours;
}

// Days driving 300, 200 and 100, where the second ends with a daily rest and the first does not,
// give 500, nullopt and 100. The end of the list closes a group as well.
std::vector<std::optional<qint64>> DailyDrivingOfDays(const std::vector<DayLine> &days)
{
    std::vector<std::optional<qint64>> driving(days.size());
    size_t k = 0;
    while (k < days.size()) {
        qint64 sum = days[k].driving;
        size_t last = k;
        while (!EndsWithDailyRest(days[last]) && last + 1 < days.size())
            sum += days[++last].driving;
        driving[k] = sum;
        k = last + 1;
    }
    return driving;
}

int FindStartInterval(const std::vector<Interval> &intervals, int firstPeriodRow)
{
    const int n = int(intervals.size());
    if (firstPeriodRow < 0 || firstPeriodRow >= n)
        return -1;
    int i = firstPeriodRow;
    if (IsWork(intervals[size_t(i)].activity)) {
        // Walking back may return an index before firstPeriodRow, so that a work run is taken from
        // its beginning. Availability or rest ends the walk.
        while (i > 0 && IsWork(intervals[size_t(i - 1)].activity))
            --i;
        return i;
    }
    for (++i; i < n; ++i)
        if (IsWork(intervals[size_t(i)].activity))
            return i;
    return -1;
}

NextAccountingDay FindNextAccountingDay(const std::vector<Interval> &intervals, int from, qint64 dayEnd)
{
    NextAccountingDay next;
    for (int k = std::max(from, 0); k < int(intervals.size()); ++k) {
        const Interval &line = intervals[size_t(k)];
        // An interval that starts before dayEnd is passed over even when it reaches beyond it.
        if (line.start < dayEnd)
            continue;
        if (!next.found && line.activity != Rest) {
            next.found = true;
            next.start = line.start;
            next.index = k;
        }
        // The same line may set both flags. If the list ends with found set and workFollows not,
        // only availability and rest are left, and BuildDaysV2 then starts no further day.
        if (!next.workFollows && IsWork(line.activity))
            next.workFollows = true;
        if (next.found && next.workFollows)
            break;
    }
    return next;
}

QString PeriodMomentText(const DayClock &days, qint64 minute)
{
    const QDate date = text::dateOfDay(int(days.baseDay() + days.dayOf(minute)));
    return QStringLiteral("%1.%2. ").arg(date.day(), 2, 10, QChar(u'0')).arg(date.month(), 2, 10, QChar(u'0'))
           + days.clockText(minute);
}

void FillDayCells(QStringList &row, const DayLine &line, const DayClock &days)
{
    row[0] = PeriodMomentText(days, line.start) + u'-' + PeriodMomentText(days, line.end);
    row[1] = hhmm(line.driving);
    row[2] = hhmm(line.longestDriving);
    row[3] = hhmm(line.otherWork);
    row[4] = hhmm(line.availability);
    // Rest is what remains of a full 24 hours, also for a day shortened by the 11-hour rule: 500
    // driving, 100 other work and 40 availability leave 800.
    row[5] = hhmm(kMinutesPerDay - line.driving - line.otherWork - line.availability);
    row[6] = hhmm(line.longestRest);
    row[7] = hhmm(line.earlierRest);
    row[10] = line.diagnostic;
}

// The row must hold at least 17 cells.
void FillCheckedDayCells(QStringList &row, const DayLine &line)
{
    row[12] = hhmm(line.longestRestEnd) + u' ' + hhmm(line.restAtEnd);
    // The list-end mark is no length, so it is shown as unknown instead of as a time.
    row[13] = line.continuation == -kMinutesPerDay ? QStringLiteral("??") : hhmm(line.continuation);
    row[14] = hhmm(line.restAfterWork);
    row[16] = line.crew == 1 ? QStringLiteral("+") : QString();
}

qint64 RecordedRestFrom(const std::vector<Interval> &intervals, qint64 minute, qint64 lastRecordEnd)
{
    const qint64 rest = RestFrom(intervals, minute);
    // With 500 minutes of rest from minute 1000 and records ending at 1200, 200 remain; a minute
    // after the end of the records gives 0.
    return lastRecordEnd < 0 ? rest : std::min(rest, std::max<qint64>(lastRecordEnd - minute, 0));
}

bool DailyRestKnown(const DayLine &line, const std::vector<Interval> &intervals, qint64 lastRecordEnd)
{
    // The full 24 hours count here, not line.end, which the 11-hour rule may have moved forward.
    const qint64 dayEnd = line.start + kMinutesPerDay;
    if (lastRecordEnd < 0 || dayEnd <= lastRecordEnd)
        return true;
    // The recorded rest that runs up to the end of the records.
    qint64 restStart = lastRecordEnd;
    for (auto i = intervals.rbegin(); i != intervals.rend(); ++i) {
        if (i->start >= lastRecordEnd)
            continue;
        // Going backwards, the rest grows as long as each earlier rest touches it; a hole or
        // another activity stops it.
        if (i->activity != Rest || i->end < restStart)
            break;
        restStart = i->start;
    }
    // For a day from 0 with records ending at 1000, recorded rest from 900 leaves 540 possible
    // minutes, so the day is not judged. With work up to 1000 only 440 are possible, and it is
    // judged if its longest rest is under 540 too.
    const qint64 possible = dayEnd - std::max(restStart, line.start);
    return std::max(line.longestRest, possible) < kNineHours;
}

} // namespace analysis
