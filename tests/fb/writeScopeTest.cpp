/*
 * Runs nested write scopes against a real table and checks both what a second connection can read
 * and what state the transaction is left in. One loop walks a list of cases: it empties the table,
 * runs the case body on the fixture, then compares the committed row count, the active flag, the
 * scope depth and the failed flag. The cases share the fixture's database and transaction, so a
 * scope or failure left behind by one would distort the next. Exceptions that leave the outermost
 * scope have a test of their own.
 */
#include "tests/fb/emptyDatabase.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

class WriteScopeTest : public ::testing::Test {
public:
    void SetUp() override { temp.exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)")); }

    // Opens no scope itself, so the row stands or falls with the scope its caller holds open.
    void insert(int id)
    {
        fb::Statement s(temp.db(), temp.tr());
        s.setSql(QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"));
        s.param(QStringLiteral("ID")).setInteger(id);
        s.execute();
    }

    // Rows as another connection sees them: only what was committed.
    int committedRows()
    {
        // A second connection with its own transaction is needed because a read through temp.tr()
        // would also count that transaction's uncommitted rows.
        fb::Database other;
        other.setDatabaseName(temp.path());
        other.setUserName(QStringLiteral("SYSDBA"));
        other.open();
        fb::Transaction read(other, true);
        read.start();
        fb::Statement s(other, read);
        s.setSql(QStringLiteral("SELECT COUNT(*) FROM T"));
        s.execute();
        return s.field(0).asInteger();
    }

    // An inner helper as the data module's are: joins the caller's scope and commits where none is open.
    void helper(int id, bool fail)
    {
        fb::WriteScope scope(temp.tr());
        insert(id);
        // Throwing before commit() destroys the scope uncommitted during unwinding, which is how
        // the cases produce a failed inner scope.
        if (fail)
            throw std::runtime_error("helper failed");
        scope.commit();
    }

    EmptyDatabase temp;
};

struct ScopeCase {
    const char *name;
    std::function<void(WriteScopeTest &)> body;
    int committedAfterBody; // rows another connection sees right after the body
    bool activeAfter;       // the transaction is still active after the body
};

TEST_F(WriteScopeTest, Rules)
{
    using T = WriteScopeTest;
    const ScopeCase cases[] = {
        {"outer commit",
         [](T &t) {
             fb::WriteScope s(t.temp.tr());
             t.insert(1);
             s.commit();
         },
         1, false},
        {"outer left without commit rolls back",
         [](T &t) {
             fb::WriteScope s(t.temp.tr());
             t.insert(1);
         },
         0, false},
        {"inner joins, outer commits both",
         [](T &t) {
             fb::WriteScope outer(t.temp.tr());
             t.insert(1);
             t.helper(2, false);
             EXPECT_EQ(t.committedRows(), 0); // the helper committed nothing under the caller
             outer.commit();
         },
         2, false},
        {"helper without a scope commits its own work", [](T &t) { t.helper(1, false); }, 1, false},
        {"exception in an inner scope rolls back the outer",
         [](T &t) {
             fb::WriteScope outer(t.temp.tr());
             t.insert(1);
             try {
                 // Row 2 is inserted before the throw, so the rollback has two rows to undo, one
                 // from each scope.
                 t.helper(2, true);
             } catch (const std::runtime_error &) {
             }
             EXPECT_FALSE(t.temp.tr().inTransaction());
             // Carrying on after a swallowed failure can never commit the half-written rest.
             EXPECT_THROW(outer.commit(), fb::Error);
         },
         0, false},
        {"a new inner scope after a failure refuses",
         [](T &t) {
             fb::WriteScope outer(t.temp.tr());
             try {
                 t.helper(1, true);
             } catch (const std::runtime_error &) {
             }
             EXPECT_THROW(t.helper(2, false), fb::Error);
         },
         0, false},
        {"a write after the outer commit is an operation of its own",
         [](T &t) {
             fb::WriteScope s(t.temp.tr());
             t.insert(1);
             s.commit();
             // s is still alive here but already committed, so the helper's commit takes effect at
             // once and both rows are visible.
             t.helper(2, false);
         },
         2, false},
        {"outer commit retaining keeps the transaction",
         [](T &t) {
             fb::WriteScope s(t.temp.tr());
             t.insert(1);
             s.commitRetaining();
             EXPECT_TRUE(t.temp.tr().inTransaction());
             // Row 2 comes after the retaining commit and gets no commit of its own, so leaving
             // the scope drops it: one row stays and the transaction ends.
             t.insert(2);
         },
         1, false},
    };
    for (const ScopeCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The bodies reuse IDs 1 and 2, which would violate the primary key if rows of an earlier
        // case remained.
        temp.exec(QStringLiteral("DELETE FROM T"));
        c.body(*this);
        EXPECT_EQ(committedRows(), c.committedAfterBody);
        EXPECT_EQ(temp.tr().inTransaction(), c.activeAfter);
        EXPECT_EQ(temp.tr().scopeDepth(), 0);
        // A failure never leaks into the next operation.
        EXPECT_FALSE(temp.tr().scopeFailed());
    }
}

TEST_F(WriteScopeTest, ExceptionLeavingTheOuterScopeRollsBack)
{
    // The scope lives inside the braces, so it is already destroyed when the checks below run.
    EXPECT_THROW(
        {
            fb::WriteScope scope(temp.tr());
            insert(1);
            throw std::runtime_error("save failed");
        },
        std::runtime_error);
    EXPECT_FALSE(temp.tr().inTransaction());
    EXPECT_EQ(committedRows(), 0);
}

} // namespace
