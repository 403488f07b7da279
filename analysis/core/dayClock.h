#pragma once
// The days of an analysis run on real time. Minutes count from local 00:00 of the time base and run on
// without a jump, so a length is always end minus start. A local day runs from one local midnight to the
// next: with summer time (begun and ended at 01:00 UTC, as the import applies it) the day it begins has 1380
// minutes and the day it ends 1500. The stored records are on the local clock; fromClock puts them on real
// time, clockMinute and the texts take them back.
#include <optional>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace analysis {

class DayClock {
public:
    // Days of 1440 minutes from baseDay (no clock change).
    explicit DayClock(int baseDay = 0);
    // Days of the local clock of the zone (its standard offset in hours from UTC) with summer time.
    DayClock(int baseDay, int zone);

    int baseDay() const { return baseDay_; }
    bool hasClockChanges() const { return !summers_.empty(); }

    // The minute at which day index d (0 is the time base) begins, and the day index holding a minute.
    qint64 dayStart(qint64 d) const;
    qint64 dayOf(qint64 minute) const;
    qint64 dayLength(qint64 d) const { return dayStart(d + 1) - dayStart(d); }
    // Week w (1 is the week of the time base, a Monday) begins on day index 7 (w - 1).
    qint64 weekStart(qint64 week) const { return dayStart(7 * (week - 1)); }
    int weekOf(qint64 minute) const;

    // The local clock's minute at a moment, counted from 00:00 of day index d (1440 is the next midnight; on
    // the day summer time ends the clock reaches 1499).
    qint64 clockMinuteIn(qint64 d, qint64 minute) const;
    // The same counted from its own day.
    qint64 clockMinute(qint64 minute) const { return clockMinuteIn(dayOf(minute), minute); }

    // The moment the local clock showed clockMinute (0 to 1440) on day index d. zone is the offset the record
    // was stored with (standard or summer, in hours) where one is known: it tells the two passes of the hour
    // repeated when summer time ends apart (without it the first is taken). A time the clock skipped when
    // summer time began is the moment of the change.
    qint64 fromClock(qint64 d, qint64 clockMinute, std::optional<int> zone = std::nullopt) const;

    // The first moment after minute at which the clock is put forward or back; none without a zone.
    std::optional<qint64> nextChange(qint64 minute) const;

    // "hh:mm" of the local clock and "dd.mm.yyyy hh:mm".
    QString clockText(qint64 minute) const;
    QString momentText(qint64 minute) const;

    bool operator==(const DayClock &) const = default;

private:
    // Standard-time minutes since day 0 (a time line without jumps) and back.
    qint64 localMidnight(qint64 dayNumber) const;
    bool summerAt(qint64 standardMinute) const;
    qint64 wallAt(qint64 standardMinute) const;

    struct Summer {
        qint64 from; // standard minutes of the change to summer time
        qint64 to;   // and back
        bool operator==(const Summer &) const = default;
    };
    int baseDay_ = 0;
    std::optional<int> zone_;
    std::vector<Summer> summers_; // one per year, in order
    qint64 origin_ = 0;           // standard minutes of 00:00 of the time base
};

} // namespace analysis
