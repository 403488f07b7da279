/*
 * Runs the data module's helpers against a real temporary database: reading rows as text, loading
 * vehicles, and writing with an audit row. The helpers share the write transaction IBTransaction1,
 * so one that fails also rolls back what its caller had pending there. Reads for grids go through
 * a second transaction, Read, which stays open and refuses writes. Audit rows take the user and
 * the computer from the global CurrentSession, which the fixture saves and puts back.
 */
#include "platform/fb/fbWriteScope.h"
#include "shell/core/DBModule.h"
#include "shell/core/session.h"
#include "tests/support/injectedFailure.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <gtest/gtest.h>

namespace {

class DataModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        savedSession = CurrentSession;
    }
    // CurrentSession outlives the test, and another test expects the user id -1 of a session
    // nobody has changed.
    void TearDown() override { CurrentSession = savedSession; }

    QStringList rows(const QString &sql, const QString &separator = QStringLiteral("||"))
    {
        QStringList result;
        DataModule1->QueryList(sql, separator, result);
        return result;
    }

    ScriptedPrompts prompts;
    TempDatabase db;
    Session savedSession;
};

TEST_F(DataModuleTest, QueryListWritesEachTypeAsTheProgramShowsIt)
{
    TDataModule1 &m = *DataModule1;
    // D and DN differ in NOT NULL alone, and that decides how QueryList writes them: 2017-01-01 is
    // 42736 in D and 01.01.2017. in DN.
    m.ExecSql(QStringLiteral("CREATE TABLE T_VALUES (ID INTEGER, TXT VARCHAR(40), D DATE, DN DATE NOT NULL, "
                             "TS TIMESTAMP, NUM NUMERIC(15,3), DBL DOUBLE PRECISION, TM TIME)"));
    m.ExecSql(QStringLiteral(
        "INSERT INTO T_VALUES VALUES (1, 'Čakovec', '2017-01-01', '2017-01-01', '2017-01-01 13:05:09', 12.5, 0.25, "
        "'08:05:09')"));
    m.ExecSql(QStringLiteral(
        "INSERT INTO T_VALUES VALUES (2, NULL, NULL, '2016-02-29', '2017-01-01 00:00:00', 3, -1.5, NULL)"));
    // 1899-12-30 is day 0 of the count, so a stored date can come out as "0". That is not a
    // missing date, which comes out empty.
    m.ExecSql(
        QStringLiteral("INSERT INTO T_VALUES VALUES (3, '', '1899-12-30', '2017-12-31', NULL, -0.125, NULL, NULL)"));

    struct Case {
        const char *columns;
        int id;
        const char *expected;
    };
    // An empty text and a NULL both leave nothing beside the separator, so a reader of the list
    // cannot tell them apart.
    const Case cases[] = {
        {"ID,TXT,D", 2, "2||||"}, // NULL between values: two separators in a row
        {"D", 1, "42736"},        // nullable DATE: its day number
        {"D", 3, "0"},            // day zero
        {"DN", 1, "01.01.2017."}, // a DATE that cannot be NULL: its text
        {"DN", 2, "29.02.2016."},
        {"TS", 1, "01.01.2017. 13:05:09"}, // a moment
        {"TS", 2, "01.01.2017."},          // midnight shows the date alone
        {"NUM", 1, "12,5"},                // decimals with ",", no trailing zeros
        {"NUM", 2, "3"},
        {"NUM", 3, "-0,125"},
        {"DBL", 1, "0,25"},
        {"DBL", 2, "-1,5"},
        {"TM", 1, "08:05:09"},
        {"TXT", 1, "Čakovec"}, // stored as Windows-1250 and back
        {"TXT,ID", 3, "||3"},
    };
    for (const Case &c : cases) {
        const QString sql =
            QStringLiteral("SELECT %1 FROM T_VALUES WHERE ID=%2").arg(QLatin1String(c.columns)).arg(c.id);
        EXPECT_EQ(rows(sql), QStringList{QString::fromUtf8(c.expected)}) << sql.toStdString();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT ID FROM T_VALUES ORDER BY ID"), QStringLiteral(";")),
              (QStringList{"1", "2", "3"}));
    // The list starts filled to show that QueryList replaces what it holds, even when there is no
    // row to put in.
    QStringList list{QStringLiteral("old")};
    m.QueryList(QStringLiteral("SELECT ID FROM T_VALUES WHERE ID>99"), QStringLiteral("||"), list);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(m.IBTransaction1.inTransaction());
}

