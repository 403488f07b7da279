#include "analysis/core/daily2015.h"

#include "analysis/core/breaks2015.h"
#include "analysis/core/fieldText.h"
#include "analysis/core/minuteArithmetic.h"
#include "analysis/core/reducedDailyRests.h"
#include "analysis/core/resultLines.h"
#include "analysis/core/workingTime.h"
#include "platform/text/dayNumber.h"
#include "shell/core/commonFunctions.h"

#include <algorithm>
#include <optional>

namespace analysis::y2015 {

namespace {

constexpr qint64 kDay = kMinutesPerDay;
constexpr qint64 kListEndMark = -1440; // the last line of the list: nothing is known of what follows
constexpr qint64 kElevenHours = 660;
constexpr qint64 kNineHours = 540;

// A day from its trimmed pieces; a day of rest alone is as long as it lasts.
DayLine accountingDay(const std::vector<DayPiece> &pieces, qint64 S, qint64 E, const DayClock &days, bool korekt)
{
    DayLine day = AccountingDayOf(pieces, S, E, days, korekt);
    const qint64 length = day.end - day.start;
    if (day.driving == 0 && day.otherWork == 0 && day.availability == 0
        && (length > day.longestRest || length > day.restAtStart))
        day.longestRest = day.restAtStart = day.restAtEnd = length;
    return day;
}

} // namespace

std::vector<DayLine> BuildAccountingDays(const std::vector<Interval> &intervals, int startIndex,
                                         const AccountingDaySettings &settings, QStringList *trace)
{
    std::vector<DayLine> days;
    const int n = int(intervals.size());
    if (startIndex < 0 || startIndex >= n)
        return days;
    auto log = [&](const QString &line) {
        if (trace)
            trace->append(line);
    };
    // Days starting after 00:00 of D2 + 2 are not built.
    const qint64 lastStartMinute = settings.days.dayStart(qint64(wholeDay(settings.D2)) + 2 - settings.days.baseDay());

    qint64 S = intervals[size_t(startIndex)].start;
    int N = startIndex;
    std::optional<Interval> carried; // the part of a cut line beyond the previous day
    int previousStop = -1;
    std::vector<Interval> L;
    while (N < n) {
        L.clear();
        if (carried) {
            log(QStringLiteral("ostatak psk = ") + intervalLine(*carried, Generation::First));
            L.push_back(*carried);
            carried.reset();
        }
        qint64 restLength = 0, restEnd = -1; // the rest stretch of the 11-hour rule
        qint64 E = S;
        int stop = n;
        for (int j = N; j < n; ++j) {
            const Interval &line = intervals[size_t(j)];
            if (S + kDay < line.start) { // belongs to a later day
                stop = j - 1;
                break;
            }
            // A rest of 9 hours or more that has ended is a daily rest (a reduced one under 11 hours): the day
            // ends with it and the work after it begins the next day, so its driving is not summed with this day's.
            if (settings.korekt2013 && line.activity != Rest && restLength >= kNineHours && restEnd == line.start) {
                E = restEnd;
                stop = j - 1;
                break;
            }
            if (line.end <= S + kDay) {
                if (settings.korekt2013) {
                    if (line.activity != Rest) {
                        restLength = 0;
                        restEnd = -1;
                    } else if (restEnd == line.start) {
                        restLength += line.end - line.start;
                        restEnd = line.end;
                    } else {
                        restLength = line.end - line.start;
                        restEnd = line.end;
                    }
                }
                L.push_back(line);
                if (j == n - 1)
                    L.back().fifth = int(kListEndMark);
                E = line.end;
                if (settings.korekt2013 && restLength >= kElevenHours) {
                    // The day ends 11 hours after the rest began. The line is replaced by its part up to
                    // there, so that a stretch of exactly 11 hours is not counted twice.
                    E = line.end - restLength + kElevenHours;
                    L.back().end = E;
                    L.back().fifth = int(kElevenHours);
                    log(QStringLiteral("17.7.2013 - kracenje dana nakon 11h pauze i pocetak novog!"));
                    stop = j;
                    break;
                }
                continue;
            }
            // Driving starts the next day and is read again; so does other work or availability that begins
            // exactly at the limit (a cut there would carry the whole line into the next day a second time).
            if (line.activity == Driving || (line.activity != Rest && line.start >= S + kDay)) {
                E = line.start;
                stop = j - 1;
                break;
            }
            const qint64 C = S + kDay;
            L.push_back(Interval{line.start, C, line.activity, line.status, int(line.end - C)});
            carried = Interval{C, line.end, line.activity, line.status, 0};
            E = C;
            log(QStringLiteral("16.2.2012 - dodan element na kraj tmpD - prelazak u sljedeci dan?"));
            stop = j;
            break;
        }
        if (stop <= previousStop)
            stop = previousStop + 1;
        previousStop = stop;

        if (trace) // S, E and S as "dd.mm HH:MM"
            log(number(S) + u' ' + number(E) + QStringLiteral("  ")
                + PeriodMomentText(settings.days, S).replace(QStringLiteral(". "), QStringLiteral(" "))
                + QStringLiteral("**v2**"));
        if (S > lastStartMinute) {
            L.clear();
            log(QStringLiteral("16.2.2012 - obrisano jer je pocetak iza krajnjeg datuma!"));
        }

        // The next day: the first activity at or after E.
        const NextAccountingDay next = FindNextAccountingDay(intervals, stop, E);
        const qint64 nextStart = next.found ? next.start : E;
        const int nextN = !next.found ? stop : next.workFollows ? next.index : n;
        log(number(S) + u' ' + number(E) + QStringLiteral("  nDanOd=") + number(nextStart));

        // Trim the buffer to the day.
        std::vector<DayPiece> trimmed;
        trimmed.reserve(L.size());
        for (const Interval &line : L) {
            if (line.end > E)
                continue;
            DayPiece piece{line.start, line.end, line.activity, line.status, line.fifth};
            if (line.start < S) {
                if (line.end <= S)
                    continue;
                if (line.end < E)
                    piece.start = S;
            }
            trimmed.push_back(piece);
        }
        if (trace) {
            log(QStringLiteral("FINALNI tmpD ") + number(S) + u'-' + number(E) + QStringLiteral(" (nDanOd=")
                + number(nextStart) + u')');
            for (const DayPiece &piece : trimmed)
                log(DayPieceText(piece));
        }
        if (!trimmed.empty()) {
            DayLine day = accountingDay(trimmed, S, E, settings.days, settings.korekt2013);
            if (day.continuation > 0)
                day.following = RecordedRestFrom(intervals, day.end, settings.lastRecordEnd);
            days.push_back(std::move(day));
        }
        // The next scan position is never before the stop position, which grows by a line per day at
        // least: the loop ends after at most one day per line.
        S = nextStart;
        N = nextN;
    }
    if (trace) {
        log(QStringLiteral("****DNEVNI v2*****"));
        for (const DayLine &day : days)
            log(DayLineText(day));
    }
    return days;
}

namespace {

// The daily-driving and daily-rest checks of one examined day.
class DayChecks {
public:
    DayChecks(const std::vector<DayLine> &days, const WeeklyRests &weeklyRests, const AnalysisOptions &options,
              WindowLists &lists, bool traceOn)
        : days_(days), dailyDriving_(DailyDrivingOfDays(days)), reducedRests_(days, weeklyRests), options_(options),
          lists_(lists), traceOn_(traceOn)
    {
    }

