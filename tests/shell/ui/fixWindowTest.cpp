// The repair window's pages driven with QTest: their questions, refusals and lists.
#include "shell/core/DBModule.h"
#include "shell/ui/fixWin.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList lines(const QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

class FixWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        window.show();
    }
    ScriptedPrompts prompts;
    TempDatabase db;
    TFixWin window;
};

TEST_F(FixWindowTest, NightPageRefusesAnEmptyWindowAndAsksBeforeSaving)
{
    window.NocniOstavi->setChecked(false);
    window.NocniDo->setText(QStringLiteral("0:00"));
    QTest::mouseClick(window.BitBtn4, Qt::LeftButton);
    EXPECT_EQ(prompts.messages, QStringList{"Pogrešno definiran interval noćnog vremena!"});

    window.NocniDo->setText(QStringLiteral("530"));
    window.NocniOdExit(window.NocniDo);
    EXPECT_EQ(window.NocniDo->text(), "05:30");
    prompts.answers.enqueue(false);
    QTest::mouseClick(window.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(prompts.questions, QStringList{"Jeste li sigurni? Promjene će biti automatski snimljene u bazu!"});
    EXPECT_EQ(window.LB3->count(), 0);
    QTest::mouseClick(window.BitBtn4, Qt::LeftButton);
    EXPECT_EQ(lines(window.LB3).value(0), "Ukupno zapisa po kriteriju: 0/0");
}

TEST_F(FixWindowTest, VehicleAndImpossibleIntervalPagesOnACleanDatabase)
{
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(lines(window.ListBox2), QStringList{"Nema potrebe za ispravcima!"});
    EXPECT_TRUE(prompts.questions.isEmpty());
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(lines(window.LB).mid(0, 2),
              (QStringList{"Pogrešnih zapisa uz aktivnosti: 0", "Pogrešnih dnevnih unosa: 0"}));
}

TEST_F(FixWindowTest, FineDefinitionsPageFillsTheTableOrSaysItHasNothing)
{
    prompts.answers.enqueue(true);
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    EXPECT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM KAZNADEF WHERE DEF=1"), 65);
    window.BrckoDef->clear();
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    EXPECT_EQ(prompts.messages, QStringList{"Nema predefiniranih podataka!"});
}

} // namespace
