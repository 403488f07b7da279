// Merging a download's day into the stored one on the UTC time line.
#include "ddd/core/dayMerge.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

constexpr qint64 kDay = 1440;

// The day's lines in time order, runs of one record (activity, card bits, vehicle) joined, as a reader
// would see them: cuts at local midnight or in the repeated hour make no difference.
std::vector<std::tuple<qint64, qint64, int, int, int>> records(std::vector<MergeLine> lines)
{
    std::sort(lines.begin(), lines.end(), [](const MergeLine &a, const MergeLine &b) { return a.from < b.from; });
    std::vector<std::tuple<qint64, qint64, int, int, int>> out;
    for (const MergeLine &l : lines) {
        if (l.to <= l.from)
            continue;
        if (!out.empty()) {
            auto &[from, to, activity, scp, vehicle] = out.back();
            if (to == l.from && activity == l.activity && scp == l.scp && vehicle == l.vehicleId) {
                to = l.to;
                continue;
            }
        }
        out.emplace_back(l.from, l.to, l.activity, l.scp, l.vehicleId);
    }
    return out;
}

bool overlaps(qint64 from, qint64 to, qint64 spanFrom, qint64 spanTo)
{
    return std::max(from, spanFrom) < std::min(to, spanTo);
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
    return piece;
}

KnownSpan SpanOfLines(const std::vector<MergeLine> &lines)
{
    KnownSpan span{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    for (const MergeLine &l : lines) {
        span.from = std::min(span.from, l.from);
        if (l.tod > 0)
            span.to = std::max(span.to, l.from);
        if (l.tdo < kDay && l.to % kDay != 0)
            span.to = std::max(span.to, l.to);
    }
    if (span.to <= span.from)
        return KnownSpan{};
    return span;
}

DayMerge MergeDay(const std::vector<MergeLine> &stored, KnownSpan storedSpan, const std::vector<MergeLine> &file,
                  KnownSpan fileSpan)
{
    DayMerge merge;
    const bool fileKnows = fileSpan.to > fileSpan.from;
    for (const MergeLine &l : file) {
        const qint64 from = std::max(l.from, fileSpan.from), to = std::min(l.to, fileSpan.to);
        if (fileKnows && from < to)
            merge.lines.push_back(CutLine(l, from, to));
    }
    for (const MergeLine &l : stored) {
        if (!fileKnows || !overlaps(l.from, l.to, fileSpan.from, fileSpan.to)) {
            merge.lines.push_back(l);
            continue;
        }
        if (l.from < fileSpan.from)
            merge.lines.push_back(CutLine(l, l.from, fileSpan.from));
        if (l.to > fileSpan.to)
            merge.lines.push_back(CutLine(l, fileSpan.to, l.to));
    }
    std::sort(merge.lines.begin(), merge.lines.end(),
              [](const MergeLine &a, const MergeLine &b) { return a.from < b.from; });

    // A merge that leaves no line (the file knows the card was out where the stored day holds only what its
    // download carried on to midnight) keeps the stored day rather than a day without records.
    if (merge.lines.empty() || records(merge.lines) == records(stored)) {
        merge.kind = DayMergeKind::Identical;
        return merge;
    }
    // Does the file know minutes of the day (where either has a line) that the stored day's download did not?
    bool fileAdds = false;
    const bool storedKnows = storedSpan.to > storedSpan.from;
    const auto addsIn = [&](const MergeLine &l) {
        if (!fileKnows)
            return false;
        if (!storedKnows)
            return overlaps(l.from, l.to, fileSpan.from, fileSpan.to);
        return overlaps(l.from, l.to, fileSpan.from, std::min(fileSpan.to, storedSpan.from))
               || overlaps(l.from, l.to, std::max(fileSpan.from, storedSpan.to), fileSpan.to);
    };
    for (const MergeLine &l : file)
        fileAdds = fileAdds || addsIn(l);
    for (const MergeLine &l : stored)
        fileAdds = fileAdds || addsIn(l);
    merge.kind = fileAdds ? DayMergeKind::Completes : DayMergeKind::Differs;
    return merge;
}
