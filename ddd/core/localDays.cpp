// Cutting the card's UTC days into local calendar days.
#include "ddd/core/cardImport.h"

#include "dayrecords/core/dayAggregates.h"
#include "ddd/core/dddFunctions.h"
#include "ddd/core/vehicleRow.h"
#include "platform/text/dayNumber.h"
#include "platform/text/formats.h"
#include "shell/core/commonFunctions.h"

#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const QString kSep = QStringLiteral("||"); // between the fields of a vehicle row

// Whole minutes since day zero, seconds dropped (rounded to the second first, so 08:00 never reads 07:59).
qint64 wholeMinutes(double days)
{
    const qint64 seconds = std::llround(days * 86400.0);
    return seconds >= 0 ? seconds / 60 : -((-seconds + 59) / 60);
}

int dayOf(double days) { return static_cast<int>(std::floor(days + 1e-9)); }

// Summer time at a UTC moment (it begins and ends at 01:00 UTC), the changes of the last year asked kept
// between calls, as whole UTC minutes.
class SummerTime {
public:
    bool at(double days) { return atMinute(wholeMinutes(days)); }

    bool atMinute(qint64 minute)
    {
        load(minute);
        return minute >= m_start && minute < m_end;
    }

    // The clock change strictly inside (from, to), or -1.
    qint64 changeWithin(qint64 from, qint64 to)
    {
        load(from);
        for (const qint64 change : {m_start, m_end})
            if (from < change && change < to)
                return change;
        return -1;
    }

private:
    void load(qint64 minute)
    {
        const int day = static_cast<int>(minute >= 0 ? minute / 1440 : -((-minute + 1439) / 1440));
        if (day >= m_yearStart && day < m_nextYear)
            return;
        double start = 0, end = 0;
        IsSummerTime(start, end, day);
        m_start = std::llround(start * 1440.0);
        m_end = std::llround(end * 1440.0);
        const int year = text::dateOfDay(day).year();
        m_yearStart = text::dayNumber(QDate(year, 1, 1));
        m_nextYear = text::dayNumber(QDate(year + 1, 1, 1));
    }

    qint64 m_start = 0, m_end = 0;
    int m_yearStart = 1, m_nextYear = 0;
};

// A vehicle use as minutes, for tying intervals to the use that contains them.
struct Use {
    qint64 first;
    qint64 last;
    QString registration;
};

// The first use (in the order of the rows) whose window holds the interval, by full date-time: a use passing
// midnight holds the intervals of both days. end is the interval's last minute held (see the caller).
const Use *containingUse(const std::vector<Use> &uses, qint64 start, qint64 end)
{
    for (const Use &use : uses)
        if (use.first <= start && use.last >= end)
            return &use;
    return nullptr;
}

int normalized(int minutes)
{
    if (minutes < 0)
        minutes += 1440;
    else if (minutes >= 1440)
        minutes -= 1440;
    return minutes;
}

using LocalLine = LocalInterval;

// Within [h0, h1) (local minutes), cuts every line at every change of any line there, so that the lines
// of the two offsets that share the repeated hour cover it in common steps.
void alignRepeatedHour(std::vector<LocalLine> &lines, qint64 h0, qint64 h1)
{
    std::vector<qint64> cuts{h0, h1};
    bool touched = false;
    for (const LocalLine &l : lines) {
        const qint64 a = wholeMinutes(l.start), b = wholeMinutes(l.end);
        if (b <= h0 || a >= h1)
            continue;
        touched = true;
        for (const qint64 c : {a, b})
            if (c > h0 && c < h1)
                cuts.push_back(c);
    }
    if (!touched)
        return;
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<LocalLine> out;
    out.reserve(lines.size() + 4 * cuts.size());
    for (const LocalLine &l : lines) {
        const qint64 a = wholeMinutes(l.start), b = wholeMinutes(l.end);
        qint64 from = a;
        for (const qint64 c : cuts) {
            if (c <= from || c >= b)
                continue;
            LocalLine piece = l;
            piece.start = from == a ? l.start : from / 1440.0;
            piece.end = c / 1440.0;
            piece.from = l.from + int(from - a);
            piece.to = l.from + int(c - a);
            out.push_back(piece);
            from = c;
        }
        LocalLine last = l;
        if (from != a) {
            last.start = from / 1440.0;
            last.from = l.from + int(from - a);
        }
        out.push_back(last);
    }
    lines.swap(out);
}

