#include "analysis/core/weeklyRest.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace analysis {

namespace {

constexpr qint64 kReduced = 1440;        // a weekly rest: 24 hours
constexpr qint64 kRegular = 2700;        // a regular weekly rest: 45 hours
constexpr qint64 kAttachedTo = 540;      // a compensation is attached to a rest of at least 9 hours
constexpr qint64 kSixPeriods = 6 * 1440; // a weekly rest begins at the latest six 24-hour periods after the last
constexpr qint64 kReducedDaily = 540;    // a reduced daily rest: 9 hours and less than 11
constexpr qint64 kRegularDaily = 660;
constexpr int kReducedDailyBetween = 3; // reduced daily rests allowed between two weekly rests

struct Run {
    qint64 start = 0;
    qint64 end = 0;
    qint64 length() const { return end - start; }
};

bool isInfringement(int code) { return code == 901 || code == 910 || code == 920; }

// Compared in this order: weeks of the period without a weekly rest, other infringements in the period, the
// same in the other recorded weeks, reduced weekly rests in the period, rests counted for the week that holds
// their smaller part.
struct Cost {
    qint64 periodWithout = 0, period = 0, otherWithout = 0, other = 0, notices = 0, lesserPart = 0;
    Cost operator+(const Cost &o) const
    {
        return {periodWithout + o.periodWithout,
                period + o.period,
                otherWithout + o.otherWithout,
                other + o.other,
                notices + o.notices,
                lesserPart + o.lesserPart};
    }
    bool operator<(const Cost &o) const
    {
        return std::tie(periodWithout, period, otherWithout, other, notices, lesserPart)
               < std::tie(o.periodWithout, o.period, o.otherWithout, o.other, o.notices, o.lesserPart);
    }
};

// A choice for each Monday a rest runs over: 0 counts the rest for the week before it, 1 for the week after.
// The findings of week w depend on the rests of weeks w - 1 and w, so on the choices at the Mondays w - 2 to w
// (the Monday k opens week k + 1): the search keeps the choices at the last two Mondays.
constexpr int kStates = 4;

class Reader {
public:
    Reader(const std::vector<Interval> &intervals, const WeeklyRestPeriod &period) : period_(period)
    {
        collectRuns(intervals);
    }

    WeeklyRestReading read()
    {
        WeeklyRestReading reading;
        if (weeks_ == 0)
            return reading;
        const std::vector<int> choice = choose();
        auto at = [&](int monday) { return monday >= 0 ? choice[size_t(monday)] : 0; };
        auto counted = [&](int w) { return view(w, at(w - 1), at(w)).longestRun; };
        settleWeeklyRests(counted, weekly_);
        settled_ = true;
        settleOpenWeeks(counted);
        reading.lastWeek = weeks_;
        reading.rest.resize(size_t(weeks_));
        reading.restStart.resize(size_t(weeks_));
        reading.restEnd.resize(size_t(weeks_));
        std::vector<qint64> used(runs_.size(), 0); // compensation taken from each run
        for (int w = 1; w <= weeks_; ++w) {
            const Run longest = view(w, at(w - 1), at(w)).longest;
            reading.rest[size_t(w - 1)] = longest.length();
            reading.restStart[size_t(w - 1)] = longest.start;
            reading.restEnd[size_t(w - 1)] = longest.end;
            judge(w, at(w - 2), at(w - 1), at(w), &reading.findings, nullptr, &used);
        }
        addLateStarts(reading.findings);
        std::stable_sort(reading.findings.begin(), reading.findings.end(),
                         [](const WeeklyRestFinding &a, const WeeklyRestFinding &b) { return a.week < b.week; });
        for (size_t i = 0; i < runs_.size(); ++i) {
            if (runs_[i].length() < kReduced || !(weekly_[i] || int(i) == trailing_))
                continue;
            const Run &run = runs_[i];
            const int a = std::max(period_.days.weekOf(run.start), 1), b = period_.days.weekOf(run.end - 1);
            const int week = b == a + 1 && crossAt(a) && at(a) == 1 ? b : a;
            reading.weeklyRests.push_back({run.start, run.end, week});
        }
        return reading;
    }

private:
    const WeeklyRestPeriod &period_;
    qint64 dataStart_ = 0;
    // The latest minute the driver's weekly rest before the records can have ended: the end of the rest the
    // records begin in, or their first minute when they begin in work.
    qint64 previousWeeklyRestEnd_ = 0;
    qint64 dataEnd_ = 0;
    int weeks_ = 0;
    std::vector<Run> runs_;               // every rest run up to the end of the records, in time order
    std::vector<int> longest_;            // index w: the longest run of week w that no choice takes from it
    std::vector<std::vector<int>> fixed_; // index w: the weekly rests that count for week w whatever the choices
    std::vector<int> cross_;              // index k: the run over the Monday opening week k + 1 (-1: none)
    int trailing_ = -1;                   // the run that reaches the end of the records: it may go on
    // Index: run; a weekly rest. A rest of 24 hours or more beside its week's weekly rest is a daily rest unless
    // reading it as a weekly rest avoids an infringement. While the reading is chosen: the rests that may be
    // counted for a week.
    std::vector<char> weekly_;
    bool settled_ = false; // weekly_ holds the weekly rests of the chosen reading
    // Index: run; a weekly rest of the chosen reading whatever the rest after the records makes of the last weeks
    // (it may go on over Monday and give them a regular weekly rest).
    std::vector<char> certain_;
    std::vector<int> reducedBefore_; // index i: the reduced daily rests among the runs before run i

