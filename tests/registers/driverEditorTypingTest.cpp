// The driver editor as a user fills it in: a date typed into a date field is kept however the field is left and
// wherever a click left the cursor, what is no date is refused with the field named (at the save too, which then
// stores nothing), "Potpisuje potvrde" shows and stores what the register holds unless the user changes the job
// title, and Tab walks the fields as they are laid out.
#include "registers/ui/djelatnik.h"
#include "shell/core/DBModule.h"
#include "shell/ui/windowOpening.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QQueue>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <functional>

#include <gtest/gtest.h>

namespace {

class DriverEditorTyping : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString(); }

    // Opens the editor on the employee as the list does, runs fill while it is open and active, then clicks
    // "Promijeni" when it still stands open; true when the editor closed with a save.
    bool edit(int id, const std::function<void(TDjelatnikForm &)> &fill)
    {
        TDjelatnikForm editor;
        setTag(&editor, id);
        QTimer::singleShot(0, &editor, [&] {
            editor.activateWindow();
            if (QTest::qWaitForWindowActive(&editor))
                fill(editor);
            if (editor.isVisible())
                QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
            if (editor.isVisible())
                editor.reject();
        });
        return editor.exec() == QDialog::Accepted;
    }

    // DATROD|ZAPOD|POT of the employee, "-" for no date.
    QString stored(int id)
    {
        QStringList rows;
        DataModule1->QueryList(
            QStringLiteral("SELECT COALESCE(CAST(DATROD AS VARCHAR(10)),'-'),"
                           "COALESCE(CAST(ZAPOD AS VARCHAR(10)),'-'),POT FROM DJELATNICI WHERE IDDJ=")
                + QString::number(id),
            QStringLiteral("|"), rows);
        return rows.value(0);
    }

    ScriptedPrompts prompts;
    TempDatabase db;
};

// A click into the empty field puts the cursor anywhere in its blank: typing starts the date there.
void clickInto(QDateEdit *field)
{
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 3, field->height() / 2));
    field->setFocus(Qt::MouseFocusReason);
}

TEST_F(DriverEditorTyping, ADateTypedIntoAnEmptyDateFieldIsKeptHoweverTheFieldIsLeft)
{
    enum class Leave { Tab, Enter, ClickElsewhere };
    const std::pair<Leave, const char *> ways[] = {
        {Leave::Tab, "Tab"}, {Leave::Enter, "Enter"}, {Leave::ClickElsewhere, "a click elsewhere"}};
    for (const auto &[leave, how] : ways) {
        DataModule1->ExecSql(QStringLiteral("DELETE FROM DJELATNICI"));
        DataModule1->ExecSql(
            QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,POT) VALUES (5,'Horvat Ivan',1,0)"));
        QString shown;
        QWidget *focusAfter = nullptr;
        EXPECT_TRUE(edit(5, [&](TDjelatnikForm &e) {
            EXPECT_EQ(e.DRodenja->text().trimmed(), QString()) << how;
            clickInto(e.DRodenja);
            QTest::keyClicks(e.DRodenja, QStringLiteral("15.03.1980"));
            shown = e.DRodenja->text();
            if (leave == Leave::Tab)
                QTest::keyClick(e.DRodenja, Qt::Key_Tab);
            else if (leave == Leave::Enter)
                QTest::keyClick(e.DRodenja, Qt::Key_Return);
            else
                QTest::mouseClick(e.Kontakt, Qt::LeftButton);
            focusAfter = QApplication::focusWidget();
            EXPECT_EQ(e.DRodenja->date(), QDate(1980, 3, 15)) << how;
            if (leave != Leave::Enter) {
                EXPECT_FALSE(focusAfter && (focusAfter == e.DRodenja || e.DRodenja->isAncestorOf(focusAfter)))
                    << how << ": the field is left";
            }
            // Then the employment date: typed, left with Tab.
            clickInto(e.DatZaposlen);
            QTest::keyClicks(e.DatZaposlen, QStringLiteral("1.2.2010"));
            QTest::keyClick(e.DatZaposlen, Qt::Key_Tab);
        })) << how;
        EXPECT_EQ(shown, QStringLiteral("15.03.1980")) << how << ": the dots stay as typed";
        EXPECT_EQ(stored(5), QStringLiteral("1980-03-15|2010-02-01|0")) << how;
        // Opened again it shows them.
        edit(5, [&](TDjelatnikForm &e) {
            EXPECT_EQ(e.DRodenja->text(), QStringLiteral("15.03.1980")) << how;
            EXPECT_EQ(e.DatZaposlen->text(), QStringLiteral("01.02.2010")) << how;
            e.reject();
        });
    }
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
}

