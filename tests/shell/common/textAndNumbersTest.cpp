/*
 * Fixes the rules for folding Croatian and German letters, for comparing texts by their folded
 * form, and for reading and writing decimal numbers. Each test runs a table of inputs and expected
 * results through one function or a pair of related ones. Input that is no number raises no error:
 * it becomes 0, an empty text or "0,00", depending on the function.
 */
#include "shell/core/commonFunctions.h"

#include <gtest/gtest.h>

namespace {

QString u8(const char *s) { return QString::fromUtf8(s); }

TEST(Folding, UpperCaseHrRaisesCroatianAndGermanLetters)
{
    EXPECT_EQ(UpperCaseHr(u8("šžäćčđöü abc xyz")), u8("ŠŽÄĆČĐÖÜ ABC XYZ"));
    // Letters outside the list stay as they are.
    EXPECT_EQ(UpperCaseHr(u8("éß ŠŽ 12-")), u8("éß ŠŽ 12-"));
}

// Listed letters become lower case whatever their case was, and all others keep theirs:
// "Čavić-Ivo" gives "cavic-Ivo" with its capital I.
TEST(Folding, FoldDiacriticsByCharacter)
{
    const std::pair<const char *, const char *> cases[] = {
        {"ĆćČčŠšĐđŽžÜüÄäÖö", "ccccssddzzuuaaoo"},
        {"Straße", "Strasse"},
        {"Čavić-Ivo", "cavic-Ivo"},
        {"Đuro Šimić", "duro simic"},
        {"éè", "éè"},
        {"", ""},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(FoldDiacritics(u8(in)), u8(out)) << in;
    // The compact form also drops blanks and signs such as "-", "/", "_", "(" and "%", but keeps
    // ")".
    EXPECT_EQ(FoldDiacriticsCompact(u8("Čavić-Ivo / x_y (z) 50% a˙b")), u8("cavicIvoxyz)50ab"));
}

TEST(Folding, SameTextComparisons)
{
    struct Case {
        const char *a, *b;
        bool folded, compact;
    };
    // The kept ")" decides two cases: "Ivo (x)" equals "Ivo x)" in compact form, but not "Ivo x".
    const Case cases[] = {
        {"Čavić-Ivo", "cavic ivo", false, true},
        {"Čavić Ivo", "CAVIC IVO", true, true},
        {"Ivo (x)", "Ivo x)", false, true},
        {"Ivo (x)", "Ivo x", false, false},
        {"Strauß", "STRAUSS", true, true},
        {"Đurđa", "durda", true, true},
        {"Ana", "Ane", false, false},
        {"é", "É", false, false}, // only a-z are raised
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SameTextFolded(u8(c.a), u8(c.b)), c.folded) << c.a << " / " << c.b;
        EXPECT_EQ(SameTextCompact(u8(c.a), u8(c.b)), c.compact) << c.a << " / " << c.b;
    }
}

// With both signs present, the later one is the decimal sign. A sign that stands alone is decimal
// if it occurs once; "1.2.3" gives 0, as do a minus, blanks and an exponent.
TEST(Numbers, ParseDecimalWithEitherSeparator)
{
    const std::pair<const char *, double> cases[] = {
        {"1.234,5", 1234.5},
        {"1,234.5", 1234.5},
        {"12.5", 12.5},
        {"12,5", 12.5},
        {"-5", 0},
        {"1,2,3", 0},
        {"", 0},
        {" 5", 0},
        {"5 ", 0},
        {"abc", 0},
        {"1.234.567,89", 1234567.89},
        {"1,234,567.5", 1234567.5},
        {"42", 42},
        {",5", 0.5},
        {".", 0},
        {"1.2.3", 0},
        {"1e3", 0},
    };
    for (auto [in, value] : cases)
        EXPECT_DOUBLE_EQ(ParseDecimal(u8(in)), value) << in;
}

// Zero gives an empty text, but "0,001" isn't zero and shows as "0,00". Unlike ParseDecimal,
// blanks around the number and a minus are accepted.
TEST(Numbers, FormatAmountKeepsTheCents)
{
    const std::pair<const char *, const char *> cases[] = {
        {"0", ""},
        {"", ""},
        {"abc", ""},
        {"1234.5", "1.234,50"},
        {"1234,5", "1.234,50"},
        {"1234567,89", "1.234.567,89"},
        {"1.234.567,89", "1.234.567,89"},
        {"1,234,567.89", "1.234.567,89"},
        {"-12,345", "-12,35"},
        {"100000,01", "100.000,01"},
        {"0,001", "0,00"},
        {" 7 ", "7,00"},
        {"12.34.5", ""},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(FormatAmount(u8(in)), u8(out)) << in;
}

TEST(Numbers, FormatAmountZeroWithoutGrouping)
{
    const std::pair<const char *, const char *> cases[] = {
        {"0", "0,00"},         {"", "0,00"},          {"x", "0,00"},
        {"1234,5", "1234,50"}, {"1234.5", "1234,50"}, {"1.234.567,891", "1234567,89"},
        {"-3", "-3,00"},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(FormatAmountZero(u8(in)), u8(out)) << in;
}

} // namespace