    void driving(size_t k)
    {
        const DayLine &d = days_[k];
        if (d.longestDriving > 270)
            lists_.DailyDrivingResults.append(ResultLine(400, d.day, d.longestDrivingStart, ResultCodeText(400),
                                                         d.longestDriving, {d.longestDrivingEnd}));
        // The daily driving goes on up to the next daily rest; a day that continues it is judged with the day
        // it began on.
        if (!dailyDriving_[k])
            return;
        const qint64 driving = *dailyDriving_[k];
        if (isExtended(dailyDriving_[k])) {
            const int count = extensionsEarlierInWeek(k);
            if (count > 1)
                lists_.DailyDrivingResults.append(ResultLine(410, d.day, 0, ResultCodeText(410), driving, {0}));
            else
                lists_.DailyDrivingResults.append(
                    ResultLine(411, d.day, 0, DailyDrivingAllowedText(count + 1), driving, {0}));
        }
        if (driving > 600)
            lists_.DailyDrivingResults.append(ResultLine(412, d.day, 0, ResultCodeText(412), driving, {0}));
    }

    // Returns the corrected longest and earlier rest for the day table's column "korekcija".
    // The verdict is the rest inside the accounting day alone (Art 8(2): the daily rest is taken within 24 hours;
    // 9 to 11 hours of it inside the 24 hours is a reduced rest however long it goes on): what goes on past the
    // day end only adds notes to a rest that is in order, and the crew's 30 hours.
    QString rest(size_t k)
    {
        const DayLine &d = days_[k];
        const qint64 Lr = d.longestRest, Le = d.longestRestEnd, Rr = d.earlierRest, Re = d.secondRestEnd;
        const qint64 c = d.continuation, W = d.restAfterWork, E = d.end;
        // Art 8(5): a crew's duty period is the day's own multi-manning driving.
        const bool crew = d.crew == 1;
        std::optional<qint64> X, Y;
        if (options_.DnevniSljedeci) {
            // The whole rest: the part in the day and what follows it past the day's end.
            if (Le == E && c > 0 && c <= 1440)
                X = Lr + d.following;
            if (W > 0 && c > 0)
                Y = W + d.following;
        }
        QString corrected = QStringLiteral("-");
        if (options_.korektSljedeci) {
            RestPair pair{Lr, Le, Rr, Re};
            CorrectRestPair(pair, E, W, c);
            corrected = hhmm(pair.Lr) + u' ' + hhmm(pair.Rr);
        }
        if (Lr >= 540 && Lr + Rr >= 720 && Rr >= 180)
            return corrected;

        const bool endsWithDay = (Le == E || Re == E) && c == 1440;

        if (Lr < 540) {
            // Art 8(2): under 9 hours inside the 24 is no daily rest, whatever free day follows.
            int code = 500;
            QString note;
            if (c == 1440)
                note = FreeNextDaySuffix();
            else if (c == kListEndMark)
                note = NoNextDayDataSuffix();
            // Art 8(5): a multi-manning day is judged by the rest within 30 hours, and shows it.
            qint64 rest = Lr;
            if (options_.Posada9 && crew) {
                rest = CrewRestWithin30Hours(d);
                if (rest >= 540) {
                    code = 550;
                    note = CrewRestAtLeast9Suffix();
                }
            }
            lists_.DailyRestResults.append(ResultLine(code, d.day, Le, ResultCodeText(500) + note, rest, {0}));
            return corrected;
        }
        if (Lr >= 660)
            return corrected;

        if (options_.Posada9 && crew) {
            lists_.DailyRestResults.append(
                ResultLine(571, d.day, Le, ResultCodeText(502) + CrewRestOver9Suffix(), Lr, {Rr, Re}));
            return corrected;
        }
        // This day's rest is one of the reduced rests counted.
        const int count = reducedRestCount(k);
        if (count <= 3) {
            int code = 521;
            QString note;
            if (endsWithDay) {
                code = 571;
                note = FreeDayAfterReturnQuestionSuffix();
            }
            // A continuation of 11 hours or more turns an allowed reduced rest into its notice.
            NoteContinuedRest(X, Y, code, note, 571);
            lists_.DailyRestResults.append(
                ResultLine(code, d.day, Le, ReducedDailyRestAllowedText(count) + note, Lr, {0}));
            return corrected;
        }
        // The fourth reduced rest (Art 8(4)) is an infringement, whatever free day follows it.
        lists_.DailyRestResults.append(ResultLine(501, d.day, Le, ResultCodeText(501), Lr, {0}));

        // It is also judged as a split rest.
        if (Lr + Rr < 720) {
            lists_.DailyRestResults.append(ResultLine(502, d.day, Le, ResultCodeText(502), Lr, {Rr, Re}));
        } else if (Rr < 180) {
            int code = 503;
            QString note;
            if (endsWithDay) {
                code = 553;
                note = FreeDayAfterReturnSuffix();
            }
            lists_.DailyRestResults.append(ResultLine(code, d.day, Le, ResultCodeText(503) + note, Lr, {Rr, Re}));
        }
        return corrected;
    }

private:
    static bool isExtended(const std::optional<qint64> &driving)
    {
        return driving && *driving > 540 && *driving <= 600;
    }