// Where a click into the field's text leaves the cursor: before the character at index, or with the word there
// selected by a double click.
void clickInText(QDateEdit *field, int index, bool doubleClick)
{
    QLineEdit *line = field->findChild<QLineEdit *>();
    const QString text = line->text();
    const int x = line->contentsRect().left() + 2 + line->fontMetrics().horizontalAdvance(text.left(index))
                  + (doubleClick ? line->fontMetrics().horizontalAdvance(text.mid(index, 1)) / 2 : 1);
    const QPoint at(x, line->height() / 2);
    if (doubleClick) {
        QTest::mouseClick(line, Qt::LeftButton, {}, at);
        QTest::mouseDClick(line, Qt::LeftButton, {}, at);
    } else {
        QTest::mouseClick(line, Qt::LeftButton, {}, at);
    }
}

TEST_F(DriverEditorTyping, ADateTypedOverADateIsTheNewDateWhereverTheClickLeftTheCursor)
{
    struct Case {
        const char *where;
        int index;
        bool doubleClick;
    };
    const Case cases[] = {{"inside the day", 1, false},
                          {"after the day's digits", 2, false},
                          {"in the middle of the year", 8, false},
                          {"the month double-clicked", 3, true}};
    for (const Case &c : cases) {
        DataModule1->ExecSql(QStringLiteral("DELETE FROM DJELATNICI"));
        DataModule1->ExecSql(QStringLiteral(
            "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,POT,DATROD) VALUES (5,'Horvat Ivan',1,0,'1980-03-15')"));
        EXPECT_TRUE(edit(5, [&](TDjelatnikForm &e) {
            ASSERT_EQ(e.DRodenja->text(), QStringLiteral("15.03.1980"));
            clickInText(e.DRodenja, c.index, c.doubleClick);
            QLineEdit *line = e.DRodenja->findChild<QLineEdit *>();
            if (c.doubleClick) {
                EXPECT_EQ(line->selectedText(), QStringLiteral("03")) << c.where;
            } else {
                EXPECT_EQ(line->cursorPosition(), c.index) << c.where;
            }
            QTest::keyClicks(e.DRodenja, QStringLiteral("07.07.1977"));
            QTest::keyClick(e.DRodenja, Qt::Key_Tab);
        })) << c.where;
        EXPECT_EQ(stored(5), QStringLiteral("1977-07-07|-|0")) << c.where;
    }

    // Digits typed into the year change the year; a year left unfinished is refused with the field named, and the
    // date stays.
    EXPECT_TRUE(edit(5, [&](TDjelatnikForm &e) {
        clickInText(e.DRodenja, 8, false);
        QTest::keyClicks(e.DRodenja, QStringLiteral("1981"));
        EXPECT_EQ(e.DRodenja->text(), QStringLiteral("07.07.1981"));
        QTest::keyClick(e.DRodenja, Qt::Key_Tab);
    }));
    EXPECT_EQ(stored(5), QStringLiteral("1981-07-07|-|0"));
    QString note;
    EXPECT_TRUE(edit(5, [&](TDjelatnikForm &e) {
        clickInText(e.DRodenja, 8, false);
        QTest::keyClicks(e.DRodenja, QStringLiteral("202"));
        QTest::keyClick(e.DRodenja, Qt::Key_Tab);
        QCoreApplication::processEvents(); // the note comes once the focus has moved
        note = QToolTip::isVisible() ? QToolTip::text() : QString();
        EXPECT_EQ(e.DRodenja->text(), QStringLiteral("07.07.1981"));
    }));
    EXPECT_EQ(note,
              QString::fromUtf8("Polje „Dat. rođenja“: „07.07.202“ nije datum (dd.mm.gggg.). Ostaje 07.07.1981."));
    EXPECT_EQ(stored(5), QStringLiteral("1981-07-07|-|0"));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
}

