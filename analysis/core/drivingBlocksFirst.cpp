/*
 * Cuts the timeline into driving blocks and judges the breaks in each. A block opens with a
 * driving interval and runs until enough rest has been taken or, once 4.5 hours of driving are
 * reached, until the next driving after a pause. CheckDrivingBlocks collects the block, then walks
 * its elements to report long driving and to find M, the minute at which the driving adds up to
 * 270; checkBreaks then judges the rests that count for M. Results go to BreakResults and
 * DailyDrivingResultsV1, the trace to TjPregled and tmpDnevna.
 */
#include "analysis/core/drivingBlocksFirst.h"

#include "analysis/core/fieldText.h"
#include "analysis/core/minuteArithmetic.h"
#include "analysis/core/resultLines.h"
#include "platform/text/dayNumber.h"

namespace analysis::first {

namespace {

// "d.m. hh:mm" of a break's start.
QString breakStartText(const DayClock &days, qint64 minute)
{
    const QDate date = text::dateOfDay(int(days.baseDay() + days.dayOf(minute)));
    return QString::number(date.day()) + u'.' + QString::number(date.month()) + QStringLiteral(". ")
           + days.clockText(minute);
}

// A break found for one of the required parts. The -1 values mean none was found, and they are
// written to the trace and the result line as they are.
struct Slot {
    qint64 start = -1;
    qint64 length = -1;
    bool empty() const { return start == -1 && length == -1; }
};

// The elements are the block's intervals in time order, with adjoining ones of the same activity
// merged. With Prekidi2013, breaks adds up rest intervals of 15 minutes or more, and counted holds
// only the rest that can make up the 45 minutes; without it, breaks adds up all rest and counted
// is just the latest one.
struct Block {
    std::vector<Interval> elements;
    qint64 driving = 0; // D
    qint64 breaks = 0;  // O
    qint64 counted = 0; // Q
};

// The breaks before the 4.5-hour point M of a block.
void checkBreaks(AnalysisRunContext &context, WindowLists &lists, const Block &block, qint64 M)
{
    const int base = context.B;
    const qint64 day = base + context.days.dayOf(M);
    QStringList &trace = lists.TjPregled;
    // The breaks taken before the driving goes past M, each run of rest intervals as one break.
    std::vector<Interval> breaks;
    for (size_t i = 0; i < block.elements.size(); ++i) {
        const Interval &e = block.elements[i];
        // Driving that ends exactly at M does not stop the search, so the rest following it still
        // counts. Driving that goes on past M does, and later rests come too late.
        if (e.activity == Driving && e.end > M)
            break;
        if (e.activity != Rest)
            continue;
        // Rests that differ in card status can stay separate elements although they adjoin. The
        // element before was a rest too, so breaks already holds an entry to extend.
        if (i > 0 && block.elements[i - 1].activity == Rest && block.elements[i - 1].end == e.start)
            breaks.back().end = e.end;
        else
            breaks.push_back(e);
    }
    // The older rule only adds up the rests, however short, and writes a result only when they
    // come to less than 45 minutes. The 2013 rule below writes a result for every block it judges,
    // code 351 when the breaks are in order.
    if (!context.options.Prekidi2013) {
        qint64 sum = 0;
        QString list;
        for (const Interval &e : breaks) {
            sum += e.end - e.start;
            list += QStringLiteral(" + ") + number(e.end - e.start);
        }
        if (sum < 45) {
            trace.append(QStringLiteral("Imamo ") + number(sum) + QStringLiteral(" odmora unutar 4.5h voznje"));
            trace.append(QStringLiteral(" Prekrsaj ") + context.days.momentText(M));
            lists.BreakResults.append(ResultLine(300, day, M, ResultCodeText(300), sum, QStringList{list}));
        }
        return;
    }

    qint64 sum = 0;
    QStringList lengths, starts;
    Slot s15, s30, s45;
    for (const Interval &e : breaks) {
        const qint64 length = e.end - e.start;
        // Shorter rests are no break at all under this rule and stay out of the sum and the listed
        // lengths.
        if (length < 15)
            continue;
        sum += length;
        lengths.append(number(length));
        starts.append(breakStartText(context.days, e.start));
        // The order of the parts decides. Breaks of 15 then 30 minutes fill s15 and s30 and are in
        // order. Breaks of 30 then 15 put the 30 into s15 and leave s30 empty, which ends in code
        // 301 although the sum is 45. A first break of 45 or more goes to s45 and settles the
        // matter alone.
        if (s15.empty()) {
            if (length >= 45)
                s45 = Slot{e.start, length};
            else
                s15 = Slot{e.start, length};
        } else if (length >= 30) {
            s30 = Slot{e.start, length};
        }
    }
    const QString list = lengths.join(QStringLiteral(" + ")) + QStringLiteral(" | ") + starts.join(u' ');
    int code;
    QString text;
    if (!s45.empty()) {
        code = 351;
        text = ResultCodeText(351);
    } else if (s15.empty() || s30.empty()) {
        trace.append(QStringLiteral(" o15=") + number(s15.start) + QStringLiteral(",o30=") + number(s30.start)
                     + QStringLiteral(",o45=") + number(s45.start));
        trace.append(QStringLiteral(" Prekrsaj - PREKIDI VOŽNJE o15,o30=-1 (2634) ") + context.days.momentText(M));
        // Tells too little rest from rest wrongly divided: 20 + 20 minutes gives 300, while 20 +
        // 25 reaches 45 without a second part of 30 and gives 301.
        if (sum < 45) {
            code = 300;
            text = ResultCodeText(300, true);
        } else {
            code = 301;
            text = ResultCodeText(301);
        }
    } else if (s15.start > s30.start) {
        code = 301;
        text = ResultCodeText(301, true);
    } else {
        code = 351;
        text = ResultCodeText(351, true);
    }
    lists.BreakResults.append(ResultLine(code, day, M, text, sum,
                                         QStringList{list, number(s15.start), number(s30.start), number(s45.start),
                                                     number(s15.length), number(s30.length), number(s45.length)}));
}

} // namespace

// startIndex is a position in breakAndWorkTimeline(), not in context.intervals; a negative one
// starts at the first interval. Blocks do not overlap: the search resumes behind the last interval
// of the block before.
void CheckDrivingBlocks(AnalysisRunContext &context, WindowLists &lists, int startIndex)
{
    // Breaks: here a crew's availability is rest where the options ask for it.
    const std::vector<Interval> &intervals = context.breakAndWorkTimeline();
    const int n = int(intervals.size());
    const bool mode2013 = context.options.Prekidi2013;
    const bool scpGroup = context.options.SCPGroup;
    const int base = context.B;
    const QString text1420 = ResultCodeText(1420);
    const QString text1400 = ResultCodeText(1400);
    int k = std::max(startIndex, 0);
    while (k < n - 1) {
        const Interval &first = intervals[size_t(k)];
        if (first.activity != Driving) {
            ++k;
            continue;
        }
        Block block;
        block.elements.push_back(first);
        block.driving = first.end - first.start;
        // The current rest stretch and what it has added to Q so far: a rest stored as several intervals (at
        // midnight, or where the card status changes) is one break and counts once.
        bool stretchOpen = false, firstBreak = false, stretchIsFirst = false;
        qint64 stretchLength = 0, stretchEnd = 0, stretchCounted = 0;
        // Once the driving has reached 4.5 hours the block goes on up to its break or the next driving: a rest
        // taken then, after other work too, is the break that follows the driving.
        bool closing = false;
        int endIndex = -1;
        for (int j = k + 1; j < n; ++j) {
            const Interval &x = intervals[size_t(j)];
            if (closing && x.activity == Driving) {
                endIndex = j - 1;
                break;
            }
            const qint64 length = x.end - x.start;
            Interval &last = block.elements.back();
            // Merging keeps a drive stored in pieces as one element. A change of card status
            // starts a new element unless SCPGroup is set, so adjoining elements of the same
            // activity can still occur and the later passes have to allow for them.
            if (x.activity == last.activity && last.end == x.start && (scpGroup || last.status == x.status)) {
                last.end = x.end;
                last.status = x.status;
            } else {
                block.elements.push_back(x);
            }
            if (x.activity == Driving) {
                block.driving += length;
                stretchOpen = false; // even a zero-length drive separates two rests
                continue;
            }
            if (x.activity == Rest) {
                if (mode2013) {
                    if (length >= 15)
                        block.breaks += length;
                    // Only a rest that begins exactly where the last one ended continues the
                    // stretch; otherwise a new one opens with nothing counted yet.
                    if (stretchOpen && x.start == stretchEnd) {
                        stretchLength += length;
                    } else {
                        stretchOpen = true;
                        stretchLength = length;
                        stretchCounted = 0;
                        stretchIsFirst = false;
                    }
                    stretchEnd = x.end;
                    // The first stretch to reach 15 minutes is the first part of a split break and
                    // counts in full; later stretches count only from 30 minutes on.
                    if (stretchLength >= 15 && !firstBreak) {
                        firstBreak = true;
                        stretchIsFirst = true;
                    }
                    const qint64 counted = stretchIsFirst || stretchLength >= 30 ? stretchLength : 0;
                    // Only the growth is added, as the stretch may have been counted at a shorter
                    // length. A first break stored as 20 and 25 minutes adds 20, then 45 - 20 =
                    // 25, and so reaches 45 once.
                    block.counted += counted - stretchCounted;
                    stretchCounted = counted;
                } else {
                    block.breaks += length;
                    block.counted = length;
                }
            } else {
                stretchOpen = false;
            }
            // The rest that completes the break still belongs to the block. A block can end this
            // way before 4.5 hours of driving, in which case M stays -1 and no breaks are judged.
            if (mode2013 ? (block.counted >= 45 || block.breaks >= 540) : block.breaks >= 45) {
                endIndex = j;
                break;
            }
            // Driving intervals skip this line through the continue above, so drives that follow
            // each other directly stay in one block even past 270 minutes. After 280 minutes of
            // driving and 10 of other work, the next drive opens a new block.
            closing = block.driving >= 270;
        }

        // Driving passes: 1420 where the block's driving passes 9 hours, 1400 on a run of driving elements over
        // 4.5 hours, and the 4.5-hour point M.
        qint64 T = 0, S = 0, M = -1;
        for (size_t i = 0; i < block.elements.size(); ++i) {
            const Interval &e = block.elements[i];
            if (e.activity != Driving)
                continue;
            const qint64 length = e.end - e.start;
            const qint64 before = T;
            // Fires only on the element that carries the total across 540, so a block reports it
            // at most once.
            if (T + length > 540 && T < 540) {
                context.window.tmpDnevna.append(QStringLiteral("Više od 9h vožnje u obračunskom danu - ")
                                                + number(e.start) + u'-' + number(e.end));
                lists.DailyDrivingResultsV1.append(
                    ResultLine(1420, base + context.days.dayOf(e.start), e.start, text1420, T + length, {e.end, 0}));
            }
            T += length;
            if (i == 0 || block.elements[i - 1].activity == Driving) {
                S += length;
                if (S > 270) {
                    context.window.tmpDnevna.append(QStringLiteral("Blok vožnje dulji od 4.5h ") + number(e.start)
                                                    + u'-' + number(e.end));
                    // The run started S minutes before this element's end: pieces of 200 and 100
                    // minutes ending at 1000 are reported from 700 with a length of 300.
                    lists.DailyDrivingResultsV1.append(
                        ResultLine(1400, base + context.days.dayOf(e.end - S), e.end - S, text1400, S, {e.end, 0}));
                }
            } else {
                S = length;
            }
            // Steps back from the element's end by the driving beyond 270. With 200 minutes before
            // and a 100-minute drive ending at 1000, T is 300 and M is 970. The test on before
            // keeps later drives from moving M.
            if (T >= 270 && before < 270)
                M = e.end - (T - 270);
        }

        // Trace of the block.
        QStringList &trace = lists.TjPregled;
        // The front element may have grown by merging, so the block's limits are taken from the
        // elements, while the trace line also shows the first interval as stored.
        const qint64 blockStart = block.elements.front().start, blockEnd = block.elements.back().end;
        trace.append(QStringLiteral("---") + number(blockStart) + kFieldSeparator + number(blockEnd)
                     + QStringLiteral("||voznja=") + number(block.driving) + QStringLiteral("||oSve=")
                     + number(block.breaks) + QStringLiteral(",oLast=") + number(block.counted) + kFieldSeparator
                     + intervalLine(first, Generation::First));
        for (const Interval &e : block.elements)
            trace.append(intervalLine(e, Generation::First));
        if (blockEnd - blockStart <= 1440 && block.driving > 540)
            trace.append(QStringLiteral("Vožnja dulja od 9 sati unutar obračunskog dana"));
        if (block.driving >= 270 && block.breaks < 45)
            trace.append(QStringLiteral("Manje od 45 minuta odmora, a više od 4.5h vožnje"));
        trace.append(QStringLiteral("Blok45 = ") + number(M));

        // M is -1 when the block's driving stayed under 4.5 hours, and then there is no point at
        // which a break was due.
        if (M > 0)
            checkBreaks(context, lists, block, M);

        // No end index means the timeline ran out inside the block, so the search is over.
        k = endIndex < 0 ? n : endIndex + 1;
    }
}

} // namespace analysis::first
