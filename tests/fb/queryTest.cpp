/*
 * Runs selects through fb::Query against a small table and reads the result in two ways: as a
 * table model by row and column, and as a cursor with first(), next(), prior() and recNo(). open()
 * starts the read transaction if needed and loads the rows into memory, so the model stays as it
 * is until open() or refresh() runs the select again. Changes are committed through other
 * transactions, and the tests check when the query shows them.
 */
#include "tests/fb/emptyDatabase.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbQuery.h"
#include "platform/fb/fbStatement.h"

#include <gtest/gtest.h>

namespace {

TEST(Query, RowsHeadersAndNavigation)
{
    EmptyDatabase temp;
    temp.exec(QStringLiteral("CREATE TABLE P (ID INTEGER, NAZIV VARCHAR(20), IZNOS NUMERIC(15,2))"));
    temp.exec(QStringLiteral("INSERT INTO P VALUES (1, 'Šibenik', 10.5)"));
    temp.exec(QStringLiteral("INSERT INTO P VALUES (2, 'Zagreb', NULL)"));
    temp.exec(QStringLiteral("INSERT INTO P VALUES (3, 'Čakovec', -0.05)"));

    fb::Transaction read(temp.db(), true);
    fb::Query q(temp.db(), read);
    q.setSql(QStringLiteral("SELECT ID, NAZIV AS \"Naziv mjesta\", IZNOS FROM P WHERE ID >= :OD ORDER BY ID"));
    q.param(QStringLiteral("OD")).setInteger(1);
    q.open(); // starts the read transaction
    EXPECT_TRUE(read.inTransaction());
    EXPECT_TRUE(q.active());

    ASSERT_EQ(q.rowCount(), 3);
    ASSERT_EQ(q.columnCount(), 3);
    EXPECT_EQ(q.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Naziv mjesta"));
    EXPECT_EQ(q.headerData(0, Qt::Vertical).toInt(), 1);
    EXPECT_EQ(q.data(q.index(0, 1)).toString(), QStringLiteral("Šibenik"));
    // IZNOS is NULL in the second row and shows as empty text.
    EXPECT_EQ(q.data(q.index(1, 2)).toString(), QString());
    EXPECT_EQ(q.data(q.index(2, 2)).toString(), QStringLiteral("-0.05"));

    QStringList seen;
    for (q.first(); !q.eof(); q.next())
        seen << QString::number(q.recNo()) + q.fieldByName(QStringLiteral("naziv mjesta")).asString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1Šibenik"), QStringLiteral("2Zagreb"), QStringLiteral("3Čakovec")}));
    EXPECT_EQ(q.recNo(), 3); // stays on the last record
    q.prior();
    EXPECT_EQ(q.fieldByName(QStringLiteral("ID")).asInteger(), 2);
    // The same NULL reads as 0 when asked for as a number.
    EXPECT_EQ(q.fieldByName(QStringLiteral("IZNOS")).asInteger(), 0);
    EXPECT_THROW(q.fieldByName(QStringLiteral("NEMA")), fb::Error);

    // The formatter makes the text for data(): 10.5 in a column of scale 2 becomes 10,50.
    q.setFormatter([](const fb::Field &f) { return f.asDecimalText(QLatin1Char(',')); });
    EXPECT_EQ(q.data(q.index(0, 2)).toString(), QStringLiteral("10,50"));

    // A committed change shows on refresh; the current record stays.
    temp.exec(QStringLiteral("DELETE FROM P WHERE ID = 3"));
    q.setRecNo(2);
    q.refresh();
    EXPECT_EQ(q.rowCount(), 2);
    EXPECT_EQ(q.recNo(), 2);

    // A new parameter value takes effect at the next open(); no ID reaches 99, so the result is
    // empty.
    q.param(QStringLiteral("OD")).setInteger(99);
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recNo(), 0);
    // With no current record a known column reads as 0, while the unknown name above throws.
    EXPECT_EQ(q.fieldByName(QStringLiteral("ID")).asInteger(), 0);
    EXPECT_EQ(q.columnCount(), 3); // headers stay for an empty result

    q.close();
    EXPECT_EQ(q.rowCount(), 0);
    EXPECT_FALSE(q.active());
}

TEST(Query, WritesCommittedElsewhereDoNotDisturbAnOpenGrid)
{
    EmptyDatabase temp;
    temp.exec(QStringLiteral("CREATE TABLE P (ID INTEGER)"));
    temp.exec(QStringLiteral("INSERT INTO P VALUES (1)"));
    fb::Transaction read(temp.db(), true);
    fb::Query q(temp.db(), read);
    q.setSql(QStringLiteral("SELECT ID FROM P"));
    q.open();

    temp.tr().start();
    fb::Statement insert(temp.db(), temp.tr());
    insert.setSql(QStringLiteral("INSERT INTO P VALUES (2)"));
    insert.execute();
    temp.tr().commit();
    EXPECT_EQ(q.rowCount(), 1); // rows are in memory until reopened
    q.open();
    EXPECT_EQ(q.rowCount(), 2);
}

} // namespace
