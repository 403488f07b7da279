/*
 * Checks a user's name and password against the INSPEKTOR table and records failed logons in
 * FLOGON and sessions in SLOGON, each test on its own temporary database. The fixture adds an
 * active administrator, an inactive user and a user with ID 0, and the tests then call the logon
 * functions directly and read the tables back. Times are passed as day numbers whose fraction is
 * the time of day, so .5 is noon. A session is written at logon and completed at logoff, which
 * finds its row by the logon time, so both calls need the same value.
 */
#include "shell/core/logon.h"
#include "shell/core/DBModule.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class Logon : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << qPrintable(db.errorText());
        DataModule1->ExecSql("INSERT INTO INSPEKTOR (ID,USR,PSWD,AKT,ISADMIN,IME,PREZIME) "
                             "VALUES (4,'ana','tajna',1,1,'Ana','Horvat')");
        DataModule1->ExecSql("INSERT INTO INSPEKTOR (ID,USR,PSWD,AKT,ISADMIN,IME,PREZIME) "
                             "VALUES (5,'ivo','lozinka',0,0,'Ivo','Kovač')");
        DataModule1->ExecSql("INSERT INTO INSPEKTOR (ID,USR,PSWD,AKT,ISADMIN,IME,PREZIME) "
                             "VALUES (0,'nula','nula',1,1,'Nula','Nula')");
    }

    ScriptedPrompts prompts;
    TempDatabase db;
};

struct LogonCase {
    const char *user;
    const char *password;
    int id;
    bool active;
    bool admin;
    const char *firstName;
    const char *surname;
};

TEST_F(Logon, CheckLogonTable)
{
    // Longer than INSPEKTOR.USR (60) and PSWD (100): no match, not a database error.
    const std::string longUser(61, 'a');
    // The cases keep only pointers into these two strings, so both must outlive the table.
    const std::string longPassword(101, 'p');
    const LogonCase cases[] = {
        {longUser.c_str(), "tajna", -1, false, false, "-", "-"},
        {"ana", longPassword.c_str(), -1, false, false, "-", "-"},
        {"divaza", "DorvK5", -1000, true, true, "Admin", "(divaza)"},
        {"ana", "tajna", 4, true, true, "Ana", "Horvat"},
        {"ivo", "lozinka", 5, false, false, "Ivo", "Kovač"},
        {"ana", "TAJNA", -1, false, false, "-", "-"},  // passwords are case-sensitive
        {"ana ", "tajna", -1, false, false, "-", "-"}, // trailing blanks do not match
        {"nula", "nula", -1, false, false, "-", "-"},  // ID 0 cannot log on
        {"Divaza", "DorvK5", -1, false, false, "-", "-"},
        {"nitko", "x", -1, false, false, "-", "-"},
    };
    for (const LogonCase &c : cases) {
        bool admin = false;
        bool active = false;
        // The dashes show whether a failed logon leaves the names untouched. An inactive user
        // still gets the real ID and names back, so a caller has to look at the active flag as
        // well as the ID.
        QString first = "-";
        QString surname = "-";
        const int id = CheckLogon(*DataModule1, c.user, c.password, admin, active, first, surname);
        SCOPED_TRACE(c.user);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(active, c.active);
        EXPECT_EQ(admin, c.admin);
        EXPECT_EQ(first, QString::fromUtf8(c.firstName));
        EXPECT_EQ(surname, QString::fromUtf8(c.surname));
    }
    // The check must not leave its read transaction open, whether the logon matched or not.
    EXPECT_FALSE(DataModule1->IBTransaction1.inTransaction());
}

TEST_F(Logon, FailedAttemptsAreRecordedWithoutThePassword)
{
    WriteFailedLogon(*DataModule1, "nitko", QString(), "FAIL", 45000.5);
    WriteFailedLogon(*DataModule1, "ivo", "OK", "INACTIVE", 45000.75);
    // The third argument is stored as it is given, cut to 16 characters, so the 20 digits lose
    // their last four.
    WriteFailedLogon(*DataModule1, "dugo", "12345678901234567890", "FAIL", 45001.0);
    QStringList rows;
    DataModule1->QueryList("SELECT DJELATNIK,PASS,APP,COD FROM FLOGON ORDER BY KAD", "||", rows);
    EXPECT_EQ(rows, QStringList({"nitko||||DRAVEXApp||FAIL", "ivo||OK||DRAVEXApp||INACTIVE",
                                 "dugo||1234567890123456||DRAVEXApp||FAIL"}));
    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM FLOGON WHERE KAD='2023-03-15 12:00:00'"), 1);
}

TEST_F(Logon, AnOverlongUserNameIsRecordedCutToItsColumn)
{
    const QString typed(150, QLatin1Char('x'));
    WriteFailedLogon(*DataModule1, typed, QString(), "FAIL", 45002.0);
    WriteLogonRecord(*DataModule1, typed, 7, 45002.5, QString(80, QLatin1Char('i')), "Horvat");
    // The logoff gets the same 150 characters and must still find the row stored with 100. The
    // query below reads only rows with LOFF set, so it would not give 100 if the update had
    // missed.
    WriteLogoffRecord(*DataModule1, typed, 7, 45002.5, 45002.75);
    EXPECT_EQ(DataModule1->QueryInt("SELECT CHAR_LENGTH(DJELATNIK) FROM FLOGON"), 100);
    EXPECT_EQ(DataModule1->QueryInt("SELECT CHAR_LENGTH(DJELATNIK) FROM SLOGON WHERE LOFF IS NOT NULL"), 100);
}

TEST_F(Logon, LogoffUpdatesExactlyTheRowOfThatLogon)
{
    const double earlier = 45000.25;
    const double logon = 45001.5;
    WriteLogonRecord(*DataModule1, "ana", 4, earlier, "Ana", "Horvat");
    WriteLogonRecord(*DataModule1, "ana", 4, logon, "Ana", "Horvat");
    // Same logon time but another user. With the earlier session of "ana" it shows that neither
    // the time nor the user alone picks the row.
    WriteLogonRecord(*DataModule1, "ivo", 5, logon, "Ivo", "Kovač");
    WriteLogoffRecord(*DataModule1, "ana", 4, logon, 45001.75);

    QStringList rows;
    DataModule1->QueryList("SELECT DJELATNIK,DJID,LON,LOFF,PROG,VERS,IME,PRE FROM SLOGON ORDER BY LON,DJELATNIK", "||",
                           rows);
    ASSERT_EQ(rows.size(), 3);
    // The empty part between the separators is LOFF, still NULL for a session that was not closed.
    EXPECT_EQ(rows[0], "ana||4||15.03.2023. 06:00:00||||DRAVEXApp||2016.1||Ana||Horvat");
    EXPECT_EQ(rows[1], "ana||4||16.03.2023. 12:00:00||16.03.2023. 18:00:00||DRAVEXApp||2016.1||Ana||Horvat");
    EXPECT_EQ(rows[2], "ivo||5||16.03.2023. 12:00:00||||DRAVEXApp||2016.1||Ivo||Kovač");
    EXPECT_FALSE(DataModule1->IBTransaction1.inTransaction());
}

TEST_F(Logon, LogoffWithoutAConnectionFailsQuietly)
{
    // With the connection closed the update cannot run. An exception let out of the call would
    // fail the test, and no transaction may be left active.
    DataModule1->DB.close();
    WriteLogoffRecord(*DataModule1, "ana", 4, 45001.5, 45001.75);
    EXPECT_FALSE(DataModule1->IBTransaction1.inTransaction());
}

} // namespace
