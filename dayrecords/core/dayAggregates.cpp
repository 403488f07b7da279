/*
 * Computes the stored figures of a day row in two ways: DaySums accumulates activity and night
 * minutes in memory, one interval per call, while the first and last minutes are left to the
 * database as correlated subqueries. DayAggregateValues builds those subqueries and
 * UpdateDayAggregates puts them into one UPDATE, run once per day id.
 */
#include "dayrecords/core/dayAggregates.h"

#include "platform/fb/fbStatement.h"
#include "shell/core/commonFunctions.h"

#include <QStringList>

void DaySums::add(int activityCode, int from, int to, int nightFrom, int nightTo)
{
    // The code indexes activity[4], so one outside 0 to 3 has to leave before the first addition.
    if (activityCode < ActivityRest || activityCode > ActivityDriving)
        return;
    activity[activityCode] += to - from;
    const int night = OverlapMinutes(from, to, nightFrom, nightTo);
    // For 60 night minutes of driving, nightTotal, nightWork and nightDriving each grow by 60; for
    // rest only nightTotal does.
    nightTotal += night;
    if (activityCode != ActivityRest)
        nightWork += night;
    if (activityCode == ActivityDriving)
        nightDriving += night;
    else if (activityCode == ActivityOtherWork)
        nightOtherWork += night;
}

QList<DayAggregateColumn> DayAggregateValues(DayAggregateColumns columns)
{
    // The day id is read through the alias a1, so the text works only inside a statement that
    // gives the day row that alias.
    const auto of = [](const char *aggregate, const char *condition) {
        return QStringLiteral("(select %1 from satiunos where satiunos.iddunos=a1.idd%2)")
            .arg(QLatin1String(aggregate), QLatin1String(condition));
    };
    QList<DayAggregateColumn> values = {
        {QStringLiteral("M1"), of("min(satiunos.tod)", "")},
        {QStringLiteral("M2"), of("max(satiunos.tdo)", "")},
        {QStringLiteral("M10"), of("min(satiunos.tod)", " and satiunos.takt<>0")},
        {QStringLiteral("M20"), of("max(satiunos.tdo)", " and satiunos.takt<>0")},
    };
    if (columns == DayAggregateColumns::All)
        values << DayAggregateColumn{QStringLiteral("M100"),
                                     of("min(satiunos.tod)", " and satiunos.takt<>0 and satiunos.O=1")}
               << DayAggregateColumn{QStringLiteral("M200"),
                                     of("max(satiunos.tdo)", " and satiunos.takt<>0 and satiunos.O=1")};
    return values;
}

void UpdateDayAggregates(fb::Statement &statement, const QList<int> &dayIds, DayAggregateColumns columns)
{
    if (dayIds.isEmpty())
        return;
    QStringList assignments;
    for (const DayAggregateColumn &column : DayAggregateValues(columns))
        assignments << QStringLiteral("A1.") + column.name + QLatin1Char('=') + column.value;
    const QString sql = QStringLiteral("UPDATE DUNOS A1\n    SET ") + assignments.join(QStringLiteral(",\n    "))
                        + QStringLiteral("\n WHERE A1.IDD=:IDD");
    // The text is set once before the loop; each pass changes only IDD.
    statement.close();
    statement.setSql(sql);
    for (int id : dayIds) {
        statement.param(QStringLiteral("IDD")).setInteger(id);
        statement.execute();
    }
}
