/*
 * Tests statements, transactions and connections of the Firebird layer against real database
 * files. A statement gets its SQL, then parameter values by name, then execute(); after that its
 * fields give the current row. StatementTest gives each test a new table T with temp.tr() started,
 * and row() reads back in that same transaction, so uncommitted inserts are visible. The Database
 * tests manage their own connections and cover, among other things, what happens when a connection
 * or transaction ends before the objects that use it.
 */
#include "tests/fb/emptyDatabase.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/text/codePage.h"
#include "platform/text/dayNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace {

class StatementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // exec() commits the table before temp.tr() starts, since Firebird makes a new table
        // usable for rows only at commit. DN has a default and forbids null, so inserts can leave
        // it out and the column test has a NOT NULL date.
        temp.exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, I INTEGER, B BIGINT, S SMALLINT, "
                                 "N NUMERIC(15,2), D DOUBLE PRECISION, DT DATE, TS TIMESTAMP, V VARCHAR(40), "
                                 "C CHAR(5), M BLOB SUB_TYPE 1, DN DATE DEFAULT '2000-01-01' NOT NULL)"));
        temp.tr().start();
    }

    // Reads one row by id with its own statement.
    std::unique_ptr<fb::Statement> row(int id, const QString &columns = QStringLiteral("*"))
    {
        // Kept on the heap so that the caller gets the executed statement with its row still open;
        // columns and fields can be read for as long as the pointer lives.
        auto s = std::make_unique<fb::Statement>(temp.db(), temp.tr());
        s->setSql(QStringLiteral("SELECT %1 FROM T WHERE ID=:ID").arg(columns));
        s->param(QStringLiteral("id")).setInteger(id);
        s->execute();
        return s;
    }

    EmptyDatabase temp;
};