TEST_F(DataModuleTest, BaseColumnsReadBackAsTheWindowsExpect)
{
    TDataModule1 &m = *DataModule1;
    // Birth and employment days are day numbers for the pick lists; a day row's date is a date text.
    m.ExecSql(QStringLiteral(
        "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,DATROD,ZAPOD) VALUES (1,'Horvat Ivan','2017-01-01',NULL)"));
    // ZAPOD is NULL and last, so the row ends in a separator and still has as many parts as
    // columns.
    EXPECT_EQ(rows(QStringLiteral("SELECT IMEPREZIME,DATROD,ZAPOD FROM DJELATNICI")),
              QStringList{"Horvat Ivan||42736||"});
    m.ExecSql(QStringLiteral("INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP) VALUES (1,1,1,1)"));
    m.ExecSql(QStringLiteral("INSERT INTO DUNOS (IDD,IDUNOS,DATUM,DKM) VALUES (1,1,'2017-01-01',245.5)"));
    EXPECT_EQ(rows(QStringLiteral("SELECT DATUM,DKM FROM DUNOS")), QStringList{"01.01.2017.||245,5"});
    // The insertion time and the attestation key are filled by the database.
    EXPECT_EQ(m.QueryInt(QStringLiteral("SELECT COUNT(*) FROM UNOS WHERE DV IS NOT NULL")), 1);
    m.ExecSql(QStringLiteral("INSERT INTO AKTPOTVRDA (IDDJ,TIP,MODEL) VALUES (1,0,0)"));
    m.ExecSql(QStringLiteral("INSERT INTO AKTPOTVRDA (IDDJ,TIP,MODEL) VALUES (1,1,0)"));
    EXPECT_EQ(rows(QStringLiteral("SELECT IDP FROM AKTPOTVRDA WHERE DATVRI IS NOT NULL ORDER BY IDP")),
              (QStringList{"1", "2"}));
}

TEST_F(DataModuleTest, LoadVehiclesCountsAMissingFlagAsActive)
{
    TDataModule1 &m = *DataModule1;
    m.ExecSql(QStringLiteral(
        "INSERT INTO VOZILO (IDVOZ,MARKAITIP,OZNAKA,AKTIVNOALL) VALUES (1,'MAN TGX','ZG-1234-AB',NULL)"));
    m.ExecSql(QStringLiteral("INSERT INTO VOZILO (IDVOZ,MARKAITIP,OZNAKA,AKTIVNOALL) VALUES (2,'Iveco','VŽ-55-C',0)"));
    m.ExecSql(QStringLiteral("INSERT INTO VOZILO (IDVOZ,MARKAITIP,OZNAKA,AKTIVNOALL) VALUES (3,'DAF','ČK-1-D',1)"));
    QStringList all;
    // A row is MARKAITIP||OZNAKA||IDVOZ||flag. The NULL flag of vehicle 1 comes out as 1, so the
    // vehicle also passes the active filter below.
    m.LoadVehicles(all, false);
    all.sort();
    EXPECT_EQ(all, (QStringList{"DAF||ČK-1-D||3||1", "Iveco||VŽ-55-C||2||0", "MAN TGX||ZG-1234-AB||1||1"}));
    m.LoadVehicles(m.VehicleList, true);
    m.VehicleList.sort();
    EXPECT_EQ(m.VehicleList, (QStringList{"DAF||ČK-1-D||3||1", "MAN TGX||ZG-1234-AB||1||1"}));
}

