#include "analysis/core/intervalLoading.h"

#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"
#include "platform/text/dayNumber.h"
#include "shell/core/intervalStarts.h"

#include <QHash>

#include <algorithm>
#include <tuple>

namespace analysis {

namespace {

// The same rows as outer joins filtered by CAST(DUNOS.DATUM AS DATE) between the two days: the WHERE clause
// drops every row an outer join would add, and a day is DATUM from its 00:00 to the next day's 00:00. Inner
// joins let the engine start from the driver: the driver's entries (UNOS.IDVOZAC) give their days of the range
// through the index of the entry and the date.
const char *const kFirstIntervalsSql = "SELECT TOD,TDO,TAKT,SCP,DATUM,SATIUNOS.GMT FROM SATIUNOS"
                                       " JOIN DUNOS ON DUNOS.IDD=SATIUNOS.IDDUNOS"
                                       " JOIN UNOS ON UNOS.IDUNOS=DUNOS.IDUNOS"
                                       " WHERE DUNOS.DATUM>=:D1 AND DUNOS.DATUM<:D2END AND UNOS.IDVOZAC=:IDVOZAC"
                                       " ORDER BY DATUM,TOD,TDO";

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

// The 2015 reading names the driver on the intervals (SATIUNOS.IDVOZAC), and an interval may lie in a day of another
// driver's entry. Joined to their days in one statement, every interval looked its day up by key (some three page
// reads each, twice the reading before the driver's index); read apart, the driver's own days of the range come in
// one pass over the index of the entry and the date, the intervals starting near the range (intervalStarts.h)
// through the index of the driver and the start, and only another day is looked up by key, once.
const char *const kOwnDaysSql = "SELECT DUNOS.IDD,DUNOS.DATUM,DUNOS.O FROM DUNOS JOIN UNOS ON UNOS.IDUNOS=DUNOS.IDUNOS"
                                " WHERE UNOS.IDVOZAC=:IDVOZAC AND DUNOS.DATUM>=:D1 AND DUNOS.DATUM<:D2END";
const char *const kDaySql = "SELECT DATUM,O FROM DUNOS WHERE IDD=:IDD";

QString sql2015Intervals()
{
    return QStringLiteral("SELECT TOD,TDO,TAKT,SCP,GMT,IDDUNOS FROM SATIUNOS WHERE SATIUNOS.IDVOZAC=:IDVOZAC AND ")
           + QLatin1String(kIntervalStartsNearDays);
}

struct DayOfRows {
    double date = 0; // the day row's DATUM as a day number; NULL or none: no day, no rows
    bool known = false;
    bool out = false;
};

DayOfRows dayOf(const fb::Statement &statement, int dateField)
{
    DayOfRows day;
    day.known = !statement.field(dateField).isNull();
    day.date = statement.field(dateField).asDayNumber();
    day.out = statement.field(dateField + 1).asInteger() == 1;
    return day;
}

// The interval's own columns, which both generations' reads select first: TOD, TDO, TAKT, SCP.
IntervalRow intervalOf(const fb::Statement &statement)
{
    IntervalRow row;
    row.TOD = statement.field(0).asInteger();
    row.TDO = statement.field(1).asInteger();
    const fb::Field activity = statement.field(2);
    if (!activity.isNull())
        row.TAKT = activity.asInteger();
    row.SCP = statement.field(3).asInteger();
    return row;
}

std::vector<IntervalRow> load2015Rows(const AnalysisSource &source, int driverId, int fromDay, int toDay)
{
    QHash<int, DayOfRows> days;
    fb::Statement statement(source.database, source.read);
    statement.setSql(QString::fromLatin1(kOwnDaysSql));
    bindRange(statement, driverId, fromDay, toDay);
    for (statement.execute(); !statement.eof(); statement.next())
        days.insert(statement.field(0).asInteger(), dayOf(statement, 1));
    statement.close();

    fb::Statement otherDay(source.database, source.read);
    otherDay.setSql(QString::fromLatin1(kDaySql));
    statement.setSql(sql2015Intervals());
    statement.param(QStringLiteral("IDVOZAC")).setInteger(driverId);
    BindIntervalStartsNearDays(statement, fromDay, toDay);
    std::vector<IntervalRow> rows;
    for (statement.execute(); !statement.eof(); statement.next()) {
        if (statement.field(5).isNull())
            continue;
        const int dayId = statement.field(5).asInteger();
        auto day = days.constFind(dayId);
        if (day == days.cend()) {
            otherDay.param(QStringLiteral("IDD")).setInteger(dayId);
            otherDay.execute();
            day = days.insert(dayId, otherDay.eof() ? DayOfRows{} : dayOf(otherDay, 0));
            otherDay.close();
        }
        if (!day->known || day->date < fromDay || day->date >= toDay + 1)
            continue;
        IntervalRow row = intervalOf(statement);
        row.DATUM = day->date;
        if (!statement.field(4).isNull())
            row.zone = statement.field(4).asInteger();
        row.OUT = day->out;
        rows.push_back(row);
    }
    statement.close();
    std::stable_sort(rows.begin(), rows.end(), [](const IntervalRow &a, const IntervalRow &b) {
        return std::tie(a.DATUM, a.TOD, a.TDO) < std::tie(b.DATUM, b.TOD, b.TDO);
    });
    return rows;
}

} // namespace

std::vector<IntervalRow> LoadIntervalRows(const AnalysisSource &source, Generation generation, int driverId,
                                          int fromDay, int toDay)
{
    source.read.ensureStarted();
    if (generation == Generation::Y2015)
        return load2015Rows(source, driverId, fromDay, toDay);
    fb::Statement statement(source.database, source.read);
    statement.setSql(QString::fromLatin1(kFirstIntervalsSql));
    bindRange(statement, driverId, fromDay, toDay);
    statement.execute();

    std::vector<IntervalRow> rows;
    for (; !statement.eof(); statement.next()) {
        IntervalRow row = intervalOf(statement);
        row.DATUM = statement.field(4).asDayNumber();
        if (!statement.field(5).isNull())
            row.zone = statement.field(5).asInteger();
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
