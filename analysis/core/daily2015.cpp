#include "analysis/core/daily2015.h"

#include "analysis/core/accountingDays.h"
#include "analysis/core/breaks2015.h"
#include "analysis/core/minuteArithmetic.h"
#include "analysis/core/resultLines.h"
#include "platform/text/dayNumber.h"
#include "shell/core/commonFunctions.h"

#include <algorithm>
#include <optional>

namespace analysis::y2015 {

namespace {

constexpr qint64 kDay = kMinutesPerDay;
constexpr qint64 kListEndMark = -1440; // the last line of the list: nothing is known of what follows
constexpr qint64 kElevenHours = 660;

bool isWork(int activity)
{
    return activity == OtherWork || activity == Driving;
}

QString number(qint64 value)
{
    return QString::number(value);
}

QString hhmm(qint64 minutes)
{
    return MinutesToHHMM(int(minutes));
}

// "dd.mm. HH:MM" of a minute from the time base.
QString shortMomentText(int baseDay, qint64 minute)
{
    const QDate date = text::dateOfDay(int(baseDay + dayOfMinute(minute)));
    return QStringLiteral("%1.%2. ").arg(date.day(), 2, 10, QChar(u'0')).arg(date.month(), 2, 10, QChar(u'0')) +
           hourMinuteText(minute);
}

struct Run {
    qint64 length = 0;
    qint64 start = 0;
    qint64 end = 0;
};

// Statistics of one accounting day over its trimmed lines.
AccountingDay dayStatistics(const std::vector<Interval> &lines, qint64 S, qint64 E, int baseDay, bool korekt)
{
    AccountingDay day;
    qint64 lastWorkEnd = -1;
    Run longest, second, earlier, driving;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Interval &line = lines[i];
        const qint64 length = line.end - line.start;
        switch (line.activity) {
        case Driving: day.driving += length; break;
        case OtherWork: day.otherWork += length; break;
        case Availability: day.availability += length; break;
        default: break;
        }
        if (line.activity != Rest)
            lastWorkEnd = line.end;
        if (line.activity != Rest && line.activity != Driving)
            continue;
        // The run from this line: it and the lines of the same activity directly after it.
        Run run{length, line.start, line.end};
        for (size_t j = i + 1; j < lines.size() && lines[j].activity == line.activity; ++j) {
            run.length += lines[j].end - lines[j].start;
            run.end = lines[j].end;
        }
        if (line.activity == Driving) {
            if (run.length > driving.length)
                driving = run;
            continue;
        }
        bool changed = false;
        if (run.length > longest.length) {
            second = longest;
            longest = run;
            changed = true;
        } else if (run.length > second.length) {
            second = run;
            changed = true;
        }
        if (changed && second.start < longest.start)
            earlier = Run{second.length, second.start, 0};
        if (line.start == S)
            day.restAtStart = run.length;
        if (line.end == E) {
            day.restAtEnd = run.length;
            day.continuation = line.fifth;
        }
    }
    if (lastWorkEnd >= 0) {
        if (korekt && E - lastWorkEnd >= kElevenHours) {
            E = lastWorkEnd + kElevenHours;
            day.restAfterWork = kElevenHours;
        } else {
            day.restAfterWork = E - lastWorkEnd;
        }
    }
    day.longestDriving = driving.length;
    day.longestDrivingStart = driving.start;
    day.longestDrivingEnd = driving.end;
    day.longestRest = longest.length;
    day.earlierRest = earlier.length;
    if (day.driving == 0 && day.otherWork == 0 && day.availability == 0 &&
        (E - S > day.longestRest || E - S > day.restAtStart)) {
        day.longestRest = day.restAtStart = day.restAtEnd = E - S;
    }
    day.diagnostic = QStringLiteral("   ") + number(second.length) + u' ' + number(earlier.length) + QStringLiteral("--") +
                     number(longest.start) + u'-' + number(second.start) + u'-' + number(earlier.start);
    day.longestRestEnd = longest.end;
    day.secondRestEnd = second.end;
    day.start = S;
    day.end = E;
    day.day = baseDay + dayOfMinute(S);
    return day;
}

} // namespace

QString DayLine(const AccountingDay &d)
{
    const QString s = QStringLiteral("||");
    return number(d.day) + s + number(d.driving) + s + number(d.otherWork) + s + number(d.availability) + s +
           number(d.longestDriving) + s + number(d.longestRest) + s + number(d.earlierRest) + s +
           number(d.restAtStart) + s + number(d.restAtEnd) + s + d.diagnostic + s + number(d.longestDrivingStart) + s +
           number(d.longestDrivingEnd) + s + number(d.longestRestEnd) + s + number(d.secondRestEnd) + s +
           number(d.start) + s + number(d.end) + s + number(d.continuation) + s + number(d.restAfterWork) + s +
           number(d.crewNext);
}

