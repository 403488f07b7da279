#include "analysis/core/timelinePreparation.h"

#include "analysis/core/minuteArithmetic.h"
#include "shell/core/commonFunctions.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

const QChar kTab(9);
const QChar kBackspace(8);

// Whole days from the time base to the day row; the first generation rounds the date-time difference
// (half to even), the 2015 generation takes whole days.
qint64 dayOffset(double datum, const PreparationSettings &settings)
{
    if (settings.generation == Generation::First)
        return qint64(std::nearbyint(datum - double(settings.days.baseDay())));
    return qint64(wholeDay(datum)) - settings.days.baseDay();
}

class Preparation {
public:
    Preparation(const PreparationSettings &settings, QStringList *log)
        : settings_(settings), days_(settings.days), log_(settings.flag ? log : nullptr),
          now_(log_ ? nowText() : QString())
    {
    }

    PreparedTimeline run(const std::vector<IntervalRow> &rows)
    {
        PreparedTimeline timeline;
        std::vector<Interval> restWorking; // working, with availability kept where only a crew box made it rest
        const bool crewConverted = convertRows(rows, timeline, restWorking);
        walkDays(crewConverted ? restWorking : timeline.working, timeline.intervals);
        if (!timeline.working.empty()) {
            timeline.recordsEnd = recordsEnd_;
            timeline.recordsStart = timeline.working.front().start;
            timeline.lastRecordEnd = lastRecordEnd_;
        }
        mergeAndRemove(timeline.intervals);
        if (crewConverted) {
            // The same preparation again for the breaks and working time; its log lines would repeat the first's.
            QStringList *log = log_;
            log_ = nullptr;
            walkDays(timeline.working, timeline.breakAndWorkIntervals);
            mergeAndRemove(timeline.breakAndWorkIntervals);
            log_ = log;
        }
        return timeline;
    }

private:
    const PreparationSettings &settings_;
    const DayClock &days_;
    QStringList *log_;
    // The time written in front of log lines; the preparation takes milliseconds, so it is read once.
    const QString now_;
    qint64 recordsEnd_ = -1;
    qint64 lastRecordEnd_ = -1;

    QString date(qint64 dayIndex) const { return dayText(days_.baseDay() + dayIndex); }
    qint64 dayStart(qint64 dayIndex) const { return days_.dayStart(dayIndex); }
    QString clock(qint64 minute) const { return days_.clockText(minute); }
    void log(const QString &line)
    {
        if (log_)
            log_->append(line);
    }

    // Loaded rows into the original and the working intervals; restWorking receives the working intervals with
    // the availability that only the crew and co-driver boxes turned into rest, when there is such (returns true).
    bool convertRows(const std::vector<IntervalRow> &rows, PreparedTimeline &timeline,
                     std::vector<Interval> &restWorking)
    {
        bool crewConverted = false;
        const bool y2015 = settings_.generation == Generation::Y2015;
        const AnalysisOptions &o = settings_.options;
        const bool availabilityAsRest = o.SpremnostOdmorUvijek || o.SpremnostOdmorPosada || o.SpremnostOdmorSuvozac;
        timeline.original.reserve(rows.size());
        timeline.working.reserve(rows.size());
        for (const IntervalRow &row : rows) {
            const qint64 k = dayOffset(row.DATUM, settings_);
            Interval interval{days_.fromClock(k, row.TOD, row.zone), days_.fromClock(k, row.TDO, row.zone), 0, row.SCP,
                              0};
            if (!row.TAKT) {
                // An interval without an activity cannot be placed on the timeline; it is left out, not fatal.
                if (log_)
                    log(now_ + kTab + QStringLiteral("Preskočen interval bez aktivnosti - ") + date(k)
                        + QStringLiteral("  ") + hourMinuteText(row.TOD) + u'-' + hourMinuteText(row.TDO));
                continue;
            }
            if (interval.end <= interval.start && row.TDO > row.TOD) {
                // Entered by hand in the hour the clock skipped when summer time began: no time passed in it.
                if (log_)
                    log(now_ + kTab + QStringLiteral("Preskočen interval u satu koji nije postojao (ljetno vrijeme) - ")
                        + date(k) + QStringLiteral("  ") + hourMinuteText(row.TOD) + u'-' + hourMinuteText(row.TDO));
                continue;
            }
            interval.activity = *row.TAKT;
            Interval original = interval;
            if (y2015)
                original.fifth = row.OUT ? 1 : 0;
            timeline.original.push_back(original);

            bool byCrewBox = false;
            if (interval.activity == Availability && availabilityAsRest) {
                bool crew = false, coDriver = false;
                DecodeCardStatus(row.SCP, crew, coDriver);
                if (o.SpremnostOdmorUvijek || (o.SpremnostOdmorPosada && crew)
                    || (o.SpremnostOdmorSuvozac && coDriver)) {
                    byCrewBox = !o.SpremnostOdmorUvijek;
                    interval.activity = Rest;
                    if (log_)
                        log(QStringLiteral("--- Spremnost --> Odmor    ") + days_.momentText(interval.start) + u'-'
                            + clock(interval.end) + QStringLiteral("  ") + QString::number(BoolToInt(crew)) + u' '
                            + QString::number(BoolToInt(coDriver)) + QStringLiteral("  scp=")
                            + QString::number(row.SCP));
                }
            }
            if (y2015 && o.ExcludeOUT && row.OUT)
                continue;
            if (byCrewBox && !crewConverted) {
                crewConverted = true;
                restWorking = timeline.working;
            }
            if (crewConverted) {
                Interval kept = interval;
                if (byCrewBox)
                    kept.activity = Availability;
                restWorking.push_back(kept);
            }
            timeline.working.push_back(interval);
        }
        // The rows come in the order of the local clock; the hour it repeats when summer time ends holds rows of
        // both passes, which real time puts one after the other.
        const auto byStart = [](const Interval &a, const Interval &b) { return a.start < b.start; };
        std::stable_sort(timeline.original.begin(), timeline.original.end(), byStart);
        std::stable_sort(timeline.working.begin(), timeline.working.end(), byStart);
        std::stable_sort(restWorking.begin(), restWorking.end(), byStart);
        return crewConverted;
    }

