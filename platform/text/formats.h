#pragma once
// The program's own number, date and time formats: decimal ",", thousands ".", dates "dd.mm.yyyy.",
// time ":". Every text the program shows or reads back goes through here, never through the system
// locale, so the output is the same on every machine. Date-times are day numbers (dayNumber.h);
// nothing here converts to or from local time.
#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

namespace text {

inline constexpr QChar kDecimalSeparator = u',';
inline constexpr QChar kThousandSeparator = u'.';

// Installs the formats for the whole process once at start-up: Qt's default locale becomes Croatian,
// so widgets (spin boxes, validators) show and accept "," decimals.
void installProcessFormats();

// Numbers.

// Shortest general text of up to 15 significant digits, no trailing zeros, exponent form for very
// large and very small values: 0.5 -> "0,5", 100 -> "100", 1e20 -> "1E20", 1e-7 -> "1E-7".
QString formatFloat(double value);
// Fixed number of decimals, rounded half away from zero on the decimal digits; with grouping
// 1234567.891 and 2 decimals gives "1.234.567,89", without "1234567,89".
QString formatFixed(double value, int decimals, bool thousands = false);

// A number with decimal "," (or the separator given): blanks around it, a sign, digits with one
// decimal separator and an exponent ("1,5E3") are accepted; no thousands separators.
bool parseFloat(QStringView text, double &value, QChar decimalSeparator = kDecimalSeparator);
double parseFloatDef(QStringView text, double defaultValue);

// A 32-bit integer: leading blanks, a sign, decimal digits or hexadecimal after "$" or "0x";
// anything after the digits (a trailing blank too) makes it no integer.
bool parseInteger(QStringView text, int &value);
int parseIntegerDef(QStringView text, int defaultValue);

// Dates and times.

QString formatShortDate(QDate date); // "05.03.2024."
QString formatLongDate(QDate date);  // "05.ožujak 2024."
QString formatTime(QTime time);      // "08:05:09"
QString formatShortTime(QTime time); // "08:05"
// A date-time as the program shows one: short date, then " " and the time "hh:mm:ss"
// unless the time is exactly midnight.
QString formatDateTime(double days);
QString formatShortDate(double days);

// Reads a date typed as day.month.year ("5.3.2024", "05.03.2024.", "5.3.24", "5.3." for this year);
// two-digit years fall within 50 years either side of today.
bool parseDate(QStringView text, QDate &date);
// Reads "h:mm" or "h:mm:ss".
bool parseTime(QStringView text, QTime &time);
// Reads a date, optionally followed by a blank and a time, into a day number.
bool parseDateTime(QStringView text, double &days);

} // namespace text