int FindStartInterval(const std::vector<Interval> &intervals, int firstPeriodRow)
{
    if (firstPeriodRow < 0 || firstPeriodRow >= int(intervals.size()))
        return -1;
    int index = firstPeriodRow;
    if (isWork(intervals[size_t(index)].activity)) {
        while (index > 0 && isWork(intervals[size_t(index - 1)].activity))
            --index;
        return index;
    }
    for (++index; index < int(intervals.size()); ++index)
        if (isWork(intervals[size_t(index)].activity))
            return index;
    return -1;
}

std::vector<AccountingDay> BuildAccountingDays(const std::vector<Interval> &intervals, int startIndex,
                                               const AccountingDaySettings &settings, QStringList *trace)
{
    std::vector<AccountingDay> days;
    const int n = int(intervals.size());
    if (startIndex < 0 || startIndex >= n)
        return days;
    auto log = [&](const QString &line) {
        if (trace)
            trace->append(line);
    };
    // Days starting after 00:00 of D2 + 2 are not built.
    const qint64 lastStartMinute = (qint64(wholeDay(settings.D2)) + 2 - settings.baseDay) * kDay;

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
            log(number(S) + u' ' + number(E) + QStringLiteral("  ") +
                shortMomentText(settings.baseDay, S).replace(QStringLiteral(". "), QStringLiteral(" ")) +
                QStringLiteral("**v2**"));
        if (S > lastStartMinute) {
            L.clear();
            log(QStringLiteral("16.2.2012 - obrisano jer je pocetak iza krajnjeg datuma!"));
        }

        // The next day: the first activity at or after E; the crew flag from the first work at or after E.
        const NextAccountingDay next = FindNextAccountingDay(intervals, stop, E);
        const qint64 nextStart = next.found ? next.start : E;
        const int nextN = !next.found ? stop : next.workFollows ? next.index : n;
        const int crew = next.crewNext;
        log(number(S) + u' ' + number(E) + QStringLiteral("  nDanOd=") + number(nextStart));

        // Trim the buffer to the day.
        std::vector<Interval> trimmed;
        trimmed.reserve(L.size());
        for (Interval line : L) {
            if (line.end > E)
                continue;
            if (line.start < S) {
                if (line.end <= S)
                    continue;
                if (line.end < E)
                    line.start = S;
            }
            trimmed.push_back(line);
        }
        if (trace) {
            log(QStringLiteral("FINALNI tmpD ") + number(S) + u'-' + number(E) + QStringLiteral(" (nDanOd=") +
                number(nextStart) + u')');
            for (const Interval &line : trimmed)
                log(intervalLine(line, Generation::Y2015));
        }
        if (!trimmed.empty()) {
            AccountingDay day = dayStatistics(trimmed, S, E, settings.baseDay, settings.korekt2013);
            day.crewNext = crew;
            days.push_back(std::move(day));
        }
        // The next scan position is never before the stop position, which grows by a line per day at
        // least: the loop ends after at most one day per line.
        S = nextStart;
        N = nextN;
    }
    if (trace) {
        log(QStringLiteral("****DNEVNI v2*****"));
        for (const AccountingDay &day : days)
            log(DayLine(day));
    }
    return days;
}

namespace {

// The daily-driving and daily-rest checks of one examined day.
class DayChecks {
public:
    DayChecks(const std::vector<AccountingDay> &days, const AnalysisOptions &options, WindowLists &lists, bool traceOn)
        : days_(days), options_(options), lists_(lists), traceOn_(traceOn)
    {
    }

    void driving(size_t k)
    {
        const AccountingDay &d = days_[k];
        if (d.longestDriving > 270)
            lists_.DailyDrivingResults.append(ResultLine(400, d.day, d.longestDrivingStart, ResultCodeText(400),
                                                         d.longestDriving, {d.longestDrivingEnd}));
        if (d.driving > 540 && d.driving <= 600) {
            const int count = countInWeek(k, false, [](const AccountingDay &o) {
                return o.driving > 540 && o.driving <= 600;
            });
            if (count > 1)
                lists_.DailyDrivingResults.append(ResultLine(410, d.day, 0, ResultCodeText(410), d.driving, {0}));
            else
                lists_.DailyDrivingResults.append(
                    ResultLine(411, d.day, 0, DailyDrivingAllowedText(count + 1), d.driving, {0}));
        }
        if (d.driving > 600)
            lists_.DailyDrivingResults.append(ResultLine(412, d.day, 0, ResultCodeText(412), d.driving, {0}));
    }

