// The test program's entry point installs the application's filters, as the program does.
#include "tests/support/scriptedPrompts.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

class TypedDate : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit.setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
        edit.setDate(QDate(2024, 1, 9));
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
        edit.setFocus();
        QApplication::setActiveWindow(&edit);
        edit.selectAll();
    }

    QDateEdit edit;
};

TEST_F(TypedDate, AWholeDateTypedOverTheFieldIsTaken)
{
    struct Case {
        const char *typed;
        QDate date;
    };
    const Case cases[] = {
        {"14.05.2025.", {2025, 5, 14}}, {"14.05.2025", {2025, 5, 14}}, {"4.5.2025", {2025, 5, 4}},
        {"4,5,2025", {2025, 5, 4}},     {"29.2.2024", {2024, 2, 29}},
    };
    for (const Case &c : cases) {
        edit.setDate(QDate(2024, 1, 9));
        edit.selectAll();
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.date(), c.date) << c.typed;
        EXPECT_EQ(edit.text(), c.date.toString(QStringLiteral("dd.MM.yyyy."))) << c.typed << ": shown at once";
    }
}

// A click into the date, or a part of it double-clicked: what is then typed is the whole new date, never mixed with
// the rest of the old one; what is no date is refused and the date stays.
TEST_F(TypedDate, AWholeDateTypedWhereverTheCursorStandsIsTaken)
{
    QLineEdit *line = edit.findChild<QLineEdit *>();
    ASSERT_TRUE(line);
    const auto clickAt = [&](int index, bool doubleClick) {
        const QString text = line->text();
        const QFontMetrics metrics = line->fontMetrics();
        const int x = line->contentsRect().left() + 2 + metrics.horizontalAdvance(text.left(index))
                      + (doubleClick ? metrics.horizontalAdvance(text.mid(index, 1)) / 2 : 1);
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
        if (doubleClick)
            QTest::mouseDClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
    };
    struct Case {
        int index;
        bool doubleClick;
        const char *typed;
        QDate date;
    };
    // The double click last: a click next to it soon after would be a triple click, selecting all.
    const Case cases[] = {
        {1, false, "01.12.2015", {2015, 12, 1}}, {2, false, "07.07.1977", {1977, 7, 7}},
        {9, false, "3.4.2005", {2005, 4, 3}},    {4, false, "2025", {2024, 1, 9}},
        {1, false, "31.02.2025", {2024, 1, 9}},  {3, true, "03.04.2005", {2005, 4, 3}},
    };
    for (const Case &c : cases) {
        edit.setDate(QDate(2024, 1, 9));
        ASSERT_EQ(line->text(), QStringLiteral("09.01.2024."));
        clickAt(c.index, c.doubleClick);
        if (!c.doubleClick) {
            ASSERT_EQ(line->cursorPosition(), c.index) << c.typed;
        }
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(edit.date(), c.date) << c.typed << " at " << c.index;
        QTest::keyClick(&edit, Qt::Key_Escape); // a refused text leaves
    }
}

TEST_F(TypedDate, ShorterDatesAreTakenAtEnterAndAtLeavingTheField)
{
    // A day and a month: this year's; Enter settles it.
    QTest::keyClicks(&edit, QStringLiteral("3.4."));
    EXPECT_EQ(edit.date(), QDate(2024, 1, 9)) << "nothing is read half-typed";
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.date(), QDate(QDate::currentDate().year(), 4, 3));

    // A year is read only with its four digits.
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("7.8.99"));
    QTest::keyClick(&edit, Qt::Key_Tab);
    EXPECT_EQ(edit.date(), QDate(QDate::currentDate().year(), 4, 3));
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("7.8.1999"));
    QTest::keyClick(&edit, Qt::Key_Tab);
    EXPECT_EQ(edit.date(), QDate(1999, 8, 7));
}

TEST_F(TypedDate, TextThatIsNoDateIsRefused)
{
    for (const char *bad : {"31.02.2025", "32.13.2025", "1234"}) {
        edit.setDate(QDate(2024, 1, 9));
        edit.selectAll();
        QTest::keyClicks(&edit, QString::fromLatin1(bad));
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(edit.date(), QDate(2024, 1, 9)) << bad;
        EXPECT_EQ(edit.text(), QString::fromLatin1(bad)) << bad << ": kept for correcting";
        // Corrected, it is taken; left uncorrected, the field comes back to its date.
        QTest::keyClick(&edit, Qt::Key_Escape);
        EXPECT_EQ(edit.text(), "09.01.2024.") << bad;
    }
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("31.02.2025"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, QStringLiteral("3.2025"));
    EXPECT_EQ(edit.date(), QDate(2025, 3, 31));

    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("99.99"));
    QTest::keyClick(&edit, Qt::Key_Tab);
    EXPECT_EQ(edit.date(), QDate(2025, 3, 31)) << "leaving the field keeps the date it had";
    EXPECT_EQ(edit.text(), "31.03.2025.");
}