TEST_F(StatementTest, TypesRoundTrip)
{
    fb::Statement insert(temp.db(), temp.tr());
    insert.setSql(
        QStringLiteral("INSERT INTO T (ID,I,B,S,N,D,DT,TS,V,C,M) VALUES (:ID,:I,:B,:S,:N,:D,:DT,:TS,:V,:C,:M)"));
    insert.param(QStringLiteral("ID")).setInteger(1);
    insert.param(QStringLiteral("I")).setInteger(-2147483647);
    // This is 2 to the power 53 plus 1, the first whole number a double cannot hold; a detour
    // through double would end in 992 instead of 993.
    insert.param(QStringLiteral("B")).setInt64(Q_INT64_C(9007199254740993));
    insert.param(QStringLiteral("S")).setBoolean(true);
    insert.param(QStringLiteral("N")).setDouble(-1234.565);
    insert.param(QStringLiteral("D")).setDouble(0.1);
    insert.param(QStringLiteral("DT")).setDate(QDate(2017, 1, 1));
    insert.param(QStringLiteral("TS")).setDateTime(QDateTime(QDate(2024, 3, 31), QTime(2, 30, 15, 123)));
    insert.param(QStringLiteral("V")).setString(QStringLiteral("Čakovec Đurđevac šŽ"));
    insert.param(QStringLiteral("C")).setString(QStringLiteral("AB"));
    // More than 65535 bytes, the most one blob segment can hold, so the text has to be written and
    // read in several pieces; the line break and the accented letters must survive as well.
    const QString memo = QStringLiteral("Prvi red\r\nDrugi red: čćžšđ ") + QString(70000, QLatin1Char('x'));
    insert.param(QStringLiteral("M")).setString(memo);
    insert.execute();
    EXPECT_EQ(insert.rowsAffected(), 1);

    auto s = row(1);
    ASSERT_FALSE(s->eof());
    EXPECT_EQ(s->fieldByName(QStringLiteral("i")).asInteger(), -2147483647);
    EXPECT_EQ(s->fieldByName(QStringLiteral("B")).asInt64(), Q_INT64_C(9007199254740993));
    EXPECT_EQ(s->fieldByName(QStringLiteral("B")).asString(), QStringLiteral("9007199254740993"));
    EXPECT_EQ(s->fieldByName(QStringLiteral("S")).asInteger(), 1);
    const fb::Field n = s->fieldByName(QStringLiteral("N"));
    // A scale of -2 means the stored whole number is divided by 100: -123457 stands for -1234.57.
    EXPECT_EQ(n.column().scale, -2);
    EXPECT_EQ(n.asString(), QStringLiteral("-1234.57")); // the engine rounds half away from zero
    EXPECT_EQ(n.asDecimalText(QLatin1Char(',')), QStringLiteral("-1234,57"));
    EXPECT_DOUBLE_EQ(n.asDouble(), -1234.57);
    // Rounded to the nearest whole number, where cutting off the decimals would give -1234.
    EXPECT_EQ(n.asInteger(), -1235);
    EXPECT_EQ(s->fieldByName(QStringLiteral("D")).asString(), QStringLiteral("0.1"));
    EXPECT_EQ(s->fieldByName(QStringLiteral("DT")).asDate(), QDate(2017, 1, 1));
    // Day numbers count from 30.12.1899, so 01.01.2017 is day 42736.
    EXPECT_EQ(s->fieldByName(QStringLiteral("DT")).asDayNumber(), 42736.0);
    const QDateTime ts = s->fieldByName(QStringLiteral("TS")).asDateTime();
    EXPECT_EQ(ts.date(), QDate(2024, 3, 31));
    EXPECT_EQ(ts.time(), QTime(2, 30, 15, 123)); // a wall-clock time inside a daylight-saving gap stays
    EXPECT_EQ(s->fieldByName(QStringLiteral("TS")).asString(), QStringLiteral("2024-03-31 02:30:15.123"));
    EXPECT_EQ(s->fieldByName(QStringLiteral("V")).asString(), QStringLiteral("Čakovec Đurđevac šŽ"));
    EXPECT_EQ(s->fieldByName(QStringLiteral("C")).asString(), QStringLiteral("AB   ")); // CHAR keeps its padding
    EXPECT_EQ(s->fieldByName(QStringLiteral("M")).asString(), memo);

    // The text is stored as Windows-1250 bytes.
    auto raw = row(1, QStringLiteral("CAST(V AS VARCHAR(40) CHARACTER SET OCTETS) AS RAWV, "
                                     "CAST(M AS BLOB SUB_TYPE 0) AS RAWM"));
    // The casts to OCTETS and to a binary blob take the character set away, so the stored bytes
    // come back as they are.
    EXPECT_EQ(raw->fieldByName(QStringLiteral("RAWV")).asBytes(),
              text::toCp1250(QStringLiteral("Čakovec Đurđevac šŽ")));
    // Č is C8 and a is 61 in Windows-1250; fixed bytes check the encoding without relying on
    // toCp1250().
    EXPECT_EQ(raw->fieldByName(QStringLiteral("RAWV")).asBytes().left(2), QByteArray("\xC8\x61"));
    EXPECT_EQ(raw->fieldByName(QStringLiteral("RAWM")).asBytes(), text::toCp1250(memo));
}

TEST_F(StatementTest, NullsReadAsZeroAndEmpty)
{
    fb::Statement insert(temp.db(), temp.tr());
    insert.setSql(QStringLiteral("INSERT INTO T (ID,I,N,DT,TS,V,M) VALUES (:ID,:I,:N,:DT,:TS,:V,:M)"));
    insert.param(QStringLiteral("ID")).setInteger(2);
    // Null is given in four ways: setNull(), an empty QVariant, an invalid QDate and a default
    // QDateTime. B, S, D and C are not named in the insert and are null for want of a default.
    insert.param(QStringLiteral("I")).setNull();
    insert.param(QStringLiteral("N")).setValue(QVariant());
    insert.param(QStringLiteral("DT")).setDate(QDate());
    insert.param(QStringLiteral("TS")).setDateTime(QDateTime());
    insert.param(QStringLiteral("V")).setNull();
    insert.param(QStringLiteral("M")).setNull();
    insert.execute();

    auto s = row(2);
    for (const char *name : {"I", "B", "S", "N", "D", "DT", "TS", "V", "C", "M"}) {
        const fb::Field f = s->fieldByName(QLatin1String(name));
        EXPECT_TRUE(f.isNull()) << name;
        EXPECT_EQ(f.asInteger(), 0) << name;
        EXPECT_EQ(f.asDouble(), 0.0) << name;
        EXPECT_EQ(f.asDayNumber(), 0.0) << name;
        EXPECT_EQ(f.asString(), QString()) << name;
        EXPECT_FALSE(f.asDate().isValid()) << name;
    }
    // Left out of the insert as well, but its default of 2000-01-01 fills it.
    EXPECT_FALSE(s->fieldByName(QStringLiteral("DN")).isNull());
}