    // The working intervals into a timeline without holes, day by day, up to its end.
    void walkDays(const std::vector<Interval> &working, std::vector<Interval> &out)
    {
        out.reserve(working.size() * 2 + 16);
        auto addRest = [&](qint64 from, qint64 to) { out.push_back(Interval{from, to, Rest, CardNotInserted, 0}); };
        auto lastActivity = [&]() { return out.empty() ? 0 : out.back().activity; };

        qint64 p = -1; // day index of the previous interval
        qint64 e = 0;  // end of the previous interval
        const size_t count = working.size();
        for (size_t i = 0; i < count; ++i) {
            const Interval &w = working[i];
            const qint64 s = w.start, t = w.end;
            const qint64 d = days_.dayOf(s);

            // Short-rest rule: a rest under 15 minutes between two non-rest activities becomes other work.
            auto shortRestRule = [&](const char *label) {
                if (t - s >= 15 || w.activity != Rest) {
                    out.push_back(w);
                    return;
                }
                const int next = i + 1 < count ? working[i + 1].activity : -1;
                if (lastActivity() != Rest && next != Rest) {
                    out.push_back(Interval{s, t, OtherWork, w.status, 0});
                    if (log_)
                        log(QString::fromLatin1(label) + kTab + QStringLiteral("Odmor u ostali rad - ") + date(d)
                            + QStringLiteral("  ") + clock(s) + u'-' + clock(t));
                } else {
                    out.push_back(w);
                }
            };

            if (d == p + 1) {
                if (p != -1 && e < dayStart(p + 1)) {
                    addRest(e, dayStart(p + 1));
                    if (log_)
                        log(now_ + kTab + QStringLiteral("Odmor do kraja dana - ") + date(p) + QStringLiteral("  ")
                            + clock(e));
                }
                if (dayStart(d) < s) {
                    addRest(dayStart(d), s);
                    if (log_)
                        log(now_ + kTab + QStringLiteral("Odmor na početku dana - ") + date(d) + QStringLiteral("  ")
                            + clock(s));
                }
                shortRestRule("X1");
            } else if (d > p + 1) {
                if (p != -1 && e < dayStart(p + 1))
                    addRest(e, dayStart(p + 1));
                for (qint64 u = p + 1; u <= d - 1; ++u) {
                    if (u < 0)
                        continue;
                    addRest(dayStart(u), dayStart(u + 1));
                    if (log_)
                        log(now_ + kTab + QStringLiteral("Neevidentiran dan - cjelodnevni odmor - ") + date(u));
                }
                if (dayStart(d) < s)
                    addRest(dayStart(d), s);
                shortRestRule("X2");
            } else if (d == p && p != -1 && e < s) {
                // A hole inside the day: up to 15 minutes is availability, longer is rest. A short hole between
                // two rests (the card taken out for a minute) leaves the rest whole.
                if (s - e <= 15 && !(lastActivity() == Rest && w.activity == Rest)) {
                    out.push_back(Interval{e, s, Availability, w.status, 0});
                    if (log_)
                        log(now_ + kTab + QStringLiteral("Spremnost \"rupa\" - ") + date(d) + QStringLiteral("  ")
                            + clock(e) + u'-' + clock(s));
                } else {
                    out.push_back(Interval{e, s, Rest, w.status, 0});
                    if (log_)
                        log(QStringLiteral("XX") + QString(kTab) + QStringLiteral("Odmor \"rupa\" - ") + date(d)
                            + QStringLiteral("  ") + clock(e) + u'-' + clock(s));
                }
                out.push_back(w);
            } else {
                // Continues or overlaps the previous interval, or runs backwards: left as it is.
                shortRestRule("X3");
            }
            p = d;
            e = t;
        }

        // End fill: complete the day of the last interval; the 2015 run goes on to the horizon day.
        if (e < dayStart(p + 1))
            addRest(e, dayStart(p + 1));
        recordsEnd_ = std::max(e, dayStart(p + 1));
        lastRecordEnd_ = e;
        if (settings_.generation == Generation::Y2015 && dayStart(p + 1) < settings_.horizonMinute) {
            const qint64 lastDay = days_.dayOf(settings_.horizonMinute) - 1;
            for (qint64 u = p + 1; u <= lastDay; ++u) {
                if (u < 0)
                    continue;
                addRest(dayStart(u), dayStart(u + 1));
                if (log_)
                    log(now_ + kTab + QStringLiteral("Neevidentiran dan - cjelodnevni odmor - ") + date(u));
            }
        }
    }