// Tab or a click elsewhere after text that is no date: the field keeps its date and says why, after the focus
// has moved; a date then taken clears the note.
TEST(TypedDateLeaving, ARefusalIsToldWhenTheFieldIsLeftAndClearedWhenADateIsTaken)
{
    QWidget window;
    auto *date = new QDateEdit(&window);
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    date->setDate(QDate(2024, 1, 9));
    auto *next = new QLineEdit(&window);
    next->move(0, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    const auto leave = [&](bool byTab) {
        if (byTab)
            QTest::keyClick(date, Qt::Key_Tab);
        else
            next->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    };
    for (bool byTab : {true, false}) {
        date->setFocus();
        date->selectAll();
        QTest::keyClicks(date, QStringLiteral("03052025"));
        leave(byTab);
        EXPECT_EQ(date->date(), QDate(2024, 1, 9)) << byTab;
        EXPECT_TRUE(QToolTip::isVisible()) << byTab << ": the refusal is told";
        EXPECT_TRUE(
            QToolTip::text().startsWith(QString::fromUtf8("„03052025“ nije datum (dd.mm.gggg.). Ostaje 09.01.2024")))
            << QToolTip::text().toStdString();

        date->setFocus();
        date->selectAll();
        QTest::keyClicks(date, QStringLiteral("3.5.2025."));
        leave(byTab);
        EXPECT_EQ(date->date(), QDate(2025, 5, 3)) << byTab;
        EXPECT_FALSE(QToolTip::isVisible()) << byTab << ": the stale refusal is gone";
        date->setDate(QDate(2024, 1, 9));
    }
}

// A click on a button of the window while the field holds what is no date (left as typed, or kept by Enter): the
// button does nothing, the message names the field by its label, the typing stays with the cursor in it. A date
// typed but not yet settled is taken before the button acts.
TEST(TypedDateButtons, AButtonIsRefusedWhileADateFieldHoldsNoDate)
{
    ScriptedPrompts prompts;
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    row->addWidget(new QLabel(QStringLiteral("Dani od")));
    auto *date = new QDateEdit(QDate(2024, 1, 9));
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    row->addWidget(date);
    auto *button = new QPushButton(QStringLiteral("Obnovi"));
    row->addWidget(button);
    QSignalSpy clicks(button, &QPushButton::clicked);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    for (const bool enterFirst : {false, true}) {
        date->setFocus();
        date->selectAll();
        QTest::keyClicks(date, QStringLiteral("1.2.20"));
        QTest::keyClick(date, Qt::Key_Backspace);
        QTest::keyClick(date, Qt::Key_Backspace);
        QTest::keyClicks(date, QStringLiteral("x"));
        if (enterFirst)
            QTest::keyClick(date, Qt::Key_Return);
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(clicks.count(), 0) << enterFirst;
        EXPECT_EQ(prompts.messages.value(0),
                  QString::fromUtf8("Polje „Dani od“: „1.2.x“ nije datum (dd.mm.gggg.). Ispravite ga, ili tipkom Esc "
                                    "u polju vratite 09.01.2024."));
        prompts.messages.clear();
        EXPECT_EQ(date->text(), QStringLiteral("1.2.x")) << enterFirst;
        EXPECT_EQ(date->date(), QDate(2024, 1, 9)) << enterFirst;
        EXPECT_TRUE(date->hasFocus()) << enterFirst;
        QTest::keyClick(date, Qt::Key_Escape);
    }
    date->setFocus();
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("3.4."));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(date->date(), QDate(QDate::currentDate().year(), 4, 3));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();
}

// Where a click leaves the cursor in the shown text: before the character at index.
void clickAt(QDateEdit &edit, int index, bool doubleClick = false)
{
    QLineEdit *line = edit.findChild<QLineEdit *>();
    const QString text = line->text();
    const QFontMetrics metrics = line->fontMetrics();
    const int x = line->contentsRect().left() + 2 + metrics.horizontalAdvance(text.left(index))
                  + (doubleClick ? metrics.horizontalAdvance(text.mid(index, 1)) / 2 : 1);
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
    if (doubleClick)
        QTest::mouseDClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
}

