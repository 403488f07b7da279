/*
 * Drives the shared session state through load, notice and teardown against a temporary database.
 * The order matters: the follower is attached before the first load, and the row counts taken then
 * are the baseline for what follows. Rows are added by plain SQL, so the lists stay stale until
 * the change signals are emitted.
 */
#include "shell/core/session.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/DBModule.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <QObject>

// The session's lists reload on the stores' notices only while their follower (the main window) lives, and
// go with it: a window opened later never reads the rows of a closed session.
TEST(Session, ListsFollowTheStoresWhileTheirFollowerLives)
{
    ScriptedPrompts prompts;
    TempDatabase db;
    ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
    SessionState &state = session();
    auto follower = std::make_unique<QObject>();
    state.FollowChanges(follower.get());
    ASSERT_TRUE(state.Followed());
    state.LoadCountries();
    state.LoadSessionLists();
    const qsizetype countries = state.CountryList.size();
    const qsizetype inspectors = state.InspectorList.size();
    ASSERT_GT(countries, 0);

    DataModule1->ExecSql(QStringLiteral("INSERT INTO DEFSTATE (NAZIV,AKT,DEL) VALUES ('Čudozemska',1,0)"));
    DataModule1->ExecSql(QStringLiteral(
        "INSERT INTO INSPEKTOR (ID,USR,PSWD,AKT,ISADMIN,IME,PREZIME) VALUES (4,'ana','x',1,0,'Ana','Horvat')"));
    EXPECT_EQ(state.CountryList.size(), countries) << "written past the stores: nobody said so";
    // The counts are checked right after the emits with no event loop run, so the reload must
    // finish inside the emit.
    emit changes().referenceListsChanged();
    emit changes().inspectorsChanged();
    EXPECT_EQ(state.CountryList.size(), countries + 1);
    EXPECT_EQ(state.InspectorList.size(), inspectors + 1);

    // Destroying the QObject is the only teardown step here; the session must notice it and empty
    // both lists itself.
    follower.reset();
    EXPECT_FALSE(state.Followed());
    EXPECT_TRUE(state.CountryList.isEmpty());
    EXPECT_TRUE(state.InspectorList.isEmpty());
    emit changes().referenceListsChanged();
    EXPECT_TRUE(state.CountryList.isEmpty()) << "without a follower a notice loads nothing";
}
