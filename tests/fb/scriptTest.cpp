/*
 * Tests the splitting of SQL scripts into statements and their running as a whole. splitScript()
 * follows SET TERM and does not split inside literals and comments; fb::Script takes the same kind
 * of text through setScript(), checks it with validate() and runs it with execute(). execute()
 * starts its transaction itself and has ended it when it returns or throws, and failedStatement()
 * gives the statement that stopped it. Results are read back through count() in a new transaction.
 */
#include "tests/fb/emptyDatabase.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbScript.h"
#include "platform/fb/fbStatement.h"

#include <gtest/gtest.h>

namespace {

// Holds terminators where they must not split: a semicolon in a comment and in the default 'a;b',
// and both marks in the literal ';^'. The trigger and the procedure need SET TERM because their
// bodies contain semicolons.
const char *const kTableScript = R"(
/* Table with its generator, key, index and trigger */
CREATE GENERATOR RADLOG_ID_GEN;
CREATE TABLE RADLOG (
    ID INTEGER NOT NULL,
    OP VARCHAR(20), -- operation; a ';' in a comment
    TABLICA VARCHAR(40) DEFAULT 'a;b'
);
ALTER TABLE RADLOG ADD CONSTRAINT PK_RADLOG PRIMARY KEY (ID);
CREATE INDEX RADLOG_1 ON RADLOG (OP);
SET TERM ^ ;
CREATE TRIGGER AI_RADLOG_ID FOR RADLOG
ACTIVE BEFORE INSERT POSITION 0
AS  BEGIN    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(RADLOG_ID_GEN, 1);
END ^
CREATE PROCEDURE ZBROJ (A INTEGER, B INTEGER) RETURNS (C INTEGER) AS
DECLARE VARIABLE T VARCHAR(10) = ';^';
BEGIN
  C = :A + :B;
  SUSPEND;
END^
SET TERM ; ^
)";

// Returns the first column of the first row as an integer. Its own read transaction starts at the
// call and so sees what was committed before it.
int count(EmptyDatabase &temp, const QString &sql)
{
    fb::Transaction tr(temp.db(), true);
    tr.start();
    fb::Statement s(temp.db(), tr);
    s.setSql(sql);
    s.execute();
    return s.field(0).asInteger();
}

TEST(SplitScript, TerminatorsLiteralsAndComments)
{
    const QStringList statements = fb::splitScript(QString::fromUtf8(kTableScript));
    // The generator, table, key, index, trigger and procedure make six; the SET TERM lines only
    // switch the terminator and are not returned.
    ASSERT_EQ(statements.size(), 6);
    EXPECT_EQ(statements[0], QStringLiteral("CREATE GENERATOR RADLOG_ID_GEN"));
    EXPECT_TRUE(statements[1].startsWith(QStringLiteral("CREATE TABLE RADLOG")));
    EXPECT_TRUE(statements[1].contains(QStringLiteral("'a;b'")));
    EXPECT_TRUE(statements[4].endsWith(QStringLiteral("GEN_ID(RADLOG_ID_GEN, 1);\nEND")));
    EXPECT_TRUE(statements[5].contains(QStringLiteral("';^'")));

    // A script without SET TERM, blank statements and a trailing statement without terminator.
    EXPECT_EQ(
        fb::splitScript(QStringLiteral("SELECT 1 FROM RDB$DATABASE;;\n-- note\n  ;SELECT 2 FROM RDB$DATABASE")),
        (QStringList{QStringLiteral("SELECT 1 FROM RDB$DATABASE"), QStringLiteral("SELECT 2 FROM RDB$DATABASE")}));
    // Trigger terminators as the upgrade writes them: "END^ " and "SET TERM ; ^ ".
    EXPECT_EQ(fb::splitScript(QStringLiteral(
                  "SET TERM ^ ; \nCREATE TRIGGER X FOR Y AS\nBEGIN\n  X = 1; END^ \nSET TERM ; ^ \nSELECT 1 FROM Z;")),
              (QStringList{QStringLiteral("CREATE TRIGGER X FOR Y AS\nBEGIN\n  X = 1; END"),
                           QStringLiteral("SELECT 1 FROM Z")}));
}