    // Returns the corrected longest and earlier rest for the day table's column "korekcija".
    QString rest(size_t k)
    {
        const AccountingDay &d = days_[k];
        qint64 Lr = d.longestRest, Le = d.longestRestEnd, Rr = d.earlierRest, Re = d.secondRestEnd;
        const qint64 c = d.continuation, W = d.restAfterWork, E = d.end;
        const bool crew = d.crewNext == 1;
        std::optional<qint64> X, Y;
        if (options_.DnevniSljedeci) {
            if (Le == E && c > 0 && c <= 1440)
                X = c + Lr;
            if (W > 0 && c > 0)
                Y = c + W;
        }
        QString corrected = QStringLiteral("-");
        if (options_.korektSljedeci) {
            if (c > 0) {
                if (Le == E)
                    Lr += c;
                if (Re == E)
                    Rr += c;
            }
            if (Lr < Rr) {
                std::swap(Lr, Rr);
                std::swap(Le, Re);
            }
            if (Y) {
                if (*Y > Lr) {
                    Rr = Lr;
                    Re = Le;
                    Lr = *Y;
                    Le = E;
                } else if (*Y > Rr) {
                    Rr = *Y;
                    Re = E;
                }
            }
            corrected = hhmm(Lr) + u' ' + hhmm(Rr);
        }
        if (Lr >= 540 && Lr + Rr >= 720 && Rr >= 180)
            return corrected;

        // A continuation of 11 hours or more turns the code into its notice.
        auto continued = [&](int &code, QString &note, int noticeCode) {
            if (X && *X >= 660) {
                code = noticeCode;
                note = ContinuedNextDaySuffix(int(*X));
            } else if (Y && *Y >= 660) {
                code = noticeCode;
                note = ContinuedNextDaySuffix(int(*Y));
            }
        };
        const bool endsWithDay = (Le == E || Re == E) && c == 1440;

        if (Lr < 540) {
            int code = 500;
            QString note;
            if (c == 1440) {
                if (Le == E) {
                    code = 550;
                    note = FreeDayAfterReturnQuestionSuffix();
                } else {
                    note = FreeNextDaySuffix();
                }
            } else if (c == kListEndMark) {
                note = NoNextDayDataSuffix();
            }
            continued(code, note, 550);
            lists_.DailyRestResults.append(ResultLine(code, d.day, Le, ResultCodeText(500) + note, Lr, {0}));
            return corrected;
        }
        if (Lr >= 660)
            return corrected;

        if (options_.Posada9 && crew) {
            lists_.DailyRestResults.append(
                ResultLine(571, d.day, Le, ResultCodeText(502) + CrewRestOver9Suffix(), Lr, {Rr, Re}));
            return corrected;
        }
        const int count = reducedRestCount(k);
        if (count > 3) {
            int code = 501;
            QString note;
            if (endsWithDay) {
                code = 551;
                note = FreeDayAfterReturnQuestionSuffix();
            }
            continued(code, note, 551);
            lists_.DailyRestResults.append(ResultLine(code, d.day, Le, ResultCodeText(501) + note, Lr, {0}));
        } else if (count >= 1) {
            int code = 521;
            QString note;
            if (endsWithDay) {
                code = 571;
                note = FreeDayAfterReturnQuestionSuffix();
            }
            continued(code, note, 571);
            if (options_.Posada9 && crew) {
                code = 571;
                note = CrewRestAtLeast9Suffix();
            }
            lists_.DailyRestResults.append(
                ResultLine(code, d.day, Le, ReducedDailyRestAllowedText(count) + note, Lr, {0}));
            return corrected;
        }

        // Split rest.
        if (Lr + Rr < 720) {
            int code = 502;
            QString note;
            if (endsWithDay) {
                code = 552;
                note = FreeDayAfterReturnQuestionSuffix();
            }
            continued(code, note, 552);
            if (options_.Posada9 && crew && Lr > 540) {
                code = 552;
                note = CrewRestAtLeast9Suffix();
            }
            lists_.DailyRestResults.append(ResultLine(code, d.day, Le, ResultCodeText(502) + note, Lr, {Rr, Re}));
        } else if (Rr < 180) {
            int code = 503;
            QString note;
            if (endsWithDay) {
                code = 553;
                note = FreeDayAfterReturnSuffix();
            }
            continued(code, note, 553);
            lists_.DailyRestResults.append(ResultLine(code, d.day, Le, ResultCodeText(503) + note, Lr, {Rr, Re}));
        }
        return corrected;
    }

private:
    // Counts the lines among k (when self), k - 1, ..., k - (d - 1) that lie in the week of line k and match.
    template <typename Match>
    int countInWeek(size_t k, bool self, Match match, bool trace = false)
    {
        const AccountingDay &d = days_[k];
        const int weekday = dayOfWeek(d.day);
        const qint64 monday = d.day - (weekday - 1);
        int count = 0;
        const qint64 last = qint64(k) - (weekday - 1);
        for (qint64 i = self ? qint64(k) : qint64(k) - 1; i >= last && i >= 0; --i) {
            const AccountingDay &other = days_[size_t(i)];
            if (other.day < monday || other.day >= monday + 7)
                continue;
            if (trace)
                lists_.TjPregled.append(QStringLiteral(" - datum - ") + number(other.day) + QStringLiteral("  ") +
                                        number(other.longestRest) + QStringLiteral(" (maxOdmor)"));
            if (match(other)) {
                ++count;
                if (trace)
                    lists_.TjPregled.append(QStringLiteral(" tjcnt = ") + number(count) + QStringLiteral("  ") +
                                            dayText(other.day));
            }
        }
        return count;
    }