    const Run &run(int index) const { return runs_[size_t(index)]; }
    // Where the six 24-hour periods after a weekly rest run from.
    qint64 endOfWeeklyRest(int index) const { return std::max(run(index).end, previousWeeklyRestEnd_); }
    qint64 lengthOf(int index) const { return index >= 0 ? run(index).length() : 0; }

    void collectRuns(const std::vector<Interval> &intervals)
    {
        if (intervals.empty())
            return;
        dataEnd_ = period_.recordsEnd >= 0 ? std::min(period_.recordsEnd, intervals.back().end) : intervals.back().end;
        qint64 lastEnd = intervals.front().start;
        dataStart_ = std::max(intervals.front().start, period_.recordsStart);
        for (const Interval &line : intervals) {
            if (line.start >= dataEnd_)
                break;
            const qint64 end = std::min(line.end, dataEnd_);
            lastEnd = std::max(lastEnd, end);
            if (line.activity != Rest || end <= line.start)
                continue;
            if (!runs_.empty() && runs_.back().end == line.start)
                runs_.back().end = end;
            else
                runs_.push_back({line.start, end});
        }
        weeks_ = std::max(period_.days.weekOf(lastEnd), 1);
        longest_.assign(size_t(weeks_) + 2, -1);
        fixed_.assign(size_t(weeks_) + 2, {});
        cross_.assign(size_t(weeks_) + 2, -1);
        for (int i = 0; i < int(runs_.size()); ++i) {
            const Run &r = run(i);
            const int a = std::max(period_.days.weekOf(r.start), 1), b = period_.days.weekOf(r.end - 1);
            if (b < 1)
                continue;
            if (b == a + 1) {
                cross_[size_t(a)] = i;
                continue;
            }
            // Within one week; or over whole weeks, each of which it gives a rest at least a week long.
            for (int w = a; w <= b; ++w) {
                if (r.length() > lengthOf(longest_[size_t(w)]))
                    longest_[size_t(w)] = i;
                if (r.length() >= kReduced)
                    fixed_[size_t(w)].push_back(i);
            }
        }
        if (!runs_.empty() && runs_.back().end == dataEnd_)
            trailing_ = int(runs_.size()) - 1;
        previousWeeklyRestEnd_ = dataStart_;
        for (const Run &r : runs_)
            if (r.start <= dataStart_ && r.end >= dataStart_)
                previousWeeklyRestEnd_ = r.end;
        reducedBefore_.assign(runs_.size() + 1, 0);
        for (size_t i = 0; i < runs_.size(); ++i)
            reducedBefore_[i + 1] =
                reducedBefore_[i] + (runs_[i].length() >= kReducedDaily && runs_[i].length() < kRegularDaily ? 1 : 0);
        weekly_.assign(runs_.size(), 0);
        for (int w = 1; w <= weeks_; ++w) {
            if (longest_[size_t(w)] >= 0)
                weekly_[size_t(longest_[size_t(w)])] = 1;
            if (cross_[size_t(w)] >= 0)
                weekly_[size_t(cross_[size_t(w)])] = 1;
        }
        for (size_t i = 0; i < runs_.size(); ++i)
            weekly_[i] = weekly_[i] && runs_[i].length() >= kReduced;
    }

