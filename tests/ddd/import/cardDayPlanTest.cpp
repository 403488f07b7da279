// The import's rule over typed days, alone: two downloads of one card in every pair of zones from -2 to +3, cut at
// and around midnight and the hour the two clocks meet, every pattern of ticks over four days, typed km on the
// stored lines. Whatever the case, what is stored afterwards keeps every recorded minute once, keeps the stored
// reading of each day left unticked on that day, changes no day the file does not reach, holds a change of clock
// only as a clock-change day does, and keeps typed values on their lines.
#include "ddd/core/cardDayPlan.h"
#include "ddd/core/cardImport.h"
#include "platform/text/dayNumber.h"
#include "shell/core/commonFunctions.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kDay = 1440;

struct Segment {
    qint64 from, to; // UTC minutes since day zero
    int activity;
};

// Five UTC days of a card from `first`: rest, driving, a break, other work, driving, and a drive over every other
// midnight. The file's reading differs from the stored one on the days in `otherOn` (other work read as
// availability).
std::vector<Segment> cardRecords(int first, const std::set<int> &otherOn = {})
{
    std::vector<Segment> out;
    const auto add = [&](qint64 from, qint64 to, int activity) {
        if (!out.empty() && out.back().to == from && out.back().activity == activity)
            out.back().to = to;
        else
            out.push_back({from, to, activity});
    };
    for (int i = 0; i < 6; ++i) {
        const qint64 d = qint64(first + i) * kDay;
        const int startAt = i % 2 == 1 ? 45 : 0; // a drive from the evening before
        if (startAt)
            add(d, d + startAt, 3);
        add(d + startAt, d + 300 + 30 * i, 0);
        add(d + 300 + 30 * i, d + 600, 3);
        add(d + 600, d + 660, 0);
        add(d + 660, d + 900 + 10 * i, otherOn.count(i) ? 1 : 2);
        add(d + 900 + 10 * i, d + 1000, 3);
        add(d + 1000, d + (i % 2 == 0 ? 1380 : 1440), 0);
        if (i % 2 == 0)
            add(d + 1380, d + kDay, 3);
    }
    return out;
}

// The local days of a download of the records made over [from, to) at the zone, as the import cuts them.
std::vector<PlanFileDay> downloadOf(const std::vector<Segment> &records, qint64 from, qint64 to, int zone)
{
    CardImport s;
    s.Zone = zone;
    s.NightFrom = 0;
    s.NightTo = 300;
    for (qint64 d = from / kDay; d * kDay < to; ++d) {
        CardUtcDay &day = s.Days.emplace_back();
        day.day = double(d);
        day.km = 100;
        for (const Segment &seg : records) {
            const qint64 a = std::max({seg.from, d * kDay, from}), b = std::min({seg.to, (d + 1) * kDay, to});
            if (a >= b)
                continue;
            CardInterval &interval = day.intervals.emplace_back();
            interval.activity = seg.activity;
            interval.from = int(a - d * kDay);
            interval.to = int(b - d * kDay);
            interval.start = double(a) / kDay;
            interval.end = double(b) / kDay;
        }
    }
    BuildLocalDays(s, false);
    std::vector<PlanFileDay> days;
    for (const LocalDay &local : s.LocalDays) {
        PlanFileDay &day = days.emplace_back();
        day.day = local.day;
        day.km = double(local.km);
        day.lines = MergeLinesOf(local, zone, {});
    }
    return days;
}

// What is stored: days by date.
using Store = std::map<int, PlanStoredDay>;

// The plan written as the store writes it: a written day replaces the stored day of its date, under a new entry.
void apply(Store &store, const CardDayPlan &plan, int entry, int &nextIdd)
{
    for (const PlannedDay &day : plan.days) {
        if (!day.written())
            continue;
        PlanStoredDay row;
        row.idd = nextIdd++;
        row.day = day.day;
        row.entry = entry;
        row.km = day.km;
        row.nightFrom = day.nightFrom;
        row.nightTo = day.nightTo;
        row.sums = day.sums;
        row.originals = day.originals;
        row.lines = day.lines;
        for (MergeLine &l : row.lines)
            l.storedDay = row.idd;
        store[day.day] = row;
    }
}

