// The repair window's pages driven with QTest: their questions, refusals and lists.
#include "shell/core/changeNotifier.h"
#include "shell/core/DBModule.h"
#include "shell/ui/fixWin.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in QString's own
// global namespace, outside the anonymous one below. With it a failed comparison prints the quoted
// text instead of a dump of the string's characters.
void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Copies the rows in display order, so a whole list can be compared at once. Callers that need one
// row use value(i), which gives an empty string when the list is too short, so the expectation
// fails instead of the program aborting.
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
        // A fatal failure here makes GoogleTest skip the test body, so no page is driven without
        // an open database.
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        window.show();
    }
    // The order of these members matters: prompts and database are constructed before the window
    // and, destruction running in reverse, are still there while the window is torn down.
    ScriptedPrompts prompts;
    TempDatabase db;
    TFixWin window;
};

TEST_F(FixWindowTest, NightPageRefusesAnEmptyWindowAndAsksBeforeSaving)
{
    window.NocniOstavi->setChecked(false);
    // With its end at 0:00 the night interval is refused by a message alone. The later check that
    // exactly one question was asked also proves that this click asked none.
    window.NocniDo->setText(QStringLiteral("0:00"));
    QTest::mouseClick(window.BitBtn4, Qt::LeftButton);
    EXPECT_EQ(prompts.messages, QStringList{"Pogrešno definiran interval noćnog vremena!"});

    window.NocniDo->setText(QStringLiteral("530"));
    // The exit handler is called directly instead of moving the focus. It takes the edit it has to
    // work on, and turns digits typed without a colon into a time: 530 becomes 05:30.
    window.NocniOdExit(window.NocniDo);
    EXPECT_EQ(window.NocniDo->text(), "05:30");
    // The queued false refuses the question, and the list must stay empty. The next click, on the
    // other button, does fill it, so the emptiness comes from the refusal.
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
    // Compares the first two lines and leaves whatever follows them open.
    EXPECT_EQ(lines(window.LB).mid(0, 2),
              (QStringList{"Pogrešnih zapisa uz aktivnosti: 0", "Pogrešnih dnevnih unosa: 0"}));
}

