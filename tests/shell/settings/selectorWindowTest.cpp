#include "shell/core/settingsFile.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/selector.h"
#include "tests/shell/settings/dbHelpers.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kDriverSql = QStringLiteral(
    "SELECT IMEPREZIME,IDDJ,RADNOMJESTO,OSOBNA,VOZACKA,PUTOVNICA,DATROD,ZAPOD,AKTIVNOALL,VIME,VPRE FROM DJELATNICI "
    "WHERE VOZAC=1 ORDER BY IMEPREZIME");

class PickDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        SetSettingsFolder(settingsDir.path());
        InsertDriver(11, QStringLiteral("Anić Ana"), 1);
        InsertDriver(12, QStringLiteral("Brkić Bruno"), 0);
        InsertDriver(13, QStringLiteral("Cvitić Cvita"), QVariant()); // NULL: active
        InsertDriver(14, QStringLiteral("Dorić Dino"), 1, 0);         // not a driver
        dialog = std::make_unique<TSelectorForm>();
    }
    void TearDown() override
    {
        if (dialog && dialog->isVisible())
            dialog->reject();
        dialog.reset();
        SetSettingsFolder(QString());
    }

    void showFromSql(int defaultIndex, int preselectId, int filterField)
    {
        dialog->Items.clear();
        dialog->SourceItems.clear();
        dialog->Mode = 0;
        dialog->DrawStyle = 2;
        dialog->ItemsSql = kDriverSql;
        dialog->KeyField = 2;
        dialog->DefaultIndex = defaultIndex;
        dialog->PreselectId = preselectId;
        dialog->FilterFieldDefault = filterField;
        dialog->open();
    }

    QStringList shownNames() const
    {
        QStringList names;
        for (int i = 0; i < dialog->ListSelect->count(); ++i)
            names << dialog->ListSelect->item(i)->text().section(QStringLiteral("||"), 0, 0);
        return names;
    }

    ScriptedPrompts prompts;
    TempDatabase db;
    QTemporaryDir settingsDir;
    std::unique_ptr<TSelectorForm> dialog;
};

TEST_F(PickDialog, RowsLoadedBySqlStartWithZanemariAndSelectAsAsked)
{
    struct Case {
        int defaultIndex, preselectId;
        QString selected;
    };
    const QList<Case> cases = {
        {5, 0, "Zanemari"}, // not a valid entry
        {2, 0, QStringLiteral("Brkić Bruno")},
        {0, 13, QStringLiteral("Cvitić Cvita")}, // the preselected id wins
        {1, 99, QStringLiteral("Anić Ana")},     // an id not in the list keeps the default
    };
    for (const Case &c : cases) {
        showFromSql(c.defaultIndex, c.preselectId, -1);
        EXPECT_EQ(dialog->windowTitle(), "Odaberite");
        EXPECT_EQ(shownNames(), QStringList({"Zanemari", QStringLiteral("Anić Ana"), QStringLiteral("Brkić Bruno"),
                                             QStringLiteral("Cvitić Cvita")}));
        EXPECT_EQ(dialog->ComboSelect->count(), 4);
        EXPECT_EQ(dialog->ComboSelect->currentText().section("||", 0, 0), c.selected) << c.defaultIndex;
        EXPECT_TRUE(dialog->ComboSelect->isVisibleTo(dialog.get()));
        EXPECT_FALSE(dialog->ListSelect->isVisibleTo(dialog.get()));
        EXPECT_FALSE(dialog->FilterLabel->isVisibleTo(dialog.get()));
        dialog->reject();
    }
}

TEST_F(PickDialog, ARepeatedPreselectedIdSelectsTheLaterRow)
{
    dialog->Items = {"Zanemari", "Prvi||7", "Drugi||7", "Treći||8"};
    dialog->Mode = 1;
    dialog->DrawStyle = 1;
    dialog->open();
    // Given rows are offered unchanged and entry 0 is selected.
    EXPECT_EQ(dialog->ListSelect->count(), 4);
    EXPECT_EQ(dialog->ListSelect->currentRow(), 0);
    dialog->reject();

    InsertDriver(15, QStringLiteral("Cvitić Cvita"), 1);
    dialog->ItemsSql = QStringLiteral("SELECT IMEPREZIME,IDDJ FROM DJELATNICI WHERE IDDJ IN (11,13) "
                                      "UNION ALL SELECT IMEPREZIME,13 FROM DJELATNICI WHERE IDDJ=15");
    dialog->Items.clear();
    dialog->Mode = 0;
    dialog->KeyField = 2;
    dialog->DefaultIndex = 0;
    dialog->PreselectId = 13;
    dialog->open();
    ASSERT_EQ(dialog->ComboSelect->count(), 4);
    EXPECT_EQ(dialog->ComboSelect->currentIndex(), 3);
}