CardDayPlanInput inputOf(const Store &store, const std::vector<PlanFileDay> &file, int zone)
{
    CardDayPlanInput in;
    in.zone = zone;
    in.nightFrom = 0;
    in.nightTo = 300;
    in.file = file;
    std::map<int, std::vector<MergeLine>> byEntry;
    for (const auto &[date, day] : store) {
        byEntry[day.entry].insert(byEntry[day.entry].end(), day.lines.begin(), day.lines.end());
        // The store reads the days of the file's range and the day on either side.
        if (date >= file.front().day - 1 && date <= file.back().day + 1)
            in.stored.push_back(day);
        for (const MergeLine &l : day.lines)
            if (l.tod > 0 && date >= file.front().day && date <= file.back().day)
                in.lastRecord = std::max(in.lastRecord, l.dt1);
    }
    for (const auto &[entry, lines] : byEntry)
        in.entrySpans[entry] = SpanOfLines(lines);
    return in;
}

// The activity each minute holds, and on which stored day; false where a minute is held twice.
struct Minute {
    int activity = -1;
    int date = 0;
};
bool minutesOf(const Store &store, std::map<qint64, Minute> &out, std::string &why)
{
    for (const auto &[date, day] : store)
        for (const MergeLine &l : day.lines)
            for (qint64 m = l.from; m < l.to; ++m) {
                if (out.count(m)) {
                    why = "minute " + std::to_string(m) + " held twice";
                    return false;
                }
                out[m] = {l.activity, date};
            }
    return true;
}

bool summerAt(qint64 minute)
{
    double start = 0, end = 0;
    IsSummerTime(start, end, double(minute / kDay));
    return minute >= std::llround(start * kDay) && minute < std::llround(end * kDay);
}

// Every day's lines in its clock: the minutes of the day from its date and offset, within the day, one offset
// before and one after a single change (as on a day the clock changes), each offset that of a zone setting the
// user had with summer time where it held (so a day cut before its own clock change ends where that clock ends
// the day), its sums those of its lines.
std::string clockFault(const PlanStoredDay &day, const std::set<int> &settings)
{
    std::vector<MergeLine> lines = day.lines;
    std::sort(lines.begin(), lines.end(), [](const MergeLine &a, const MergeLine &b) { return a.from < b.from; });
    int changes = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const MergeLine &l = lines[i];
        if (l.tod != l.from + l.zone * 60 - qint64(day.day) * kDay
            || l.tdo != l.to + l.zone * 60 - qint64(day.day) * kDay)
            return "a line's minutes do not follow its offset";
        if (l.tod < 0 || l.tdo > kDay || l.tod >= l.tdo)
            return "a line outside its day: " + std::to_string(l.tod) + "-" + std::to_string(l.tdo);
        if (i > 0 && l.zone - summerAt(l.from) != lines[i - 1].zone - summerAt(lines[i - 1].from))
            ++changes;
        if (!settings.count(l.zone - summerAt(l.from)))
            return "a line at offset " + std::to_string(l.zone) + " at minute " + std::to_string(l.from)
                   + " of no zone setting";
    }
    if (changes > 1)
        return "the clock changes more than once";
    if (SumsOfLines(day.lines, day.nightFrom, day.nightTo) != day.sums)
        return "sums differ from the lines";
    return {};
}

DaySumColumns editOf(const PlanStoredDay &day)
{
    DaySumColumns edit{};
    for (size_t i = 0; i < edit.size(); ++i)
        edit[i] = day.sums[i] - day.originals[i];
    return edit;
}

struct Case {
    int storedZone, fileZone;
    bool fileNewer; // the file continues the stored records; else it is an older download
    qint64 cut;     // where the earlier download ends
    int fileFirst;  // the UTC day the later download begins (the newer file)
};

std::string describe(const Case &c, int ticks)
{
    std::ostringstream o;
    o << "zones " << c.storedZone << "->" << c.fileZone << (c.fileNewer ? " newer" : " older") << " cut "
      << c.cut / kDay << "d+" << c.cut % kDay << " from day " << c.fileFirst << " ticks " << ticks;
    return o.str();
}

