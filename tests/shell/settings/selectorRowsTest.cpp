#include "shell/core/selectorRows.h"

#include <gtest/gtest.h>

using namespace selector;

TEST(PickList, SelectionAfterLoadingFromSql)
{
    const QStringList entries = {"Zanemari", "Ana||3||x", "Ivo||5||y", "Iva||5||z"};
    struct Case {
        int defaultIndex, preselectId, expected;
    };
    for (const Case &c : {Case{5, 0, 0}, Case{-1, 0, 0}, Case{2, 0, 2}, Case{0, 5, 3}, Case{1, 9, 1}, Case{3, 3, 1}})
        EXPECT_EQ(LoadedSelection(entries, c.defaultIndex, 2, c.preselectId), c.expected)
            << c.defaultIndex << " " << c.preselectId;
}

TEST(PickList, ActiveSwitchOverFieldNine)
{
    // The attestation's driver rows: AKTIVNOALL is field 9; an empty field is a NULL flag.
    const QStringList source = {
        "Zanemari",
        "Ana Anić||3||vozač||||||||40000||||1||Ana||Anić",
        "Bruno Brkić||4||vozač||||||||40000||||0||Bruno||Brkić",
        "Cvita Cvitić||5||vozač||||||||40000||||||Cvita||Cvitić",
    };
    FilterResult on = ApplyActiveSwitch(source, 1, 9, 2, 5);
    EXPECT_EQ(on.items, QStringList({source[0], source[1], source[3]}));
    EXPECT_EQ(on.selected, 2);

    on = ApplyActiveSwitch(source, 1, 9, 2, 4); // the selected row went away
    EXPECT_EQ(on.selected, 0);

    const FilterResult off = ApplyActiveSwitch(source, 0, 9, 2, 4);
    EXPECT_EQ(off.items, source);
    EXPECT_EQ(off.selected, 2);

    EXPECT_TRUE(ApplyActiveSwitch({}, 1, 9, 2, 1).items.isEmpty());
    EXPECT_EQ(ApplyActiveSwitch({}, 1, 9, 2, 1).selected, -1);
}

TEST(PickList, TextFilterInModeTwo)
{
    // Inspection rows: first name, surname, id, OIB, contact, active.
    const QStringList source = {
        "Ivo||Ivić||12||111||||1",
        "Marko||Marić||44||222||||1",
        "Ana||Kovač||77||IVO-333||||0",
        "Ivan||Horvat||x||444||||1",
    };
    const FilterResult ivo = ApplyTextFilter(source, "IVO", 3, -1);
    EXPECT_EQ(ivo.items, QStringList({source[0], source[2]}));
    EXPECT_EQ(ivo.selected, 0);
    // The key kept is -1 in mode 2: the first kept row without an integer id is selected.
    const FilterResult iv = ApplyTextFilter(source, "IV", 3, -1);
    EXPECT_EQ(iv.items, QStringList({source[0], source[2], source[3]}));
    EXPECT_EQ(iv.selected, 2);
    // Diacritics fold through UpperCaseHr, the filter text is already folded.
    EXPECT_EQ(ApplyTextFilter(source, "MARIĆ", 3, -1).items, QStringList({source[1]}));
    EXPECT_EQ(ApplyTextFilter(source, "", 3, -1).items, source);
    EXPECT_EQ(ApplyTextFilter(source, "ZZZ", 3, -1).selected, -1);
}

TEST(PickList, RowLooks)
{
    struct Case {
        QString row;
        int style, activeField;
        QString left, right;
        bool grey, drawn;
    };
    const QList<Case> cases = {
        {"a||b||c", 0, -1, "c", "", false, true},
        {"5||12.03.2024 dan||45363", 1, -1, "12.03.2024 dan", "12.03.2024.", false, true},
        {"Ana||3||kuhar||||||||||0", 2, 9, "Ana", "kuhar", true, true},
        {"Ana||3||kuhar||||||||||0", 2, -1, "Ana", "kuhar", false, true},
        {"Ana||3||kuhar||||||||||", 2, 9, "Ana", "kuhar", false, true}, // NULL flag: active
        {"Zanemari", 2, 9, "Zanemari", "Zanemari", false, true},
        {"Ivo||Ivić||12||111||k||0", 3, -1, "Ivo Ivić", "111", true, true},
        {"Ivo||Ivić||12||111||k||1", 3, -1, "Ivo Ivić", "111", false, true},
        {"a||b", 4, -1, "", "", false, false},
    };
    for (const Case &c : cases) {
        const RowLook look = LookOfRow(c.row, c.style, c.activeField);
        EXPECT_EQ(look.left, c.left) << c.row.toStdString() << " style " << c.style;
        EXPECT_EQ(look.right, c.right) << c.row.toStdString();
        EXPECT_EQ(look.grey, c.grey) << c.row.toStdString() << " style " << c.style;
        EXPECT_EQ(look.drawn, c.drawn);
    }
}