TEST_F(StatementTest, DayNumbersRoundTripToTheSecond)
{
    fb::Statement insert(temp.db(), temp.tr());
    // One :TS parameter fills both columns, so the DATE column gets the same moment and has to
    // drop the time.
    insert.setSql(QStringLiteral("INSERT INTO T (ID,TS,DT) VALUES (:ID,:TS,:TS)"));
    fb::Statement select(temp.db(), temp.tr());
    select.setSql(QStringLiteral("SELECT TS,DT FROM T WHERE ID=:ID"));
    // Every second of a day that crosses midnight, plus day numbers typed by hand.
    std::vector<double> values{45382.0, 45382.5, 45382.0 + 150.0 / 1440.0, 42736.999988425926, -1.25, 0.0};
    // Adds 240 seconds around one midnight: second runs from 86280 to 86519, which takes the day
    // number from 45000.9986 to just under 45001.0014.
    for (int second = 86400 - 120; second < 86400 + 120; ++second)
        values.push_back(45000.0 + second / 86400.0);
    for (int minute = 0; minute < 1441; minute += 7)
        values.push_back(44000.0 + minute / 1440.0);
    int id = 100;
    for (double days : values) {
        insert.param(QStringLiteral("ID")).setInteger(++id);
        insert.param(QStringLiteral("TS")).setDayNumber(days);
        insert.execute();
        select.param(QStringLiteral("ID")).setInteger(id);
        select.execute();
        const double back = select.fieldByName(QStringLiteral("TS")).asDayNumber();
        const QDateTime expected = text::daysToDateTime(days);
        const QDateTime got = text::daysToDateTime(back);
        EXPECT_EQ(got.date(), expected.date()) << days;
        EXPECT_EQ(got.time().toString(QStringLiteral("hh:mm:ss")), expected.time().toString(QStringLiteral("hh:mm:ss")))
            << days;
        // Times come back in whole milliseconds, so the result may be off by half a millisecond,
        // which is 0.5/86400000 of a day; 1e-9 more allows for the rounding of doubles.
        EXPECT_NEAR(back, days, 0.5 / 86400000.0 + 1e-9) << days;
        // A DATE column keeps only the day.
        EXPECT_EQ(select.fieldByName(QStringLiteral("DT")).asDate(), expected.date()) << days;
        select.close();
    }
    // Still prepared after 452 executions with changing values.
    EXPECT_TRUE(insert.prepared());
}

// Runs a test body under another time zone.
class TimeZoneGuard {
public:
    // Saves the old TZ and switches to the given zone. had_ is kept next to the value because
    // qgetenv() gives an empty array both for a variable that is unset and for one that is set to
    // nothing.
    explicit TimeZoneGuard(const char *zone) : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // Makes the C library take over the new TZ; the call must follow the change of the
        // variable, here and in the destructor.
        tzset();
    }
    // Restores the zone on every way out of the test, a failed ASSERT included, so that later
    // tests run in the zone they started with.
    ~TimeZoneGuard()
    {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray old_;
    bool had_;
};