    // The first run that begins at or after the minute.
    int firstFrom(qint64 minute) const
    {
        return int(
            std::lower_bound(runs_.begin(), runs_.end(), minute, [](const Run &r, qint64 m) { return r.start < m; })
            - runs_.begin());
    }

    // The reduced daily rests that lie wholly between the minutes.
    int reducedDailyBetween(qint64 from, qint64 to) const
    {
        const int first = firstFrom(from);
        const int end =
            int(std::upper_bound(runs_.begin(), runs_.end(), to, [](qint64 m, const Run &r) { return m < r.end; })
                - runs_.begin());
        return end > first ? reducedBefore_[size_t(end)] - reducedBefore_[size_t(first)] : 0;
    }

    // The weekly rests of the chosen reading: the rest counted for each week, every regular one, and a rest of 24
    // hours or more beside them only where reading it as a weekly rest avoids a late start or a fourth reduced
    // daily rest between weekly rests (Art 8(4), 8(6)); any other is a long daily rest that owes nothing.
    // unsettled: the rests counted for weeks the records may still give a regular weekly rest; they are weekly
    // rests only where a rule needs one, and then taken first, as when their week has no other.
    template <typename CountedRun>
    void settleWeeklyRests(CountedRun &&countedRun, std::vector<char> &weekly,
                           const std::vector<char> *unsettled = nullptr) const
    {
        auto isUnsettled = [&](int i) { return unsettled && (*unsettled)[size_t(i)]; };
        weekly.assign(runs_.size(), 0);
        for (int w = 1; w <= weeks_; ++w) {
            const int i = countedRun(w);
            if (i >= 0 && lengthOf(i) >= kReduced && !isUnsettled(i))
                weekly[size_t(i)] = 1;
        }
        for (size_t i = 0; i < runs_.size(); ++i)
            if (runs_[i].length() >= kRegular)
                weekly[i] = 1;
        // Between each two weekly rests, and from the latest end of the weekly rest before the records to the
        // first, take the latest rest that keeps the gap in order until the next weekly rest is in order.
        qint64 from = previousWeeklyRestEnd_;
        for (int i = 0; i <= int(runs_.size()); ++i) {
            const bool last = i == int(runs_.size()) || i == trailing_;
            if (!last && (!weekly[size_t(i)] || run(i).end <= from))
                continue;
            const qint64 until = last ? (i == trailing_ ? run(i).start : dataEnd_) : run(i).start;
            auto inOrder = [&](qint64 start, qint64 end) {
                return end - start <= kSixPeriods && reducedDailyBetween(start, end) <= kReducedDailyBetween;
            };
            qint64 at = from;
            while (!inOrder(at, until)) {
                // The latest rest in time that keeps both rules up to it; where the reduced daily rests are
                // already too many, the latest that still keeps the six 24-hour periods.
                int taken = -1, inTime = -1;
                for (int j = firstFrom(at); j < int(runs_.size()) && run(j).start < until; ++j) {
                    if (run(j).start - at > kSixPeriods)
                        break;
                    if (weekly[size_t(j)] || j == trailing_ || lengthOf(j) < kReduced)
                        continue;
                    inTime = j;
                    if (reducedDailyBetween(at, run(j).start) <= kReducedDailyBetween) {
                        taken = j;
                        if (isUnsettled(j))
                            break;
                    }
                }
                if (taken < 0 && until - at > kSixPeriods)
                    taken = inTime;
                if (taken < 0)
                    break;
                weekly[size_t(taken)] = 1;
                at = endOfWeeklyRest(taken);
            }
            if (last)
                break;
            from = endOfWeeklyRest(i);
        }
    }

