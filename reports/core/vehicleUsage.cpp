/*
 * Loads what a vehicle did in a period and how far it went, and formats the results. Stored
 * intervals are first grouped by day and driver, then missing odometer readings are filled in from
 * the vehicle's separate readings, and last the day and period totals are derived. The order
 * matters, because the lookup of a reading needs the driver's final first start and last end. The
 * loaders share the caller's read transaction and make sure it is started before they query.
 */
#include "reports/core/vehicleUsage.h"

#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"
#include "platform/text/collation.h"
#include "platform/text/formats.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace reports {

namespace {

// Days counted from 30 December 1899, so 31 December 1899 is 1. A real period gives positive
// numbers, which lets 0 stand for a day without intervals.
int dayNumberOf(QDate date) { return int(date.toJulianDay() - QDate(1899, 12, 30).toJulianDay()); }

// A reading column: NULL and 0 (what an empty odometer box stores) are unknown.
Odometer readingOf(const fb::Field &field)
{
    if (field.isNull())
        return {};
    const double km = field.asDouble();
    // A negative value counts as unknown too.
    return km > 0 ? Odometer::exact(km) : Odometer();
}

// Adds one interval to a day or to a driver. Driving from 480 to 600 and from 660 to 700 gives 160
// minutes, first start 480 and last end 700. The activity indexes an array of four, so the caller
// must have checked that it is 0 to 3.
void addInterval(UsageSums &sums, int activity, int from, int to)
{
    sums.minutes[activity] += std::abs(to - from);
    // -1 means nothing recorded yet and needs its own test; otherwise no start could ever be
    // smaller than it.
    if (sums.firstStart == -1 || from < sums.firstStart)
        sums.firstStart = from;
    if (sums.lastEnd == -1 || to > sums.lastEnd)
        sums.lastEnd = to;
}

// The card's readings, one per distinct minute, in the order they come.
struct Readings {
    // The list keeps the order needed to find neighbouring readings, and the hash finds an exact
    // minute at once. add fills both together, so they hold the same readings.
    std::vector<std::pair<qint64, double>> list; // minute key, kilometres
    QHash<qint64, double> byMinute;

    void add(const QDateTime &moment, const fb::Field &km)
    {
        const Odometer reading = readingOf(km);
        if (!moment.isValid() || !reading.known())
            return;
        // Minutes since the day base, seconds dropped: day 2 at 08:30 is 2 * 1440 + 510 = 3390.
        // LoadVehicleUsage builds its lookup minute the same way, and the two must agree.
        const qint64 key =
            qint64(dayNumberOf(moment.date())) * 1440 + moment.time().hour() * 60 + moment.time().minute();
        // The first reading of a minute wins; later ones are ignored.
        if (byMinute.contains(key))
            return;
        byMinute.insert(key, reading.km);
        list.emplace_back(key, reading.km);
    }

    // Exact when a reading has the moment's minute; else the reading after the first pair around it, approximate.
    Odometer at(qint64 minute) const
    {
        if (auto it = byMinute.constFind(minute); it != byMinute.cend())
            return Odometer::exact(*it);
        // With readings of 5000 at minute 100 and 5040 at minute 200, minute 150 gives an
        // approximate 5040. Minutes 50 and 250 have no pair around them and stay unknown. Writing
        // j + 1 < size keeps the loop from running on an empty list, where size - 1 would wrap
        // round.
        for (size_t j = 0; j + 1 < list.size(); ++j) {
            if (list[j].first < minute && list[j + 1].first > minute)
                return Odometer::approximate(list[j + 1].second);
        }
        return {};
    }
};

} // namespace

// From the register of vehicles, each looked up in the index of the vehicles' intervals: the cost follows the
// vehicles, not every interval the office has stored.
std::vector<VehicleItem> LoadVehiclesWithIntervals(const ReadSource &source)
{
    source.read.ensureStarted();
    std::vector<VehicleItem> items;
    fb::Statement statement(source.database, source.read);
    statement.setSql(
        QStringLiteral("SELECT VOZILO.OZNAKA,VOZILO.IDVOZ FROM VOZILO WHERE EXISTS "
                       "(SELECT 1 FROM SATIUNOS WHERE SATIUNOS.IDVOZILO=VOZILO.IDVOZ) ORDER BY VOZILO.OZNAKA"));
    for (statement.execute(); !statement.eof(); statement.next())
        items.push_back({statement.field(0).asString(), statement.field(1).asInteger()});
    // The final order is the Croatian one, not the query's. Being stable, the sort leaves plates
    // that compare equal in the order the query gave them.
    std::stable_sort(items.begin(), items.end(),
                     [](const VehicleItem &a, const VehicleItem &b) { return text::lessCroatian(a.plate, b.plate); });
    return items;
}

