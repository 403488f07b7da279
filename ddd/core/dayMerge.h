#pragma once
// The stored records and a download's records of one local day of a driver card, merged on the UTC time line
// so that no recorded minute is lost or counted twice, whatever the time zone either was imported in.
//
// A download knows a span of time: from its first record to where its records end (the download moment the file
// names, or the card's last change). A day stored earlier may carry the last activity on to the end of the last
// day, so the minutes after the last change look recorded but are not: they lie outside the span. Minutes
// without a line inside a span are known too (the card was out).
#include <QtGlobal>

#include <vector>

// One interval. from/to are UTC minutes since day zero; the rest as stored (SATIUNOS).
struct MergeLine {
    qint64 from = 0, to = 0;
    int tod = 0, tdo = 0; // minutes of its local day
    int activity = 0;
    int scp = 0;
    int vehicleId = -1;
    int zone = -100;           // hours from UTC in force (-100 unreadable)
    double dt1 = 0, dt2 = 0;   // local date-times (day numbers)
    double km = 0, litres = 0; // typed in the card-day review
    int storedDay = 0;         // DUNOS.IDD of a stored line, 0 for the file's
    bool handEdited = false;   // a line of a day edited by hand: no other line is joined to it
};

// What a download knows: [from, to) in UTC minutes; empty when to <= from.
struct KnownSpan {
    qint64 from = 0, to = 0;
    bool holds(qint64 minute) const { return minute >= from && minute < to; }
};

// The span a download's lines show: from its first line to the card's last change. Lines the program cut (at
// a local midnight, at a clock change, in the repeated hour) are joined first, so a cut is never taken for a
// change; the end of the last record counts unless it lies at a midnight (where the decoder ends every day).
KnownSpan SpanOfLines(const std::vector<MergeLine> &lines);

enum class DayMergeKind {
    Identical, // the file adds nothing the stored day lacks and agrees where both know the day
    Completes, // the file knows minutes the stored records do not, and agrees where both know them
    Differs,   // where both know the day, the records differ
};

enum class DayDifference {
    None,
    Activities, // an activity, the card bits, or a minute with a line on one side only (or a typed value lost)
    VehicleOnly // the same activities, tied to another vehicle
};

struct DayMerge {
    DayMergeKind kind = DayMergeKind::Identical;
    DayDifference difference = DayDifference::None;
    bool adds = false; // the file knows minutes the stored records do not, and they read otherwise there
    // The stored records where they know the day, the file's where only it knows, the stored ones elsewhere.
    std::vector<MergeLine> kept;
    // The file's records wherever it knows the day, the stored ones elsewhere (a differing day replaced).
    std::vector<MergeLine> replaced;
};

// Merges the file's lines of one local day, the UTC minutes [window.from, window.to), with the stored lines
// there (of any stored day). storedKnown: the spans the stored downloads know of the day; storedReach: where the
// records of those downloads end. Every line is taken only within the window. Typed km and litres of a stored
// line go with it; where the file's line replaces it they go to the line that starts where it started with the
// same activity. A kept stored line the file's line goes on with (the stored download ended in it) is made one.
DayMerge MergeDay(const std::vector<MergeLine> &stored, const std::vector<KnownSpan> &storedKnown, qint64 storedReach,
                  const std::vector<MergeLine> &file, KnownSpan fileSpan, KnownSpan window);

// The lines' pieces outside every one of the spans (a stored day's minutes that days written now do not take).
std::vector<MergeLine> LinesOutside(const std::vector<MergeLine> &lines, const std::vector<KnownSpan> &spans);

// The line cut to [from, to) (UTC minutes), its local fields moved with it; from < to within the line. Typed
// values stay with the piece that holds the line's start.
MergeLine CutLine(const MergeLine &line, qint64 from, qint64 to);