    // A week of the period the records may still give a regular weekly rest: the rests a rule needs as weekly
    // rests whatever the rest after them makes of the week.
    template <typename CountedRun>
    void settleOpenWeeks(CountedRun &&countedRun)
    {
        std::vector<char> unsettled;
        for (int w = 1; w <= weeks_; ++w) {
            const int i = countedRun(w);
            if (i < 0 || i == trailing_ || lengthOf(i) < kReduced || lengthOf(i) >= kRegular || !open(w)
                || !inPeriod(w))
                continue;
            unsettled.resize(runs_.size(), 0);
            unsettled[size_t(i)] = 1;
        }
        if (unsettled.empty())
            certain_ = weekly_;
        else
            settleWeeklyRests(countedRun, certain_, &unsettled);
    }

    bool crossAt(int k) const { return k >= 1 && k < weeks_ && cross_[size_t(k)] >= 0; }

    // The longest rest counted for week w with the choices at the Mondays that open and close it.
    struct WeekView {
        int longestRun = -1;
        Run longest;
    };
    WeekView view(int w, int openingChoice, int closingChoice) const
    {
        WeekView v;
        if (w < 1 || w > weeks_)
            return v;
        int best = longest_[size_t(w)];
        if (openingChoice == 1 && crossAt(w - 1) && lengthOf(cross_[size_t(w - 1)]) > lengthOf(best))
            best = cross_[size_t(w - 1)];
        if (closingChoice == 0 && crossAt(w) && lengthOf(cross_[size_t(w)]) > lengthOf(best))
            best = cross_[size_t(w)];
        v.longestRun = best;
        if (best >= 0)
            v.longest = run(best);
        return v;
    }

    // The weekly rests counted for week w, in time order.
    template <typename F>
    void forEachWeeklyRest(int w, int openingChoice, int closingChoice, F &&f) const
    {
        if (openingChoice == 1 && crossAt(w - 1) && lengthOf(cross_[size_t(w - 1)]) >= kReduced)
            f(cross_[size_t(w - 1)]);
        for (int i : fixed_[size_t(w)])
            f(i);
        if (closingChoice == 0 && crossAt(w) && lengthOf(cross_[size_t(w)]) >= kReduced)
            f(cross_[size_t(w)]);
    }

    bool inPeriod(int w) const
    {
        const qint64 monday = period_.days.baseDay() + qint64(w - 1) * 7;
        return !(double(monday) > period_.D2 || double(monday + 7) < period_.D1);
    }

    // A week the records do not cover to its end, or whose last rest they end with: a rest that goes on over
    // the next Monday may still count whole for it, so it may still have a regular weekly rest.
    bool open(int w) const
    {
        const qint64 weekEnd = period_.days.weekStart(w + 1);
        return dataEnd_ < weekEnd || (trailing_ >= 0 && run(trailing_).start < weekEnd);
    }