TEST(Script, CreatesTablesIndexesTriggersAndProceduresInOneTransaction)
{
    EmptyDatabase temp;
    fb::Transaction scriptTransaction(temp.db());
    fb::Script script(temp.db(), scriptTransaction);
    script.setScript(QString::fromUtf8(kTableScript));
    ASSERT_TRUE(script.validate()) << script.errorMessage().toStdString() << script.failedStatement().toStdString();
    script.execute();
    EXPECT_FALSE(scriptTransaction.inTransaction());

    temp.exec(QStringLiteral("INSERT INTO RADLOG (OP) VALUES ('I-DATA')"));
    temp.exec(QStringLiteral("INSERT INTO RADLOG (OP) VALUES ('D-DATA')"));
    // Neither insert gives an ID, so the trigger takes 1 and 2 from the new generator.
    EXPECT_EQ(count(temp, QStringLiteral("SELECT MAX(ID) FROM RADLOG")), 2);
    EXPECT_EQ(count(temp, QStringLiteral("SELECT COUNT(*) FROM RADLOG WHERE TABLICA = 'a;b'")), 2);
    EXPECT_EQ(count(temp, QStringLiteral("SELECT C FROM ZBROJ(2, 3)")), 5);
    EXPECT_EQ(count(temp, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'RADLOG_1'")), 1);
}

TEST(Script, DataForTablesOfTheSameScript)
{
    // Firebird creates the table at commit: in one transaction its rows fail and nothing is left.
    EmptyDatabase temp;
    fb::Transaction tr(temp.db());
    fb::Script script(temp.db(), tr);
    script.setScript(QStringLiteral("CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY, N VARCHAR(10));\n"
                                    "INSERT INTO K VALUES (1, 'Šibenik');\n"
                                    "INSERT INTO K VALUES (2, 'Zadar');"));
    // The check accepts the script; the failure shows only when the first insert runs.
    ASSERT_TRUE(script.validate()) << script.errorMessage().toStdString();
    EXPECT_THROW(script.execute(), fb::Error);
    EXPECT_EQ(script.failedStatement(), QStringLiteral("INSERT INTO K VALUES (1, 'Šibenik')"));
    EXPECT_TRUE(temp.db().tableNames().isEmpty());

    // Committing the DDL before the rows makes it work.
    script.setCommitDdlBeforeData(true);
    // The same Script runs again without a new setScript(), which works because the failed run
    // left no table K behind.
    script.execute();
    EXPECT_EQ(count(temp, QStringLiteral("SELECT COUNT(*) FROM K")), 2);
}

TEST(Script, AFailingStatementStopsBeforeAnythingRuns)
{
    EmptyDatabase temp;
    fb::Transaction tr(temp.db());
    fb::Script script(temp.db(), tr);
    // The comma before the closing bracket makes the second statement a syntax error; the first
    // one is valid and must still leave no table.
    script.setScript(
        QStringLiteral("CREATE TABLE A1 (ID INTEGER);\nCREATE TABLE A2 (ID INTEGER,);\nCREATE TABLE A3 (ID INTEGER);"));
    EXPECT_FALSE(script.validate());
    EXPECT_EQ(script.failedStatement(), QStringLiteral("CREATE TABLE A2 (ID INTEGER,)"));
    EXPECT_FALSE(script.errorMessage().isEmpty());
    tr.rollback();
    EXPECT_TRUE(temp.db().tableNames().isEmpty());

    // An error while running rolls the whole script back.
    script.setScript(QStringLiteral("CREATE TABLE B1 (ID INTEGER);\nCREATE TABLE B1 (ID INTEGER);"));
    // Each CREATE is valid on its own, so the repeated name comes out only in execute().
    EXPECT_TRUE(script.validate());
    try {
        script.execute();
        FAIL() << "no error";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("B1"))) << e.what();
    }
    // Both statements have the same text, so this does not tell which of them failed; the empty
    // catalogue below shows that the first was undone.
    EXPECT_EQ(script.failedStatement(), QStringLiteral("CREATE TABLE B1 (ID INTEGER)"));
    EXPECT_FALSE(tr.inTransaction());
    EXPECT_TRUE(temp.db().tableNames().isEmpty());
}

} // namespace
