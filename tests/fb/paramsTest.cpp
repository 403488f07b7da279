/*
 * Runs SQL texts through the named parameter parser and compares the rewritten SQL and the list of
 * names, which has one entry for each question mark, in order.
 */
#include "platform/fb/fbParams.h"

#include <gtest/gtest.h>

namespace {

TEST(NamedParams, MapsNamesToPositions)
{
    struct Case {
        const char *sql;
        const char *expected;
        QStringList names;
    };
    // Names come out in capitals unless quoted, so :b gives B; a repeated :V gives two entries
    // because values are bound by position. A colon in a literal, a quoted name or a comment, a
    // doubled colon and a colon followed by a space stay in the text.
    const Case cases[] = {
        {"SELECT * FROM T WHERE A=:A AND B=:b", "SELECT * FROM T WHERE A=? AND B=?", {"A", "B"}},
        {"UPDATE T SET X=:V WHERE Y=:V OR Z=:w", "UPDATE T SET X=? WHERE Y=? OR Z=?", {"V", "V", "W"}},
        {"SELECT ':A', \"X:Y\" FROM T WHERE C=:C", "SELECT ':A', \"X:Y\" FROM T WHERE C=?", {"C"}},
        {"SELECT 'it''s :NOT' FROM T WHERE D=:D", "SELECT 'it''s :NOT' FROM T WHERE D=?", {"D"}},
        {"SELECT A -- :NO\nFROM T WHERE E=:E", "SELECT A -- :NO\nFROM T WHERE E=?", {"E"}},
        {"SELECT /* :NO */ A FROM T WHERE F=:F_1$", "SELECT /* :NO */ A FROM T WHERE F=?", {"F_1$"}},
        {"SELECT A::INTEGER FROM T", "SELECT A::INTEGER FROM T", {}},
        {"INSERT INTO T VALUES (:A,:B)", "INSERT INTO T VALUES (?,?)", {"A", "B"}},
        {"SELECT :\"Mixed\" FROM T", "SELECT ? FROM T", {"Mixed"}},
        {"SELECT 'unterminated :X", "SELECT 'unterminated :X", {}},
        {"SELECT ČŽ FROM T WHERE Š=:Šifra", "SELECT ČŽ FROM T WHERE Š=?", {"ŠIFRA"}},
        {"SELECT A FROM T WHERE B = : C", "SELECT A FROM T WHERE B = : C", {}},
    };
    for (const Case &c : cases) {
        const fb::ParsedSql parsed = fb::parseNamedParams(QString::fromUtf8(c.sql));
        EXPECT_EQ(parsed.sql, QString::fromUtf8(c.expected)) << c.sql;
        EXPECT_EQ(parsed.names, c.names) << c.sql;
    }
}

} // namespace