    // The rest that compensates the reduced rest of the given run, counted for week w: one that begins after it,
    // holds the missing time over the 9 hours it is attached to (a weekly rest: over 45 hours) and has taken
    // it, at its start, by the end of the third week after week w. possible: the rest the records end with may
    // still grow into one.
    struct Compensation {
        int run = -1;
        bool possible = false;
    };
    Compensation compensation(int reduced, int w, const std::vector<qint64> *used) const
    {
        const qint64 missing = kRegular - lengthOf(reduced);
        const qint64 limit = period_.days.weekStart(w + 4);
        Compensation found;
        for (int i = reduced + 1; i < int(runs_.size()) && run(i).start + missing <= limit; ++i) {
            const qint64 length = lengthOf(i);
            const qint64 spare =
                length - (weekly_[size_t(i)] ? kRegular : kAttachedTo) - (used ? (*used)[size_t(i)] : 0);
            if (spare >= missing) {
                found.run = i;
                return found;
            }
            if (i == trailing_)
                found.possible = true;
        }
        return found;
    }

    // The findings of week w under the choices at the Mondays w - 2 to w; adds them to cost or to findings, and
    // with findings takes each compensation from the rest that gives it.
    void judge(int w, int beforeChoice, int openingChoice, int closingChoice, std::vector<WeeklyRestFinding> *findings,
               Cost *cost, std::vector<qint64> *used = nullptr) const
    {
        if (w < 1 || w > weeks_)
            return;
        const WeekView week = view(w, openingChoice, closingChoice);
        const qint64 R = week.longest.length();
        const qint64 previous = view(w - 1, beforeChoice, openingChoice).longest.length();
        const bool certain = R >= kRegular || !open(w);
        const bool judged = inPeriod(w) && certain;
        // A week of the period the rest after the records may still give a regular weekly rest: that leaves a
        // week without one and the two-week rule open, not the reduced weekly rests a rule needs inside the
        // records, nor their compensation there.
        const bool unsettled = findings && settled_ && inPeriod(w) && !certain;
        // Weeks outside the period only weigh between readings; the first has no week before it in the data.
        if (!judged && !unsettled && (findings || !certain || w == 1))
            return;
        const qint64 weekStart = period_.days.weekStart(w);
        auto add = [&](int code, int dateWeek, qint64 rest, qint64 other) {
            if (findings)
                findings->push_back({code, w, dateWeek, rest, other, weekStart, false});
            if (cost) {
                if (code == 901)
                    (judged ? cost->periodWithout : cost->otherWithout) += 1;
                else if (isInfringement(code))
                    (judged ? cost->period : cost->other) += 1;
                else if (code == 902 && judged)
                    cost->notices += 1;
            }
        };
        if (R < kReduced) {
            if (!unsettled)
                add(901, w, R, 0);
            return;
        }
        const bool twoReducedWeeks = R < kRegular && w > 1 && previous < kRegular;
        forEachWeeklyRest(w, openingChoice, closingChoice, [&](int reduced) {
            const qint64 length = lengthOf(reduced);
            if (length >= kRegular)
                return;
            if (unsettled) {
                if (reduced == trailing_ || !weekly_[size_t(reduced)] || !certain_[size_t(reduced)])
                    return;
                add(902, w, length, 0);
            } else if (reduced != week.longestRun && (!settled_ || !weekly_[size_t(reduced)])) {
                // Which rest beside the counted one a rule needs as a weekly rest is known only once the reading
                // is chosen: weighing the readings, each week owes only for the rest it counts.
                return;
            } else if (reduced == week.longestRun && twoReducedWeeks) {
                // Still a reduction to compensate.
                add(910, w, R, previous);
            } else {
                // A rest the records end with may still be a regular one.
                if (reduced == trailing_ && reduced != week.longestRun)
                    return;
                add(902, w, length, 0);
            }
            const Compensation c = compensation(reduced, w, used);
            if (c.run >= 0) {
                if (used)
                    (*used)[size_t(c.run)] += kRegular - length;
                add(903, std::max(period_.days.weekOf(run(c.run).start), 1), lengthOf(c.run), 0);
            } else if (!c.possible && period_.days.weekStart(w + 4) <= dataEnd_) {
                // Uncompensated only when the three weeks after it are all recorded.
                add(920, w, length, previous);
            }
        });
    }

