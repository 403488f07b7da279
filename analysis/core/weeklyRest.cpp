#include "analysis/core/weeklyRest.h"

#include "analysis/core/minuteArithmetic.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace analysis {

namespace {

struct Run {
    qint64 start = 0;
    qint64 end = 0;
    qint64 length() const { return end - start; }
};

// Under 24 hours, reduced, regular.
int verdict(qint64 rest) { return rest < 1440 ? 0 : rest < 2700 ? 1 : 2; }

bool isInfringement(int code) { return code == 901 || code == 910 || code == 920; }

// Compared in this order: infringements in the period, infringements of the other recorded weeks, reduced
// weekly rests in the period, rests counted for the week that holds their smaller part.
struct Cost {
    qint64 period = 0, other = 0, notices = 0, lesserPart = 0;
    Cost operator+(const Cost &o) const
    {
        return {period + o.period, other + o.other, notices + o.notices, lesserPart + o.lesserPart};
    }
    bool operator<(const Cost &o) const
    {
        return std::tie(period, other, notices, lesserPart) < std::tie(o.period, o.other, o.notices, o.lesserPart);
    }
};

// A choice for each Monday a rest runs over: 0 counts the rest for the week before it, 1 for the week after.
// The findings of week w depend on the weeks w - 1 to w + 3, so on the choices at the Mondays w - 1 to w + 3
// (the Monday k opens week k + 1); the search keeps the last six choices.
constexpr int kWindow = 6;
constexpr int kStates = 1 << kWindow;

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
        reading.lastWeek = weeks_;
        reading.rest.resize(size_t(weeks_));
        reading.restStart.resize(size_t(weeks_));
        reading.restEnd.resize(size_t(weeks_));
        std::vector<qint64> rests(size_t(weeks_) + 4, 0);
        for (int w = 1; w <= weeks_; ++w) {
            const Run run = restOf(w, choice[size_t(w - 1)], choice[size_t(w)]);
            rests[size_t(w - 1)] = run.length();
            reading.rest[size_t(w - 1)] = run.length();
            reading.restStart[size_t(w - 1)] = run.start;
            reading.restEnd[size_t(w - 1)] = run.end;
        }
        for (int w = 1; w <= weeks_; ++w) {
            std::array<qint64, 5> window{};
            for (int d = -1; d <= 3; ++d)
                window[size_t(d + 1)] = w + d >= 1 ? rests[size_t(w + d - 1)] : 0;
            judge(w, window, &reading.findings);
        }
        return reading;
    }