// One case over every tick pattern; counts the plans run.
void checkCase(const Case &c, int base, int &plans)
{
    const std::set<int> otherOn{1, 2};
    const std::vector<Segment> stored = cardRecords(base), file = cardRecords(base, otherOn);
    const qint64 end = qint64(base + 5) * kDay + 540;
    // The earlier download and the later one, each of its own reading.
    const qint64 storedFrom = c.fileNewer ? qint64(base) * kDay : qint64(base + c.fileFirst) * kDay;
    const qint64 storedTo = c.fileNewer ? c.cut : end;
    const qint64 fileFrom = c.fileNewer ? qint64(base + c.fileFirst) * kDay : qint64(base) * kDay;
    const qint64 fileTo = c.fileNewer ? end : c.cut;

    Store before;
    int nextIdd = 100;
    {
        const std::vector<PlanFileDay> first = downloadOf(stored, storedFrom, storedTo, c.storedZone);
        ASSERT_FALSE(first.empty());
        const CardDayPlan plan = PlanCardDays(inputOf({}, first, c.storedZone));
        apply(before, plan, 1, nextIdd);
        ++plans;
    }
    // Typed in the review: a drive split by hand, its first part with km and litres.
    std::map<qint64, double> typed; // UTC start -> km
    for (auto &[date, day] : before) {
        for (size_t i = 0; i < day.lines.size(); ++i) {
            const MergeLine l = day.lines[i];
            if (l.activity != 3 || l.to - l.from < 60)
                continue;
            MergeLine head = CutLine(l, l.from, l.from + 30), tail = CutLine(l, l.from + 30, l.to);
            head.km = 40 + date % 7;
            head.litres = 5;
            tail.km = tail.litres = 0;
            day.lines[i] = head;
            day.lines.insert(day.lines.begin() + std::ptrdiff_t(i) + 1, tail);
            typed[head.from] = head.km;
            break;
        }
    }
    // Retyped by hand: the line the earlier download ended in becomes what the card reads after the cut (so that
    // it would go on with the card's next line), or other work; the sums follow, the originals stay.
    MergeLine retyped;
    for (auto &[date, day] : before)
        for (MergeLine &l : day.lines)
            if (l.from < storedTo && storedTo <= l.to && l.to - l.from >= 2) {
                int next = 2;
                for (const Segment &seg : file)
                    if (seg.from <= storedTo && storedTo < seg.to)
                        next = seg.activity;
                l.activity = next != l.activity ? next : (l.activity == 2 ? 0 : 2);
                typed.erase(l.from);
                l.km = l.litres = 0;
                day.sums = SumsOfLines(day.lines, day.nightFrom, day.nightTo);
                retyped = l;
            }
    const std::vector<PlanFileDay> fileDays = downloadOf(file, fileFrom, fileTo, c.fileZone);
    ASSERT_FALSE(fileDays.empty());
    CardDayPlanInput input = inputOf(before, fileDays, c.fileZone);
    const CardDayPlan offered = PlanCardDays(input);
    ++plans;
    std::vector<int> offeredDays;
    for (const PlannedDay &d : offered.days)
        if (d.offered)
            offeredDays.push_back(d.day);
    std::vector<MergeLine> fileLines;
    for (const PlanFileDay &d : fileDays)
        fileLines.insert(fileLines.end(), d.lines.begin(), d.lines.end());
    const KnownSpan fileSpan = SpanOfLines(fileLines);
    std::map<qint64, int> fileAt; // the file's reading where it knows the card
    for (const MergeLine &l : fileLines)
        for (qint64 m = std::max(l.from, fileSpan.from); m < std::min(l.to, fileSpan.to); ++m)
            fileAt[m] = l.activity;
    std::map<qint64, Minute> was;
    std::string why;
    ASSERT_TRUE(minutesOf(before, was, why)) << why;

    // Every pattern of ticks over four days; patterns that tick the same offered days give the same plan.
    std::set<QList<int>> tried;
    for (int pattern = 0; pattern < 16; ++pattern) {
        SCOPED_TRACE(describe(c, pattern));
        QList<int> ticks;
        for (int k = 0; k < 4; ++k)
            if (pattern & (1 << k) && std::count(offeredDays.begin(), offeredDays.end(), base + k))
                ticks << base + k;
        if (!tried.insert(ticks).second)
            continue;
        const CardDayPlan plan = PlanCardDays(input, &ticks);
        ++plans;
        Store after = before;
        int idd = nextIdd;
        apply(after, plan, 2, idd);
        std::set<int> tickedDays;
        for (const PlannedDay &d : plan.days)
            if (d.ticked)
                tickedDays.insert(d.day);

        std::map<qint64, Minute> now;
        ASSERT_TRUE(minutesOf(after, now, why)) << why;
        // Every recorded minute stored once: the stored ones and those the file knows; nothing invented.
        for (const auto &[m, minute] : was)
            ASSERT_TRUE(now.count(m)) << "stored minute " << m << " lost";
        for (const auto &[m, activity] : fileAt)
            ASSERT_TRUE(now.count(m)) << "file minute " << m << " not stored";
        for (const auto &[m, minute] : now) {
            const auto kept = was.find(m);
            const auto read = fileAt.find(m);
            if (kept != was.end() && !tickedDays.count(kept->second.date)) {
                // A day left unticked keeps its reading on its own date.
                ASSERT_EQ(minute.activity, kept->second.activity) << "minute " << m;
                ASSERT_EQ(minute.date, kept->second.date) << "minute " << m << " moved";
            } else if (read != fileAt.end()) {
                ASSERT_EQ(minute.activity, read->second) << "minute " << m;
            } else {
                const qint64 at = m;
                ASSERT_TRUE(kept != was.end()
                            || std::any_of(fileLines.begin(), fileLines.end(),
                                           [at](const MergeLine &l) { return l.from <= at && at < l.to; }))
                    << "minute " << m << " invented";
            }
        }
        for (const auto &[date, day] : after) {
            const std::string fault = clockFault(day, {c.storedZone, c.fileZone});
            ASSERT_TRUE(fault.empty()) << fault << " on day " << date;
            // A day edited by hand stays so by the edit's difference, unless its records were replaced; every other
            // day the program writes has its sums as its originals.
            const bool edited = before.count(date) && before.at(date).sums != before.at(date).originals;
            if (edited && !tickedDays.count(date)) {
                ASSERT_EQ(editOf(day), editOf(before.at(date))) << "the edit of day " << date << " lost";
            } else if (!edited) {
                ASSERT_EQ(day.sums, day.originals) << "originals of day " << date;
            }
        }
        // The retyped line is joined with no line of the card: its day, kept, holds it as it was typed, longer only
        // where one record of the file holds it and goes on.
        if (retyped.to > retyped.from && !tickedDays.count(was.at(retyped.from).date)) {
            const std::vector<MergeLine> &lines = after.at(was.at(retyped.from).date).lines;
            const auto oneRecord = [&](const MergeLine &l) {
                return std::any_of(file.begin(), file.end(), [&](const Segment &seg) {
                    return seg.activity == l.activity && seg.from <= l.from && l.to <= seg.to;
                });
            };
            ASSERT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const MergeLine &l) {
                                        return l.from == retyped.from && l.activity == retyped.activity
                                               && (l.to == retyped.to || (l.to > retyped.to && oneRecord(l)));
                                    }))
                << "the retyped line at " << retyped.from << " joined or lost";
        }
        // A stored day the file's records do not reach is left as it is.
        for (const auto &[date, day] : before) {
            const auto first = std::min_element(day.lines.begin(), day.lines.end(),
                                                [](const MergeLine &a, const MergeLine &b) { return a.from < b.from; });
            const auto last = std::max_element(day.lines.begin(), day.lines.end(),
                                               [](const MergeLine &a, const MergeLine &b) { return a.to < b.to; });
            const qint64 from = qint64(date) * kDay - first->zone * 60, to = qint64(date + 1) * kDay - last->zone * 60;
            const bool reached = std::any_of(fileLines.begin(), fileLines.end(),
                                             [&](const MergeLine &f) { return f.from < to && f.to > from; });
            if (!reached) {
                ASSERT_EQ(after.at(date).idd, day.idd) << "day " << date << " not reached but written";
            }
        }
        // Typed values stay on their lines: each on the line holding its start, never twice.
        double typedBefore = 0, typedAfter = 0;
        for (const auto &[from, km] : typed)
            typedBefore += km;
        for (const auto &[date, day] : after)
            for (const MergeLine &l : day.lines) {
                typedAfter += l.km;
                double held = 0;
                for (const auto &[from, km] : typed)
                    if (l.from <= from && from < l.to)
                        held += km;
                if (l.km != 0) {
                    ASSERT_EQ(l.km, held) << "typed km moved to " << l.from;
                }
            }
        ASSERT_LE(typedAfter, typedBefore);
        // The exact line where the stored download knew it (after its last change its lines are no record).
        const KnownSpan storedKnew = input.entrySpans.at(1);
        for (const auto &[from, km] : typed) {
            if (tickedDays.count(was.at(from).date) || !storedKnew.holds(from) || !storedKnew.holds(from + 29))
                continue;
            const std::vector<MergeLine> &lines = after.at(was.at(from).date).lines;
            ASSERT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&, at = from, typedKm = km](const MergeLine &l) {
                                        return l.from == at && l.km == typedKm && l.to == at + 30;
                                    }))
                << "typed line at " << from << " lost";
        }
        // The plan names each day once, for what is done to it.
        for (const PlannedDay &d : plan.days) {
            if (d.action == DayAction::Keep && before.count(d.day)) {
                ASSERT_EQ(after.at(d.day).idd, before.at(d.day).idd);
            }
        }
    }
}