    // A weekly rest begun more than six 24-hour periods after the previous one ended: a 901 dated in the week
    // it should have begun in. The rest the records end with may be the next weekly rest.
    void addLateStarts(std::vector<WeeklyRestFinding> &findings) const
    {
        auto late = [&](qint64 previousEnd, qint64 nextStart) {
            if (nextStart - previousEnd <= kSixPeriods)
                return;
            const qint64 deadline = previousEnd + kSixPeriods;
            const int w = period_.days.weekOf(deadline);
            if (w >= 1 && w <= weeks_ && inPeriod(w))
                findings.push_back({901, w, w, nextStart - previousEnd, 0, deadline, true});
        };
        qint64 previousEnd = previousWeeklyRestEnd_;
        for (int i = 0; i < int(runs_.size()); ++i) {
            const Run &r = run(i);
            if (i == trailing_) {
                late(previousEnd, r.start);
                return;
            }
            if (!weekly_[size_t(i)] || r.end <= previousEnd)
                continue;
            late(previousEnd, r.start);
            previousEnd = r.end;
        }
        // The records end in work.
        late(previousEnd, dataEnd_);
    }

    // Counting a rest for the week that holds its smaller part is the last resort between equal readings.
    Cost choiceCost(int k, int x) const
    {
        if (!crossAt(k))
            return {};
        const Run &r = run(cross_[size_t(k)]);
        const qint64 monday = period_.days.weekStart(k + 1);
        const qint64 before = monday - r.start, after = r.end - monday;
        Cost cost;
        cost.lesserPart = (x == 0 && before < after) || (x == 1 && after <= before) ? 1 : 0;
        return cost;
    }

    // The choices (index k: the Monday opening week k + 1; 0 and from weeks_ on always 0) of the cheapest reading.
    std::vector<int> choose() const
    {
        const int last = weeks_;
        std::vector<std::array<Cost, kStates>> cost(size_t(last) + 1);
        std::vector<std::array<int, kStates>> from(size_t(last) + 1);
        std::vector<std::array<bool, kStates>> reached(size_t(last) + 1);
        for (auto &r : reached)
            r.fill(false);
        reached[0][0] = true;
        for (int k = 1; k <= last; ++k) {
            for (int state = 0; state < kStates; ++state) {
                if (!reached[size_t(k - 1)][size_t(state)])
                    continue;
                // Bit 0 of state is the choice at the Monday k - 1, bit 1 at the Monday k - 2; this step
                // chooses at the Monday k and judges week k.
                for (int x = 0; x <= (crossAt(k) ? 1 : 0); ++x) {
                    const int next = ((state << 1) | x) & (kStates - 1);
                    Cost step = cost[size_t(k - 1)][size_t(state)] + choiceCost(k, x);
                    judge(k, (state >> 1) & 1, state & 1, x, nullptr, &step);
                    if (!reached[size_t(k)][size_t(next)] || step < cost[size_t(k)][size_t(next)]) {
                        reached[size_t(k)][size_t(next)] = true;
                        cost[size_t(k)][size_t(next)] = step;
                        from[size_t(k)][size_t(next)] = state;
                    }
                }
            }
        }
        int state = -1;
        for (int s = 0; s < kStates; ++s)
            if (reached[size_t(last)][size_t(s)]
                && (state < 0 || cost[size_t(last)][size_t(s)] < cost[size_t(last)][size_t(state)]))
                state = s;
        std::vector<int> choice(size_t(last) + 2, 0);
        for (int k = last; k >= 1; --k) {
            choice[size_t(k)] = state & 1;
            state = from[size_t(k)][size_t(state)];
        }
        return choice;
    }
};

} // namespace

WeeklyRestReading ReadWeeklyRest(const std::vector<Interval> &intervals, const WeeklyRestPeriod &period)
{
    return Reader(intervals, period).read();
}

} // namespace analysis
