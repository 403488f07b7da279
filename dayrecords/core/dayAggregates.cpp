#include "dayrecords/core/dayAggregates.h"

#include "platform/fb/fbStatement.h"
#include "shell/core/commonFunctions.h"

void DaySums::add(int activityCode, int from, int to, int nightFrom, int nightTo)
{
    if (activityCode < ActivityRest || activityCode > ActivityDriving)
        return;
    activity[activityCode] += to - from;
    const int night = OverlapMinutes(from, to, nightFrom, nightTo);
    nightTotal += night;
    if (activityCode != ActivityRest)
        nightWork += night;
    if (activityCode == ActivityDriving)
        nightDriving += night;
    else if (activityCode == ActivityOtherWork)
        nightOtherWork += night;
}

void UpdateDayAggregates(fb::Statement &statement, const QList<int> &dayIds, DayAggregateColumns columns)
{
    if (dayIds.isEmpty())
        return;
    QString sql = QStringLiteral(
        "UPDATE DUNOS A1\n"
        "    SET A1.M1=(select min(satiunos.tod) from satiunos where satiunos.iddunos=a1.idd),\n"
        "    A1.M2=(select max(satiunos.tdo) from satiunos where satiunos.iddunos=a1.idd),\n"
        "    A1.M10=(select min(satiunos.tod) from satiunos where satiunos.iddunos=a1.idd and satiunos.takt<>0),\n"
        "    A1.M20=(select max(satiunos.tdo) from satiunos where satiunos.iddunos=a1.idd and satiunos.takt<>0)");
    if (columns == DayAggregateColumns::All)
        sql += QStringLiteral(
            ",\n"
            "    A1.M100=(select min(satiunos.tod) from satiunos where satiunos.iddunos=a1.idd and satiunos.takt<>0"
            " and satiunos.O=1),\n"
            "    A1.M200=(select max(satiunos.tdo) from satiunos where satiunos.iddunos=a1.idd and satiunos.takt<>0"
            " and satiunos.O=1)");
    sql += QStringLiteral("\n WHERE A1.IDD=:IDD");
    statement.close();
    statement.setSql(sql);
    for (int id : dayIds) {
        statement.param(QStringLiteral("IDD")).setInteger(id);
        statement.execute();
    }
}