    int reducedRestCount(size_t k)
    {
        const AccountingDay &d = days_[k];
        if (traceOn_)
            lists_.TjPregled.append(QStringLiteral("Obrada datum od - ") + number(d.day) + u' ' + dayText(d.day) +
                                    QStringLiteral("  - dan = ") + number(dayOfWeek(d.day)));
        return countInWeek(k, true, [](const AccountingDay &o) {
            return o.longestRest >= 540 && o.longestRest < 660 && o.longestRest + o.earlierRest < 720;
        }, traceOn_);
    }

    const std::vector<AccountingDay> &days_;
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
    settings.baseDay = context.B;
    settings.D2 = context.D2;
    settings.korekt2013 = context.options.KorektObracunskiDan2013;
    const std::vector<AccountingDay> days =
        BuildAccountingDays(intervals, startIndex, settings, context.Flag ? &window.tmpDnevna : nullptr);
    lists.DayLines.reserve(qsizetype(days.size()));
    for (const AccountingDay &day : days)
        lists.DayLines.append(DayLine(day));

    window.FirstAccountingDayStart = days.empty() ? 0 : context.B + double(days.front().start) / kDay;
    lists.obTablica2KorekcijaShown = context.options.korektSljedeci;

    const qint64 d1Minute = (qint64(wholeDay(context.D1)) - context.B) * kDay;
    const qint64 lastDay = qint64(wholeDay(context.D2)) + 2; // days starting on it are not examined
    qint64 totalDriving = 0;
    DayChecks checks(days, context.options, lists, context.Flag);
    for (size_t k = 0; k < days.size(); ++k) {
        const AccountingDay &d = days[k];
        if (d.day >= lastDay)
            continue;
        totalDriving += d.driving;
        if (d.driving == 0 && d.otherWork == 0 && d.availability == 0)
            continue;
        TableRow row(24);
        row[0] = shortMomentText(context.B, d.start) + u'-' + shortMomentText(context.B, d.end);
        row[1] = hhmm(d.driving);
        row[2] = hhmm(d.longestDriving);
        row[3] = hhmm(d.otherWork);
        row[4] = hhmm(d.availability);
        row[5] = hhmm(1440 - d.driving - d.otherWork - d.availability);
        row[6] = hhmm(d.longestRest);
        row[7] = hhmm(d.earlierRest);
        row[10] = d.diagnostic;
        row[15] = momentText(context.B, d.start);
        if (d.start < d1Minute) {
            lists.obTablica2.push_back(std::move(row));
            continue;
        }
        row[12] = hhmm(d.longestRestEnd) + u' ' + hhmm(d.restAtEnd);
        row[13] = d.continuation == kListEndMark ? QStringLiteral("??") : hhmm(d.continuation);
        row[14] = hhmm(d.restAfterWork);
        row[16] = d.crewNext == 1 ? QStringLiteral("+") : QString();
        row[23] = hhmm(d.continuation);
        checks.driving(k);
        row[17] = checks.rest(k);
        lists.obTablica2.push_back(std::move(row));
    }
    lists.VoznjaUk2 = hhmm(totalDriving);

    CheckDrivingBreaks(context, lists, startIndex);
    CheckDailyWorkingTime(context, lists, startIndex);
}

} // namespace analysis::y2015
