// The import's rule over typed days: which day keeps, takes or merges what, in which clock.
#include "ddd/core/cardDayPlan.h"

#include "dayrecords/core/chartRows.h"
#include "dayrecords/core/dayAggregates.h"
#include "platform/text/dayNumber.h"
#include "shell/core/commonFunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

constexpr qint64 kDay = 1440;

qint64 minutesOf(double days)
{
    const qint64 seconds = std::llround(days * 86400.0);
    return seconds >= 0 ? seconds / 60 : -((-seconds + 59) / 60);
}

qint64 floorDiv(qint64 a, qint64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Summer time at a UTC minute (it begins and ends at 01:00 UTC), the last year asked kept.
class Summer {
public:
    bool at(qint64 minute)
    {
        const int day = int(floorDiv(minute, kDay));
        if (day < yearStart_ || day >= nextYear_) {
            double start = 0, end = 0;
            IsSummerTime(start, end, day);
            start_ = std::llround(start * kDay);
            end_ = std::llround(end * kDay);
            const int year = text::dateOfDay(day).year();
            yearStart_ = text::dayNumber(QDate(year, 1, 1));
            nextYear_ = text::dayNumber(QDate(year + 1, 1, 1));
        }
        return minute >= start_ && minute < end_;
    }

private:
    qint64 start_ = 0, end_ = 0;
    int yearStart_ = 1, nextYear_ = 0;
};

bool readableZone(int zone) { return zone >= -13 && zone <= 15; }

// The zone setting a stored day was written under: the offset of its last readable line without summer time.
int baseZoneOf(const PlanStoredDay &day, int fallback, Summer &summer)
{
    for (auto it = day.lines.rbegin(); it != day.lines.rend(); ++it)
        if (readableZone(it->zone) && it->to > it->from)
            return it->zone - (summer.at(it->from) ? 1 : 0);
    return fallback;
}

// The UTC minutes a stored day holds: from its midnight in the clock of its first line to its end in the clock of
// its last line's zone setting (the day's own summer-time change taken, also where its lines end before it), and
// every line of it.
KnownSpan ownWindow(const PlanStoredDay &day, int base, Summer &summer)
{
    KnownSpan window{LocalMidnightUtc(day.day, base), LocalMidnightUtc(day.day + 1, base)};
    const MergeLine *first = nullptr, *last = nullptr;
    for (const MergeLine &l : day.lines) {
        if (!readableZone(l.zone) || l.to <= l.from)
            continue;
        if (!first || l.from < first->from)
            first = &l;
        if (!last || l.to > last->to)
            last = &l;
    }
    if (first)
        window.from = LocalMidnightUtc(day.day, first->zone - (summer.at(first->from) ? 1 : 0));
    if (last)
        window.to = LocalMidnightUtc(day.day + 1, last->zone - (summer.at(last->from) ? 1 : 0));
    for (const MergeLine &l : day.lines)
        if (l.to > l.from) {
            window.from = std::min(window.from, l.from);
            window.to = std::max(window.to, l.to);
        }
    return window;
}

std::vector<MergeLine> within(const std::vector<MergeLine> &lines, KnownSpan span)
{
    std::vector<MergeLine> out;
    for (const MergeLine &l : lines)
        if (l.from < span.to && l.to > span.from)
            out.push_back(CutLine(l, std::max(l.from, span.from), std::min(l.to, span.to)));
    return out;
}

void byStart(std::vector<MergeLine> &lines)
{
    std::stable_sort(lines.begin(), lines.end(),
                     [](const MergeLine &a, const MergeLine &b) { return a.from < b.from; });
}

// The line told in the day's clock: its date, minutes of the day and offset from the UTC minutes.
MergeLine told(const MergeLine &line, qint64 from, qint64 to, int day, int offset)
{
    MergeLine piece = CutLine(line, from, to);
    const qint64 localFrom = from + offset * 60, localTo = to + offset * 60;
    piece.zone = offset;
    piece.tod = int(localFrom - qint64(day) * kDay);
    piece.tdo = int(localTo - qint64(day) * kDay);
    piece.dt1 = double(localFrom) / kDay;
    piece.dt2 = double(localTo) / kDay;
    return piece;
}

// Lines that go on one with another (the same activity, card bits, vehicle and offset, neither holding typed km or
// litres) are one line where a stored line meets another or the file's: a drive merged from two downloads is one
// line whatever cut of the earlier one split it. The file's own lines stay as a single import writes them, and so
// do the lines of a day edited by hand: a retyped line is no record of the card to go on with.
std::vector<MergeLine> joined(std::vector<MergeLine> lines)
{
    byStart(lines);
    std::vector<MergeLine> out;
    for (const MergeLine &l : lines) {
        if (!out.empty()) {
            MergeLine &last = out.back();
            if (last.to == l.from && last.tdo == l.tod && !last.handEdited && !l.handEdited
                && last.activity == l.activity && last.scp == l.scp && last.vehicleId == l.vehicleId
                && last.zone == l.zone && l.km == 0 && l.litres == 0 && last.km == 0 && last.litres == 0
                && (last.storedDay != 0 || l.storedDay != 0)) {
                last.to = l.to;
                last.tdo = l.tdo;
                last.dt2 = l.dt2;
                continue;
            }
        }
        out.push_back(l);
    }
    return out;
}

} // namespace