    QString spanText(qint64 from, qint64 to) const
    {
        const qint64 ds = days_.dayOf(from), de = days_.dayOf(to);
        if (ds == de)
            return date(ds) + QStringLiteral("  ") + clock(from) + u'-' + clock(to);
        return date(ds) + u' ' + clock(from) + QStringLiteral(" - ") + date(de) + u' ' + clock(to);
    }

    // Following lines of one day with the same activity (and status) grow the first line
    // of the group and are removed; lines before the time base (2015) are removed too.
    void mergeAndRemove(std::vector<Interval> &intervals)
    {
        const bool scpGroup = settings_.options.SCPGroup;
        const QString group = scpGroup ? QStringLiteral("**SCP") : QString();
        // A flag, not only the negated start: a merged line starting at minute 0 would otherwise survive.
        std::vector<char> removed(intervals.size(), 0);
        const size_t count = intervals.size();
        for (size_t i = 0; i < count; ++i) {
            if (removed[i])
                continue;
            Interval &line = intervals[i];
            const qint64 s = line.start;
            if (s < 0 || days_.dayOf(s) != days_.dayOf(line.end))
                continue;
            bool merged = false;
            qint64 x = -1;
            for (size_t j = i + 1; j < count; ++j) {
                const Interval &next = intervals[j];
                if (days_.dayOf(next.start) != days_.dayOf(s))
                    break;
                const bool same = next.activity == line.activity && (scpGroup || next.status == line.status);
                if (!same)
                    break;
                x = next.end;
                merged = true;
                removed[j] = 1;
                if (log_)
                    log(now_ + kBackspace + QStringLiteral("Brisanje aktivnosti (grupirano") + group
                        + QStringLiteral(") - ") + spanText(next.start, next.end));
            }
            if (merged) {
                line.end = x;
                if (log_)
                    log(now_ + kBackspace + QStringLiteral("Grupirana aktivnost - ") + spanText(s, x));
            }
        }

        size_t kept = 0;
        for (size_t i = 0; i < count; ++i) {
            if (removed[i] || intervals[i].start < 0)
                continue;
            if (kept != i)
                intervals[kept] = intervals[i];
            ++kept;
        }
        intervals.resize(kept);
    }
};

} // namespace

PreparedTimeline PrepareTimeline(const std::vector<IntervalRow> &rows, const PreparationSettings &settings,
                                 QStringList *log)
{
    return Preparation(settings, log).run(rows);
}

} // namespace analysis