TEST_F(PickDialog, ACallerWithNoRowsNeverSeesTheEarlierCallersRows)
{
    showFromSql(0, 0, 9);
    ASSERT_EQ(dialog->ComboSelect->count(), 4);
    dialog->accept();

    // A company without drivers: its caller gives an empty list.
    dialog->Items = QStringList();
    dialog->Mode = 2;
    dialog->DrawStyle = 3;
    dialog->KeyField = 3;
    dialog->open();
    EXPECT_EQ(dialog->ListSelect->count(), 0);
    EXPECT_EQ(dialog->ListSelect->currentItem(), nullptr);
    QTest::keyClick(dialog->ListSelect, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible()); // nothing to choose
    dialog->reject();
}

TEST_F(PickDialog, ActiveOnlySwitchOverFieldNine)
{
    // Never stored: the switch is off.
    EXPECT_EQ(dialog->FilterState(), 0);
    showFromSql(0, 12, 9);
    EXPECT_TRUE(dialog->FilterLabel->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->FilterLabel->text(), QStringLiteral("Filter -> UKLJUČI"));
    EXPECT_EQ(dialog->FilterStatus->text(), QStringLiteral("Filter ISKLJUČEN"));
    EXPECT_EQ(shownNames().size(), 4);
    EXPECT_EQ(dialog->ActiveFilterField, 9);

    QTest::mouseDClick(dialog->FilterLabel, Qt::LeftButton);
    EXPECT_EQ(dialog->FilterState(), 1);
    EXPECT_EQ(dialog->FilterLabel->text(), QStringLiteral("Filter -> ISKLJUČI"));
    EXPECT_EQ(dialog->FilterStatus->text(), QStringLiteral("Filter UKLJUČEN"));
    // The inactive driver goes, "Zanemari" and the driver without a flag stay.
    EXPECT_EQ(shownNames(), QStringList({"Zanemari", QStringLiteral("Anić Ana"), QStringLiteral("Cvitić Cvita")}));
    EXPECT_EQ(dialog->ComboSelect->currentIndex(), 0);

    dialog->ComboSelect->setCurrentIndex(2);
    QTest::mouseDClick(dialog->FilterStatus, Qt::LeftButton);
    EXPECT_EQ(shownNames().size(), 4);
    EXPECT_EQ(dialog->ComboSelect->currentText().section("||", 0, 0), QStringLiteral("Cvitić Cvita"));
    QTest::mouseDClick(dialog->FilterLabel, Qt::LeftButton);

    // Closing forgets the caller's flag field; the state is written when the dialog goes.
    dialog->reject();
    EXPECT_EQ(dialog->FilterFieldDefault, -1);
    dialog->ActiveFilterField = 9; // set directly, it has no effect
    showFromSql(0, 0, -1);
    EXPECT_EQ(dialog->ActiveFilterField, -1);
    EXPECT_EQ(shownNames().size(), 4);
    dialog->reject();
    dialog.reset();
    TSelectorForm again;
    EXPECT_EQ(again.FilterState(), 1);
}

TEST_F(PickDialog, ModeTwoTextFilterEnterAndEsc)
{
    const QStringList rows = {"Ivo||Ivić||12||111||k||1", "Marko||Marić||44||222||k||1",
                              "Ana||Kovač||77||IVO-333||k||0"};
    dialog->Items = rows;
    dialog->Mode = 2;
    dialog->DrawStyle = 3;
    dialog->KeyField = 3;
    dialog->open();
    EXPECT_TRUE(dialog->FPanel->isVisibleTo(dialog.get()));
    EXPECT_TRUE(dialog->ListSelect->isVisibleTo(dialog.get()));

    dialog->FilterEdit->setText(" ivo ");
    QTest::keyClick(dialog->FilterEdit, Qt::Key_Return);
    EXPECT_EQ(dialog->AppliedFilter, "IVO");
    EXPECT_EQ(dialog->Items, QStringList({rows[0], rows[2]}));
    EXPECT_EQ(dialog->ListSelect->currentRow(), 0);
    EXPECT_TRUE(dialog->isVisible());
    // The same text again: Enter chooses the selected row.
    QTest::keyClick(dialog->FilterEdit, Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->ListSelect->currentItem()->text(), rows[0]);

    dialog->open();
    EXPECT_EQ(dialog->FilterEdit->text(), "");
    EXPECT_EQ(dialog->ListSelect->count(), 0); // rows are given for one showing
    QTest::keyClick(dialog->FilterEdit, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

} // namespace