qint64 LocalMidnightUtc(int day, int zone)
{
    double summerStart = 0, summerEnd = 0;
    IsSummerTime(summerStart, summerEnd, day);
    const qint64 winter = qint64(day) * kDay - zone * 60, summer = winter - 60;
    return summer >= std::llround(summerStart * kDay) && summer < std::llround(summerEnd * kDay) ? summer : winter;
}

MergeLine MergeLineAt(int tod, int tdo, int activity, int scp, int vehicleId, double dt1, double dt2, int zone,
                      int fallbackZone)
{
    MergeLine l;
    const int hours = readableZone(zone) ? zone : fallbackZone;
    l.from = minutesOf(dt1) - hours * 60;
    l.to = minutesOf(dt2) - hours * 60;
    l.tod = tod;
    l.tdo = tdo;
    l.activity = activity;
    l.scp = scp;
    l.vehicleId = vehicleId;
    l.zone = zone;
    l.dt1 = dt1;
    l.dt2 = dt2;
    return l;
}

std::vector<MergeLine> MergeLinesOf(const LocalDay &day, int zone, const QHash<QString, int> &vehicleIds)
{
    std::vector<MergeLine> lines;
    lines.reserve(day.intervals.size());
    for (const LocalInterval &l : day.intervals)
        lines.push_back(MergeLineAt(l.from, l.to, l.activity, CardIntervalFlags(l.coDriver, l.crew, l.cardOut),
                                    vehicleIds.value(l.registration, -1), l.start, l.end, l.zone, zone));
    return lines;
}

DaySumColumns SumsOfLines(const std::vector<MergeLine> &lines, int nightFrom, int nightTo)
{
    DaySums sums;
    for (const MergeLine &l : lines)
        sums.add(l.activity, l.tod, l.tdo, nightFrom, nightTo);
    return {sums.activity[0], sums.activity[1], sums.activity[2],  sums.activity[3],
            sums.nightWork,   sums.nightTotal,  sums.nightDriving, sums.nightOtherWork};
}

const PlannedDay *CardDayPlan::find(int day) const
{
    for (const PlannedDay &d : days)
        if (d.day == day)
            return &d;
    return nullptr;
}

bool CardDayPlan::writesAny() const
{
    return std::any_of(days.begin(), days.end(), [](const PlannedDay &d) { return d.written(); });
}

