/*
 * Converts between Qt's date types and Firebird's integers by shifting Julian day numbers and
 * scaling between milliseconds and 1/10000 s. Both conversions to a date-time end in
 * storedWallClock, so their results carry the UTC spec. Where rounding reaches 24:00, a date-time
 * moves on to the next day, while a bare time stays on its last millisecond.
 */
#include "platform/fb/fbTimeCodec.h"

#include "platform/text/dayNumber.h"

#include <cmath>

namespace fb {

namespace {
constexpr qint64 kJulianOfZero = 2400001; // 17.11.1858, day 0 of Firebird's dates
constexpr qint64 kMsPerDay = 86400000;
} // namespace

QDateTime wallClock(QDate date, QTime time) { return QDateTime(date, time.isValid() ? time : QTime(0, 0)); }

QDateTime storedWallClock(QDate date, QTime time)
{
    return QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::UTC);
}

// -1.25 splits into day -1 and a quarter of a day, which is 29.12.1899 06:00.
QDateTime dayNumberToWallClock(double days)
{
    const double whole = std::trunc(days);
    qint64 wholeDays = qint64(whole);
    qint64 ms = std::llround(std::fabs(days - whole) * double(kMsPerDay));
    // Without this carry the QTime would be invalid and storedWallClock would put 00:00 of the
    // same day, a day early.
    if (ms >= kMsPerDay) { // midnight of the next day, also for negative numbers (see dayNumber.h)
        ms -= kMsPerDay;
        ++wholeDays;
    }
    return storedWallClock(QDate::fromJulianDay(text::kDayZeroJulian + wholeDays),
                           QTime::fromMSecsSinceStartOfDay(int(ms)));
}

ISC_DATE encodeDate(QDate date) { return ISC_DATE(date.toJulianDay() - kJulianOfZero); }

QDate decodeDate(ISC_DATE date) { return QDate::fromJulianDay(qint64(date) + kJulianOfZero); }

ISC_TIMESTAMP encodeTimestamp(const QDateTime &dateTime)
{
    ISC_TIMESTAMP ts;
    ts.timestamp_date = encodeDate(dateTime.date());
    ts.timestamp_time = ISC_TIME(dateTime.time().msecsSinceStartOfDay()) * 10;
    return ts;
}

QDateTime decodeTimestamp(const ISC_TIMESTAMP &timestamp)
{
    qint64 day = timestamp.timestamp_date;
    // Adding 5 rounds to the nearest millisecond: 12345 gives 1235, 12344 gives 1234.
    qint64 ms = (qint64(timestamp.timestamp_time) + 5) / 10;
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        ++day;
    }
    return storedWallClock(decodeDate(ISC_DATE(day)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QTime decodeTime(ISC_TIME time)
{
    qint64 ms = (qint64(time) + 5) / 10;
    if (ms >= kMsPerDay)
        ms = kMsPerDay - 1;
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

} // namespace fb