    // Art 6(1): the extensions to 10 hours of the earlier days of the calendar week of day k.
    int extensionsEarlierInWeek(size_t k) const
    {
        const qint64 monday = days_[k].day - (dayOfWeek(days_[k].day) - 1);
        int count = 0;
        // Back by date, not by a count of lines: a calendar day may hold more than one accounting day.
        for (qint64 i = qint64(k) - 1; i >= 0 && days_[size_t(i)].day >= monday; --i)
            if (days_[size_t(i)].day < monday + 7 && isExtended(dailyDriving_[size_t(i)]))
                ++count;
        return count;
    }

    // Art 8(4): the reduced rests since the last weekly rest, this day's included. The trace shows the days of
    // the count that lie in this day's calendar week.
    int reducedRestCount(size_t k)
    {
        const int count = reducedRests_.upTo(k);
        if (!traceOn_)
            return count;
        const DayLine &d = days_[k];
        lists_.TjPregled.append(QStringLiteral("Obrada datum od - ") + number(d.day) + u' ' + dayText(d.day)
                                + QStringLiteral("  - dan = ") + number(dayOfWeek(d.day)));
        const qint64 monday = d.day - (dayOfWeek(d.day) - 1);
        int counted = count;
        for (qint64 i = qint64(k); i >= qint64(reducedRests_.firstOf(k)) && days_[size_t(i)].day >= monday; --i) {
            const DayLine &other = days_[size_t(i)];
            lists_.TjPregled.append(QStringLiteral(" - datum - ") + number(other.day) + QStringLiteral("  ")
                                    + number(other.longestRest) + QStringLiteral(" (maxOdmor)"));
            if (IsReducedDailyRest(other))
                lists_.TjPregled.append(QStringLiteral(" tjcnt = ") + number(counted--) + QStringLiteral("  ")
                                        + dayText(other.day));
        }
        return count;
    }