// The hour the local clock repeats when summer time ends, in every year the lines reach.
void alignRepeatedHours(std::vector<LocalLine> &lines, int zone)
{
    std::vector<int> years;
    for (const LocalLine &l : lines) {
        const int year = text::dateOfDay(dayOf(l.start)).year();
        if (std::find(years.begin(), years.end(), year) == years.end())
            years.push_back(year);
    }
    for (const int year : years) {
        double summerStart = 0, summerEnd = 0;
        IsSummerTime(summerStart, summerEnd, text::dayNumber(QDate(year, 7, 1)));
        // Summer time ends at 01:00 UTC; the winter clock then shows again the hour the summer clock just showed.
        const qint64 h0 = std::llround(summerEnd * 1440.0) + zone * 60;
        alignRepeatedHour(lines, h0, h0 + 60);
    }
}

} // namespace

qint64 BuildLocalDays(CardImport &s, bool linkVehicles)
{
    QElapsedTimer timer;
    timer.start();
    if (s.Zone < -12 || s.Zone > 13) {
        s.Messages.append({QStringLiteral("Pogrešno definirana vremenska zona!")});
        return timer.elapsed();
    }
    s.LocalDays.clear();
    s.LocalDayList.clear();
    s.LocalVehicles.clear();
    s.Registrations.clear();
    const int offset = s.Zone * 60;
    const double offsetDays = offset / 1440.0;
    const double hour = 60 / 1440.0;
    SummerTime summer;

    std::vector<Use> uses;
    uses.reserve(s.VehiclesUsed.size());
    const bool endsKnown = s.VehicleUseEnds.size() == s.VehiclesUsed.size();
    for (qsizetype j = 0; j < s.VehiclesUsed.size(); ++j) {
        const QString &row = s.VehiclesUsed.at(j);
        const VehicleRow v = ParseVehicleRow(row);
        if (!v.valid) {
            s.LocalVehicles << row;
            continue;
        }
        const double first = v.firstUse + offsetDays + (summer.at(v.firstUse) ? hour : 0);
        const double last = v.lastUse + offsetDays + (summer.at(v.lastUse) ? hour : 0);
        s.LocalVehicles << v.registration + kSep + v.nation + kSep + FormatFieldNumber(first) + kSep
                               + (v.open() ? QString() : FormatFieldNumber(last)) + kSep + v.kmFirst + kSep + v.kmLast;
        // A use without a registration (the card left it without text) ties its intervals to no vehicle.
        if (!v.registration.isEmpty() && !s.Registrations.contains(v.registration))
            s.Registrations << v.registration;
        // A use the card never closed ends where the decoder found it ended.
        const double end = endsKnown ? s.VehicleUseEnds.at(j) : v.lastUse;
        const qint64 lastMinute = std::isfinite(end) && !(v.open() && !endsKnown)
                                      ? wholeMinutes(end)
                                      : std::numeric_limits<qint64>::max() / 2;
        uses.push_back({wholeMinutes(v.firstUse), lastMinute, v.registration});
    }

    QHash<int, qint64> kmOfDay; // UTC day -> km
    kmOfDay.reserve(static_cast<qsizetype>(s.Days.size()));
    size_t intervalCount = 0;
    for (const CardUtcDay &day : s.Days)
        intervalCount += day.intervals.size();
    std::vector<LocalLine> lines;
    lines.reserve(intervalCount + intervalCount / 8 + 16);
    const QString noVehicle = QStringLiteral("N/A");
    for (const CardUtcDay &cardDay : s.Days) {
        kmOfDay.insert(dayOf(cardDay.day), cardDay.km);
        for (const CardInterval &interval : cardDay.intervals) {
            const int from = interval.from;
            const int to = interval.to;
            const double start = interval.start;
            const double end = interval.end;

            // No use holds the days before the card's oldest vehicle record; time with the card out (entered by
            // hand) was spent in no vehicle, also when a use the card never closed spans it.
            QString registration = noVehicle;
            if (linkVehicles && !interval.cardOut) {
                // A use whose last use lies in the day's last minute holds the interval that ends at midnight.
                const Use *use = containingUse(uses, wholeMinutes(start), wholeMinutes(end) - (to == 1440 ? 1 : 0));
                if (use && !use->registration.isEmpty())
                    registration = use->registration;
            }

            // An interval lies within one UTC date. A clock change inside it cuts it: each piece keeps the offset
            // in force at its start to its end, so the local clock skips the hour that never existed and shows the
            // repeated hour on both offsets.
            const auto push = [&](int fromL, int toL, double startL, double endL, int zone) {
                LocalLine &l = lines.emplace_back();
                static_cast<CardInterval &>(l) = interval;
                l.from = fromL;
                l.to = toL;
                l.start = startL;
                l.end = endL;
                l.registration = registration;
                l.zone = zone;
            };
            const auto addPiece = [&](int pieceFrom, int pieceTo, double pieceStart, double pieceEnd) {
                const bool inSummer = summer.at(pieceStart);
                const int fromL = normalized(pieceFrom + offset + (inSummer ? 60 : 0));
                int toL = normalized(pieceTo + offset + (inSummer ? 60 : 0));
                if (toL == 0)
                    toL = 1440;
                const double startL = pieceStart + offsetDays + (inSummer ? hour : 0);
                const double endL = pieceEnd + offsetDays + (inSummer ? hour : 0);
                const int zone = s.Zone + (inSummer ? 1 : 0);
                if (wholeMinutes(endL) <= wholeMinutes(startL))
                    return; // nothing recorded in it
                const int startDay = dayOf(startL);
                const int endDay = dayOf(endL);
                if (startDay == endDay || (toL == 1440 && endDay == startDay + 1)) {
                    push(fromL, toL, startL, endL, zone);
                } else if (endDay > startDay) {
                    // Cut at local midnight.
                    if (fromL < 1440)
                        push(fromL, 1440, startL, double(endDay), zone);
                    if (toL > 0)
                        push(0, toL, double(endDay), endL, zone);
                }
            };
            const qint64 startMinute = wholeMinutes(start), endMinute = wholeMinutes(end);
            const qint64 change = summer.changeWithin(startMinute, endMinute);
            if (change < 0) {
                addPiece(from, to, start, end);
            } else {
                const int at = from + int(change - startMinute);
                addPiece(from, at, start, change / 1440.0);
                addPiece(at, to, change / 1440.0, end);
            }
        }
    }
    alignRepeatedHours(lines, s.Zone);

    // One local day per run of intervals starting on the same date. A day is emitted when its run ends; the
    // last one only when it holds any activity time.
    s.LocalDays.reserve(s.Days.size() + 2);
    size_t groupBegin = 0;
    while (groupBegin < lines.size()) {
        const int day = dayOf(lines[groupBegin].start);
        size_t groupEnd = groupBegin;
        DaySums sums;
        while (groupEnd < lines.size() && dayOf(lines[groupEnd].start) == day) {
            const LocalLine &l = lines[groupEnd];
            sums.add(l.activity, l.from, l.to, s.NightFrom, s.NightTo);
            ++groupEnd;
        }
        const bool last = groupEnd == lines.size();
        if (!last || sums.activityTotal() > 0) {
            LocalDay &local = s.LocalDays.emplace_back();
            local.day = day;
            local.km = kmOfDay.value(day, 0);
            for (size_t a = 0; a < 4; ++a)
                local.sums[a] = sums.activity[a];
            local.nightWork = sums.nightWork;
            local.nightTotal = sums.nightTotal;
            local.nightDriving = sums.nightDriving;
            local.nightOtherWork = sums.nightOtherWork;
            local.zone = lines[groupEnd - 1].zone;
            local.intervals.assign(std::make_move_iterator(lines.begin() + std::ptrdiff_t(groupBegin)),
                                   std::make_move_iterator(lines.begin() + std::ptrdiff_t(groupEnd)));
            s.LocalDayList << day;
        }
        groupBegin = groupEnd;
    }
    return timer.elapsed();
}
