#include "analysis/core/intervalLoading.h"

#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"
#include "platform/text/dayNumber.h"
#include "shell/core/intervalStarts.h"

namespace analysis {

namespace {

// The same rows as outer joins filtered by CAST(DUNOS.DATUM AS DATE) between the two days: the WHERE clause
// drops every row an outer join would add, and a day is DATUM from its 00:00 to the next day's 00:00. Inner
// joins let the engine start from the driver: the driver's entries (UNOS.IDVOZAC) give their days of the range
// through the index of the entry and the date. The 2015 reading names the driver on the intervals
// (SATIUNOS.IDVOZAC), which lead, those starting near the range (intervalStarts.h); "DATUM+0" keeps the engine from
// starting at the DATUM index instead, which reads every driver's days of the range.
const char *const kFirstIntervalsSql = "SELECT TOD,TDO,TAKT,SCP,DATUM,SATIUNOS.GMT FROM SATIUNOS"
                                       " JOIN DUNOS ON DUNOS.IDD=SATIUNOS.IDDUNOS"
                                       " JOIN UNOS ON UNOS.IDUNOS=DUNOS.IDUNOS"
                                       " WHERE DUNOS.DATUM>=:D1 AND DUNOS.DATUM<:D2END AND UNOS.IDVOZAC=:IDVOZAC"
                                       " ORDER BY DATUM,TOD,TDO";

QString sql2015Intervals()
{
    return QStringLiteral("SELECT TOD,TDO,TAKT,SCP,DATUM,SATIUNOS.GMT,DUNOS.O AS OUTO FROM SATIUNOS"
                          " JOIN DUNOS ON DUNOS.IDD=SATIUNOS.IDDUNOS"
                          " WHERE DUNOS.DATUM+0>=:D1 AND DUNOS.DATUM+0<:D2END"
                          " AND SATIUNOS.IDVOZAC=:IDVOZAC AND ")
           + QLatin1String(kIntervalStartsNearDays) + QStringLiteral(" ORDER BY DATUM,TOD,TDO");
}

const char *const kNightWindowsSql = "SELECT DISTINCT DNOD,DNDO FROM DUNOS JOIN UNOS ON UNOS.IDUNOS=DUNOS.IDUNOS"
                                     " WHERE UNOS.IDVOZAC=:IDVOZAC"
                                     " AND DUNOS.DATUM>=:D1 AND DUNOS.DATUM<:D2END";

const char *const kNightWindowDaysSql =
    "SELECT DISTINCT DUNOS.DATUM,DNOD,DNDO FROM DUNOS JOIN UNOS ON UNOS.IDUNOS=DUNOS.IDUNOS"
    " WHERE UNOS.IDVOZAC=:IDVOZAC"
    " AND DUNOS.DATUM>=:D1 AND DUNOS.DATUM<:D2END"
    " ORDER BY 1,2,3";

void bindRange(fb::Statement &statement, int driverId, int fromDay, int toDay)
{
    statement.param(QStringLiteral("IDVOZAC")).setInteger(driverId);
    statement.param(QStringLiteral("D1")).setDayNumber(fromDay);
    statement.param(QStringLiteral("D2END")).setDayNumber(toDay + 1);
}

} // namespace

std::vector<IntervalRow> LoadIntervalRows(const AnalysisSource &source, Generation generation, int driverId,
                                          int fromDay, int toDay)
{
    source.read.ensureStarted();
    fb::Statement statement(source.database, source.read);
    const bool y2015 = generation == Generation::Y2015;
    statement.setSql(y2015 ? sql2015Intervals() : QString::fromLatin1(kFirstIntervalsSql));
    bindRange(statement, driverId, fromDay, toDay);
    if (y2015)
        BindIntervalStartsNearDays(statement, fromDay, toDay);
    statement.execute();

    std::vector<IntervalRow> rows;
    for (; !statement.eof(); statement.next()) {
        IntervalRow row;
        row.TOD = statement.field(0).asInteger();
        row.TDO = statement.field(1).asInteger();
        const fb::Field activity = statement.field(2);
        if (!activity.isNull())
            row.TAKT = activity.asInteger();
        row.SCP = statement.field(3).asInteger();
        row.DATUM = statement.field(4).asDayNumber();
        if (!statement.field(5).isNull())
            row.zone = statement.field(5).asInteger();
        if (y2015)
            row.OUT = statement.field(6).asInteger() == 1;
        rows.push_back(row);
    }
    statement.close();
    return rows;
}

std::vector<NightWindowRow> LoadNightWindowRows(const AnalysisSource &source, int driverId, int fromDay, int toDay)
{
    source.read.ensureStarted();
    fb::Statement statement(source.database, source.read);
    statement.setSql(QString::fromLatin1(kNightWindowsSql));
    bindRange(statement, driverId, fromDay, toDay);
    statement.execute();
    std::vector<NightWindowRow> rows;
    for (; !statement.eof(); statement.next())
        rows.push_back(NightWindowRow{0, statement.field(0).asInteger(), statement.field(1).asInteger(),
                                      statement.field(0).isNull() || statement.field(1).isNull()});
    statement.close();
    return rows;
}

std::vector<NightWindowRow> LoadNightWindowDayRows(const AnalysisSource &source, int driverId, int fromDay, int toDay)
{
    source.read.ensureStarted();
    fb::Statement statement(source.database, source.read);
    statement.setSql(QString::fromLatin1(kNightWindowDaysSql));
    bindRange(statement, driverId, fromDay, toDay);
    statement.execute();
    std::vector<NightWindowRow> rows;
    for (; !statement.eof(); statement.next())
        rows.push_back(NightWindowRow{statement.field(0).asDayNumber(), statement.field(1).asInteger(),
                                      statement.field(2).asInteger(),
                                      statement.field(1).isNull() || statement.field(2).isNull()});
    statement.close();
    return rows;
}

} // namespace analysis