TEST_F(DataModuleTest, GridReadsSeeCommittedWritesAndCannotWrite)
{
    TDataModule1 &m = *DataModule1;
    // This statement runs in Read while ExecSql writes in IBTransaction1, so a new row can reach
    // the count just through a commit.
    fb::Statement grid(m.DB, m.Read);
    m.Read.ensureStarted();
    const auto groups = [&] {
        grid.setSql(QStringLiteral("SELECT COUNT(*) FROM GRUPE"));
        grid.execute();
        const int n = grid.field(0).asInteger();
        grid.close();
        return n;
    };
    EXPECT_EQ(groups(), 0);
    m.ExecSql(QStringLiteral("INSERT INTO GRUPE (IDGR,NAZIV) VALUES (1,'Prijevoz')"));
    EXPECT_EQ(groups(), 1) << "the read transaction stays open and sees what was committed since";

    grid.setSql(QStringLiteral("UPDATE GRUPE SET NAZIV='x'"));
    EXPECT_THROW(grid.execute(), fb::Error);
    grid.close();
    // The refused UPDATE fails as a statement and leaves Read open, so other reads in that
    // transaction can go on.
    EXPECT_TRUE(m.Read.inTransaction());
    EXPECT_EQ(m.QueryInt(QStringLiteral("SELECT COUNT(*) FROM GRUPE WHERE NAZIV='Prijevoz'")), 1);
}

TEST(DataModuleTexts, LocationAndPartyFlags)
{
    EXPECT_EQ(TDataModule1::LocationText(1), "u firmi");
    EXPECT_EQ(TDataModule1::LocationText(5), "na putu - autocesta");
    EXPECT_EQ(TDataModule1::LocationText(7), "ostalo");
    EXPECT_EQ(TDataModule1::LocationText(0), "");
    EXPECT_EQ(TDataModule1::LocationText(8), "");
    EXPECT_EQ(TDataModule1::PartyFlagsText(0), "");
    // Each bit is a flag, written from the lowest up: 5 = 1 + 4 gives F,V and 6 = 2 + 4 gives P,V.
    // 31 sets all five, which leaves OL for 8.
    EXPECT_EQ(TDataModule1::PartyFlagsText(5), "F,V");
    EXPECT_EQ(TDataModule1::PartyFlagsText(6), "P,V");
    EXPECT_EQ(TDataModule1::PartyFlagsText(16), "ŠR");
    EXPECT_EQ(TDataModule1::PartyFlagsText(31), "F,P,V,OL,ŠR");
}

TEST_F(DataModuleTest, AuditRowsAreCutToTheirColumns)
{
    TDataModule1 &m = *DataModule1;
    CurrentSession.LogonUserId = 7;
    CurrentSession.LogonUserName = QString(50, QLatin1Char('u')) + QStringLiteral("Ž");
    CurrentSession.PcName = QStringLiteral("RAČUNALO-UREDA-PRIJEMNI-1");    // 25 characters
    CurrentSession.PcAddress = QStringLiteral("fe80::1234:5678:9abc:def0"); // 25 characters
    const QString table = QStringLiteral("INSPEKCIJA||IVOZAC||") + QString(30, QLatin1Char('X'));

    m.WriteAuditLogEx(m.IBSQL1, table, QStringLiteral("U-PART-LONG"), 12, 34);

    // Each text is cut to a fixed length: the table and the user to 40, the action to 8 and the
    // computer to 20. The address is the one that keeps its end: of 25 characters the last 20
    // stay.
    EXPECT_EQ(rows(QStringLiteral("SELECT TABLICA,IDDJ,OP,PC,IP,IDD,IDD2,UNAME FROM RADLOG")),
              QStringList{table.left(40) + "||7||U-PART-L||RAČUNALO-UREDA-PRIJE||:1234:5678:9abc:def0||12||34||"
                          + QString(40, QLatin1Char('u'))});
    EXPECT_EQ(m.QueryInt(QStringLiteral("SELECT COUNT(*) FROM RADLOG WHERE DV IS NOT NULL AND ID>0")), 1);
}

