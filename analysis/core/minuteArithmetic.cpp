/*
 * Turns day numbers and minute counts into the fixed-width texts of the analysis. Minute values go
 * through dayOfMinute and minuteOfDay, so the date and the time of a moment split at the same
 * midnight, also before the time base.
 */
#include "analysis/core/minuteArithmetic.h"

#include "platform/text/dayNumber.h"

#include <cmath>
#include <QTime>

namespace analysis {

namespace {
// Holds for 0 to 99 only; a larger or negative value gives characters that are not digits.
void appendTwoDigits(QString &out, int value)
{
    out += QChar(u'0' + value / 10);
    out += QChar(u'0' + value % 10);
}
} // namespace

int wholeDay(double dateTime)
{
    // Day numbers of real dates are positive; the whole part is the calendar day.
    return int(std::trunc(dateTime));
}

QString hourMinuteText(qint64 minutes)
{
    int m = int(minuteOfDay(minutes));
    QString out;
    out.reserve(5);
    appendTwoDigits(out, m / 60);
    out += u':';
    appendTwoDigits(out, m % 60);
    return out;
}

QString dayText(qint64 dayNumber, bool dotAtEnd)
{
    QDate date = text::dateOfDay(int(dayNumber));
    QString out;
    out.reserve(11);
    appendTwoDigits(out, date.day());
    out += u'.';
    appendTwoDigits(out, date.month());
    out += u'.';
    out += QString::number(date.year()).rightJustified(4, u'0');
    if (dotAtEnd)
        out += u'.';
    return out;
}

QString momentText(qint64 baseDay, qint64 minutes)
{
    // Minute -30 gives the day before baseDay and 23:30.
    return dayText(baseDay + dayOfMinute(minutes)) + u' ' + hourMinuteText(minutes);
}

QString nowText()
{
    QTime now = QTime::currentTime();
    QString out;
    out.reserve(8);
    appendTwoDigits(out, now.hour());
    out += u':';
    appendTwoDigits(out, now.minute());
    out += u':';
    appendTwoDigits(out, now.second());
    return out;
}

} // namespace analysis