// The three intervals are all stored under vehicle 1. The one from 600 to 645 lies inside that
// vehicle's use, 08:10 to 10:45, and is right; those starting at 645 and 650 belong to vehicle 2,
// used from 10:45, which makes two wrong. The uses are inserted with the later one first, so the
// result cannot lean on insertion order.
TEST_F(FixWindowTest, VehicleCheckMatchesExactUsesFirstAndListsTheChangesBeforeAsking)
{
    DataModule1->ExecSql("INSERT INTO VOZILO (IDVOZ, OZNAKA) VALUES (1, 'ZG-1')");
    DataModule1->ExecSql("INSERT INTO VOZILO (IDVOZ, OZNAKA) VALUES (2, 'ZG-2')");
    DataModule1->ExecSql("INSERT INTO DJELATNICI (IDDJ, IMEPREZIME) VALUES (7, 'HORVAT IVAN')");
    DataModule1->ExecSql("INSERT INTO UNOS (IDUNOS, IDVOZAC, TIP, PODTIP) VALUES (10, 7, 1, 1)");
    DataModule1->ExecSql("INSERT INTO DUNOS (IDD, IDUNOS, DATUM) VALUES (100, 10, '2024-03-11')");
    // The second vehicle's use starts at 10:45, the moment the first one's ends.
    DataModule1->ExecSql("INSERT INTO KVOZILO (IDUNOS, IDDJ, IDV, REG, ORGDT1, ORGDT2) VALUES "
                         "(10, 7, 2, 'ZG-2', '2024-03-11 10:45:00', '2024-03-11 14:00:00')");
    DataModule1->ExecSql("INSERT INTO KVOZILO (IDUNOS, IDDJ, IDV, REG, ORGDT1, ORGDT2) VALUES "
                         "(10, 7, 1, 'ZG-1', '2024-03-11 08:10:00', '2024-03-11 10:45:00')");
    // TOD and TDO are minutes of the day and must agree with DT1 and DT2: 645 is 10 * 60 + 45,
    // thus 10:45.
    for (const char *values : {"(100, 600, 645, 3, 1, 7, '2024-03-11 10:00:00', '2024-03-11 10:45:00')",
                               "(100, 645, 650, 0, 1, 7, '2024-03-11 10:45:00', '2024-03-11 10:50:00')",
                               "(100, 650, 690, 3, 1, 7, '2024-03-11 10:50:00', '2024-03-11 11:30:00')"})
        DataModule1->ExecSql(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS, TOD, TDO, TAKT, IDVOZILO, IDVOZAC, DT1, "
                                            "DT2) VALUES ")
                             + QLatin1String(values));
    const QStringList change = {"HORVAT IVAN 11.03.2024 10:45  ZG-1 => ZG-2",
                                "HORVAT IVAN 11.03.2024 10:50  ZG-1 => ZG-2"};

    QTest::mouseClick(window.BitBtn1, Qt::LeftButton); // "Ne" to the question
    EXPECT_EQ(lines(window.ListBox1).value(1), "2 pogrešno definiranih!");
    EXPECT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(lines(window.ListBox2), change);
    // The proposed changes are already listed at this point, but a refusal must leave the three
    // rows as they were.
    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM SATIUNOS WHERE IDVOZILO=1"), 3);

    prompts.answers.enqueue(true);
    // The refused run wrote nothing, so this one finds and lists the same two changes before it
    // saves them.
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(lines(window.ListBox2), change);
    // The lowest start under vehicle 2 shows that the interval beginning exactly at the 10:45
    // handover went to the later use.
    EXPECT_EQ(DataModule1->QueryInt("SELECT MIN(TOD) FROM SATIUNOS WHERE IDVOZILO=2"), 645);
    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM SATIUNOS WHERE IDVOZILO=1"), 1);
}

// Vehicle 2 is in use from 08:00 to 18:00, so matching by time alone would give it the hour from
// 12:00 to 13:00. The row carries vehicle -1 and SCP 1, and has to be counted as correct.
TEST_F(FixWindowTest, VehicleCheckWithOnlyCardOutIntervalsHasNothingToChangeAndAsksNothing)
{
    DataModule1->ExecSql("INSERT INTO VOZILO (IDVOZ, OZNAKA) VALUES (2, 'ZG-2')");
    DataModule1->ExecSql("INSERT INTO UNOS (IDUNOS, IDVOZAC, TIP, PODTIP) VALUES (10, 7, 1, 1)");
    DataModule1->ExecSql("INSERT INTO DUNOS (IDD, IDUNOS, DATUM) VALUES (100, 10, '2024-03-11')");
    DataModule1->ExecSql("INSERT INTO KVOZILO (IDUNOS, IDDJ, IDV, REG, ORGDT1, ORGDT2) VALUES "
                         "(10, 7, 2, 'ZG-2', '2024-03-11 08:00:00', '2024-03-11 18:00:00')");
    // The card taken out at noon: the hour is kept without a vehicle.
    DataModule1->ExecSql("INSERT INTO SATIUNOS (IDDUNOS, TOD, TDO, TAKT, IDVOZILO, SCP, IDVOZAC, DT1, DT2) VALUES "
                         "(100, 720, 780, 0, -1, 1, 7, '2024-03-11 12:00:00', '2024-03-11 13:00:00')");
    // Nothing should take this answer. If a question did come up it would be accepted, and the
    // changed vehicle would show in the last check.
    prompts.answers.enqueue(true);
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(lines(window.ListBox1).value(1), "0 pogrešno definiranih!");
    EXPECT_EQ(lines(window.ListBox2), QStringList{"Nema potrebe za ispravcima!"});
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(DataModule1->QueryInt("SELECT IDVOZILO FROM SATIUNOS"), -1);
}

