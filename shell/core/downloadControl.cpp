/*
 * Builds the list of drivers and vehicles with recorded activity, measures each against a day
 * limit, then filters and counts the result. Load reads both registers into lookups by id, groups
 * the intervals per id and sends each row through ApplyLimits, which sets the signal that the
 * filters and totals read. Visible, Count and VisibleCountText use the finished rows alone,
 * without the database. Filter numbers are positions in FilterNames, so that list, Visible's cases
 * and the header's Filter values must change together.
 */
#include "shell/core/downloadControl.h"

#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "shell/core/DBModule.h"
#include "shell/core/settingsModel.h"

#include <algorithm>
#include <QHash>
#include <QStringList>

namespace downloads {

namespace {

struct Known {
    QString name;
    bool active = true;
};

} // namespace

// The values fill Limits by position and all are int, so a changed field order would still compile
// and mix up the limits.
Limits LimitsFrom(const settings::Values &values)
{
    using settings::Setting;
    return {values.integer(Setting::Signal_DanaPrije), values.integer(Setting::Signal_VozacDani),
            values.integer(Setting::Signal_VoziloDani)};
}

QString Row::hint() const
{
    if (known)
        return {};
    return driver ? QStringLiteral("Vozač se (više) ne nalazi u popisu vozača!?")
                  : QStringLiteral("Vozilo se (više) ne nalazi u popisu vozila!?");
}

void ApplyLimits(Row &row, const Limits &limits, QDate today)
{
    // With 35 driver days and 14 signal days, a last activity 21 days ago gives delta 14 and is
    // signalled; 20 days ago gives 15 and is not; 40 days ago gives -5, past the limit and still
    // signalled.
    row.limit = today.addDays(-(row.driver ? limits.driverDays : limits.vehicleDays));
    const QDate last = row.newest.date();
    row.delta = static_cast<int>(row.limit.daysTo(last));
    row.daysSince = static_cast<int>(last.daysTo(today));
    row.signalled = row.delta <= limits.signalDays;
}

QList<Row> Load(TDataModule1 &data, const Limits &limits, QDate today)
{
    QHash<int, Known> drivers, vehicles;
    QList<Row> rows;
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement q(data.DB, data.IBTransaction1);
    // A NULL AKTIVNOALL is an active record, as in the registers.
    q.setSql(QStringLiteral("SELECT IDDJ,VIME,VPRE,AKTIVNOALL FROM DJELATNICI"));
    for (q.execute(); !q.eof(); q.next())
        drivers.insert(q.field(0).asInteger(), {q.field(2).asString() + QLatin1Char(' ') + q.field(1).asString(),
                                                q.field(3).isNull() || q.field(3).asInteger() == 1});
    q.close();
    q.setSql(QStringLiteral("SELECT IDVOZ,OZNAKA,AKTIVNOALL FROM VOZILO"));
    for (q.execute(); !q.eof(); q.next())
        vehicles.insert(q.field(0).asInteger(),
                        {q.field(1).asString(), q.field(2).isNull() || q.field(2).asInteger() == 1});
    q.close();
    for (const bool driver : {true, false}) {
        const QString column = driver ? QStringLiteral("idvozac") : QStringLiteral("idvozilo");
        // An id whose intervals all lack a start or an end gets no row, and the test above 0 drops
        // NULL and zero ids. arg replaces every %1 with the column name.
        q.setSql(QStringLiteral("select %1,count(*),min(dt1),max(dt2) from satiunos \nwhere\ndt2 is not null  and dt1 "
                                "is not null  and %1>0 \ngroup by %1")
                     .arg(column));
        const QHash<int, Known> &known = driver ? drivers : vehicles;
        for (q.execute(); !q.eof(); q.next()) {
            Row row;
            row.driver = driver;
            row.id = q.field(0).asInteger();
            row.intervals = q.field(1).asInteger();
            row.oldest = q.field(2).asDateTime();
            row.newest = q.field(3).asDateTime();
            const auto it = known.constFind(row.id);
            row.known = it != known.constEnd();
            if (row.known) {
                row.name = it->name;
                row.active = it->active;
            } else {
                // An id absent from the register keeps its row, but active stays at its default
                // false, so the filters for active rows hide it while filter 2 can show it.
                row.name = (driver ? QStringLiteral("Nepoznat? [") : QStringLiteral("Nepoznato? ["))
                           + QString::number(row.id) + QLatin1Char(']');
            }
            ApplyLimits(row, limits, today);
            rows.append(row);
        }
        q.close();
    }
    scope.commit();
    // Drivers were appended before vehicles, and the stable sort keeps that order for equal times.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.newest > b.newest; });
    return rows;
}

QStringList FilterNames()
{
    return {QStringLiteral("Svi podaci"), QStringLiteral("Svi aktivni"),    QStringLiteral("Svi s istekom"),
            QStringLiteral("Svi vozači"), QStringLiteral("Aktivni vozači"), QStringLiteral("Vozači s istekom"),
            QStringLiteral("Sva vozila"), QStringLiteral("Aktivna vozila"), QStringLiteral("Vozila s istekom")};
}

// Filter 2 also shows inactive rows that are signalled, while 5 and 8 require an active one. Any
// number outside 1 to 8 shows everything.
bool Visible(const Row &r, int filter)
{
    switch (filter) {
    case 1:
        return r.active;
    case 2:
        return r.signalled;
    case 3:
        return r.driver;
    case 4:
        return r.driver && r.active;
    case 5:
        return r.driver && r.active && r.signalled;
    case 6:
        return !r.driver;
    case 7:
        return !r.driver && r.active;
    case 8:
        return !r.driver && r.active && r.signalled;
    default:
        return true;
    }
}

Totals Count(const QList<Row> &rows)
{
    Totals t;
    for (const Row &r : rows) {
        ++t.all;
        // The conditional yields the counter itself, so one of the pair grows and all stays the
        // sum of drivers and vehicles.
        ++(r.driver ? t.drivers : t.vehicles);
        if (r.active) {
            ++t.active;
            ++(r.driver ? t.activeDrivers : t.activeVehicles);
        }
        if (r.signalled) {
            ++t.signalled;
            ++(r.driver ? t.signalledDrivers : t.signalledVehicles);
        }
        if (r.active && r.signalled) {
            ++t.activeSignalled;
            ++(r.driver ? t.activeSignalledDrivers : t.activeSignalledVehicles);
        }
    }
    return t;
}

QString VisibleCountText(const QList<Row> &rows, int filter)
{
    int shown = 0, active = 0, signalled = 0;
    for (const Row &r : rows) {
        if (!Visible(r, filter))
            continue;
        ++shown;
        active += r.active ? 1 : 0;
        signalled += r.signalled ? 1 : 0;
    }
    return QStringLiteral("Popis/aktivnih/isteklih = %1/%2/%3").arg(shown).arg(active).arg(signalled);
}

} // namespace downloads
