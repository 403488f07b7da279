#pragma once
// Two records of one local day of a driver card (a stored day and a download's day), merged on the UTC time
// line so that no recorded minute is lost.
//
// A download knows a span of time: from its first record to the card's last change. The decoder carries the
// last activity on to the end of the last day, so the minutes after the last change look recorded but are
// not: they lie outside the span. Minutes without a line inside a span are known too (the card was out).
#include <QtGlobal>

#include <vector>

// One interval of a day. from/to are UTC minutes since day zero; the rest as stored (SATIUNOS).
struct MergeLine {
    qint64 from = 0, to = 0;
    int tod = 0, tdo = 0; // minutes of the local day
    int activity = 0;
    int scp = 0;
    int vehicleId = -1;
    int zone = -100;         // hours from UTC in force (-100 unreadable)
    double dt1 = 0, dt2 = 0; // local date-times (day numbers)
};

// What a download knows: [from, to) in UTC minutes; empty when to <= from.
struct KnownSpan {
    qint64 from = 0, to = 0;
    bool holds(qint64 minute) const { return minute >= from && minute < to; }
};

// The span a download's lines show: from its first line to the card's last change. A line's start counts
// unless it is a cut at local midnight; its end counts unless it lies at a local or UTC midnight (where the
// decoder ends every day, the last one included).
KnownSpan SpanOfLines(const std::vector<MergeLine> &lines);

enum class DayMergeKind {
    Identical, // the file adds nothing the stored day lacks and agrees where both know the day
    Completes, // the file knows minutes of the day the stored one does not: the day becomes their union
    Differs,   // both know the same minutes (or the stored day more) and the records differ
};

struct DayMerge {
    DayMergeKind kind = DayMergeKind::Identical;
    std::vector<MergeLine> lines; // the union: the file's lines within its span, the stored ones elsewhere
};

// Merges the file's day into the stored one.
DayMerge MergeDay(const std::vector<MergeLine> &stored, KnownSpan storedSpan, const std::vector<MergeLine> &file,
                  KnownSpan fileSpan);

// The line cut to [from, to) (UTC minutes), its local fields moved with it; from < to within the line.
MergeLine CutLine(const MergeLine &line, qint64 from, qint64 to);