// Two parts of the date edited one after the other, each double-clicked or clicked: each keeps its digits, and
// "Promijeni" stores the date shown.
TEST_F(DriverEditorTyping, TwoPartsEditedOneAfterTheOtherStoreTheDateShown)
{
    struct Case {
        int day, month; // where the clicks go
        bool doubleClick;
        const char *dayTyped, *monthTyped, *shown, *stored;
    };
    const Case cases[] = {
        // The double-clicks apart, so the second is no triple click.
        {0, 3, true, "1", "2", "1.2.1980", "1980-02-01"},
        {0, 4, true, "16", "07", "16.07.1980", "1980-07-16"},
        {0, 3, false, "1", "2", "1.2.1980", "1980-02-01"},
    };
    for (const Case &c : cases) {
        DataModule1->ExecSql(QStringLiteral("DELETE FROM DJELATNICI"));
        DataModule1->ExecSql(QStringLiteral(
            "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,POT,DATROD) VALUES (5,'Horvat Ivan',1,0,'1980-03-15')"));
        QString shown;
        EXPECT_TRUE(edit(5, [&](TDjelatnikForm &e) {
            clickInText(e.DRodenja, c.day, c.doubleClick);
            QTest::keyClicks(e.DRodenja, QString::fromLatin1(c.dayTyped));
            clickInText(e.DRodenja, c.month, c.doubleClick);
            QTest::keyClicks(e.DRodenja, QString::fromLatin1(c.monthTyped));
            shown = e.DRodenja->text();
        })) << c.shown;
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        EXPECT_EQ(stored(5), QStringLiteral("%1|-|0").arg(QString::fromLatin1(c.stored)));
    }
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
}

// A click on "Dodaj" with an unfinished date in the field (left as typed, or kept by Enter after its refusal):
// nothing is stored, the window stays open with what was typed and the cursor in the field, the message names it.
// Corrected, the same click stores it.
TEST_F(DriverEditorTyping, ASaveWithADateFieldHoldingNoDateIsRefusedAndKeepsWhatWasTyped)
{
    for (const bool enterFirst : {false, true}) {
        const QString typed = enterFirst ? QStringLiteral("abc") : QStringLiteral("15.03.198");
        DataModule1->ExecSql(QStringLiteral("DELETE FROM DJELATNICI"));
        bool stillOpen = false;
        QString shown;
        QWidget *focus = nullptr;
        EXPECT_TRUE(edit(-1, [&](TDjelatnikForm &e) {
            QTest::keyClicks(e.Ime, QStringLiteral("Horvat Ivan"));
            clickInto(e.DRodenja);
            QTest::keyClicks(e.DRodenja, typed);
            if (enterFirst)
                QTest::keyClick(e.DRodenja, Qt::Key_Return);
            QTest::mouseClick(e.BitBtn1, Qt::LeftButton);
            QCoreApplication::processEvents();
            stillOpen = e.isVisible();
            shown = e.DRodenja->text();
            focus = QApplication::focusWidget();
            EXPECT_TRUE(focus == e.DRodenja || e.DRodenja->isAncestorOf(focus)) << typed.toStdString();
            EXPECT_EQ(DataModule1->QueryInt(QStringLiteral("SELECT COUNT(*) FROM DJELATNICI")), 0);
            // Corrected in place.
            for (int i = 0; i < typed.size(); ++i)
                QTest::keyClick(e.DRodenja, Qt::Key_Backspace);
            QTest::keyClicks(e.DRodenja, QStringLiteral("15.03.1980"));
            QTest::mouseClick(e.BitBtn1, Qt::LeftButton);
        })) << typed.toStdString();
        EXPECT_TRUE(stillOpen) << typed.toStdString();
        EXPECT_EQ(shown, typed);
        ASSERT_EQ(prompts.messages.size(), 1) << prompts.messages.join('\n').toStdString();
        EXPECT_EQ(prompts.messages.takeFirst(),
                  QString::fromUtf8("Polje „Dat. rođenja“: „%1“ nije datum (dd.mm.gggg.). Ispravite ga, ili tipkom "
                                    "Esc u polju ostavite polje prazno.")
                      .arg(typed));
        QStringList rows;
        DataModule1->QueryList(QStringLiteral("SELECT IMEPREZIME,CAST(DATROD AS VARCHAR(10)) FROM DJELATNICI"),
                               QStringLiteral("|"), rows);
        EXPECT_EQ(rows, QStringList{QStringLiteral("Horvat Ivan|1980-03-15")}) << typed.toStdString();
    }
}