private:
    const WeeklyRestPeriod &period_;
    qint64 dataEnd_ = 0;
    int weeks_ = 0;
    std::vector<Run> inner_; // index w: the longest rest of week w that no choice takes from it
    std::vector<Run> cross_; // index k: the rest that runs over the Monday opening week k + 1 (length 0: none)
    qint64 trailing_ = 0;    // the rest that reaches the end of the records

    void collectRuns(const std::vector<Interval> &intervals)
    {
        if (intervals.empty())
            return;
        dataEnd_ = period_.recordsEnd >= 0 ? std::min(period_.recordsEnd, intervals.back().end) : intervals.back().end;
        std::vector<Run> runs;
        qint64 lastEnd = intervals.front().start;
        for (const Interval &line : intervals) {
            if (line.start >= dataEnd_)
                break;
            const qint64 end = std::min(line.end, dataEnd_);
            lastEnd = std::max(lastEnd, end);
            if (line.activity != Rest || end <= line.start)
                continue;
            if (!runs.empty() && runs.back().end == line.start)
                runs.back().end = end;
            else
                runs.push_back({line.start, end});
        }
        weeks_ = std::max(period_.days.weekOf(lastEnd), 1);
        inner_.assign(size_t(weeks_) + 2, Run{});
        cross_.assign(size_t(weeks_) + 2, Run{});
        for (const Run &run : runs) {
            const int a = std::max(period_.days.weekOf(run.start), 1), b = period_.days.weekOf(run.end - 1);
            if (b < 1)
                continue;
            if (b == a + 1) {
                cross_[size_t(a)] = run;
                continue;
            }
            // Within one week; or over whole weeks, each of which it gives a rest at least a week long.
            for (int w = a; w <= b; ++w)
                if (run.length() > inner_[size_t(w)].length())
                    inner_[size_t(w)] = run;
        }
        if (!runs.empty() && runs.back().end == dataEnd_)
            trailing_ = runs.back().length();
    }

    bool crossAt(int k) const { return k >= 1 && k < weeks_ && cross_[size_t(k)].length() > 0; }

    // The rest of week w with the choices at the Mondays that open and close it.
    Run restOf(int w, int openingChoice, int closingChoice) const
    {
        if (w < 1 || w > weeks_)
            return {};
        Run best = inner_[size_t(w)];
        if (openingChoice == 1 && crossAt(w - 1) && cross_[size_t(w - 1)].length() > best.length())
            best = cross_[size_t(w - 1)];
        if (closingChoice == 0 && crossAt(w) && cross_[size_t(w)].length() > best.length())
            best = cross_[size_t(w)];
        return best;
    }

    bool inPeriod(int w) const
    {
        const qint64 monday = period_.days.baseDay() + qint64(w - 1) * 7;
        return !(double(monday) > period_.D2 || double(monday + 7) < period_.D1);
    }

    // A week the records end in: the longest rest its unrecorded time may still give it.
    qint64 possibleRest(int w) const
    {
        const qint64 weekStart = period_.days.weekStart(w), weekEnd = period_.days.weekStart(w + 1);
        return trailing_ + weekEnd - std::max(dataEnd_, weekStart);
    }

    // The findings of week w from the rests of weeks w - 1 to w + 3; adds to cost or to findings.
    void judge(int w, const std::array<qint64, 5> &rests, std::vector<WeeklyRestFinding> *findings,
               Cost *cost = nullptr) const
    {
        if (w < 1 || w > weeks_)
            return;
        const qint64 R = rests[1], previous = rests[0];
        const bool recorded = period_.days.weekStart(w + 1) <= dataEnd_;
        const bool judged = inPeriod(w) && (recorded || verdict(std::max(R, possibleRest(w))) == verdict(R));
        // Weeks outside the period only weigh between readings; the first has no week before it in the data.
        if (!judged && (findings || !recorded || w == 1))
            return;
        auto add = [&](int code, int dateWeek, qint64 rest, qint64 other) {
            if (findings)
                findings->push_back({code, w, dateWeek, rest, other});
            if (cost) {
                if (isInfringement(code))
                    (judged ? cost->period : cost->other) += 1;
                else if (code == 902 && judged)
                    cost->notices += 1;
            }
        };
        if (R < 1440) {
            add(901, w, R, 0);
        } else if (R < 2700) {
            if (w > 1 && previous < 2700) {
                add(910, w, R, previous);
                return;
            }
            add(902, w, R, 0);
            for (int x = w + 1; x <= std::min(w + 3, weeks_); ++x) {
                if (rests[size_t(x - w + 1)] >= 3240) {
                    add(903, x, rests[size_t(x - w + 1)], 0);
                    return;
                }
            }
            // Uncompensated only when the three weeks after it are all recorded.
            if (period_.days.weekStart(w + 4) <= dataEnd_)
                add(920, w, R, previous);
        }
    }

    // Counting a rest for the week that holds its smaller part is the last resort between equal readings.
    Cost choiceCost(int k, int x) const
    {
        if (!crossAt(k))
            return {};
        const Run &run = cross_[size_t(k)];
        const qint64 monday = period_.days.weekStart(k + 1);
        const qint64 before = monday - run.start, after = run.end - monday;
        Cost cost;
        cost.lesserPart = (x == 0 && before < after) || (x == 1 && after <= before) ? 1 : 0;
        return cost;
    }

    // The choices (index k: the Monday opening week k + 1; 0 and from weeks_ on always 0) of the cheapest reading.
    std::vector<int> choose() const
    {
        const int last = weeks_ + 3; // the step that judges the last week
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
                for (int x = 0; x <= (crossAt(k) ? 1 : 0); ++x) {
                    const int next = ((state << 1) | x) & (kStates - 1);
                    // Bit j of next is the choice at the Monday k - j; this step judges week k - 3.
                    const int w = k - 3;
                    auto bit = [&](int monday) { return (next >> (k - monday)) & 1; };
                    std::array<qint64, 5> rests{};
                    for (int d = -1; d <= 3; ++d)
                        rests[size_t(d + 1)] = restOf(w + d, bit(w + d - 1), bit(w + d)).length();
                    Cost step = cost[size_t(k - 1)][size_t(state)] + choiceCost(k, x);
                    judge(w, rests, nullptr, &step);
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
        std::vector<int> choice(size_t(last) + 1, 0);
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
