#include "platform/text/dayNumber.h"

#include <cmath>

namespace text {

namespace {
constexpr qint64 kMsPerDay = 86400000;

// Splits a day number into whole days and milliseconds of the day.
void split(double days, qint64 &wholeDays, qint64 &msOfDay)
{
    double whole = std::trunc(days);
    double fraction = std::fabs(days - whole);
    qint64 ms = qint64(std::llround(fraction * double(kMsPerDay)));
    wholeDays = qint64(whole);
    if (ms >= kMsPerDay) { // rounding reached the end of the day: midnight of the next one
        ms -= kMsPerDay;
        ++wholeDays; // also for negative numbers, whose fraction counts forward from their whole day
    }
    msOfDay = ms;
}
} // namespace

int dayNumber(QDate date) { return int(date.toJulianDay() - kDayZeroJulian); }

QDate dateOfDay(int dayNumber) { return QDate::fromJulianDay(kDayZeroJulian + dayNumber); }

double dateTimeToDays(QDate date, QTime time)
{
    double days = dayNumber(date);
    double fraction = time.isValid() ? double(time.msecsSinceStartOfDay()) / double(kMsPerDay) : 0.0;
    return days < 0 ? days - fraction : days + fraction;
}

double dateTimeToDays(const QDateTime &dateTime) { return dateTimeToDays(dateTime.date(), dateTime.time()); }

QDateTime daysToDateTime(double days)
{
    qint64 wholeDays, ms;
    split(days, wholeDays, ms);
    return QDateTime(QDate::fromJulianDay(kDayZeroJulian + wholeDays), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QDate daysToDate(double days) { return daysToDateTime(days).date(); }

QTime daysToTime(double days) { return daysToDateTime(days).time(); }

qint64 daysToMinutes(double days)
{
    qint64 wholeDays, ms;
    split(days, wholeDays, ms);
    qint64 minutes = (ms + 30000) / 60000; // nearest minute of the day
    return wholeDays * 1440 + minutes;
}

double minutesToDays(qint64 minutes)
{
    qint64 day = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    qint64 minuteOfDay = minutes - day * 1440;
    double fraction = double(minuteOfDay) / 1440.0;
    return day < 0 ? double(day) - fraction : double(day) + fraction;
}

} // namespace text