TEST_F(DriverEditorTyping, WhatIsNoDateIsRefusedWithTheFieldNamedAndTheFieldStaysEmpty)
{
    DataModule1->ExecSql(
        QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,POT) VALUES (5,'Horvat Ivan',1,0)"));
    for (const char *typed : {"32.13.2025", "abc", "15031980"}) {
        QString note;
        EXPECT_TRUE(edit(5, [&](TDjelatnikForm &e) {
            clickInto(e.DRodenja);
            QTest::keyClicks(e.DRodenja, QString::fromLatin1(typed));
            EXPECT_EQ(e.DRodenja->text(), QString::fromLatin1(typed)) << typed << ": shown as typed";
            QTest::keyClick(e.DRodenja, Qt::Key_Tab);
            QCoreApplication::processEvents(); // the note comes once the focus has moved
            note = QToolTip::isVisible() ? QToolTip::text() : QString();
            EXPECT_EQ(e.DRodenja->text().trimmed(), QString()) << typed;
        })) << typed;
        EXPECT_EQ(note, QString::fromUtf8("Polje „Dat. rođenja“: „%1“ nije datum (dd.mm.gggg.). Ostaje prazno.")
                            .arg(QString::fromLatin1(typed)));
        EXPECT_EQ(stored(5), QStringLiteral("-|-|0")) << typed;
    }
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
}

// One editor kept between openings, as the program keeps it: what was typed into a date field and left there goes
// with the editor however it closes (its X, Esc, "Otkaži"), so the next opening, for another employee or a new one,
// saves what it shows without a word.
TEST_F(DriverEditorTyping, TypingLeftInADateFieldGoesWithTheEditorHoweverItCloses)
{
    DataModule1->ExecSql(QStringLiteral(
        "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,POT,DATROD) VALUES (105,'Horvat Ivan',1,0,'1980-03-15')"));
    DataModule1->ExecSql(QStringLiteral(
        "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,POT,DATROD) VALUES (106,'Babić Ana',1,0,'1947-12-30')"));
    TDjelatnikForm editor;
    const auto open = [&](int id, const std::function<void()> &act) {
        setTag(&editor, id);
        QTimer::singleShot(0, &editor, [&] {
            editor.activateWindow();
            if (QTest::qWaitForWindowActive(&editor))
                act();
            if (editor.isVisible())
                editor.reject();
        });
        return editor.exec() == QDialog::Accepted;
    };
    enum class Close { X, Esc, Cancel };
    for (const Close how : {Close::X, Close::Esc, Close::Cancel}) {
        for (const char *typed : {"19", "198", "1981"}) { // unfinished, and a year taken
            const std::string what = std::to_string(int(how)) + " " + typed;
            DataModule1->ExecSql(QStringLiteral("DELETE FROM DJELATNICI WHERE IDDJ<100"));
            EXPECT_FALSE(open(105, [&] {
                clickInText(editor.DRodenja, 8, false);
                QTest::keyClicks(editor.DRodenja, QString::fromLatin1(typed));
                if (how == Close::X)
                    editor.close();
                else if (how == Close::Esc)
                    QTest::keyClick(editor.BitBtn2, Qt::Key_Escape);
                else
                    QTest::mouseClick(editor.BitBtn2, Qt::LeftButton);
            })) << what;
            EXPECT_EQ(stored(105), QStringLiteral("1980-03-15|-|0")) << what << ": answered Ne";
            // The next opening, for another employee: "Promijeni" at once stores what it shows.
            EXPECT_TRUE(open(106, [&] {
                EXPECT_EQ(editor.DRodenja->text(), QStringLiteral("30.12.1947")) << what;
                QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
            })) << what;
            EXPECT_EQ(stored(106), QStringLiteral("1947-12-30|-|0")) << what;
            // And for a new employee.
            EXPECT_TRUE(open(-1, [&] {
                QTest::keyClicks(editor.Ime, QStringLiteral("Novi Novak"));
                QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
            })) << what;
            EXPECT_EQ(DataModule1->QueryInt(QStringLiteral("SELECT COUNT(*) FROM DJELATNICI WHERE IDDJ<100 AND "
                                                           "DATROD IS NULL AND IMEPREZIME='Novi Novak'")),
                      1)
                << what;
            EXPECT_TRUE(prompts.messages.isEmpty()) << what << prompts.messages.join('\n').toStdString();
            prompts.messages.clear();
            // A year taken is a change: the editor asked before it closed, naming the date it would store.
            if (typed == std::string("1981")) {
                EXPECT_EQ(prompts.questions,
                          QStringList{QString::fromUtf8("Promjene nisu spremljene.\rŽelite li ih spremiti prije "
                                                        "zatvaranja prozora?\rSprema se datum: „Dat. rođenja“ "
                                                        "15.03.1981.")})
                    << what;
            } else {
                EXPECT_TRUE(prompts.questions.isEmpty()) << what << ": a year of fewer digits is no date to keep";
            }
            prompts.questions.clear();
        }
    }
}

