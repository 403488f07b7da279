/*
 * Splits the interval list into blocks that open with driving and close with a sufficient break,
 * or with the next driving once 4.5 hours have been reached. For each block it finds the minute at
 * which the driving reaches 4.5 hours, gathers the breaks taken up to there and judges them.
 * Prekidi2013 chooses between two rules: the plain total of rest, or a break of 45 minutes that
 * may be split into 15 and then 30. The first pass over a block only finds its end; the verdict
 * comes from a second pass over the merged lines. Results go to BreakResults, and with the trace
 * on the working goes to TjPregled.
 */
#include "analysis/core/breaks2015.h"

#include "analysis/core/minuteArithmetic.h"
#include "analysis/core/resultLines.h"
#include "platform/text/dayNumber.h"

namespace analysis::y2015 {

namespace {

constexpr qint64 kDrivingLimit = 270;

// A break that fills one part of the rule. An untaken slot keeps -1 in both fields, and these
// values are written into the result line as they are.
struct Slot {
    qint64 start = -1;
    qint64 length = -1;
    bool taken() const { return start != -1; }
};

// "d.m. hh:mm" of a minute from the time base.
QString breakStartText(const DayClock &days, qint64 minute)
{
    const QDate date = text::dateOfDay(int(days.baseDay() + days.dayOf(minute)));
    return QString::number(date.day()) + u'.' + QString::number(date.month()) + QStringLiteral(". ")
           + days.clockText(minute);
}

QString blockTrace(const std::vector<Interval> &block) { return intervalLine(block.front(), Generation::Y2015); }

} // namespace

void CheckDrivingBreaks(AnalysisRunContext &context, WindowLists &lists, int startIndex)
{
    // Breaks: here a crew's availability is rest where the options ask for it.
    const std::vector<Interval> &intervals = context.breakAndWorkTimeline();
    const bool mode2013 = context.options.Prekidi2013;
    const bool scpGroup = context.options.SCPGroup;
    const bool trace = context.Flag;
    const int n = int(intervals.size());
    std::vector<Interval> block;
    int k = std::max(startIndex, 0);
    while (k < n - 1) {
        if (intervals[size_t(k)].activity != Driving) {
            ++k;
            continue;
        }
        block.assign(1, intervals[size_t(k)]);
        qint64 D = intervals[size_t(k)].end - intervals[size_t(k)].start;
        // O is the rest total: every rest line by the plain rule, only lines of 15 minutes or more
        // by the 2013 rule. Q is used by the 2013 rule alone and holds the rest that counts
        // towards the split break.
        qint64 O = 0, Q = 0;
        // The current rest stretch (end -1: none) and what it has added to Q so far: a rest stored as several
        // lines (at midnight, or where the card status changes) is one break and counts once.
        qint64 stretchLength = 0, stretchEnd = -1, stretchCounted = 0;
        bool firstBreak = false, stretchIsFirst = false;
        // Once the driving has reached 4.5 hours the block goes on up to its break or the next driving: a rest
        // taken then, after other work too, is the break that follows the driving.
        bool closing = false;
        int endIndex = n; // n: the intervals ran out
        for (int j = k + 1; j < n; ++j) {
            const Interval &line = intervals[size_t(j)];
            if (closing && line.activity == Driving) {
                endIndex = j - 1;
                break;
            }
            const qint64 length = line.end - line.start;
            Interval &last = block.back();
            // Touching lines of one activity become one block line; scpGroup lets them differ in
            // status, and the later status wins. The reference must not be used after the
            // push_back below, which may move the block's storage.
            if (last.activity == line.activity && last.end == line.start && (scpGroup || last.status == line.status)) {
                last.end = line.end;
                last.status = line.status;
            } else {
                block.push_back(line);
            }
            if (line.activity == Driving) {
                D += length;
            } else if (line.activity == Rest) {
                if (mode2013) {
                    if (length >= 15)
                        O += length;
                    if (stretchEnd != -1 && line.start == stretchEnd) {
                        stretchLength += length;
                    } else {
                        stretchLength = length;
                        stretchCounted = 0;
                        stretchIsFirst = false;
                    }
                    stretchEnd = line.end;
                    // The first stretch to reach 15 minutes counts in full, later ones only from
                    // 30. After a first break of 20, a rest stored as 20 + 15 adds 0 with its
                    // first line and 35 with its second, so Q becomes 55.
                    if (stretchLength >= 15 && !firstBreak) {
                        firstBreak = true;
                        stretchIsFirst = true;
                    }
                    const qint64 counted = stretchIsFirst || stretchLength >= 30 ? stretchLength : 0;
                    // Only the difference is added, because the stretch is counted anew with every
                    // line that extends it.
                    Q += counted - stretchCounted;
                    stretchCounted = counted;
                } else {
                    O += length;
                }
            }
            if (line.activity != Rest)
                stretchEnd = -1;
            if (line.activity != Driving) {
                // By the 2013 rule the block also ends when its rest lines of 15 minutes or more
                // total 9 hours, even if they never formed a valid split.
                if (mode2013 ? (Q >= 45 || O >= 540) : O >= 45) {
                    endIndex = j;
                    break;
                }
                // Set only after a line that is not driving, so driving stored as two touching
                // lines of 200 and 100 minutes stays in one block. With other work between them
                // and 270 already driven, the second would open the next block.
                closing = D >= kDrivingLimit;
            }
        }
        // Must come before the continue statements below, or the same block would be read again
        // without end. A block ended by driving has endIndex just before that line, so the line
        // opens the next block.
        k = endIndex + 1; // past the end when the intervals ran out

        // The 4.5-hour point.
        qint64 M = -1, total = 0;
        for (const Interval &line : block) {
            if (line.activity != Driving)
                continue;
            const qint64 before = total;
            total += line.end - line.start;
            if (before < kDrivingLimit && total >= kDrivingLimit) {
                // Steps back from the end of the line by the driving beyond the limit. Driving
                // 0-200 and 220-320 totals 300, so M is 320 - 30 = 290.
                M = line.end - (total - kDrivingLimit);
                break;
            }
        }
        if (trace) {
            lists.TjPregled.append(QStringLiteral("---") + QString::number(block.front().start) + QStringLiteral("||")
                                   + QString::number(block.back().end) + QStringLiteral("||voznja=")
                                   + QString::number(D) + QStringLiteral("||oSve=") + QString::number(O)
                                   + QStringLiteral(",oLast=") + QString::number(Q) + QStringLiteral("||")
                                   + blockTrace(block));
            for (const Interval &line : block)
                lists.TjPregled.append(intervalLine(line, Generation::Y2015));
            if (block.back().end - block.front().start <= kMinutesPerDay && D > 540)
                lists.TjPregled.append(QStringLiteral("Vožnja dulja od 9 sati unutar obračunskog dana"));
            if (D >= kDrivingLimit && O < 45)
                lists.TjPregled.append(QStringLiteral("Manje od 45 minuta odmora, a više od 4.5h vožnje"));
            lists.TjPregled.append(QStringLiteral("Blok45 = ") + QString::number(M));
        }
        // A block closed by its break before 4.5 hours, such as 200 minutes of driving and then 45
        // of rest, ends here without a result.
        if (M <= 0) // no 4.5-hour point, or one at minute 0
            continue;

        const qint64 day = context.B + context.days.dayOf(M);
        qint64 sum = 0;
        QStringList lengths, starts;
        QString classicList;
        Slot slot15, slot30, slot45;
        // The breaks taken before the driving goes past M, each run of rest lines as one break.
        std::vector<Interval> breaks;
        for (size_t i = 0; i < block.size(); ++i) {
            const Interval &line = block[i];
            // Driving that ends exactly at M does not stop the search, so the break right after it
            // counts: driving 0-270 and rest 270-315 gives 45 minutes. With driving 0-280 the
            // search stops at once and the sum is 0.
            if (line.activity == Driving && line.end > M)
                break;
            if (line.activity != Rest)
                continue;
            // Block lines of rest may still touch where their status differs. The previous line
            // was then a rest too, so breaks already holds an entry to extend.
            if (i > 0 && block[i - 1].activity == Rest && block[i - 1].end == line.start)
                breaks.back().end = line.end;
            else
                breaks.push_back(line);
        }
        for (const Interval &line : breaks) {
            const qint64 length = line.end - line.start;
            if (!mode2013) {
                sum += length;
                classicList += QStringLiteral(" + ") + QString::number(length);
                continue;
            }
            if (length < 15)
                continue;
            sum += length;
            lengths.append(QString::number(length));
            starts.append(breakStartText(context.days, line.start));
            // The order of the breaks matters. 15 then 30 fills both slots, while 30 then 15 puts
            // the 30 into slot15 and leaves slot30 empty, since the later break is too short.
            if (!slot15.taken()) {
                if (length >= 45)
                    slot45 = Slot{line.start, length};
                else
                    slot15 = Slot{line.start, length};
            } else if (length >= 30) {
                // A later break of 30 minutes or more replaces an earlier one here; one of 45 or
                // more also lands here once slot15 is taken.
                slot30 = Slot{line.start, length};
            }
        }
        if (!mode2013) {
            if (sum < 45) {
                // The plain rule writes a line only when the rest falls short; a sufficient sum
                // leaves no entry.
                lists.BreakResults.append(ResultLine(300, day, M, ResultCodeText(300), sum, QStringList{classicList}));
                if (trace) {
                    lists.TjPregled.append(QStringLiteral("Imamo ") + QString::number(sum)
                                           + QStringLiteral(" odmora unutar 4.5h voznje"));
                    lists.TjPregled.append(context.days.momentText(M) + QStringLiteral(" Prekrsaj "));
                }
            }
            continue;
        }
        int code = 351;
        QString text = ResultCodeText(351);
        if (!slot45.taken()) {
            if (!slot15.taken() || !slot30.taken()) {
                // 300 means too little rest in total, 301 enough minutes but wrongly divided: 30
                // then 15 sums to 45 and gives 301.
                code = sum < 45 ? 300 : 301;
                text = sum < 45 ? ResultCodeText(300, true) : ResultCodeText(301);
                if (trace) {
                    lists.TjPregled.append(QStringLiteral(" o15=") + QString::number(slot15.start)
                                           + QStringLiteral(",o30=") + QString::number(slot30.start)
                                           + QStringLiteral(",o45=") + QString::number(slot45.start));
                    lists.TjPregled.append(context.days.momentText(M)
                                           + QStringLiteral(" Prekrsaj - PREKIDI VOŽNJE o15,o30=-1 (2634) "));
                }
            } else {
                text = ResultCodeText(351, true);
            }
        }
        const QString list = lengths.join(QStringLiteral(" + ")) + QStringLiteral(" | ") + starts.join(u' ');
        // The extra fields follow a fixed order: the list of breaks, the three slot starts, then
        // the three slot lengths.
        lists.BreakResults.append(
            ResultLine(code, day, M, text, sum,
                       QStringList{list, QString::number(slot15.start), QString::number(slot30.start),
                                   QString::number(slot45.start), QString::number(slot15.length),
                                   QString::number(slot30.length), QString::number(slot45.length)}));
    }
}

} // namespace analysis::y2015
