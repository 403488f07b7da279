// Day sums and the first/last activity minutes of day rows.
#include "dayrecords/core/dayAggregates.h"
#include "shell/core/DBModule.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(DaySums, AddsActivityAndNightMinutes)
{
    DaySums sums;
    sums.add(ActivityRest, 0, 240, 1320, 300);      // rest inside the night: night total only
    sums.add(ActivityDriving, 240, 360, 1320, 300); // 60 of its minutes are night
    sums.add(ActivityOtherWork, 1380, 1440, 1320, 300);
    sums.add(ActivityAvailability, 600, 660, 1320, 300);
    sums.add(7, 0, 1440, 1320, 300); // an unknown code counts nowhere
    EXPECT_EQ(sums.activity[0], 240);
    EXPECT_EQ(sums.activity[1], 60);
    EXPECT_EQ(sums.activity[2], 60);
    EXPECT_EQ(sums.activity[3], 120);
    EXPECT_EQ(sums.nightTotal, 240 + 60 + 60);
    EXPECT_EQ(sums.nightWork, 60 + 60);
    EXPECT_EQ(sums.nightDriving, 60);
    EXPECT_EQ(sums.nightOtherWork, 60);
    EXPECT_EQ(sums.activityTotal(), 480);
}

TEST(DayAggregates, FirstAndLastMinutesFromTheIntervals)
{
    ScriptedPrompts prompts;
    TempDatabase db;
    ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
    TDataModule1 &dm = *DataModule1;
    for (int idd : {1, 2, 3, 4})
        dm.ExecSql("INSERT INTO DUNOS (IDD, M1, M2, M10, M20, M100, M200) VALUES (" + QString::number(idd)
                   + ", 5, 5, 5, 5, 5, 5)");
    // 1: no intervals. 2: rest only. 3: work to midnight, one "OUT" interval. 4: not updated.
    dm.ExecSql("INSERT INTO SATIUNOS (IDDUNOS, TOD, TDO, TAKT) VALUES (2, 0, 1440, 0)");
    dm.ExecSql("INSERT INTO SATIUNOS (IDDUNOS, TOD, TDO, TAKT) VALUES (3, 0, 300, 0)");
    dm.ExecSql("INSERT INTO SATIUNOS (IDDUNOS, TOD, TDO, TAKT, O) VALUES (3, 300, 600, 3, 1)");
    dm.ExecSql("INSERT INTO SATIUNOS (IDDUNOS, TOD, TDO, TAKT) VALUES (3, 600, 1440, 2)");
    dm.ExecSql("INSERT INTO SATIUNOS (IDDUNOS, TOD, TDO, TAKT, O) VALUES (3, 700, 800, 0, 1)");

    dm.IBTransaction1.ensureStarted();
    UpdateDayAggregates(dm.IBSQL1, {1, 2, 3});
    dm.IBTransaction1.commit();

    QStringList rows;
    dm.QueryList("SELECT IDD, M1, M2, M10, M20, M100, M200 FROM DUNOS ORDER BY IDD", ",", rows);
    EXPECT_EQ(rows, QStringList({"1,,,,,,", "2,0,1440,,,,", "3,0,1440,300,1440,300,600", "4,5,5,5,5,5,5"}));

    // The card import's statement leaves M100 and M200 as they are.
    dm.ExecSql("UPDATE DUNOS SET M1=5, M2=5, M10=5, M20=5, M100=5, M200=5");
    dm.IBTransaction1.ensureStarted();
    UpdateDayAggregates(dm.IBSQL1, {1, 3}, DayAggregateColumns::WithoutOut);
    dm.IBTransaction1.commit();
    dm.QueryList("SELECT IDD, M1, M2, M10, M20, M100, M200 FROM DUNOS ORDER BY IDD", ",", rows);
    EXPECT_EQ(rows, QStringList({"1,,,,,5,5", "2,5,5,5,5,5,5", "3,0,1440,300,1440,5,5", "4,5,5,5,5,5,5"}));
}

} // namespace