TEST_F(StatementTest, WallClockTimesIgnoreDaylightSaving)
{
    TimeZoneGuard zone("Europe/Zagreb");
    // 31.03.2024 02:00-03:00 does not exist in local time there; records still hold such times.
    const double gap = 45382.0 + (2 * 60 + 30) / 1440.0;
    // A time in the gap must be invalid for Qt; in a zone without the change of clocks the test
    // would pass without proving anything.
    ASSERT_FALSE(QDateTime(QDate(2024, 3, 31), QTime(2, 15)).isValid()) << "the time zone did not apply";
    fb::Statement insert(temp.db(), temp.tr());
    insert.setSql(QStringLiteral("INSERT INTO T (ID,TS,DT) VALUES (:ID,:TS,:DT)"));
    insert.param(QStringLiteral("ID")).setInteger(1);
    insert.param(QStringLiteral("TS")).setDayNumber(gap);
    insert.param(QStringLiteral("DT")).setDate(QDate(2024, 3, 31));
    insert.execute();
    insert.param(QStringLiteral("ID")).setInteger(2);
    // The QDateTime is invalid here because its time lies in the gap, yet it still carries a date
    // and a time, and these are stored; a default QDateTime, as in the test of nulls, is stored as
    // null.
    insert.param(QStringLiteral("TS")).setDateTime(QDateTime(QDate(2024, 3, 31), QTime(2, 15)));
    insert.execute();

    auto s = row(1, QStringLiteral("TS, CAST(TS AS VARCHAR(30)) AS TEXT, DT"));
    // The engine's own cast to text shows what was stored, without the timestamp conversion that
    // the next checks go through.
    EXPECT_EQ(s->field(1).asString(), QStringLiteral("2024-03-31 02:30:00.0000"));
    EXPECT_DOUBLE_EQ(s->field(0).asDayNumber(), gap);
    EXPECT_EQ(s->field(0).asDateTime().time(), QTime(2, 30));
    EXPECT_EQ(s->field(0).asString(), QStringLiteral("2024-03-31 02:30:00"));
    EXPECT_EQ(s->field(2).asDayNumber(), 45382.0);
    EXPECT_EQ(row(2, QStringLiteral("CAST(TS AS VARCHAR(30))"))->field(0).asString(),
              QStringLiteral("2024-03-31 02:15:00.0000"));
}

TEST_F(StatementTest, TenThousandthsRoundToMilliseconds)
{
    fb::Statement s(temp.db(), temp.tr());
    s.setSql(
        QStringLiteral("SELECT CAST('2024-01-01 10:00:00.1235' AS TIMESTAMP) A, "
                       "CAST('2024-01-01 23:59:59.9996' AS TIMESTAMP) B, CAST('1899-12-30 00:00:00' AS TIMESTAMP) C "
                       "FROM RDB$DATABASE"));
    s.execute();
    // Firebird counts ten-thousandths of a second: .1235 is 123.5 ms and rounds up to 124.
    EXPECT_EQ(s.field(0).asDateTime().time(), QTime(10, 0, 0, 124));
    // 999.6 ms rounds to a full second, and the carry has to run through minutes and hours into
    // the next day.
    EXPECT_EQ(s.field(1).asDateTime(), QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
    EXPECT_EQ(s.field(2).asDayNumber(), 0.0);
}

TEST_F(StatementTest, ColumnsDescribeTheirTypes)
{
    // No row has id 0, which shows that the columns are known without a row.
    auto s = row(0, QStringLiteral("ID, I AS ALIAS_I, N, DT, DN, TS, V, M"));
    const std::vector<fb::Column> &c = s->columns();
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0].name, QStringLiteral("ID"));
    EXPECT_FALSE(c[0].nullable);
    // name is the alias and serves for look-up, while fieldName and relation keep the real column
    // and its table.
    EXPECT_EQ(c[1].name, QStringLiteral("ALIAS_I"));
    EXPECT_EQ(c[1].fieldName, QStringLiteral("I"));
    EXPECT_EQ(c[1].relation, QStringLiteral("T"));
    EXPECT_TRUE(c[2].isScaled());
    // Firebird's type code for DATE is 570; the lowest bit set marks a column that may be null. DN
    // is NOT NULL and keeps 570.
    EXPECT_EQ(c[3].sqlTypeCode(), 571); // nullable DATE
    EXPECT_EQ(c[4].sqlTypeCode(), 570);
    EXPECT_EQ(c[5].sqlType, fb::SqlTimestamp);
    EXPECT_TRUE(c[6].isText());
    EXPECT_TRUE(c[7].isTextBlob());
    EXPECT_TRUE(s->eof()); // no row 0
    EXPECT_EQ(s->fieldByName(QStringLiteral("alias_i")).asInteger(), 0);
    EXPECT_THROW(s->fieldByName(QStringLiteral("NOPE")), fb::Error);
}