// One part of a filled date edited as a person does it: that part changes, the rest of the date stays; a date typed
// whole still replaces it all.
TEST_F(TypedDate, OnePartOfTheDateIsEditedAsADateEditorsSectionIs)
{
    struct Case {
        const char *how;
        int index; // where the click goes
        bool doubleClick;
        int backspaces, selectLeft; // after the click
        const char *typed;
        const char *shown; // before it is settled
        QDate date;
    };
    const Case cases[] = {
        {"a click into the year", 8, false, 0, 0, "1981", "15.03.1981.", {1981, 3, 15}},
        {"a click at the year's end", 10, false, 0, 0, "1981", "15.03.1981.", {1981, 3, 15}},
        {"Backspace at the year's end", 10, false, 1, 0, "1", "15.03.1981.", {1981, 3, 15}},
        {"Backspace over the year", 10, false, 4, 0, "1981", "15.03.1981.", {1981, 3, 15}},
        {"one digit selected", 10, false, 0, 1, "1", "15.03.1981.", {1981, 3, 15}},
        {"a digit in the middle", 8, false, 0, 1, "7", "15.03.1780.", {1780, 3, 15}},
        {"a click into the day", 1, false, 0, 0, "20", "20.03.1980.", {1980, 3, 20}},
        {"a click into the month", 4, false, 0, 0, "7", "15.7.1980.", {1980, 7, 15}},
        {"the day and on to the month", 0, false, 0, 0, "4.5", "4.5.1980.", {1980, 5, 4}},
        {"the month and on to the year", 3, false, 0, 0, "6.2001", "15.06.2001.", {2001, 6, 15}},
        {"a whole date at the year", 8, false, 0, 0, "14.05.2025", "14.05.2025.", {2025, 5, 14}},
        {"a whole date at the month", 4, false, 0, 0, "1.2.2003", "01.02.2003.", {2003, 2, 1}},
        {"Backspace after the closing dot", 11, false, 1, 0, "5", "15.03.1985.", {1985, 3, 15}},
        {"the year double-clicked", 8, true, 0, 0, "1981", "15.03.1981.", {1981, 3, 15}}, // last: no triple click
    };
    QLineEdit *line = edit.findChild<QLineEdit *>();
    for (const Case &c : cases) {
        edit.setDate(QDate(1980, 3, 15));
        ASSERT_EQ(line->text(), QStringLiteral("15.03.1980."));
        clickAt(edit, c.index, c.doubleClick);
        for (int i = 0; i < c.backspaces; ++i)
            QTest::keyClick(&edit, Qt::Key_Backspace);
        for (int i = 0; i < c.selectLeft; ++i)
            QTest::keyClick(line, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(line->text(), QString::fromLatin1(c.shown)) << c.how;
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(edit.date(), c.date) << c.how;
        QTest::keyClick(&edit, Qt::Key_Escape);
    }
    // A part made no date is refused as the field shows it, and Tab brings the date back.
    edit.setDate(QDate(1980, 3, 15));
    clickAt(edit, 10); // away from the double click: no triple click
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(edit.date(), QDate(1980, 3, 15));
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("„15.03.198.“ nije datum (dd.mm.gggg.). Ostaje 15.03.1980."));
}

