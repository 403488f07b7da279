// Merging a download's day with the stored records on the UTC time line.
#include "ddd/core/dayMerge.h"

#include <algorithm>

namespace {

constexpr qint64 kDay = 1440;

// Which line holds a minute: side 0 none, 1 stored, 2 the file's; index into that side's lines.
struct Owner {
    int side = 0, index = -1;
    bool operator==(const Owner &o) const { return side == o.side && index == o.index; }
};

bool sameActivity(const MergeLine *a, const MergeLine *b)
{
    if (!a || !b)
        return a == b;
    return a->activity == b->activity && a->scp == b->scp;
}

bool sameVehicle(const MergeLine *a, const MergeLine *b) { return !a || !b || a->vehicleId == b->vehicleId; }

// Whether the file's line, taken from minute m on, goes on with the stored piece written last: one line of the
// file holds both, with the same activity, card bits, vehicle and zone. A download that ended in the middle
// of an activity cut it there; the later download knows it as one record.
bool continuesStored(const std::vector<MergeLine> &out, const MergeLine &fileLine, qint64 m)
{
    if (out.empty())
        return false;
    const MergeLine &last = out.back();
    return last.storedDay != 0 && last.to == m && fileLine.from <= last.from && sameActivity(&last, &fileLine)
           && last.vehicleId == fileLine.vehicleId && last.zone == fileLine.zone;
}

// The line made longer to end at the UTC minute to, its local fields moved with it.
void extend(MergeLine &line, qint64 to)
{
    const qint64 more = to - line.to;
    line.to = to;
    line.tdo += int(more);
    line.dt2 += double(more) / kDay;
}

} // namespace

MergeLine CutLine(const MergeLine &line, qint64 from, qint64 to)
{
    MergeLine piece = line;
    const qint64 head = from - line.from, tail = line.to - to;
    piece.from = from;
    piece.to = to;
    piece.tod = line.tod + int(head);
    piece.tdo = line.tdo - int(tail);
    piece.dt1 = line.dt1 + double(head) / kDay;
    piece.dt2 = line.dt2 - double(tail) / kDay;
    if (head != 0)
        piece.km = piece.litres = 0;
    return piece;
}

KnownSpan SpanOfLines(const std::vector<MergeLine> &lines)
{
    std::vector<const MergeLine *> sorted;
    for (const MergeLine &l : lines)
        if (l.to > l.from)
            sorted.push_back(&l);
    if (sorted.empty())
        return KnownSpan{};
    std::sort(sorted.begin(), sorted.end(), [](const MergeLine *a, const MergeLine *b) { return a->from < b->from; });
    // The last record: the run of lines of one activity that the program may have cut.
    qint64 lastStart = sorted.front()->from, lastEnd = sorted.front()->to;
    const MergeLine *last = sorted.front();
    for (const MergeLine *l : sorted) {
        if (l != sorted.front() && !(l->from == lastEnd && sameActivity(l, last)))
            lastStart = l->from;
        lastEnd = std::max(lastEnd, l->to);
        last = l;
    }
    const bool endsAtMidnight = lastEnd % kDay == 0 || last->tdo >= kDay;
    KnownSpan span{sorted.front()->from, endsAtMidnight ? lastStart : lastEnd};
    if (span.to <= span.from)
        return KnownSpan{};
    return span;
}

