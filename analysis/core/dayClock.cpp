/*
 * Converts between analysis minutes, which run on without a jump, and the local clock with its
 * summer time. Both sides meet on a third scale, standard-time minutes since day 0: methods add
 * origin_ to a minute on the way in and subtract it on the way out. The sorted table of summers
 * decides whether the clock is an hour ahead, and localMidnight derives the day borders from it.
 * Without a zone the table is empty and a day has 1440 minutes.
 */
#include "analysis/core/dayClock.h"

#include "analysis/core/minuteArithmetic.h"
#include "platform/text/dayNumber.h"
#include "shell/core/commonFunctions.h"

#include <algorithm>
#include <cmath>
#include <QDate>

namespace analysis {

namespace {
// Years outside this range get no table entry and so count as standard time throughout.
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2200;
} // namespace

DayClock::DayClock(int baseDay) : baseDay_(baseDay), origin_(qint64(baseDay) * kMinutesPerDay) {}

DayClock::DayClock(int baseDay, int zone) : baseDay_(baseDay), zone_(zone)
{
    summers_.reserve(kLastYear - kFirstYear + 1);
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        double start = 0, end = 0;
        // Any day within summer would do as the argument: the call is made for the start and end
        // it fills in. They are in days, so times 1440 gives minutes, and the zone offset moves
        // them to local standard time.
        IsSummerTime(start, end, text::dayNumber(QDate(year, 7, 1)));
        const qint64 offset = qint64(zone) * 60;
        summers_.push_back(Summer{std::llround(start * 1440.0) + offset, std::llround(end * 1440.0) + offset});
    }
    // Needs the complete table, because the base day may itself begin in summer time.
    origin_ = localMidnight(baseDay);
}

bool DayClock::summerAt(qint64 standardMinute) const
{
    auto after = std::upper_bound(summers_.begin(), summers_.end(), standardMinute,
                                  [](qint64 t, const Summer &s) { return t < s.from; });
    // Only the last summer begun by then can hold the moment. Its end is exclusive: at to itself
    // standard time applies again.
    return after != summers_.begin() && standardMinute < std::prev(after)->to;
}

qint64 DayClock::wallAt(qint64 standardMinute) const { return standardMinute + (summerAt(standardMinute) ? 60 : 0); }

qint64 DayClock::localMidnight(qint64 dayNumber) const
{
    const qint64 wall = dayNumber * kMinutesPerDay;
    if (summerAt(wall - 60))
        return wall - 60; // the first of two midnights too, where the clock went back over one
    if (!summerAt(wall))
        return wall;
    // Summer time began at or just before midnight: the day begins with the change.
    auto after =
        std::upper_bound(summers_.begin(), summers_.end(), wall, [](qint64 t, const Summer &s) { return t < s.from; });
    return std::prev(after)->from;
}

qint64 DayClock::dayStart(qint64 d) const { return localMidnight(baseDay_ + d) - origin_; }

qint64 DayClock::dayOf(qint64 minute) const
{
    const qint64 standard = minute + origin_;
    const qint64 day = floorDiv(standard, kMinutesPerDay);
    // In summer a local day begins 60 minutes before standard midnight, so standard minute 1390 of
    // a day already belongs to the next one, which began at 1380.
    const qint64 found = localMidnight(day + 1) <= standard ? day + 1 : day;
    return found - baseDay_;
}

// Flooring keeps the weeks before the time base apart: day index -1 gives week 0, not 1.
int DayClock::weekOf(qint64 minute) const { return int(floorDiv(dayOf(minute), 7)) + 1; }

qint64 DayClock::clockMinuteIn(qint64 d, qint64 minute) const
{
    return wallAt(minute + origin_) - (baseDay_ + d) * kMinutesPerDay;
}

qint64 DayClock::fromClock(qint64 d, qint64 clockMinute, std::optional<int> zone) const
{
    const qint64 wall = (baseDay_ + d) * kMinutesPerDay + clockMinute;
    const qint64 asSummer = wall - 60;
    // The offset the record was stored in decides where it fits; a time that ends a record may fall on the
    // change itself.
    if (zone_ && zone == *zone_ + 1 && (summerAt(asSummer) || summerAt(asSummer - 1)))
        return asSummer - origin_;
    if (zone_ && zone == *zone_ && (!summerAt(wall) || !summerAt(wall - 1)))
        return wall - origin_;
    // Both fit in the repeated hour and neither in the skipped one. With zone 1 and the change
    // back at standard minute 120, clock time 02:30 fits as 90 (summer) and as 150 (standard); a
    // stored zone of 2 or 1 chooses above, otherwise 90 is taken.
    const bool summerFits = summerAt(asSummer), winterFits = !summerAt(wall);
    qint64 standard = wall;
    if (summerFits)
        standard = asSummer; // also the first pass of the repeated hour
    else if (!winterFits) {
        // The hour skipped when summer time began: the moment of the change.
        auto after = std::upper_bound(summers_.begin(), summers_.end(), wall,
                                      [](qint64 t, const Summer &s) { return t < s.from; });
        standard = std::prev(after)->from;
    }
    return standard - origin_;
}

std::optional<qint64> DayClock::nextChange(qint64 minute) const
{
    const qint64 standard = minute + origin_;
    // The first summer not yet over is either still ahead, so its start is next, or running, so
    // its end is.
    auto summer = std::upper_bound(summers_.begin(), summers_.end(), standard,
                                   [](qint64 t, const Summer &s) { return t < s.to; });
    if (summer == summers_.end())
        return std::nullopt;
    return (standard < summer->from ? summer->from : summer->to) - origin_;
}

QString DayClock::clockText(qint64 minute) const { return hourMinuteText(clockMinute(minute)); }

QString DayClock::momentText(qint64 minute) const
{
    return dayText(baseDay_ + dayOf(minute)) + u' ' + clockText(minute);
}

} // namespace analysis