// Three downloads of one card in three zones, each cut somewhere over the days of a summer-time change, stored with
// the checklist as offered: every recorded minute stays once, every day in the clock of a setting the user had.
TEST(CardDayPlan, ThreeDownloadsInThreeZones)
{
    for (const QDate start : {QDate(2025, 3, 28), QDate(2025, 10, 24), QDate(2025, 2, 10)}) {
        const int base = text::dayNumber(start);
        const std::vector<Segment> records = cardRecords(base);
        const qint64 change = qint64(base + 2) * kDay + 60; // 01:00 UTC of the change's Sunday
        for (const std::array<int, 3> zones :
             {std::array{1, 2, 0}, std::array{2, 1, 3}, std::array{0, 3, 1}, std::array{1, 1, 1}, std::array{3, 1, 2}})
            for (const qint64 first : {change - 61, change - 1, change + 61, qint64(base + 2) * kDay - 90})
                for (const qint64 second : {first + 30, first + 600, qint64(base + 4) * kDay + 59}) {
                    std::ostringstream trace;
                    trace << start.toString(Qt::ISODate).toStdString() << " zones " << zones[0] << zones[1] << zones[2]
                          << " cuts " << first << " " << second;
                    SCOPED_TRACE(trace.str());
                    Store store;
                    int nextIdd = 100;
                    const qint64 cuts[] = {first, second, qint64(base + 5) * kDay + 540};
                    for (int i = 0; i < 3; ++i) {
                        const std::vector<PlanFileDay> file =
                            downloadOf(records, qint64(base) * kDay, cuts[i], zones[size_t(i)]);
                        const CardDayPlan plan = PlanCardDays(inputOf(store, file, zones[size_t(i)]));
                        apply(store, plan, i + 1, nextIdd);
                        std::map<qint64, Minute> now;
                        std::string why;
                        ASSERT_TRUE(minutesOf(store, now, why)) << why;
                        // What the file knows (a cut at a local midnight looks like the decoder's day end).
                        std::vector<MergeLine> lines;
                        for (const PlanFileDay &day : file)
                            lines.insert(lines.end(), day.lines.begin(), day.lines.end());
                        const KnownSpan knows = SpanOfLines(lines);
                        for (const MergeLine &l : lines)
                            for (qint64 m = std::max(l.from, knows.from); m < std::min(l.to, knows.to); ++m)
                                ASSERT_EQ(now[m].activity, l.activity) << "minute " << m << " after " << i + 1;
                        const std::set<int> settings(zones.begin(), zones.begin() + i + 1);
                        for (const auto &[date, day] : store) {
                            const std::string fault = clockFault(day, settings);
                            ASSERT_TRUE(fault.empty()) << fault << " on day " << date << " after " << i + 1;
                        }
                    }
                }
    }
}

