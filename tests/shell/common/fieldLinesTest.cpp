/*
 * Pins down how rows of text joined by "||" are split, read by field number, filtered and
 * searched. Tables of cases cover the functions that take one text apart; a fixture of five rows
 * then feeds the functions that work on whole lists. Field numbers count from 1, while row indexes
 * in results count from 0. Reading past the end differs by function: GetField repeats the last
 * field, GetDelimitedField gives an empty text, and the list functions follow GetField.
 */
#include "shell/core/commonFunctions.h"

#include <gtest/gtest.h>

namespace {

// Numbers of 0 and below give an empty text. A single bar is ordinary text, so "Hrvatska|HR||7"
// has two fields, and a trailing "||" opens an empty last field: field 9 of "a||b||" is "", not
// "b".
TEST(FieldLines, GetFieldGivesTheLastFieldOfShortRows)
{
    struct Case {
        const char *row;
        int n;
        const char *field;
    };
    const Case cases[] = {
        {"a||b||c", 1, "a"},
        {"a||b||c", 2, "b"},
        {"a||b||c", 3, "c"},
        {"a||b||c", 5, "c"},
        {"a||b||c", 0, ""},
        {"a||b||c", -1, ""},
        {"abc", 1, "abc"},
        {"abc", 3, "abc"},
        {"", 1, ""},
        {"", 4, ""},
        {"a||||c", 2, ""},
        {"Hrvatska|HR||7", 1, "Hrvatska|HR"},
        {"Hrvatska|HR||7", 2, "7"},
        {"a||b||", 3, ""},
        {"a||b||", 9, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetField(QString::fromUtf8(c.row), c.n), QString::fromUtf8(c.field)) << c.row << " " << c.n;
}

TEST(FieldLines, GetDelimitedFieldIsEmptyBeyondTheLastField)
{
    struct Case {
        const char *text;
        const char *separator;
        int n;
        const char *field;
    };
    const Case cases[] = {
        {"a|b", "|", 1, "a"},   {"a|b", "|", 2, "b"},          {"a|b", "|", 3, ""},    {"a|b", "|", 0, ""},
        {"1;2;3", ";", 3, "3"}, {"x-- y --z", "--", 2, " y "}, {"abc", ";", 1, "abc"}, {"abc", ";", 2, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetDelimitedField(QString::fromUtf8(c.text), QString::fromUtf8(c.separator), c.n),
                  QString::fromUtf8(c.field))
            << c.text << " " << c.n;
}

TEST(FieldLines, SplitTextTrimsOnlyTheLastPiece)
{
    struct Case {
        const char *text;
        const char *separator;
        QStringList pieces;
    };
    const Case cases[] = {
        {" a ; b ", ";", {" a ", "b"}}, {"", ";", {""}},
        {"a;b;", ";", {"a", "b", ""}},  {"a||b|| c\t\r\n", "||", {"a", "b", "c"}},
        {"one", ";", {"one"}},
    };
    for (const Case &c : cases) {
        // The old entry proves that the target list is replaced, not added to.
        QStringList dest{"old"};
        SplitText(QString::fromUtf8(c.text), QString::fromUtf8(c.separator), dest);
        EXPECT_EQ(dest, c.pieces) << c.text;
    }
}

class FieldLists : public ::testing::Test {
protected:
    // Field 2 covers a number found twice, a word, an empty field and, in "Jan", a row too short
    // to have one.
    const QStringList rows{"Ana||12||x", "Ivo||abc||y", "Eva||12||z", "Mia||||w", "Jan"};
};

TEST_F(FieldLists, FilterByIntegerField)
{
    QStringList dest{"old"};
    FilterListByField(rows, dest, 12, 2);
    EXPECT_EQ(dest, (QStringList{"Ana||12||x", "Eva||12||z"}));
    // A field that is no integer reads as -1977; a short row reads its last field.
    FilterListByField(rows, dest, -1977, 2);
    EXPECT_EQ(dest, (QStringList{"Ivo||abc||y", "Mia||||w", "Jan"}));
    FilterListByField(rows, dest, 5, 2);
    EXPECT_TRUE(dest.isEmpty());
    // Source and target may be the same list, so the rows must not be cleared before they are
    // read.
    QStringList same = rows;
    FilterListByField(same, same, 12, 2);
    EXPECT_EQ(same.size(), 2);
}

TEST_F(FieldLists, IndexOfFieldValueReadsNonIntegersAsMinusOne)
{
    // Rows 0 and 2 both hold 12; the first one wins.
    EXPECT_EQ(IndexOfFieldValue(12, rows, 2), 0);
    // A result of -1 means no match, but a searched value of -1 matches the first field that is no
    // integer, here "abc" in row 1.
    EXPECT_EQ(IndexOfFieldValue(-1, rows, 2), 1);
    EXPECT_EQ(IndexOfFieldValue(7, rows, 2), -1);
    EXPECT_EQ(IndexOfFieldValue(-1, QStringList(), 2), -1);
    // Leading blanks belong to the number, trailing ones make it none.
    const QStringList blanks{"a||7 ||x", "b|| 7||y"};
    EXPECT_EQ(IndexOfFieldValue(7, blanks, 2), 1);
    EXPECT_EQ(IndexOfFieldValue(-1, blanks, 2), 0);
}

TEST_F(FieldLists, TextLookupsAreExact)
{
    EXPECT_EQ(IndexOfFieldText(rows, "abc", 2), 1);
    EXPECT_EQ(IndexOfFieldText(rows, "ABC", 2), -1);
    // "Jan" has a single field, so field 3 falls back to it and row 4 is found.
    EXPECT_EQ(IndexOfFieldText(rows, "Jan", 3), 4);
    EXPECT_EQ(FindRowByFirstField(rows, "Eva"), "Eva||12||z");
    EXPECT_EQ(FindRowByFirstField(rows, "eva"), "");
    QStringList dest;
    CollectField(rows, dest, 3);
    EXPECT_EQ(dest, (QStringList{"x", "y", "z", "w", "Jan"}));
    EXPECT_EQ(BoolToInt(true), 1);
    EXPECT_EQ(BoolToInt(false), 0);
}

} // namespace
