#include "analysis/core/timelinePreparation.h"

#include "analysis/core/minuteArithmetic.h"
#include "shell/core/commonFunctions.h"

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
        return qint64(std::nearbyint(datum - double(settings.baseDay)));
    return qint64(wholeDay(datum)) - settings.baseDay;
}

class Preparation {
public:
    Preparation(const PreparationSettings &settings, QStringList *log)
        : settings_(settings), log_(settings.flag ? log : nullptr), now_(log_ ? nowText() : QString())
    {
    }

    PreparedTimeline run(const std::vector<IntervalRow> &rows)
    {
        PreparedTimeline timeline;
        convertRows(rows, timeline);
        walkDays(timeline.working, timeline.intervals);
        if (!timeline.working.empty())
            timeline.recordsEnd = recordsEnd_;
        mergeAndRemove(timeline.intervals);
        return timeline;
    }

private:
    const PreparationSettings &settings_;
    QStringList *log_;
    // The time written in front of log lines; the preparation takes milliseconds, so it is read once.
    const QString now_;
    qint64 recordsEnd_ = -1;

    QString date(qint64 dayIndex) const { return dayText(settings_.baseDay + dayIndex); }
    void log(const QString &line)
    {
        if (log_)
            log_->append(line);
    }

    // Loaded rows into the original and the working intervals.
    void convertRows(const std::vector<IntervalRow> &rows, PreparedTimeline &timeline)
    {
        const bool y2015 = settings_.generation == Generation::Y2015;
        const AnalysisOptions &o = settings_.options;
        const bool availabilityAsRest = o.SpremnostOdmorUvijek || o.SpremnostOdmorPosada || o.SpremnostOdmorSuvozac;
        timeline.original.reserve(rows.size());
        timeline.working.reserve(rows.size());
        for (const IntervalRow &row : rows) {
            const qint64 k = dayOffset(row.DATUM, settings_);
            Interval interval{row.TOD + k * kMinutesPerDay, row.TDO + k * kMinutesPerDay, 0, row.SCP, 0};
            if (!row.TAKT) {
                // An interval without an activity cannot be placed on the timeline; it is left out, not fatal.
                if (log_) {
                    const qint64 d = dayOfMinute(interval.start);
                    log(now_ + kTab + QStringLiteral("Preskočen interval bez aktivnosti - ") + date(d)
                        + QStringLiteral("  ") + hourMinuteText(interval.start) + u'-' + hourMinuteText(interval.end));
                }
                continue;
            }
            interval.activity = *row.TAKT;
            Interval original = interval;
            if (y2015)
                original.fifth = row.OUT ? 1 : 0;
            timeline.original.push_back(original);

            if (interval.activity == Availability && availabilityAsRest) {
                bool crew = false, coDriver = false;
                DecodeCardStatus(row.SCP, crew, coDriver);
                if (o.SpremnostOdmorUvijek || (o.SpremnostOdmorPosada && crew)
                    || (o.SpremnostOdmorSuvozac && coDriver)) {
                    interval.activity = Rest;
                    if (log_)
                        log(QStringLiteral("--- Spremnost --> Odmor    ")
                            + momentText(settings_.baseDay, interval.start) + u'-' + hourMinuteText(interval.end)
                            + QStringLiteral("  ") + QString::number(BoolToInt(crew)) + u' '
                            + QString::number(BoolToInt(coDriver)) + QStringLiteral("  scp=")
                            + QString::number(row.SCP));
                }
            }
            if (y2015 && o.ExcludeOUT && row.OUT)
                continue;
            timeline.working.push_back(interval);
        }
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
            const qint64 d = dayOfMinute(s);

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
                            + QStringLiteral("  ") + hourMinuteText(s - d * kMinutesPerDay) + u'-'
                            + hourMinuteText(t - d * kMinutesPerDay));
                } else {
                    out.push_back(w);
                }
            };

            if (d == p + 1) {
                if (p != -1 && e < (p + 1) * kMinutesPerDay) {
                    addRest(e, (p + 1) * kMinutesPerDay);
                    if (log_)
                        log(now_ + kTab + QStringLiteral("Odmor do kraja dana - ") + date(p) + QStringLiteral("  ")
                            + hourMinuteText(e - p * kMinutesPerDay));
                }
                if (d * kMinutesPerDay < s) {
                    addRest(d * kMinutesPerDay, s);
                    if (log_)
                        log(now_ + kTab + QStringLiteral("Odmor na početku dana - ") + date(d) + QStringLiteral("  ")
                            + hourMinuteText(s - d * kMinutesPerDay));
                }
                shortRestRule("X1");
            } else if (d > p + 1) {
                if (p != -1 && e < (p + 1) * kMinutesPerDay)
                    addRest(e, (p + 1) * kMinutesPerDay);
                for (qint64 u = p + 1; u <= d - 1; ++u) {
                    if (u < 0)
                        continue;
                    addRest(u * kMinutesPerDay, u * kMinutesPerDay + kMinutesPerDay);
                    if (log_)
                        log(now_ + kTab + QStringLiteral("Neevidentiran dan - cjelodnevni odmor - ") + date(u));
                }
                if (d * kMinutesPerDay < s)
                    addRest(d * kMinutesPerDay, s);
                shortRestRule("X2");
            } else if (d == p && p != -1 && e < s) {
                // A hole inside the day: up to 15 minutes is availability, longer is rest.
                if (s - e <= 15) {
                    out.push_back(Interval{e, s, Availability, w.status, 0});
                    if (log_)
                        log(now_ + kTab + QStringLiteral("Spremnost \"rupa\" - ") + date(d) + QStringLiteral("  ")
                            + hourMinuteText(e - d * kMinutesPerDay) + u'-' + hourMinuteText(s - d * kMinutesPerDay));
                } else {
                    out.push_back(Interval{e, s, Rest, w.status, 0});
                    if (log_)
                        log(QStringLiteral("XX") + QString(kTab) + QStringLiteral("Odmor \"rupa\" - ") + date(d)
                            + QStringLiteral("  ") + hourMinuteText(e - d * kMinutesPerDay) + u'-'
                            + hourMinuteText(s - d * kMinutesPerDay));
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
        if (e < (p + 1) * kMinutesPerDay)
            addRest(e, (p + 1) * kMinutesPerDay);
        recordsEnd_ = std::max(e, (p + 1) * kMinutesPerDay);
        if (settings_.generation == Generation::Y2015 && (p + 1) * kMinutesPerDay < settings_.horizonMinute) {
            const qint64 lastDay = settings_.horizonMinute / kMinutesPerDay - 1;
            for (qint64 u = p + 1; u <= lastDay; ++u) {
                if (u < 0)
                    continue;
                addRest(u * kMinutesPerDay, u * kMinutesPerDay + kMinutesPerDay);
                if (log_)
                    log(now_ + kTab + QStringLiteral("Neevidentiran dan - cjelodnevni odmor - ") + date(u));
            }
        }
    }

    QString spanText(qint64 from, qint64 to) const
    {
        const qint64 ds = dayOfMinute(from), de = dayOfMinute(to);
        if (ds == de)
            return date(ds) + QStringLiteral("  ") + hourMinuteText(from - ds * kMinutesPerDay) + u'-'
                   + hourMinuteText(to - de * kMinutesPerDay);
        return date(ds) + u' ' + hourMinuteText(from - ds * kMinutesPerDay) + QStringLiteral(" - ") + date(de) + u' '
               + hourMinuteText(to - de * kMinutesPerDay);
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
            if (s < 0 || dayOfMinute(s) != dayOfMinute(line.end))
                continue;
            bool merged = false;
            qint64 x = -1;
            for (size_t j = i + 1; j < count; ++j) {
                const Interval &next = intervals[j];
                if (dayOfMinute(next.start) != dayOfMinute(s))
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
