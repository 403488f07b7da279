#include "analysis/core/workingTime.h"

#include "analysis/core/fieldText.h"
#include "analysis/core/minuteArithmetic.h"
#include "analysis/core/resultLines.h"

namespace analysis {

namespace {

struct WorkLimit {
    int code;
    qint64 workOver;    // the work passes this many minutes ...
    qint64 breaksUnder; // ... while the breaks are under this
};

// One walk: blocks opened by work, ended at a line that is no work once ends(W, B) holds.
template <typename Ends>
void workWalk(AnalysisRunContext &context, QStringList &out, bool availabilityIsWork, const WorkLimit &limit, Ends ends,
              bool traceBlocks)
{
    // Breaks: here a crew's availability is rest where the options ask for it.
    const std::vector<Interval> &intervals = context.breakAndWorkTimeline();
    const int n = int(intervals.size());
    const QString text = ResultCodeText(limit.code);
    auto isWork = [&](int activity) { return availabilityIsWork ? activity != Rest : IsWork(activity); };
    int k = 0;
    while (k < n - 1) {
        const Interval &first = intervals[size_t(k)];
        if (!isWork(first.activity)) {
            ++k;
            continue;
        }
        const qint64 blockStart = first.start;
        qint64 blockEnd = first.end;
        qint64 W = 0, B = 0;
        bool reported = false;
        // Adds work and notes the minute at which it passes the limit while the breaks are short.
        auto addWork = [&](const Interval &line) {
            const qint64 before = W;
            W += line.end - line.start;
            if (!reported && before <= limit.workOver && W > limit.workOver && B < limit.breaksUnder) {
                reported = true;
                const qint64 moment = line.start + (limit.workOver - before);
                out.append(
                    ResultLine(limit.code, context.B + context.days.dayOf(moment), moment, text, blockStart, {0, 0}));
            }
        };
        addWork(first);
        int endIndex = n;
        for (int j = k + 1; j < n; ++j) {
            const Interval &line = intervals[size_t(j)];
            if (isWork(line.activity)) {
                addWork(line);
                continue;
            }
            const qint64 length = line.end - line.start;
            if (line.activity == Rest && length > 15)
                B += length;
            if (ends(W, B)) {
                blockEnd = line.end;
                endIndex = j;
                break;
            }
        }
        if (traceBlocks && context.Flag)
            context.window.tmpDnevna.append(QStringLiteral("---") + number(blockStart) + kFieldSeparator
                                            + number(blockEnd) + QStringLiteral("||Rad trajao ") + number(W)
                                            + QStringLiteral("|| Odmor") + number(B) + kFieldSeparator
                                            + intervalLine(first, context.generation));
        k = endIndex + 1;
    }
}

} // namespace

void CheckWorkingTimeBreaks(AnalysisRunContext &context, QStringList &out, bool availabilityIsWork)
{
    workWalk(
        context, out, availabilityIsWork, WorkLimit{600, 360, 30},
        [](qint64 W, qint64 B) { return W > 540 || B >= 30; }, false);
    workWalk(
        context, out, availabilityIsWork, WorkLimit{601, 540, 45}, [](qint64, qint64 B) { return B >= 45; }, true);
}

} // namespace analysis