// A new employee typed in and the editor closed by Esc or its X: it asks, "Da" stores him, "Ne" leaves him out,
// "Odustani" keeps the editor open with what was typed.
TEST_F(DriverEditorTyping, ClosedWithATypedEmployeeTheEditorAsksBeforeLosingHim)
{
    ScriptedPrompts &asking = prompts;
    const ui::CloseAnswer answers[] = {ui::CloseAnswer::Save, ui::CloseAnswer::Discard, ui::CloseAnswer::Cancel};
    for (const bool byEsc : {true, false}) {
        for (const ui::CloseAnswer answer : answers) {
            DataModule1->ExecSql(QStringLiteral("DELETE FROM DJELATNICI"));
            asking.closeAnswers.clear();
            asking.closeAnswers.enqueue(answer);
            bool stayed = false;
            const bool saved = edit(-1, [&](TDjelatnikForm &e) {
                QTest::keyClicks(e.Ime, QStringLiteral("Horvat Ivan"));
                if (byEsc)
                    QTest::keyClick(e.Ime, Qt::Key_Escape);
                else
                    e.close();
                stayed = e.isVisible();
                EXPECT_EQ(e.Ime->text(), QStringLiteral("Horvat Ivan"));
                if (stayed)
                    e.Ime->clear(); // nothing left to ask about
            });
            EXPECT_EQ(asking.questions.size(), 1) << byEsc << int(answer);
            asking.questions.clear();
            EXPECT_EQ(saved, answer == ui::CloseAnswer::Save) << byEsc << int(answer);
            EXPECT_EQ(stayed, answer == ui::CloseAnswer::Cancel) << byEsc << int(answer);
            EXPECT_EQ(DataModule1->QueryInt(QStringLiteral("SELECT COUNT(*) FROM DJELATNICI")),
                      answer == ui::CloseAnswer::Save ? 1 : 0)
                << byEsc << int(answer);
        }
    }
    // Opened and closed without a change: no question.
    edit(-1, [&](TDjelatnikForm &e) { e.close(); });
    EXPECT_TRUE(asking.questions.isEmpty());
}