DayMerge MergeDay(const std::vector<MergeLine> &stored, const std::vector<KnownSpan> &storedKnown, qint64 storedReach,
                  const std::vector<MergeLine> &file, KnownSpan fileSpan, KnownSpan window)
{
    DayMerge merge;
    const qint64 length = window.to - window.from;
    if (length <= 0)
        return merge;
    const auto at = [&](qint64 minute) { return size_t(minute - window.from); };
    std::vector<int> storedAt(size_t(length), -1), fileAt(size_t(length), -1);
    const auto place = [&](const std::vector<MergeLine> &lines, std::vector<int> &where) {
        for (size_t i = 0; i < lines.size(); ++i)
            for (qint64 m = std::max(lines[i].from, window.from); m < std::min(lines[i].to, window.to); ++m)
                if (where[at(m)] < 0)
                    where[at(m)] = int(i);
    };
    place(stored, storedAt);
    place(file, fileAt);

    // Where neither download knows the day, each may carry its last activity on: the one whose records reach
    // further is taken there, so that the order of two imports does not change what is stored.
    const bool fileReachesFurther = fileSpan.to > fileSpan.from && fileSpan.to > storedReach;

    std::vector<Owner> kept(static_cast<size_t>(length)), replaced(static_cast<size_t>(length));
    bool vehicleDiffers = false;
    for (qint64 m = window.from; m < window.to; ++m) {
        const int si = storedAt[at(m)], fi = fileAt[at(m)];
        const MergeLine *s = si >= 0 ? &stored[size_t(si)] : nullptr;
        const MergeLine *f = fi >= 0 ? &file[size_t(fi)] : nullptr;
        const bool storedKnows =
            std::any_of(storedKnown.begin(), storedKnown.end(), [&](const KnownSpan &span) { return span.holds(m); });
        const bool fileKnows = fileSpan.holds(m);
        const bool fileCarries = !storedKnows && !fileKnows && fileReachesFurther && m >= fileSpan.to;
        if (storedKnows && fileKnows) {
            if (!sameActivity(s, f))
                merge.difference = DayDifference::Activities;
            else if (!sameVehicle(s, f))
                vehicleDiffers = true;
        } else if ((fileKnows || fileCarries) && !(sameActivity(s, f) && (!s || s->vehicleId == f->vehicleId))) {
            merge.adds = true;
        }
        const Owner fromStored{si >= 0 ? 1 : 0, si}, fromFile{fi >= 0 ? 2 : 0, fi};
        kept[at(m)] = !storedKnows && (fileKnows || fileCarries) ? fromFile : fromStored;
        replaced[at(m)] = fileKnows || fileCarries ? fromFile : fromStored;
    }
    if (merge.difference == DayDifference::None && vehicleDiffers)
        merge.difference = DayDifference::VehicleOnly;

    // The lines of the minutes' owners; false when a typed value of a stored line finds no line to go with.
    const auto build = [&](const std::vector<Owner> &owners, std::vector<MergeLine> &out) {
        for (qint64 m = window.from; m < window.to;) {
            const Owner owner = owners[at(m)];
            qint64 end = m + 1;
            while (end < window.to && owners[at(end)] == owner)
                ++end;
            if (owner.side != 0) {
                const MergeLine &line = (owner.side == 1 ? stored : file)[size_t(owner.index)];
                MergeLine piece = CutLine(line, m, end);
                if (owner.side == 2)
                    piece.km = piece.litres = 0;
                if (owner.side == 2 && continuesStored(out, line, m))
                    extend(out.back(), end); // one record of the card: the stored download ended in it
                else
                    out.push_back(piece);
            }
            m = end;
        }
        bool allPlaced = true;
        for (const MergeLine &line : stored) {
            if ((line.km == 0 && line.litres == 0) || !window.holds(line.from))
                continue;
            const auto own = std::find_if(out.begin(), out.end(), [&](const MergeLine &l) {
                return l.storedDay == line.storedDay && l.from == line.from && l.activity == line.activity
                       && (l.km != 0 || l.litres != 0);
            });
            if (own != out.end())
                continue;
            const auto home = std::find_if(out.begin(), out.end(), [&](const MergeLine &l) {
                return l.from <= line.from && line.from < l.to && l.activity == line.activity;
            });
            if (home == out.end()) {
                allPlaced = false;
                continue;
            }
            home->km += line.km;
            home->litres += line.litres;
        }
        return allPlaced;
    };
    if (!build(kept, merge.kept) && merge.difference != DayDifference::Activities)
        merge.difference = DayDifference::Activities;
    build(replaced, merge.replaced);

    if (merge.kept.empty()) {
        merge.difference = DayDifference::None;
        merge.adds = false;
    }
    merge.kind = merge.difference != DayDifference::None ? DayMergeKind::Differs
                 : merge.adds                            ? DayMergeKind::Completes
                                                         : DayMergeKind::Identical;
    return merge;
}

std::vector<MergeLine> LinesOutside(const std::vector<MergeLine> &lines, const std::vector<KnownSpan> &spans)
{
    std::vector<MergeLine> out;
    for (const MergeLine &line : lines) {
        std::vector<std::pair<qint64, qint64>> pieces{{line.from, line.to}};
        for (const KnownSpan &span : spans) {
            std::vector<std::pair<qint64, qint64>> rest;
            for (const auto &[from, to] : pieces) {
                if (span.to <= from || span.from >= to || span.to <= span.from) {
                    rest.emplace_back(from, to);
                    continue;
                }
                if (from < span.from)
                    rest.emplace_back(from, span.from);
                if (span.to < to)
                    rest.emplace_back(span.to, to);
            }
            pieces.swap(rest);
        }
        for (const auto &[from, to] : pieces)
            out.push_back(CutLine(line, from, to));
    }
    std::sort(out.begin(), out.end(), [](const MergeLine &a, const MergeLine &b) { return a.from < b.from; });
    return out;
}
