#pragma once
// Date-times as the records keep them: days since 30.12.1899, the time of day as the fraction.
// No local-time conversion ever takes place: a day number is a wall-clock date and time.
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace text {

inline constexpr qint64 kDayZeroJulian = 2415019; // QDate(1899, 12, 30).toJulianDay()

// Whole days of a date.
int dayNumber(QDate date);
QDate dateOfDay(int dayNumber);

// Date-time to day number and back. Negative values keep the time as a positive fraction
// (-1.25 is 29.12.1899 06:00), as the stored values do. Milliseconds are rounded on the way back.
double dateTimeToDays(const QDateTime &dateTime);
double dateTimeToDays(QDate date, QTime time);
QDateTime daysToDateTime(double days);
QDate daysToDate(double days);
QTime daysToTime(double days);

// Whole minutes of a day number counted from day zero (floor), for minute arithmetic.
qint64 daysToMinutes(double days);
double minutesToDays(qint64 minutes);

} // namespace text