// A card number another employee already has: the message names him and asks, "Ne" by default stores nothing.
TEST_F(DriverEditorTyping, ACardNumberAnotherEmployeeHasIsStoredOnlyWhenTheUserSaysSo)
{
    DataModule1->ExecSql(QStringLiteral(
        "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,POT,KARTICA) VALUES (5,'Horvat Ivan',1,0,'HR123')"));
    // His own number, saved again: no question.
    EXPECT_TRUE(edit(5, [](TDjelatnikForm &) {}));
    EXPECT_TRUE(prompts.questions.isEmpty());
    for (const bool yes : {false, true}) {
        if (yes)
            prompts.answers << true;
        const bool saved = edit(-1, [&](TDjelatnikForm &e) {
            QTest::keyClicks(e.Ime, QStringLiteral("Babic Ana"));
            QTest::keyClicks(e.Kartica, QStringLiteral("HR123"));
        });
        EXPECT_EQ(saved, yes);
        ASSERT_FALSE(prompts.questions.isEmpty());
        EXPECT_EQ(prompts.questions.first(),
                  QString::fromUtf8("Digitalnu karticu broj HR123 u registru već ima Horvat Ivan.\r"
                                    "Želite li je ipak upisati i ovom djelatniku?"));
        prompts.questions.clear();
        EXPECT_EQ(DataModule1->QueryInt(QStringLiteral("SELECT COUNT(*) FROM DJELATNICI WHERE KARTICA='HR123'")),
                  yes ? 2 : 1);
    }
}

// The editor shows "Potpisuje potvrde" as stored, so saving another change leaves it; a job title the user types
// (not naming a driver) ticks it.
TEST_F(DriverEditorTyping, TheSignerMarkIsShownAsStoredAndFollowsOnlyAJobTitleTheUserChanges)
{
    struct Case {
        const char *title;
        int pot;
    };
    const Case cases[] = {{"", 0}, {"referentica", 0}, {"vozač", 1}, {"", 1}};
    for (const Case &c : cases) {
        DataModule1->ExecSql(QStringLiteral("DELETE FROM DJELATNICI"));
        DataModule1->ExecSql(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,RADNOMJESTO,VOZAC,POT) "
                                            "VALUES (5,'Horvat Ivan','%1',1,%2)")
                                 .arg(QString::fromUtf8(c.title))
                                 .arg(c.pot));
        EXPECT_TRUE(edit(5, [&](TDjelatnikForm &e) {
            EXPECT_EQ(e.Potvrde->isChecked(), c.pot == 1) << c.title;
            e.Kontakt->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(e.Kontakt, QStringLiteral("091 555 123"));
            QTest::keyClick(e.Kontakt, Qt::Key_Tab);
            // Passing through the job title without changing it changes nothing.
            e.RadnoMjesto->setFocus(Qt::TabFocusReason);
            QTest::keyClick(e.RadnoMjesto, Qt::Key_Tab);
        })) << c.title;
        EXPECT_EQ(stored(5), QStringLiteral("-|-|%1").arg(c.pot)) << c.title;
    }

    DataModule1->ExecSql(QStringLiteral("UPDATE DJELATNICI SET POT=0"));
    EXPECT_TRUE(edit(5, [&](TDjelatnikForm &e) {
        EXPECT_FALSE(e.Potvrde->isChecked());
        e.RadnoMjesto->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(e.RadnoMjesto, QStringLiteral("referent"));
        QTest::keyClick(e.RadnoMjesto, Qt::Key_Tab);
        EXPECT_TRUE(e.Potvrde->isChecked()) << "a title that names no driver";
    }));
    EXPECT_EQ(stored(5), QStringLiteral("-|-|1"));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
}

// Tab from the first field walks the editor as it is laid out: the left column row by row, then the right, then
// the buttons.
TEST_F(DriverEditorTyping, TabWalksTheFieldsInTheirLayoutOrder)
{
    QStringList walked;
    edit(-1, [&](TDjelatnikForm &e) {
        e.Ime->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 26 && QApplication::focusWidget(); ++i) {
            walked << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        e.reject();
    });
    EXPECT_EQ(walked.join(u' '), QStringLiteral("Ime Ime1 Image1 Pre1 Image2 Zvanje RadnoMjesto Adresa Kontakt Osobna "
                                                "MaticniBroj OIB Vozac Aktiv Potvrde Tip TipStr Zap DatZaposlen "
                                                "DRodenja Vozacka Putovnica Kartica Napomena BitBtn1 BitBtn2"));
}

} // namespace