TEST_F(StatementTest, RepeatedNamesLiteralsAndReturning)
{
    fb::Statement s(temp.db(), temp.tr());
    // The colon in the literal and the :NOT in the comment are not parameters. The line break ends
    // that comment, so RETURNING still belongs to the statement.
    s.setSql(QStringLiteral("INSERT INTO T (ID,I,B,V) VALUES (:X, :X, :X * 2, 'a:b -- /* ''') -- :NOT\n"
                            "RETURNING ID, V"));
    // Listed once although :X occurs three times; the one value set below goes to all three
    // places.
    EXPECT_EQ(s.paramNames(), QStringList{QStringLiteral("X")});
    s.param(QStringLiteral("x")).setInteger(7);
    s.execute();
    ASSERT_FALSE(s.eof());
    EXPECT_EQ(s.fieldByName(QStringLiteral("ID")).asInteger(), 7);
    EXPECT_EQ(s.fieldByName(QStringLiteral("V")).asString(), QStringLiteral("a:b -- /* '"));
    auto r = row(7, QStringLiteral("I, B"));
    EXPECT_EQ(r->field(0).asInteger(), 7);
    EXPECT_EQ(r->field(1).asInteger(), 14);
    EXPECT_THROW(s.param(QStringLiteral("NOT")), fb::Error);
}

TEST_F(StatementTest, TextParametersConvertToTheColumnType)
{
    fb::Statement s(temp.db(), temp.tr());
    s.setSql(QStringLiteral("INSERT INTO T (ID,I,N,DT) VALUES (:ID,:I,:N,:DT)"));
    s.param(QStringLiteral("ID")).setString(QStringLiteral("9"));
    s.param(QStringLiteral("I")).setString(QStringLiteral("42"));
    s.param(QStringLiteral("N")).setString(QStringLiteral("3.5"));
    // 23:59 is dropped for the DATE column, not rounded up to the first of March.
    s.param(QStringLiteral("DT")).setDateTime(QDateTime(QDate(2020, 2, 29), QTime(23, 59)));
    s.execute();
    auto r = row(9);
    EXPECT_EQ(r->fieldByName(QStringLiteral("I")).asInteger(), 42);
    EXPECT_EQ(r->fieldByName(QStringLiteral("N")).asDecimalText(QLatin1Char(',')), QStringLiteral("3,50"));
    EXPECT_EQ(r->fieldByName(QStringLiteral("DT")).asDate(), QDate(2020, 2, 29));
}