QHash<int, QString> LoadDriverNames(const ReadSource &source)
{
    source.read.ensureStarted();
    QHash<int, QString> names;
    fb::Statement statement(source.database, source.read);
    statement.setSql(QStringLiteral("SELECT IMEPREZIME,IDDJ FROM DJELATNICI"));
    // The second column is the key and the first the name; should an id occur twice, the later row
    // replaces the earlier.
    for (statement.execute(); !statement.eof(); statement.next())
        names.insert(statement.field(1).asInteger(), statement.field(0).asString());
    return names;
}

QString DriverLabel(const QHash<int, QString> &names, int driverId)
{
    const auto it = names.constFind(driverId);
    return it != names.cend() ? *it : QStringLiteral("Nepoznat? [%1]").arg(driverId);
}

// Works in three passes: intervals into days and drivers, the vehicle's readings into Readings,
// then a pass over the days that completes the odometers and sums up the period.
VehicleUsage LoadVehicleUsage(const ReadSource &source, int vehicleId, QDate from, QDate to)
{
    VehicleUsage usage;
    usage.vehicleId = vehicleId;
    usage.from = from;
    usage.to = to;
    // One entry for each date, so a date's offset from the start is its index: the 1st to the 7th
    // gives 6 + 1 = 7 entries. A period that ends before it starts gives none instead of a huge
    // unsigned size.
    usage.days.resize(size_t(std::max<qint64>(0, from.daysTo(to) + 1)));
    source.read.ensureStarted();

    {
        fb::Statement statement(source.database, source.read);
        // Intervals recorded without a vehicle when there is none to choose. The vehicle and the moments lead
        // (the index of both): a plain comparison of DT1, the last day counted whole.
        statement.setSql(QStringLiteral("SELECT TOD,TDO,TAKT,DT1,IDVOZAC,KM1,KM2 FROM SATIUNOS LEFT JOIN DUNOS ON "
                                        "DUNOS.IDD=SATIUNOS.IDDUNOS WHERE ")
                         + (vehicleId == -1 ? QStringLiteral("(SATIUNOS.IDVOZILO=-1 OR SATIUNOS.IDVOZILO IS NULL)")
                                            : QStringLiteral("SATIUNOS.IDVOZILO=:IDV"))
                         + QStringLiteral(" AND SATIUNOS.DT1>=:D1 AND SATIUNOS.DT1<:D2END ORDER BY DT1"));
        // The statement names IDV only when a vehicle is given, so it is bound only then.
        if (vehicleId != -1)
            statement.param(QStringLiteral("IDV")).setInteger(vehicleId);
        statement.param(QStringLiteral("D1")).setDateTime(QDateTime(from, QTime(0, 0)));
        statement.param(QStringLiteral("D2END")).setDateTime(QDateTime(to.addDays(1), QTime(0, 0)));
        for (statement.execute(); !statement.eof(); statement.next()) {
            const int activity = statement.field(2).asInteger();
            const QDate date = statement.field(3).asDate();
            const qint64 index = from.daysTo(date);
            // Both checks protect array accesses below: the activity indexes minutes[4] and the
            // offset indexes the days.
            if (activity < 0 || activity > 3 || index < 0 || index >= qint64(usage.days.size()))
                continue;
            const int start = statement.field(0).asInteger();
            const int end = statement.field(1).asInteger();
            VehicleDay &day = usage.days[size_t(index)];
            // Setting the number marks the day as having intervals; days never reached here keep 0
            // and are skipped by the last pass.
            day.day = dayNumberOf(date);
            addInterval(day, activity, start, end);

            const int driverId = statement.field(4).asInteger();
            auto slot = std::find_if(day.drivers.begin(), day.drivers.end(),
                                     [driverId](const VehicleDriverDay &d) { return d.driverId == driverId; });
            // emplace_back may move the vector's storage, so the iterator is taken again from the
            // end.
            if (slot == day.drivers.end()) {
                day.drivers.emplace_back();
                slot = day.drivers.end() - 1;
                slot->driverId = driverId;
            }
            addInterval(*slot, activity, start, end);
            // The smallest start and the largest end reading; an unknown one never replaces a known one.
            const Odometer km1 = readingOf(statement.field(5));
            const Odometer km2 = readingOf(statement.field(6));
            if (km1.known() && (!slot->km1.known() || km1.km < slot->km1.km))
                slot->km1 = km1;
            if (km2.known() && (!slot->km2.known() || km2.km > slot->km2.km))
                slot->km2 = km2;
        }
    }

    Readings readings;
    {
        fb::Statement statement(source.database, source.read);
        statement.setSql(QStringLiteral("SELECT ORGDT1,ORGDT2,FKM1,FKM2 FROM KVOZILO WHERE IDV=:IDV"
                                        " AND (CAST(ORGDT1 AS DATE)>=:D1 AND CAST(ORGDT2 AS DATE)<=:D2)"
                                        " ORDER BY ORGDT1"));
        statement.param(QStringLiteral("IDV")).setInteger(vehicleId);
        // Read a day beyond the period on each side, so that a moment near its edges can still
        // find a reading before and after it.
        statement.param(QStringLiteral("D1")).setDate(from.addDays(-1));
        statement.param(QStringLiteral("D2")).setDate(to.addDays(1));
        for (statement.execute(); !statement.eof(); statement.next()) {
            // Each moment goes with its own reading, the start with FKM1 and the end with FKM2.
            readings.add(statement.field(0).asDateTime(), statement.field(2));
            readings.add(statement.field(1).asDateTime(), statement.field(3));
        }
    }

    // Needs the drivers complete. A day's readings come from its drivers' readings, including
    // those filled in here, and the period's come from the days.
    for (VehicleDay &day : usage.days) {
        if (day.day <= 0)
            continue;
        double driverKilometres = 0;
        for (VehicleDriverDay &driver : day.drivers) {
            const qint64 dayStart = qint64(day.day) * 1440;
            // Readings stored with the intervals take precedence; the lookup is made just for
            // those still unknown. Every driver entry was created together with an interval, so
            // firstStart and lastEnd are set.
            if (!driver.km1.known())
                driver.km1 = readings.at(dayStart + driver.firstStart);
            if (!driver.km2.known())
                driver.km2 = readings.at(dayStart + driver.lastEnd);
            if (driver.km1.known() && (!day.km1.known() || driver.km1.km < day.km1.km))
                day.km1 = driver.km1;
            if (driver.km2.known() && (!day.km2.known() || driver.km2.km > day.km2.km))
                day.km2 = driver.km2;
            // This sum only decides whether the day has kilometres at all; the day's figure is its
            // largest end less its smallest start. Drivers with 1000 to 1100 and 1120 to 1250 sum
            // to 230, while the day shows 250.
            if (driver.hasKilometres())
                driverKilometres += std::abs(driver.kilometres());
        }
        if (!day.listed())
            continue;
        if (day.km1.known() && (!usage.periodKm1.known() || day.km1.km < usage.periodKm1.km))
            usage.periodKm1 = day.km1;
        if (day.km2.known() && (!usage.periodKm2.known() || day.km2.km > usage.periodKm2.km))
            usage.periodKm2 = day.km2;
        usage.dayMaximum = std::max(usage.dayMaximum, day.workTotal());
        usage.totalDriving += day.minutes[Driving];
        usage.totalAvailability += day.minutes[Availability];
        usage.totalWork += day.minutes[OtherWork];
        // A sum above 0 means some driver has both readings, so the day's km1 and km2 are both
        // known here.
        if (driverKilometres > 0) {
            day.hasKilometres = true;
            day.kilometres = day.km2.km - day.km1.km;
            usage.periodKilometres += day.kilometres;
        }
    }
    return usage;
}

QString KilometresText(double km) { return text::formatFloat(km); }

// An approximate reading keeps its star in front of the number, so a driver row shows which
// figures were taken from a neighbouring reading.
QString OdometerText(const Odometer &reading)
{
    switch (reading.kind) {
    case Odometer::Kind::Exact:
        return KilometresText(reading.km);
    case Odometer::Kind::Approximate:
        return QLatin1Char('*') + KilometresText(reading.km);
    case Odometer::Kind::Unknown:
        break;
    }
    return QStringLiteral("*");
}

QString DriverKilometresText(const VehicleDriverDay &driver)
{
    // The sign is dropped, as in the sum that decides whether the day has kilometres.
    return driver.hasKilometres() ? KilometresText(std::abs(driver.kilometres())) : QStringLiteral("*");
}

// Unlike OdometerText it does not mark an approximate reading; in the table that mark appears just
// in the driver rows.
QString DayOdometerText(const Odometer &reading)
{
    return reading.known() ? KilometresText(reading.km) : QStringLiteral("*");
}

} // namespace reports
