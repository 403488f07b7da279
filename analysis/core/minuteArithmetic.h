#pragma once
// Whole-minute arithmetic of the analysis: minutes count from the time base (a Monday 00:00), days are
// day numbers (days since 30.12.1899). Division rounds down, so a negative minute lies on the day before
// the time base; no date conversion through local time ever takes place (summer time would shift it).
#include <QString>
#include <QtGlobal>

namespace analysis {

inline constexpr qint64 kMinutesPerDay = 1440;
inline constexpr qint64 kMinutesPerWeek = 10080;

constexpr qint64 floorDiv(qint64 value, qint64 divisor)
{
    qint64 q = value / divisor;
    return (value % divisor != 0 && ((value < 0) != (divisor < 0))) ? q - 1 : q;
}

constexpr qint64 floorMod(qint64 value, qint64 divisor) { return value - floorDiv(value, divisor) * divisor; }

// Day index of a minute (0 is the day of the time base) and its minute of the day (0 to 1439).
constexpr qint64 dayOfMinute(qint64 minute) { return floorDiv(minute, kMinutesPerDay); }
constexpr qint64 minuteOfDay(qint64 minute) { return floorMod(minute, kMinutesPerDay); }

// Day of the week of a day number, Monday 1 to Sunday 7 (day 0, 30.12.1899, was a Saturday).
constexpr int dayOfWeek(qint64 dayNumber) { return int(floorMod(dayNumber + 5, 7)) + 1; }

// The whole day of a date-time given as a day number (its calendar day).
int wholeDay(double dateTime);

// "hh:mm" of the time of day reached x minutes after a midnight (1440 gives "00:00").
QString hourMinuteText(qint64 minutes);
// A day number as "dd.mm.yyyy" (dotAtEnd: "dd.mm.yyyy.").
QString dayText(qint64 dayNumber, bool dotAtEnd = false);
// A moment (day number of the time base plus minutes) as "dd.mm.yyyy hh:mm".
QString momentText(qint64 baseDay, qint64 minutes);
// The current wall-clock time as "hh:mm:ss" (log lines).
QString nowText();

} // namespace analysis