CardDayPlan PlanCardDays(const CardDayPlanInput &in, const QList<int> *ticked)
{
    CardDayPlan plan;
    if (in.file.empty())
        return plan;
    Summer summer;

    std::map<int, const PlanStoredDay *> storedOn;
    std::map<int, int> baseOf;      // by date
    std::map<int, KnownSpan> ownOf; // by date
    for (const PlanStoredDay &day : in.stored)
        if (!storedOn.count(day.day)) {
            storedOn[day.day] = &day;
            baseOf[day.day] = baseZoneOf(day, in.zone, summer);
            ownOf[day.day] = ownWindow(day, baseOf[day.day], summer);
        }
    int lo = in.file.front().day, hi = in.file.back().day;
    if (!storedOn.empty()) {
        lo = std::min(lo, storedOn.begin()->first);
        hi = std::max(hi, storedOn.rbegin()->first);
    }
    --lo;
    ++hi;

    // Where each day begins: between two stored days where the one's clock ends and the other's begins, whichever
    // lies between their lines; else where the stored day begins or the stored day before it ends; else at the
    // file's midnight. So the days cover the time line without a gap or a minute twice.
    const auto linesSpan = [](const PlanStoredDay &day) {
        KnownSpan span{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
        for (const MergeLine &l : day.lines)
            if (l.to > l.from) {
                span.from = std::min(span.from, l.from);
                span.to = std::max(span.to, l.to);
            }
        return span;
    };
    std::map<int, qint64> start;
    for (int k = lo; k <= hi + 1; ++k) {
        qint64 b = LocalMidnightUtc(k, in.zone);
        const bool here = storedOn.count(k) != 0, before = storedOn.count(k - 1) != 0;
        if (here && before) {
            const qint64 low = std::min(linesSpan(*storedOn[k - 1]).to, ownOf[k - 1].to);
            const qint64 high = std::max(linesSpan(*storedOn[k]).from, ownOf[k].from);
            const auto between = [&](qint64 v) { return v >= low && v <= high; };
            b = between(ownOf[k - 1].to) ? ownOf[k - 1].to : between(ownOf[k].from) ? ownOf[k].from : ownOf[k].from;
        } else if (here) {
            b = ownOf[k].from;
        } else if (before) {
            b = ownOf[k - 1].to;
        }
        if (k > lo)
            b = std::max(b, start[k - 1]);
        start[k] = b;
    }

    std::vector<MergeLine> fileAll;
    for (const PlanFileDay &day : in.file)
        fileAll.insert(fileAll.end(), day.lines.begin(), day.lines.end());
    byStart(fileAll);
    const KnownSpan fileSpan = SpanOfLines(fileAll);
    std::map<int, double> fileKm;
    for (const PlanFileDay &day : in.file)
        fileKm[day.day] = day.km;

    // The stored pieces that lie beyond their own day's hours (only a day stored before the days kept one clock
    // each has them): their day and the day holding them are written again.
    std::set<int> moving;
    for (const auto &[day, stored] : storedOn) {
        const KnownSpan own{start[day], start[day + 1]};
        for (const MergeLine &l : stored->lines)
            if (l.to > l.from && (l.from < own.from || l.to > own.to)) {
                moving.insert(day);
                for (int k = lo; k <= hi; ++k)
                    if (l.from < start[k + 1] && l.to > start[k])
                        moving.insert(k);
            }
    }

    const auto isTicked = [&](int day) { return ticked && ticked->contains(day); };
    for (int k = lo; k <= hi; ++k) {
        const KnownSpan window{start[k], start[k + 1]};
        if (window.to <= window.from)
            continue;
        const auto storedIt = storedOn.find(k);
        const PlanStoredDay *own = storedIt == storedOn.end() ? nullptr : storedIt->second;
        std::vector<MergeLine> storedHere;
        std::vector<KnownSpan> storedKnown;
        qint64 storedReach = std::numeric_limits<qint64>::min();
        // A stored day's lines lie near its date: the days two dates away at most are read.
        for (auto it = storedOn.lower_bound(k - 2); it != storedOn.end() && it->first <= k + 2; ++it) {
            const auto &[day, stored] = *it;
            std::vector<MergeLine> pieces = within(stored->lines, window);
            for (MergeLine &piece : pieces)
                piece.handEdited = stored->editedByHand();
            storedHere.insert(storedHere.end(), pieces.begin(), pieces.end());
            const KnownSpan ownSpan{start[day], start[day + 1]}; // what its download knows, only within its hours
            if (ownSpan.to <= window.from || ownSpan.from >= window.to)
                continue;
            const auto entry = in.entrySpans.find(stored->entry);
            const KnownSpan entrySpan = entry == in.entrySpans.end() ? KnownSpan{} : entry->second;
            if (entrySpan.to > entrySpan.from)
                storedReach = std::max(storedReach, entrySpan.to);
            const KnownSpan known{std::max({entrySpan.from, ownSpan.from, window.from}),
                                  std::min({entrySpan.to, ownSpan.to, window.to})};
            if (known.to > known.from)
                storedKnown.push_back(known);
            // A day edited by hand is known wherever its lines reach: the user vouched for them, a download's
            // tail included.
            if (stored->editedByHand()) {
                const KnownSpan lines = linesSpan(*stored);
                const KnownSpan vouched{std::max({lines.from, ownSpan.from, window.from}),
                                        std::min({lines.to, ownSpan.to, window.to})};
                if (vouched.to > vouched.from)
                    storedKnown.push_back(vouched);
            }
        }
        byStart(storedHere);
        const std::vector<MergeLine> fileHere = within(fileAll, window);

        PlannedDay planned;
        planned.day = k;
        planned.window = window;
        planned.storedIdd = own ? own->idd : 0;
        planned.storedEntry = own ? own->entry : 0;
        planned.otherClock = own && baseOf[k] != in.zone;
        planned.clockZone = own ? baseOf[k] : in.zone;
        planned.nightFrom = own ? own->nightFrom : in.nightFrom;
        planned.nightTo = own ? own->nightTo : in.nightTo;
        std::vector<MergeLine> lines;
        if (!own && storedHere.empty() && storedKnown.empty()) {
            if (fileHere.empty())
                continue;
            planned.action = DayAction::New;
            lines = fileHere;
            planned.km = fileKm.count(k) ? fileKm[k] : 0;
        } else {
            const DayMerge merge = MergeDay(storedHere, storedKnown, storedReach, fileHere, fileSpan, window);
            planned.km = std::max(fileKm.count(k) ? fileKm[k] : 0.0, own ? own->km : 0.0);
            if (merge.kind == DayMergeKind::Completes) {
                planned.action = DayAction::Complete;
                lines = merge.kept;
            } else if (merge.kind == DayMergeKind::Differs) {
                planned.differs = true;
                planned.vehicleOnly = merge.difference == DayDifference::VehicleOnly;
                const bool whole = k + 1 <= in.lastRecord;
                const bool keptByOption = in.fromLastStored && whole;
                const bool tickedByOption = in.replaceLastDay && !whole;
                planned.offered = !keptByOption;
                if (planned.offered && !tickedByOption)
                    plan.mustAsk = true;
                planned.ticked = planned.offered && (ticked ? isTicked(k) : tickedByOption);
                if (planned.ticked) {
                    planned.action = DayAction::Replace;
                    lines = merge.replaced;
                } else if (merge.adds) {
                    planned.action = DayAction::KeepAdding;
                    lines = merge.kept;
                } else {
                    lines = merge.kept;
                }
            } else {
                lines = merge.kept;
            }
            if (planned.action == DayAction::Keep && moving.count(k))
                planned.action = DayAction::Move;
            if (!own && planned.action == DayAction::Keep && !lines.empty())
                planned.action = DayAction::Move; // pieces of another stored day only this day's hours hold
        }
        if (!planned.written()) {
            plan.days.push_back(planned);
            continue;
        }

        // The day's clock: its stored day's, or the file's where none was; where that would put a minute before
        // the day's midnight or after its end, the clock of the day it meets there.
        const int base = own ? baseOf[k] : in.zone;
        const int startOffset = int((qint64(k) * kDay - window.from) / 60);
        const int endOffset = int((qint64(k + 1) * kDay - window.to) / 60);
        const auto offsetAt = [&](qint64 m) {
            const int preferred = base + (summer.at(m) ? 1 : 0);
            const qint64 local = m + preferred * 60 - qint64(k) * kDay;
            return local < 0 ? startOffset : local >= kDay ? endOffset : preferred;
        };
        // A day of the file's own hours holds the file's lines as the import told them.
        const bool filesHours =
            !own && window.from == LocalMidnightUtc(k, in.zone) && window.to == LocalMidnightUtc(k + 1, in.zone);
        std::vector<MergeLine> inClock;
        for (const MergeLine &l : lines) {
            if (filesHours && l.storedDay == 0) {
                inClock.push_back(l);
                continue;
            }
            if (own && l.storedDay == own->idd && readableZone(l.zone)
                && l.tod == l.from + l.zone * 60 - qint64(k) * kDay && l.tod >= 0 && l.tdo <= kDay) {
                inClock.push_back(l); // a line of the day's own stays as it was told
                continue;
            }
            qint64 from = l.from;
            int offset = offsetAt(from);
            for (qint64 m = l.from + 1; m <= l.to; ++m) {
                const int next = m < l.to ? offsetAt(m) : offset + 1000;
                if (next != offset) {
                    inClock.push_back(told(l, from, m, k, offset));
                    from = m;
                    offset = next;
                }
            }
        }
        planned.lines = joined(inClock);
        planned.sums = SumsOfLines(planned.lines, planned.nightFrom, planned.nightTo);
        planned.originals = planned.sums;
        if (own && own->editedByHand() && planned.action != DayAction::Replace) {
            const DaySumColumns before = SumsOfLines(own->lines, planned.nightFrom, planned.nightTo);
            for (size_t i = 0; i < planned.originals.size(); ++i)
                planned.originals[i] = std::max(0, own->originals[i] + planned.sums[i] - before[i]);
        }
        planned.zone = planned.lines.empty() ? base : planned.lines.back().zone;
        planned.zoneAtStart = startOffset;
        planned.zoneAtEnd = endOffset;
        planned.settingAtStart = startOffset - (summer.at(window.from) ? 1 : 0);
        planned.settingAtEnd = endOffset - (summer.at(window.to - 1) ? 1 : 0);
        planned.meetsOtherClock = !own && !filesHours;
        plan.days.push_back(planned);
    }
    return plan;
}
