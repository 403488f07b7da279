/*
 * Reads the data behind one driver's hub and turns it into plain structs, which the text functions
 * below format as labels. Each loader opens a write scope on the shared IBTransaction1, runs its
 * queries, closes its statement and commits, so a result holds no tie to the database. The text
 * functions work on values alone, so they also accept a default, empty summary.
 */
#include "registers/core/driverHub.h"

#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/text/collation.h"
#include "shell/core/DBModule.h"
#include <algorithm>

namespace registers {

QList<HubDriver> LoadHubDrivers(TDataModule1 &data, bool onlyActive)
{
    // The LEFT JOIN keeps an IDVOZAC that has no employee row: its name is NULL and coalesce makes
    // it active. DISTINCT folds a driver's many entries into one row.
    QString sql = QStringLiteral("SELECT DISTINCT UNOS.IDVOZAC,DJELATNICI.IMEPREZIME,coalesce(DJELATNICI.AKTIVNOALL,1) "
                                 "FROM UNOS \nLEFT JOIN DJELATNICI ON UNOS.IDVOZAC=DJELATNICI.IDDJ\n");
    if (onlyActive)
        sql += QStringLiteral("WHERE (DJELATNICI.AKTIVNOALL IS NULL OR DJELATNICI.AKTIVNOALL=1)\n");
    sql += QStringLiteral(" ORDER BY 2");
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement q(data.DB, data.IBTransaction1);
    q.setSql(sql);
    QList<HubDriver> drivers;
    for (q.execute(); !q.eof(); q.next())
        drivers.append({q.field(0).asInteger(), q.field(1).asString(), q.field(2).asInteger() == 1});
    q.close();
    scope.commit();
    // Sorted again because the database orders by its own collation, not by Croatian rules. The
    // stable sort leaves names that compare equal in the query's order.
    std::stable_sort(drivers.begin(), drivers.end(),
                     [](const HubDriver &a, const HubDriver &b) { return text::lessCroatian(a.name, b.name); });
    return drivers;
}

HubIdentity LoadHubIdentity(TDataModule1 &data, int driverId, const QString &settingsCompanyName,
                            const QString &settingsCompanyOib)
{
    HubIdentity identity;
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement q(data.DB, data.IBTransaction1);
    q.setSql(QStringLiteral(
        "SELECT IMEPREZIME, DJELATNICI.OIB, DJELATNICI.KARTICA, VIME, VPRE, IDDJ, GRUPE.OIB AS GOIB,GRUPE.NAZIV AS "
        "GNAZIV FROM DJELATNICI LEFT JOIN GRVOZACI ON GRVOZACI.IDVOZAC=DJELATNICI.IDDJ LEFT JOIN GRUPE ON "
        "GRUPE.IDGR=GRVOZACI.IDGR WHERE IDDJ=:ID"));
    q.param(QStringLiteral("ID")).setInteger(driverId);
    q.execute();
    // Only the first row is read, though a driver with several company links yields one row per
    // link. With no row the struct keeps its defaults, and the settings company is not filled in
    // either.
    if (!q.eof()) {
        identity.found = true;
        identity.name = q.field(0).asString();
        identity.oib = q.field(1).asString();
        identity.card = q.field(2).asString();
        identity.givenNames = q.field(3).asString();
        identity.surname = q.field(4).asString();
        identity.id = q.field(5).asInteger();
        // GNAZIV is NULL without a link and also when the linked group has no name. Name and OIB
        // are taken from the same source together, so one company's name is not paired with
        // another's OIB.
        if (q.field(7).isNull()) {
            identity.companyName = settingsCompanyName;
            identity.companyOib = settingsCompanyOib;
        } else {
            identity.companyName = q.field(7).asString();
            identity.companyOib = q.field(6).asString();
        }
    }
    q.close();
    scope.commit();
    return identity;
}

HubSummary LoadHubSummary(TDataModule1 &data, int driverId)
{
    HubSummary s;
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement q(data.DB, data.IBTransaction1);
    // All queries share one statement, so the caller must read its fields and close it before the
    // next run.
    const auto run = [&q, driverId](const QString &sql) {
        q.setSql(sql);
        q.param(QStringLiteral("ID")).setInteger(driverId);
        q.execute();
    };
    // An aggregate without GROUP BY gives exactly one row, so no eof test is needed. With no
    // entries COUNT is 0 and MAX is NULL.
    for (int kind : {1, 0}) {
        run(QStringLiteral("SELECT MAX(DV),COUNT(*) FROM UNOS WHERE TIP=%1 AND IDVOZAC=:ID").arg(kind));
        (kind == 1 ? s.lastCardEntry : s.lastManualEntry) = q.field(0).asDateTime();
        (kind == 1 ? s.cardEntries : s.manualEntries) = q.field(1).asInteger();
        q.close();
    }
    // %1 takes either nothing or a condition that ends in "AND ", so the driver condition can
    // follow it directly.
    const QString days = QStringLiteral("SELECT MIN(DATUM),MAX(DATUM) FROM UNOS JOIN DUNOS ON "
                                        "DUNOS.IDUNOS=UNOS.IDUNOS WHERE %1UNOS.IDVOZAC=:ID");
    run(days.arg(QString()));
    s.firstDay = q.field(0).asDate();
    s.lastDay = q.field(1).asDate();
    q.close();
    run(days.arg(QStringLiteral("UNOS.TIP=0 AND ")));
    s.firstAnalogDay = q.field(0).asDate();
    s.lastAnalogDay = q.field(1).asDate();
    q.close();
    run(QStringLiteral("SELECT MAX(DT1) FROM SATIUNOS WHERE IDVOZAC=:ID"));
    s.lastActivity = q.field(0).asDateTime();
    q.close();
    scope.commit();
    return s;
}

QString HubEntryTimeText(const QDateTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QStringLiteral("-");
}

QString HubEntryCountText(const HubSummary &s)
{
    return QStringLiteral("%1 (%2 / %3)").arg(s.cardEntries + s.manualEntries).arg(s.cardEntries).arg(s.manualEntries);
}

QString HubPeriodText(QDate first, QDate last)
{
    // Testing the first day is enough for a summary's period: MIN and MAX come from the same rows,
    // so both are set or neither is.
    if (!first.isValid())
        return QStringLiteral("-");
    return first.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ")
           + last.toString(QStringLiteral("dd.MM.yyyy"));
}

QString HubAnalogPeriodText(const HubSummary &s)
{
    return s.firstAnalogDay.isValid() ? HubPeriodText(s.firstAnalogDay, s.lastAnalogDay)
                                      : QStringLiteral("NIJE EVIDENTIRANO");
}

QString HubLastActivityText(const QDateTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("dd.MM.yyyy   HH:mm")) : QStringLiteral("-");
}

} // namespace registers