    const std::vector<DayLine> &days_;
    const std::vector<std::optional<qint64>> dailyDriving_;
    const ReducedRestCount reducedRests_;
    const AnalysisOptions &options_;
    WindowLists &lists_;
    bool traceOn_;
};

} // namespace

void RunDailyChecks(AnalysisRunContext &context, WindowLists &lists)
{
    lists.clearDaily();
    AnalysisWindowState &window = context.window;
    const std::vector<Interval> &intervals = context.intervals;
    const int startIndex = FindStartInterval(intervals, context.FirstPeriodRow);
    if (startIndex < 0) {
        window.FirstAccountingDayStart = 0;
        return;
    }

    AccountingDaySettings settings;
    settings.days = context.days;
    settings.D2 = context.D2;
    settings.korekt2013 = context.options.KorektObracunskiDan2013;
    settings.lastRecordEnd = context.LastRecordEnd;
    const std::vector<DayLine> days =
        BuildAccountingDays(intervals, startIndex, settings, context.Flag ? &window.tmpDnevna : nullptr);
    lists.DayLines.reserve(qsizetype(days.size()));
    for (const DayLine &day : days)
        lists.DayLines.append(DayLineText(day));

    if (days.empty()) {
        window.FirstAccountingDayStart = 0;
    } else {
        const qint64 first = days.front().start, firstDay = context.days.dayOf(first);
        window.FirstAccountingDayStart =
            double(context.B + firstDay) + double(context.days.clockMinuteIn(firstDay, first)) / kDay;
    }
    lists.obTablica2KorekcijaShown = context.options.korektSljedeci;

    const qint64 d1Minute = context.days.dayStart(qint64(wholeDay(context.D1)) - context.B);
    const qint64 lastDay = qint64(wholeDay(context.D2)) + 2; // days starting on it are not examined
    qint64 totalDriving = 0;
    const WeeklyRests weeklyRests = WeeklyRests::Of(context);
    DayChecks checks(days, weeklyRests, context.options, lists, context.Flag);
    for (size_t k = 0; k < days.size(); ++k) {
        const DayLine &d = days[k];
        if (d.day >= lastDay)
            continue;
        totalDriving += d.driving;
        if (d.driving == 0 && d.otherWork == 0 && d.availability == 0)
            continue;
        TableRow row(24);
        FillDayCells(row, d, context.days);
        row[15] = context.days.momentText(d.start);
        if (d.start < d1Minute) {
            lists.obTablica2.push_back(std::move(row));
            continue;
        }
        FillCheckedDayCells(row, d);
        row[23] = hhmm(d.continuation);
        checks.driving(k);
        const qsizetype restLines = lists.DailyRestResults.size();
        row[17] = checks.rest(k);
        if (!DailyRestKnown(d, intervals, context.LastRecordEnd))
            lists.DailyRestResults.resize(restLines);
        lists.obTablica2.push_back(std::move(row));
    }
    lists.VoznjaUk2 = hhmm(totalDriving);

    CheckDrivingBreaks(context, lists, BreakStartInterval(context, startIndex));
    CheckWorkingTimeBreaks(context, lists.DailyWorkResults, true);
}

} // namespace analysis::y2015
