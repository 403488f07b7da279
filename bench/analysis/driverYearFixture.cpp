/*
 * Fills a database with a year of identical working days for two drivers, so that a query for one
 * must filter out the other. The constructor runs fill once per driver, and source hands the
 * database and its read transaction to the analysis. The rows are committed before the constructor
 * returns.
 */
#include "bench/analysis/driverYearFixture.h"

#include "shell/core/DBModule.h"

#include <stdexcept>

namespace analysis::bench {

DriverYear::DriverYear(std::span<const DayPart> day, Sundays sundays)
{
    if (!database_.isOpen())
        throw std::runtime_error("cannot open the benchmark database: " + database_.errorText().toStdString());
    fill(kDriver, day, sundays);
    fill(kDriver + 1, day, sundays);
}

DriverYear &workingYear()
{
    static DriverYear year;
    return year;
}

AnalysisSource DriverYear::source() { return AnalysisSource{database_.module().DB, database_.module().Read}; }

void DriverYear::fill(int driver, std::span<const DayPart> day, Sundays sundays)
{
    TDataModule1 &module = database_.module();
    fb::Transaction &write = module.IBTransaction1;
    write.ensureStarted();
    fb::Statement entry(module.DB, write), dayRow(module.DB, write), interval(module.DB, write);
    entry.setSql(QStringLiteral("INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP) VALUES (:ID,:DRIVER,1,1)"));
    entry.param(QStringLiteral("ID")).setInteger(driver);
    entry.param(QStringLiteral("DRIVER")).setInteger(driver);
    entry.execute();
    dayRow.setSql(QStringLiteral("INSERT INTO DUNOS (IDD,IDUNOS,DATUM,DNOD,DNDO) VALUES (:ID,:ENTRY,:DATUM,0,300)"));
    interval.setSql(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,SCP,IDVOZILO) "
                                   "VALUES (:DAY,:DRIVER,:TOD,:TDO,:TAKT,:SCP,-1)"));
    for (int d = 0; d < 365; ++d) {
        // Day 0 is a Monday, so remainder 6 is a Sunday; a free one gets no rows at all.
        if (sundays == Sundays::Free && d % 7 == 6)
            continue;
        // Unique across drivers because d stays below 1000: driver 2, day 5 gives 2005.
        const int id = driver * 1000 + d;
        dayRow.param(QStringLiteral("ID")).setInteger(id);
        dayRow.param(QStringLiteral("ENTRY")).setInteger(driver);
        dayRow.param(QStringLiteral("DATUM")).setDate(text::dateOfDay(kFirstDay + d));
        dayRow.execute();
        // Thursday (3) shifts by 15 minutes, so 300–330 becomes 315–345. The ends 0 and 1440 stay
        // fixed, which keeps the day whole.
        const int shift = (d % 7) * 5;
        for (const DayPart &part : day) {
            interval.param(QStringLiteral("DAY")).setInteger(id);
            interval.param(QStringLiteral("DRIVER")).setInteger(driver);
            interval.param(QStringLiteral("TOD")).setInteger(part.from == 0 ? 0 : part.from + shift);
            interval.param(QStringLiteral("TDO")).setInteger(part.to == 1440 ? 1440 : part.to + shift);
            interval.param(QStringLiteral("TAKT")).setInteger(part.activity);
            interval.param(QStringLiteral("SCP")).setInteger(part.status);
            interval.execute();
        }
    }
    // One commit per driver covers the entry, its days and their intervals.
    write.commit();
}

} // namespace analysis::bench
