/*
 * Reads a driver's intervals from the database and sums them into one entry per day, with helpers
 * for limiting the period and naming dates in Croatian. LoadDriverDays sizes its result by the
 * period and places each interval by its distance from the first day, so a period has to be put in
 * order first, as CheckPeriod does. The queries run in the caller's read transaction, which they
 * start when needed.
 */
#include "reports/core/activityDays.h"

#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"

#include <QLocale>

#include <cstdlib>

namespace reports {

bool CheckPeriod(QDate &from, QDate &to, int maxDays)
{
    if (from > to)
        std::swap(from, to);
    // Both ends count. With a limit of 31, 1 January to 15 February 2024 is 46 days, so from moves
    // to 16 January and to stays.
    if (from.daysTo(to) + 1 > maxDays) {
        from = to.addDays(-(maxDays - 1));
        return false;
    }
    return true;
}

QString PeriodTooLongMessage(int maxDays)
{
    return QStringLiteral("Maksimalno je moguće pregledati %1 dana!").arg(maxDays);
}

QString DriverName(const ReadSource &source, int driverId)
{
    source.read.ensureStarted();
    fb::Statement statement(source.database, source.read);
    statement.setSql(QStringLiteral("SELECT IMEPREZIME FROM DJELATNICI WHERE IDDJ=:IDDJ"));
    statement.param(QStringLiteral("IDDJ")).setInteger(driverId);
    statement.execute();
    // An unknown driver gives an empty name.
    return statement.eof() ? QString() : statement.field(0).asString();
}

QDate LatestRecordDate(const ReadSource &source, int driverId)
{
    source.read.ensureStarted();
    fb::Statement statement(source.database, source.read);
    statement.setSql(QStringLiteral(
        "SELECT FIRST 1 DT1 FROM SATIUNOS WHERE IDVOZAC=:IDVOZAC AND DT1 IS NOT NULL ORDER BY DT1 DESC"));
    statement.param(QStringLiteral("IDVOZAC")).setInteger(driverId);
    statement.execute();
    return statement.eof() ? QDate() : statement.field(0).asDate();
}

std::vector<ActivityDay> LoadDriverDays(const ReadSource &source, int driverId, QDate from, QDate to)
{
    // Reversed dates give an empty result instead of a huge size.
    std::vector<ActivityDay> days(size_t(std::max<qint64>(0, from.daysTo(to) + 1)));
    source.read.ensureStarted();
    fb::Statement statement(source.database, source.read);
    // The driver's intervals of the period alone (the index of the driver and the moment): the last day whole.
    statement.setSql(QStringLiteral("SELECT TOD,TDO,TAKT,DT1 FROM SATIUNOS WHERE IDVOZAC=:IDVOZAC"
                                    " AND DT1>=:D1 AND DT1<:D2END ORDER BY DT1"));
    statement.param(QStringLiteral("IDVOZAC")).setInteger(driverId);
    statement.param(QStringLiteral("D1")).setDateTime(QDateTime(from, QTime(0, 0)));
    // The upper bound is exclusive: for a period ending on 5 March it is midnight at the start of
    // 6 March.
    statement.param(QStringLiteral("D2END")).setDateTime(QDateTime(to.addDays(1), QTime(0, 0)));
    for (statement.execute(); !statement.eof(); statement.next()) {
        const int activity = statement.field(2).asInteger();
        const QDate date = statement.field(3).asDate();
        const qint64 index = from.daysTo(date);
        // Guards both array accesses below: minutes has four places, and days covers just the
        // period.
        if (activity < 0 || activity > 3 || index < 0 || index >= qint64(days.size()))
            continue;
        ActivityDay &day = days[size_t(index)];
        // The order of the two times does not matter, and the whole interval counts for the day of
        // its DT1.
        day.minutes[activity] += std::abs(statement.field(1).asInteger() - statement.field(0).asInteger());
        // Days since 30 December 1899, so 1 January 2024 is 45292. A day without a counted
        // interval keeps 0.
        day.day = int(date.toJulianDay() - QDate(1899, 12, 30).toJulianDay());
    }
    return days;
}

int DayMaximum(const std::vector<ActivityDay> &days)
{
    // Days with rest alone are passed over, so -1 means no work at all; PaintActivityBar draws
    // nothing for such a maximum.
    int maximum = -1;
    for (const ActivityDay &day : days) {
        if (day.day > 0 && day.hasWork())
            maximum = std::max(maximum, day.workTotal());
    }
    return maximum;
}

namespace {
const QLocale &croatian()
{
    static const QLocale locale(QLocale::Croatian, QLocale::Croatia);
    return locale;
}
} // namespace

QString WeekdayName(QDate date) { return WeekdayName(date.dayOfWeek()); }

// Qt gives an empty name outside 1 to 7, so an invalid date, whose weekday is 0, has none.
QString WeekdayName(int dayOfWeek) { return croatian().dayName(dayOfWeek, QLocale::LongFormat); }

QString MonthYearName(QDate date)
{
    // The standalone form is the nominative; the ordinary month name is the genitive used within
    // dates. The year is formatted without the locale, which could add a thousands separator.
    return croatian().standaloneMonthName(date.month(), QLocale::LongFormat) + QLatin1Char(' ')
           + QString::number(date.year());
}

QString ShortDate(QDate date) { return date.toString(QStringLiteral("dd.MM.yyyy.")); }

} // namespace reports
