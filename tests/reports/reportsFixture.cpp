/*
 * Fills a database with drivers, vehicles, day records, intervals and card readings. Every insert
 * goes through run, which commits its one statement before returning, so a later load does not
 * depend on an open write. The key returned by dayRow is what interval needs to attach its row.
 * Source hands loaders the same database with module.Read instead of the write transaction.
 */
#include "tests/reports/reportsFixture.h"

#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"

namespace reports::testdb {

void Records::run(const QString &sql, const QVariantList &values)
{
    fb::WriteScope scope(module_.IBTransaction1);
    fb::Statement statement(module_.DB, module_.IBTransaction1);
    statement.setSql(sql);
    const QStringList names = statement.paramNames();
    // Values are matched to parameters by position. A list that is too short leaves an invalid
    // QVariant for the rest, because value(i) does not fail past the end.
    for (int i = 0; i < names.size(); ++i)
        statement.param(names[i]).setValue(values.value(i));
    statement.execute();
    scope.commit();
}

void Records::driver(int id, const QString &name)
{
    run(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME) VALUES (:ID,:NAME)"), {id, name});
}

void Records::vehicle(int id, const QString &plate)
{
    run(QStringLiteral("INSERT INTO VOZILO (IDVOZ,OZNAKA) VALUES (:ID,:PLATE)"), {id, plate});
}

int Records::dayRow(int driver, QDate date, std::optional<double> km1, std::optional<double> km2)
{
    // Both counters start at 1 in each Records object, so one database should be filled through
    // one object.
    const int entry = nextEntry_++;
    const int day = nextDay_++;
    run(QStringLiteral("INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP) VALUES (:ID,:DRIVER,0)"), {entry, driver});
    run(QStringLiteral("INSERT INTO DUNOS (IDD,IDUNOS,DATUM,KM1,KM2) VALUES (:ID,:ENTRY,:DATUM,:KM1,:KM2)"),
        {day, entry, date, km1 ? QVariant(*km1) : QVariant(), km2 ? QVariant(*km2) : QVariant()});
    return day;
}

void Records::interval(int dayRow, int driver, QDate date, int from, int to, int activity, int vehicle)
{
    // The end is added to the QDateTime, so minute 1440 becomes midnight of the next day.
    const QDateTime start(date, QTime(0, 0).addSecs(from * 60));
    run(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,IDVOZILO,DT1,DT2)"
                       " VALUES (:D,:DRIVER,:F,:T,:A,:V,:DT1,:DT2)"),
        {dayRow, driver, from, to, activity, vehicle ? QVariant(vehicle) : QVariant(), start,
         start.addSecs(qint64(to - from) * 60)});
}

void Records::cardVehicle(int vehicle, const QDateTime &from, const QDateTime &to, std::optional<double> km1,
                          std::optional<double> km2)
{
    run(QStringLiteral("INSERT INTO KVOZILO (IDV,ORGDT1,ORGDT2,FKM1,FKM2) VALUES (:V,:D1,:D2,:K1,:K2)"),
        {vehicle, from, to, km1 ? QVariant(*km1) : QVariant(), km2 ? QVariant(*km2) : QVariant()});
}

ReadSource Source(TDataModule1 &module) { return ReadSource{module.DB, module.Read}; }

} // namespace reports::testdb