TEST(CardDayPlan, EveryCaseKeepsEveryMinuteOnceInItsDaysClock)
{
    int plans = 0;
    for (const QDate start : {QDate(2025, 2, 10), QDate(2025, 3, 28), QDate(2025, 10, 24)}) {
        const int base = text::dayNumber(start);
        const bool winter = start.month() == 2;
        for (int storedZone = -2; storedZone <= 3; ++storedZone)
            for (int fileZone = -2; fileZone <= 3; ++fileZone) {
                if (!winter && (storedZone < 0 || fileZone < 0))
                    continue; // the summer-time changes only in the zones that keep them
                // Cuts at and around UTC midnight and the stored clock's midnight (where the two clocks meet).
                std::set<qint64> cuts;
                const qint64 utcMidnight = qint64(base + 3) * kDay;
                const qint64 localMidnight = utcMidnight - storedZone * 60;
                for (const qint64 at : {utcMidnight, localMidnight, qint64(base + 3) * kDay - fileZone * 60})
                    for (const qint64 d : {-60, -1, 0, 1, 60})
                        cuts.insert(at + d);
                if (!winter) {
                    // And around the clock change of the day before (01:00 UTC): a day cut before its own change
                    // still ends where its clock does.
                    const qint64 change = qint64(base + 2) * kDay + 60;
                    cuts = {utcMidnight + 60, localMidnight - 1, localMidnight + 61, change - 61,
                            change - 1,       change + 1,        change + 61};
                }
                for (const qint64 cut : cuts)
                    for (const bool newer : {true, false})
                        for (const int fileFirst : {1, 2}) {
                            checkCase({storedZone, fileZone, newer, cut, fileFirst}, base, plans);
                            if (::testing::Test::HasFatalFailure())
                                return;
                        }
            }
    }
    EXPECT_GT(plans, 1000);
}

} // namespace
