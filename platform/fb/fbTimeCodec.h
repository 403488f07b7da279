#pragma once
// Firebird's DATE, TIME and TIMESTAMP (days since 17.11.1858, 1/10000 s) to and from Qt's types.
// Date-times are wall-clock values without any time-zone conversion. They are QDateTime in local-time spec, as
// text::daysToDateTime gives them, so that the two compare; only date() and time() are read and written, so a
// time inside a daylight-saving gap (an invalid local QDateTime that still holds its date and time) is kept.
#include <ibase.h>
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace fb {

QDateTime wallClock(QDate date, QTime time);
// The same kept in the UTC spec: how rows and parameters hold it, as building a local-time QDateTime asks the
// C library for the zone rules every time (too slow for every value of every row).
QDateTime storedWallClock(QDate date, QTime time);
// A day number (days since 30.12.1899, the time as the fraction; negative days keep a positive time fraction)
// as a wall-clock date-time rounded to the millisecond (stored form: UTC spec).
QDateTime dayNumberToWallClock(double days);

ISC_DATE encodeDate(QDate date);
QDate decodeDate(ISC_DATE date);
ISC_TIMESTAMP encodeTimestamp(const QDateTime &dateTime);
// Rounded to the millisecond; 23:59:59.9995 and later become the next day's midnight (stored form: UTC spec).
QDateTime decodeTimestamp(const ISC_TIMESTAMP &timestamp);
QTime decodeTime(ISC_TIME time);

} // namespace fb