// What was typed is what the field shows and what its refusal quotes: the field never takes a date it tidied from
// it ("31.02." as the 29th), whether the window loses the focus or a button is clicked.
TEST(TypedDateShown, TextThatIsNoDateIsShownAsTypedAndNeverTidiedIntoADate)
{
    for (const char *format : {"dd.MM.yyyy.", "dd.MM.yyyy"}) {
        ScriptedPrompts prompts;
        QWidget window, other;
        auto *row = new QHBoxLayout(&window);
        auto *date = new QDateEdit(QDate(2020, 1, 9));
        date->setCalendarPopup(true);
        date->setDisplayFormat(QString::fromLatin1(format));
        row->addWidget(date);
        auto *button = new QPushButton(QStringLiteral("Obnovi"));
        row->addWidget(button);
        QSignalSpy changes(date, &QDateEdit::dateChanged);
        window.show();
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        for (const bool whole : {true, false}) {
            date->setFocus();
            if (whole) {
                date->selectAll();
                QTest::keyClicks(date, QStringLiteral("31.02.2020"));
            } else { // the day of 09.02.2020 made the 31st
                date->setDate(QDate(2020, 2, 9));
                changes.clear();
                date->findChild<QLineEdit *>()->setCursorPosition(1);
                QTest::keyClicks(date, QStringLiteral("31"));
            }
            EXPECT_EQ(date->text(), QStringLiteral("31.02.2020") + (format[10] && !whole ? "." : "")) << format;
            QApplication::setActiveWindow(&other);
            QCoreApplication::processEvents();
            QApplication::setActiveWindow(&window);
            QCoreApplication::processEvents();
            EXPECT_TRUE(date->text().startsWith(QStringLiteral("31.02.2020"))) << format << whole;
            QTest::mouseClick(button, Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_TRUE(date->text().startsWith(QStringLiteral("31.02.2020"))) << format << whole;
            EXPECT_TRUE(prompts.messages.value(0).contains(QString::fromUtf8("„31.02.2020")))
                << prompts.messages.join(u'\n').toStdString();
            EXPECT_EQ(date->date(), whole ? QDate(2020, 1, 9) : QDate(2020, 2, 9)) << format << whole;
            EXPECT_EQ(changes.count(), 0) << format << whole;
            prompts.messages.clear();
            QTest::keyClick(date, Qt::Key_Escape);
        }
    }
}

// Typing goes with its window however it closes: by its X, by Esc, by a cancel button (never refused like a save);
// shown again, the window's fields hold no typing of before, and a save goes on with the date the window set.
TEST(TypedDateWindow, TypingGoesWithItsWindowAndCancelButtonsCancel)
{
    ScriptedPrompts prompts;
    QDialog window;
    auto *row = new QHBoxLayout(&window);
    row->addWidget(new QLabel(QStringLiteral("Rođen")));
    auto *date = new QDateEdit;
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    row->addWidget(date);
    auto *save = new QPushButton(QStringLiteral("Promijeni"));
    auto *cancel = new QPushButton(QStringLiteral("Otkaži"));
    row->addWidget(save);
    row->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, &window, &QDialog::reject);
    QSignalSpy saves(save, &QPushButton::clicked);
    enum class Close { X, Esc, Cancel };
    for (const Close how : {Close::X, Close::Esc, Close::Cancel}) {
        date->setDate(QDate(1980, 3, 15));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        date->setFocus();
        clickAt(*date, 7);
        QTest::keyClicks(date, QStringLiteral("198")); // unfinished
        if (how == Close::X) {
            window.close();
        } else if (how == Close::Esc) {
            save->setFocus(); // the field's own Esc takes the typing back: Esc here closes the window
            QTest::keyClick(save, Qt::Key_Escape);
        } else {
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(window.isVisible()) << int(how);
        EXPECT_TRUE(prompts.messages.isEmpty()) << int(how) << prompts.messages.join(u'\n').toStdString();
        prompts.messages.clear();

        // The next opening, for another record.
        date->setDate(QDate(1947, 12, 30));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        date->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(date->text(), QStringLiteral("30.12.1947")) << int(how);
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_EQ(saves.count(), 1) << int(how);
        EXPECT_TRUE(prompts.messages.isEmpty()) << int(how) << prompts.messages.join(u'\n').toStdString();
        EXPECT_EQ(date->date(), QDate(1947, 12, 30)) << int(how);
        saves.clear();
        prompts.messages.clear();
        window.hide();
    }
    // A date typed whole and then cancelled is taken first, so that a window asking about its changes sees it.
    date->setDate(QDate(1980, 3, 15));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    date->setFocus();
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("1.2.200"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();
    EXPECT_EQ(date->date(), QDate(1980, 3, 15)) << "an unfinished date is dropped";
}

TEST_F(TypedDate, OutsideTheFieldsRangeIsRefused)
{
    edit.setDateRange(QDate(2020, 1, 1), QDate(2030, 12, 31));
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("1.1.2019"));
    EXPECT_EQ(edit.date(), QDate(2024, 1, 9));
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(edit.text(), "09.01.2024.");
}

TEST_F(TypedDate, TheFieldsOwnEditingStaysForAPartOfTheDate)
{
    // The arrows step the selected part as before, and typing after them starts no whole date.
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.date(), QDate(2024, 1, 10));
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::keyClick(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.date(), QDate(2024, 1, 10));
}

} // namespace