TEST_F(DataModuleTest, AuditRowGoesWithItsCallersSave)
{
    TDataModule1 &m = *DataModule1;
    // The caller's own statement on the write transaction. Passing it to WriteAuditLog puts the
    // audit row in the same transaction as the save.
    fb::Statement own(m.DB, m.IBTransaction1);

    // A save that is rolled back takes its audit row with it.
    {
        // Leaving the block without commit() rolls the transaction back.
        fb::WriteScope save(m.IBTransaction1);
        own.setSql(QStringLiteral("INSERT INTO GRUPE (IDGR,NAZIV) VALUES (1,'Prijevoz d.o.o.')"));
        own.execute();
        m.WriteAuditLog(own, QStringLiteral("GRUPE"), QStringLiteral("I-DATA"), 1);
        EXPECT_TRUE(m.IBTransaction1.inTransaction()) << "the audit row does not commit";
    }
    EXPECT_EQ(m.QueryInt(QStringLiteral("SELECT COUNT(*) FROM RADLOG")), 0);

    // A committed save keeps it.
    {
        fb::WriteScope save(m.IBTransaction1);
        // The same id again, which is free because the first save left nothing behind.
        own.setSql(QStringLiteral("INSERT INTO GRUPE (IDGR,NAZIV) VALUES (1,'Prijevoz d.o.o.')"));
        own.execute();
        m.WriteAuditLog(own, QStringLiteral("GRUPE"), QStringLiteral("I-DATA"), 1);
        save.commit();
    }
    // No second id was passed, so IDD2 is NULL and shows as nothing between its separators.
    EXPECT_EQ(rows(QStringLiteral("SELECT TABLICA,OP,IDD,IDD2,IDDJ FROM RADLOG")),
              QStringList{"GRUPE||I-DATA||1||||-1"});

    // An audit row that fails rolls its caller's save back.
    {
        // Makes the write to RADLOG fail for id 99 alone. It is declared before save, so save is
        // destroyed first and the refusal holds for the whole of it.
        InjectedFailure refuse(m, QStringLiteral("RADLOG"), QStringLiteral("NEW.IDD = 99"),
                               QStringLiteral("audit refused"));
        fb::WriteScope save(m.IBTransaction1);
        own.setSql(QStringLiteral("INSERT INTO GRUPE (IDGR,NAZIV) VALUES (99,'Nestaje')"));
        own.execute();
        EXPECT_THROW(m.WriteAuditLog(own, QStringLiteral("GRUPE"), QStringLiteral("I-DATA"), 99), fb::Error);
        EXPECT_FALSE(m.IBTransaction1.inTransaction());
        // WriteAuditLog has already ended the transaction. Without this exception the caller would
        // report a save whose rows are gone.
        EXPECT_THROW(save.commit(), fb::Error) << "the save that lost its audit row cannot commit";
    }
    m.ExecSql(QStringLiteral("UPDATE GRUPE SET OPIS='x' WHERE IDGR=1"));
    EXPECT_EQ(m.QueryInt(QStringLiteral("SELECT COUNT(*) FROM GRUPE WHERE IDGR=99")), 0);
}

TEST_F(DataModuleTest, AFailedHelperLeavesNothingForTheNextCommit)
{
    TDataModule1 &m = *DataModule1;
    // Work pending in the write transaction when a helper fails is rolled back with it.
    m.IBTransaction1.ensureStarted();
    // IBSQL1 works in the transaction that ExecSql uses, so this row is still uncommitted when the
    // next call fails.
    m.IBSQL1.setSql(QStringLiteral("INSERT INTO GRUPE (IDGR,NAZIV) VALUES (5,'Pola posla')"));
    m.IBSQL1.execute();
    EXPECT_THROW(m.ExecSql(QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (1)")), fb::Error);
    EXPECT_FALSE(m.IBTransaction1.inTransaction());

    // This call commits. Were row 5 still pending, it would be stored along with 6.
    m.ExecSql(QStringLiteral("INSERT INTO GRUPE (IDGR,NAZIV) VALUES (6,'Sljedeći posao')"));
    EXPECT_EQ(rows(QStringLiteral("SELECT IDGR FROM GRUPE ORDER BY IDGR")), QStringList{"6"});

    // The same for the reading helpers, which commit too.
    m.IBTransaction1.ensureStarted();
    m.IBSQL1.setSql(QStringLiteral("INSERT INTO GRUPE (IDGR,NAZIV) VALUES (7,'Pola posla')"));
    m.IBSQL1.execute();
    // The division by zero already rolls row 7 back. The unknown column below then checks that
    // QueryList, too, passes its error on to the caller.
    EXPECT_THROW(m.QueryInt(QStringLiteral("SELECT 1/0 FROM RDB$DATABASE")), fb::Error);
    QStringList list;
    EXPECT_THROW(m.QueryList(QStringLiteral("SELECT NOPE FROM GRUPE"), QStringLiteral("||"), list), fb::Error);
    m.ExecSql(QStringLiteral("UPDATE GRUPE SET OPIS='x'"));
    EXPECT_EQ(m.QueryInt(QStringLiteral("SELECT COUNT(*) FROM GRUPE WHERE IDGR=7")), 0);
}

} // namespace
