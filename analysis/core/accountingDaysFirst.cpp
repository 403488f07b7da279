#include "analysis/core/accountingDaysFirst.h"

#include "analysis/core/fieldText.h"
#include "analysis/core/minuteArithmetic.h"
#include "platform/text/dayNumber.h"

#include <algorithm>

namespace analysis::first {

namespace {

DayPiece pieceOf(const Interval &interval)
{
    return DayPiece{interval.start, interval.end, interval.activity, interval.status, std::nullopt};
}

// "dd.mm HH:MM" of a minute.
QString shortMoment(const DayClock &days, qint64 minute)
{
    const QDate date = text::dateOfDay(int(days.baseDay() + days.dayOf(minute)));
    return QStringLiteral("%1.%2 %3")
        .arg(date.day(), 2, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(days.clockText(minute));
}

QString dayHeading(const DayClock &days, qint64 start, qint64 end, const QString &mark)
{
    return number(start) + u' ' + number(end) + QStringLiteral("  ") + shortMoment(days, start) + mark;
}

} // namespace

std::vector<CalendarDay> BuildCalendarDays(const std::vector<Interval> &intervals, const DayClock &clock, bool scpGroup)
{
    std::vector<CalendarDay> days;
    std::vector<DayPiece> pieces;
    const size_t n = intervals.size();
    size_t i = 0;
    while (i < n) {
        const qint64 d = clock.dayOf(intervals[i].start);
        pieces.clear();
        for (; i < n && clock.dayOf(intervals[i].start) == d; ++i)
            pieces.push_back(pieceOf(intervals[i]));
        const DayStatistics s =
            ComputeDayStatistics(pieces, clock.dayStart(d), clock.dayStart(d + 1), StatisticsRules{false, scpGroup});
        CalendarDay day;
        day.dayIndex = d;
        day.line.day = clock.baseDay() + d;
        FillFromStatistics(day.line, s, number(floorDiv(d, 7) + 1));
        day.line.start = clock.dayStart(d);
        day.line.end = clock.dayStart(d + 1);
        day.lastDrivingEnd = s.lastDrivingEnd;
        day.lastWorkEnd = s.lastWorkEnd;
        days.push_back(std::move(day));
    }
    return days;
}

std::vector<DayLine> BuildDaysV1(const std::vector<Interval> &intervals, int startIndex, const DayClock &days,
                                 QStringList *trace, QStringList *test1)
{
    std::vector<DayLine> lines;
    const int n = int(intervals.size());
    if (startIndex < 0 || startIndex >= n)
        return lines;
    const qint64 anchor = intervals[size_t(startIndex)].start;
    std::optional<DayPiece> carried;
    std::vector<DayPiece> pieces;
    int N = startIndex;
    while (N < n) {
        const qint64 S = anchor + floorDiv(intervals[size_t(N)].start - anchor, kMinutesPerDay) * kMinutesPerDay;
        const qint64 E = S + kMinutesPerDay;
        pieces.clear();
        if (carried && carried->start >= S && carried->end <= E)
            pieces.push_back(*carried);
        carried.reset();

        int next = n;
        for (int j = N; j < n; ++j) {
            const Interval &interval = intervals[size_t(j)];
            if (interval.start > E) {
                next = j; // never skip an interval (unreachable while the list has no holes)
                break;
            }
            if (interval.end <= E) {
                pieces.push_back(pieceOf(interval));
                continue;
            }
            pieces.push_back(DayPiece{interval.start, E, interval.activity, interval.status, std::nullopt});
            carried = DayPiece{E, interval.end, interval.activity, interval.status, std::nullopt};
            next = j + 1;
            break;
        }

        if (trace || test1) {
            QStringList block{dayHeading(days, S, E, QStringLiteral("****"))};
            for (const DayPiece &piece : pieces)
                block.append(DayPieceText(piece));
            if (trace)
                trace->append(block);
            if (test1)
                test1->append(block);
        }

        DayLine line;
        line.day = days.baseDay() + days.dayOf(S);
        FillFromStatistics(line, ComputeDayStatistics(pieces, S, E, StatisticsRules{}), QString());
        line.start = S;
        line.end = E;
        lines.push_back(std::move(line));
        N = next;
    }
    if (trace) {
        trace->append(QStringLiteral("****DNEVNI*****"));
        for (const DayLine &line : lines)
            trace->append(DayLineText(line, 16));
    }
    return lines;
}

std::vector<DayLine> BuildDaysV2(const std::vector<Interval> &intervals, int startIndex, const DaysV2Settings &settings,
                                 QStringList *trace)
{
    std::vector<DayLine> lines;
    const int n = int(intervals.size());
    if (startIndex < 0 || startIndex >= n)
        return lines;
    // Days that start at or after this minute (00:00 of D2) are dropped.
    const qint64 dropFrom = settings.days.dayStart(qint64(wholeDay(settings.D2)) - settings.days.baseDay());

    qint64 S = intervals[size_t(startIndex)].start;
    qint64 E = S;
    int N = startIndex;
    int previousSearch = -1;
    std::optional<DayPiece> carried;
    bool stretchOpen = false; // the rest stretch of the 11-hour rule
    qint64 stretchLength = 0, stretchEnd = 0;
    std::vector<DayPiece> pieces;

    while (N < n) {
        // 1-2. The pieces of the day.
        pieces.clear();
        if (carried)
            pieces.push_back(*carried);
        carried.reset();
        const qint64 limit = S + kMinutesPerDay;
        int stop = n;
        for (int i = N; i < n; ++i) {
            const Interval &interval = intervals[size_t(i)];
            const qint64 s = interval.start, e = interval.end;
            if (s > limit) {
                stop = i;
                break;
            }
            // A rest of 9 hours or more that has ended is a daily rest (a reduced one under 11 hours): the day
            // ends with it and the work after it begins the next day, so its driving is not summed with this day's.
            if (settings.korekt2013 && interval.activity != Rest && stretchOpen && stretchLength >= 540
                && s == stretchEnd) {
                E = stretchEnd;
                stretchOpen = false;
                stretchLength = 0;
                stop = i;
                break;
            }
            if (e <= limit) {
                if (settings.korekt2013) {
                    if (interval.activity == Rest) {
                        if (stretchOpen && s == stretchEnd) {
                            stretchLength += e - s;
                        } else {
                            stretchOpen = true;
                            stretchLength = e - s;
                        }
                        stretchEnd = e;
                    } else {
                        stretchOpen = false;
                        stretchLength = 0;
                    }
                }
                DayPiece piece = pieceOf(interval);
                if (i == n - 1)
                    piece.fifth = -kMinutesPerDay;
                pieces.push_back(piece);
                E = e;
                if (settings.korekt2013 && stretchOpen && stretchLength >= 660) {
                    E = e - stretchLength + 660;
                    pieces.back() = DayPiece{s, E, interval.activity, interval.status, 660};
                    stretchOpen = false; // the day ends with it; the next day begins with work
                    stretchLength = 0;
                    if (trace)
                        trace->append(QStringLiteral("17.7.2013 - kracenje dana nakon 11h pauze i pocetak novog!"));
                    stop = i;
                    break;
                }
                continue;
            }
            if (interval.activity == Driving || (interval.activity != Rest && s >= limit)) {
                // A driving interval that crosses the 24-hour limit begins the next day; so does other work or
                // availability that begins exactly at the limit (a cut there would carry the whole interval
                // into the next day a second time).
                E = s;
                stop = i;
                break;
            }
            pieces.push_back(DayPiece{s, limit, interval.activity, interval.status, e - s});
            carried = DayPiece{limit, e, interval.activity, interval.status, std::nullopt};
            E = limit;
            if (trace)
                trace->append(QStringLiteral("16.2.2012 - dodan element na kraj tmpD - prelazak u sljedeci dan?"));
            stop = i;
            break;
        }

        // 3. Where the search for the next day begins; it always moves on.
        const int search = std::max(stop, previousSearch + 1);
        previousSearch = search;

        // 4. Days from D2 on are dropped, and so are all after them.
        if (S >= dropFrom) {
            if (trace) {
                trace->append(dayHeading(settings.days, S, E, QStringLiteral("**v2**")));
                trace->append(QStringLiteral("16.2.2012 - obrisano jer je pocetak iza krajnjeg datuma!"));
            }
            break;
        }
        if (trace) {
            trace->append(dayHeading(settings.days, S, E, QStringLiteral("**v2**")));
            for (const DayPiece &piece : pieces)
                trace->append(DayPieceText(piece));
        }

        // 5. The next day: it begins with the first activity other than rest at or after E.
        const NextAccountingDay next = FindNextAccountingDay(intervals, search, E);
        qint64 nextS = E;
        int nextN = search;
        if (next.found) {
            nextS = next.start;
            nextN = next.workFollows ? next.index : n; // no work follows: the days end
        } else if (carried) {
            nextN = std::max(search, stop + 1); // the carried part must not be read a second time
        }

        // 6. The pieces normalised to the day.
        std::vector<DayPiece> day;
        day.reserve(pieces.size());
        for (DayPiece piece : pieces) {
            if (piece.end <= S)
                continue;
            if (piece.start < S) {
                piece.start = S;
                if (piece.end != E) {
                    piece.end = std::min(piece.end, E);
                    piece.fifth = piece.fifth.value_or(0);
                }
            }
            day.push_back(piece);
        }

        // 7. Statistics, fields 17 and 18.
        if (!day.empty()) {
            DayLine line = AccountingDayOf(day, S, E, settings.days, settings.korekt2013);
            if (line.continuation > 0)
                line.following = RecordedRestFrom(intervals, line.end, settings.lastRecordEnd);
            lines.push_back(std::move(line));
        }

        // 8.
        S = nextS;
        N = nextN;
    }
    if (trace) {
        trace->append(QStringLiteral("****DNEVNI v2*****"));
        for (const DayLine &line : lines)
            trace->append(DayLineText(line));
    }
    return lines;
}

} // namespace analysis::first