// The planned values follow from the two intervals: together they span 0 to 1440, while the one
// with TAKT 3 alone spans 360 to 1440. The page is run three times: refused, accepted, and once
// more on the mended day.
TEST_F(FixWindowTest, FirstAndLastMinutesPageListsTheDaysItWouldMendBeforeAsking)
{
    DataModule1->ExecSql("INSERT INTO DJELATNICI (IDDJ, IMEPREZIME) VALUES (7, 'HORVAT IVAN')");
    DataModule1->ExecSql("INSERT INTO UNOS (IDUNOS, IDVOZAC, TIP, PODTIP) VALUES (10, 7, 1, 1)");
    DataModule1->ExecSql("INSERT INTO DUNOS (IDD, IDUNOS, DATUM) VALUES (100, 10, '2024-03-11')");
    DataModule1->ExecSql("INSERT INTO SATIUNOS (IDDUNOS, TOD, TDO, TAKT) VALUES (100, 0, 360, 0)");
    DataModule1->ExecSql("INSERT INTO SATIUNOS (IDDUNOS, TOD, TDO, TAKT) VALUES (100, 360, 1440, 3)");
    // Brings the button's page to the front before it is clicked. Looking the page up through the
    // button's parent keeps the test independent of the tab order.
    window.PageControl1->setCurrentIndex(window.PageControl1->indexOf(window.BitBtn9->parentWidget()));
    const QStringList planned = {"HORVAT IVAN 11.03.2024  M1 prazno => 0, M2 prazno => 1440, M10 prazno => 360, "
                                 "M20 prazno => 1440"};

    QTest::mouseClick(window.BitBtn9, Qt::LeftButton); // "Ne"
    EXPECT_EQ(prompts.questions,
              QStringList{"Želite li ponovno izračunati prve i zadnje minute aktivnosti navedenih dana?"});
    EXPECT_EQ(lines(window.OdDoDetalji), planned);
    EXPECT_EQ(lines(window.OdDoList).value(1), "1 dana s pogrešnim ili praznim prvim i zadnjim minutama aktivnosti!");
    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM DUNOS WHERE M1 IS NULL"), 1);

    prompts.answers.enqueue(true);
    QTest::mouseClick(window.BitBtn9, Qt::LeftButton);
    EXPECT_EQ(lines(window.OdDoDetalji), planned);
    EXPECT_TRUE(lines(window.OdDoList).value(2).startsWith("Obavljeno 1 ispravaka"))
        << lines(window.OdDoList).join('|').toStdString();
    QStringList stored;
    DataModule1->QueryList("SELECT M1, M2, M10, M20 FROM DUNOS", ",", stored);
    EXPECT_EQ(stored, QStringList{"0,1440,360,1440"});

    // No answer is queued, and none is needed: the day now holds the right values, so the count of
    // questions stays at two.
    QTest::mouseClick(window.BitBtn9, Qt::LeftButton);
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(lines(window.OdDoDetalji), QStringList{"Nema potrebe za ispravcima!"});
}

TEST_F(FixWindowTest, FineDefinitionsPageFillsTheTableOrSaysItHasNothing)
{
    int notices = 0;
    // The connection has no context object to end it, and the lambda refers to a local counter. It
    // must be disconnected before the test returns, or a later notice would write to a variable
    // that is gone.
    const QMetaObject::Connection listening =
        QObject::connect(&changes(), &ChangeNotifier::fineDefinitionsChanged, [&notices] { ++notices; });
    prompts.answers.enqueue(true);
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    EXPECT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM KAZNADEF WHERE DEF=1"), 65);
    EXPECT_EQ(notices, 1);
    // With the source text emptied, the second click adds just the notice that there is nothing to
    // load; the list of messages holds both clicks' results in order.
    window.BrckoDef->clear();
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    EXPECT_EQ(prompts.messages, (QStringList{"Upisano definicija: 65", "Nema predefiniranih podataka!"}));
    QObject::disconnect(listening);
}

} // namespace