TEST_F(StatementTest, CommitAndRollbackDecideWhatOthersSee)
{
    // One read transaction stays open for the whole test, so each count shows what it can see at
    // that moment.
    fb::Transaction reader(temp.db(), true);
    reader.start();
    fb::Statement count(temp.db(), reader);
    count.setSql(QStringLiteral("SELECT COUNT(*) FROM T"));
    auto countRows = [&] {
        count.execute();
        const int n = count.field(0).asInteger();
        count.close();
        return n;
    };

    fb::Statement insert(temp.db(), temp.tr());
    insert.setSql(QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"));
    insert.param(QStringLiteral("ID")).setInteger(1);
    insert.execute();
    EXPECT_EQ(countRows(), 0);
    // Commits the row but keeps the transaction running, so insert can go on without a new
    // start().
    temp.tr().commitRetaining();
    EXPECT_TRUE(temp.tr().inTransaction());
    EXPECT_EQ(countRows(), 1);

    insert.param(QStringLiteral("ID")).setInteger(2);
    insert.execute();
    temp.tr().rollback();
    EXPECT_FALSE(temp.tr().inTransaction());
    EXPECT_EQ(countRows(), 1);

    temp.tr().start();
    // The parameter still holds 2, and the statement works again in the restarted transaction.
    insert.execute();
    temp.tr().commit();
    EXPECT_EQ(countRows(), 2);                 // read committed: the open reader sees it
    EXPECT_THROW(insert.execute(), fb::Error); // no active transaction
}

TEST_F(StatementTest, NextIdTakesTheGeneratorsNextValueAndLeavesTheStatementReady)
{
    temp.tr().commit();
    temp.exec(QStringLiteral("CREATE GENERATOR G_T"));
    // The generator stands at 41, so the first id taken is 42.
    temp.exec(QStringLiteral("SET GENERATOR G_T TO 41"));
    temp.tr().start();
    fb::Statement sql(temp.db(), temp.tr());
    sql.setSql(QStringLiteral("SELECT ID FROM T"));
    sql.execute(); // an open cursor is closed first
    EXPECT_EQ(fb::NextId(sql, "G_T"), 42);
    EXPECT_EQ(fb::NextId(sql, "G_T"), 43);
    sql.setSql(QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"));
    sql.param(QStringLiteral("ID")).setInteger(43);
    sql.execute();
    EXPECT_FALSE(row(43)->eof());
    EXPECT_THROW(fb::NextId(sql, "NO_SUCH_GENERATOR"), fb::Error);
}

TEST_F(StatementTest, ErrorsCarryFirebirdsMessage)
{
    fb::Statement s(temp.db(), temp.tr());
    s.setSql(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"));
    try {
        // setSql() stands outside the try: the unknown table comes out only when the statement is
        // executed.
        s.execute();
        FAIL() << "no error";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Table unknown"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("NO_SUCH_TABLE"))) << e.what();
        EXPECT_EQ(e.sqlCode(), -204);
        EXPECT_NE(e.gdsCode(), 0);
    }

    s.setSql(QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"));
    s.param(QStringLiteral("ID")).setInteger(5);
    s.execute();
    try {
        // The parameter still holds 5, so the second run repeats the key.
        s.execute();
        FAIL() << "no error";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY"))) << e.what();
        EXPECT_EQ(e.sqlCode(), -803);
    }
    // The failed statement changed nothing; the first insert is still pending and commits.
    temp.tr().commit();
    temp.tr().start();
    EXPECT_FALSE(row(5)->eof());

    s.setSql(QStringLiteral("UPDATE T SET V=:V WHERE ID=5"));
    s.param(QStringLiteral("V")).setString(QString(41, QLatin1Char('x')));
    EXPECT_THROW(s.execute(), fb::Error); // longer than VARCHAR(40)
}

TEST(Database, OpenCloseAndCatalogue)
{
    // Outlives the inner block, whose end removes the database and its folder.
    QString path;
    {
        EmptyDatabase temp;
        path = temp.path();
        temp.exec(QStringLiteral("CREATE TABLE ZETA (A INTEGER, B VARCHAR(10))"));
        temp.exec(QStringLiteral("CREATE TABLE ALPHA (X INTEGER)"));
        temp.exec(QStringLiteral("CREATE VIEW V_ALPHA AS SELECT X FROM ALPHA"));
        // Sorted by name, not by creation, and without the view V_ALPHA.
        EXPECT_EQ(temp.db().tableNames(), (QStringList{QStringLiteral("ALPHA"), QStringLiteral("ZETA")}));
        EXPECT_EQ(temp.db().columnNames(QStringLiteral("zeta")),
                  (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        EXPECT_TRUE(temp.db().columnNames(QStringLiteral("NONE")).isEmpty());

        // Statements and transactions outliving the connection's close are harmless.
        fb::Transaction tr(temp.db());
        tr.start();
        fb::Statement s(temp.db(), tr);
        s.setSql(QStringLiteral("SELECT X FROM ALPHA"));
        s.execute();
        // Closing ends the open transaction and makes the statement unusable for now, but both
        // objects remain and serve again after open() and start().
        temp.db().close();
        EXPECT_FALSE(temp.db().connected());
        EXPECT_FALSE(tr.inTransaction());
        EXPECT_THROW(s.execute(), fb::Error);

        temp.db().open();
        EXPECT_TRUE(temp.db().connected());
        tr.start();
        s.execute();
        EXPECT_TRUE(s.eof());
    }

    fb::Database missing;
    missing.setDatabaseName(path + QStringLiteral(".missing"));
    EXPECT_THROW(missing.open(), fb::Error);
    EXPECT_FALSE(missing.connected());
    fb::Database unnamed;
    unnamed.setDatabaseName(QStringLiteral("   "));
    EXPECT_THROW(unnamed.open(), fb::Error);
}

TEST(Database, CreatesDialect3WithCharacterSetNone)
{
    QTemporaryDir dir;
    fb::Database db;
    db.setDatabaseName(dir.filePath(QStringLiteral("BIG.FDB")));
    db.create(16384);
    fb::Transaction tr(db, true);
    tr.start();
    fb::Statement s(db, tr);
    s.setSql(QStringLiteral("SELECT M.MON$PAGE_SIZE, M.MON$SQL_DIALECT, TRIM(D.RDB$CHARACTER_SET_NAME), "
                            "TRIM(A.MON$REMOTE_PROTOCOL) FROM MON$DATABASE M, RDB$DATABASE D, MON$ATTACHMENTS A "
                            "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    s.execute();
    EXPECT_EQ(s.field(0).asInteger(), 16384);
    EXPECT_EQ(s.field(1).asInteger(), 3);
    EXPECT_EQ(s.field(2).asString(), QStringLiteral("NONE"));
    EXPECT_TRUE(s.field(3).isNull());     // embedded: no network protocol
    EXPECT_THROW(db.create(), fb::Error); // already connected
}

TEST(Database, ObjectsOutlivingTheirOwnersFailCleanly)
{
    // Both owners are held by pointer, so the test can destroy them while the statement still
    // refers to them.
    auto temp = std::make_unique<EmptyDatabase>();
    auto tr = std::make_unique<fb::Transaction>(temp->db());
    tr->start();
    fb::Statement statement(temp->db(), *tr);
    statement.setSql(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    statement.execute();
    tr.reset(); // rolls back and leaves the statement without a transaction
    EXPECT_THROW(statement.execute(), fb::Error);
    EXPECT_THROW(statement.transaction(), fb::Error);

    fb::Transaction other(temp->db());
    // The SQL text is kept, so a new transaction is enough to run the statement again.
    statement.setTransaction(other);
    other.start();
    statement.execute();
    EXPECT_EQ(statement.field(0).asInteger(), 1);
    temp.reset(); // the connection goes first
    EXPECT_FALSE(other.inTransaction());
    EXPECT_THROW(statement.execute(), fb::Error);
    EXPECT_THROW(other.start(), fb::Error);
}

// The work a read does is counted on its own connection: another program reading the same database at the same time
// (or the engine's own garbage collection) adds nothing to it.
TEST(Database, PageFetchesCountThisConnectionsWorkAlone)
{
    EmptyDatabase temp;
    temp.exec(QStringLiteral("CREATE TABLE P (ID INTEGER, NAZIV VARCHAR(200))"));
    {
        fb::Transaction write(temp.db());
        write.start();
        fb::Statement insert(temp.db(), write);
        // Enough rows that one full read costs well over the 100 page fetches asked for at the
        // end.
        insert.setSql(QStringLiteral("INSERT INTO P VALUES (:ID, LPAD('', 200, 'x'))"));
        for (int id = 0; id < 5000; ++id) {
            insert.param(QStringLiteral("ID")).setInteger(id);
            insert.execute();
        }
        write.commit();
    }
    fb::Database other;
    other.setDatabaseName(temp.path());
    other.open();
    const auto readAll = [](fb::Database &db) {
        fb::Transaction read(db, true);
        read.start();
        fb::Statement s(db, read);
        s.setSql(QStringLiteral("SELECT COUNT(*) FROM P WHERE NAZIV > ''"));
        s.execute();
        return s.field(0).asInteger();
    };
    ASSERT_EQ(readAll(temp.db()), 5000);

    qint64 before = temp.db().pageFetches();
    // Asking for the count may itself fetch pages; quiet is what one such question costs, and both
    // later comparisons allow for it.
    const qint64 quiet = temp.db().pageFetches() - before;
    before = temp.db().pageFetches();
    for (int n = 0; n < 5; ++n)
        ASSERT_EQ(readAll(other), 5000);
    EXPECT_EQ(temp.db().pageFetches() - before, quiet);
    before = temp.db().pageFetches();
    ASSERT_EQ(readAll(temp.db()), 5000);
    EXPECT_GT(temp.db().pageFetches() - before, quiet + 100);
}

} // namespace
