// The date field's editing rule on its own: set cases of what users do, then generated sequences of gestures from a
// date with and without a closing dot and from an empty field, against what must hold after every gesture.
#include "platform/ui/dateTypingRule.h"

#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <optional>
#include <random>

#include <gtest/gtest.h>

namespace {

using ui::DateField;
using ui::DateGesture;
using ui::DateStep;
using ui::DateTypingState;

// The year for short dates is fixed at 2026, so results do not depend on the day the tests run.
// The text is built in the same form that Field::apply writes after a date is taken, with or
// without the closing dot.
DateField fieldWith(QDate date, bool finalDot = true)
{
    DateField field;
    field.date = date;
    field.finalDot = finalDot;
    field.ownText = date.toString(QStringLiteral("dd.MM.yyyy")) + (finalDot ? "." : "");
    field.thisYear = 2026;
    return field;
}

// A blank field still holds a date, its minimum, and its own text is one space rather than an
// empty string. Generated sequences compare the shown text with that space whenever nothing is
// being typed.
DateField emptyField()
{
    DateField field;
    field.blank = true;
    field.date = field.minimum;
    field.ownText = QStringLiteral(" ");
    field.thisYear = 2026;
    return field;
}

// A field and the rule's state as the filter keeps them: a date taken becomes the field's.
struct Field {
    explicit Field(const DateField &start) : field(start), state(DateTypingState::of(start)) {}

    DateField field;
    DateTypingState state;
    DateStep last;

    // Runs one gesture and adopts the new state at once. Only a Taken outcome changes the field:
    // the date is stored, blank is cleared and ownText is rebuilt, so the next gesture is judged
    // against the new date. The returned reference points to the last step and is overwritten by
    // the next call; callers that need the step longer copy it.
    DateStep &apply(const DateGesture &gesture)
    {
        last = ui::applyDateGesture(field, state, gesture);
        state = last.state;
        if (last.outcome == DateStep::Taken) {
            field.date = last.date;
            field.blank = false;
            field.ownText = last.date.toString(QStringLiteral("dd.MM.yyyy")) + (field.finalDot ? "." : "");
        }
        return last;
    }
    // Each character is a gesture of its own, so the rule passes through all the half-typed texts
    // in between.
    void type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            apply(DateGesture::typed(QChar::fromLatin1(*c)));
    }
    void key(DateGesture::Kind kind, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            apply(DateGesture::key(kind));
    }
};

// Plays each case on a fresh field holding 15.03.1980, compares the text shown before Enter, then
// presses Enter and checks the stored date. An empty QDate in the table is invalid and marks a
// text that Enter must refuse.
TEST(DateTypingRule, WhatUsersDoGivesTheDateTheyMean)
{
    struct Case {
        const char *how;
        bool finalDot;
        std::function<void(Field &)> act;
        const char *shown; // before Enter
        QDate stored;      // after Enter; invalid: refused and the date kept
    };
    const QDate was(1980, 3, 15);
    // Positions count from 0 in "15.03.1980.": the day is at 0 to 1, the month at 3 to 4, the year
    // at 6 to 9, and 11 is the place after the closing dot. Without that dot the text ends at 10.
    const Case cases[] = {
        {"the day, then the month, each double-clicked",
         false,
         [](Field &f) {
             f.apply(DateGesture::doubleClick(0));
             f.type("1");
             // The text is now "1.03.1980", one character shorter, so position 3 is the second
             // digit of the month.
             f.apply(DateGesture::doubleClick(3));
             f.type("2");
         },
         "1.2.1980",
         {1980, 2, 1}},
        {"two digits each",
         true,
         [](Field &f) {
             f.apply(DateGesture::doubleClick(1));
             f.type("16");
             f.apply(DateGesture::doubleClick(4));
             f.type("07");
         },
         "16.07.1980.",
         {1980, 7, 16}},
        {"the day clicked, then the month clicked",
         true,
         [](Field &f) {
             // A single click followed by a digit replaces the whole part, just as a double click
             // does: "15" becomes "1", not "115" or "115" cut short.
             f.apply(DateGesture::click(1));
             f.type("1");
             f.apply(DateGesture::click(3));
             f.type("2");
         },
         "1.2.1980.",
         {1980, 2, 1}},
        {"the month double-clicked on its second digit",
         true,
         [](Field &f) {
             f.apply(DateGesture::doubleClick(4));
             f.type("05");
         },
         "15.05.1980.",
         {1980, 5, 15}},
        {"a two-digit year",
         true,
         [](Field &f) {
             // The first digit replaces 1980 and the second is added to it, leaving year 19. Enter
             // refuses it instead of guessing a century.
             f.apply(DateGesture::click(8));
             f.type("19");
         },
         "15.03.19.",
         {}},
        {"a two-digit year typed whole",
         false,
         [](Field &f) {
             // The ends are given in the reverse order of the other whole-field selections; typing
             // must replace the text all the same.
             f.apply(DateGesture::select(10, 0));
             f.type("7.8.99");
         },
         "7.8.99",
         {}},
        {"Backspace after the closing dot",
         true,
         [](Field &f) {
             // Position 11 is behind the closing dot. Backspace skips the dot and removes the last
             // digit of the year, so 1980 becomes 198.
             f.apply(DateGesture::click(11));
             f.key(DateGesture::Backspace);
         },
         "15.03.198.",
         {}},
        {"Backspace after the closing dot, then a digit",
         true,
         [](Field &f) {
             f.apply(DateGesture::click(11));
             f.key(DateGesture::Backspace);
             // After Backspace the digit continues the part instead of replacing it: 198 and 5
             // give 1985.
             f.type("5");
         },
         "15.03.1985.",
         {1985, 3, 15}},
        {"Delete before the year",
         true,
         [](Field &f) {
             f.apply(DateGesture::click(6));
             // Delete takes the 1 from 1980, and the 2 typed next goes in front of the remaining
             // 980. A click alone followed by a digit would have replaced the year.
             f.key(DateGesture::Delete);
             f.type("2");
         },
         "15.03.2980.",
         {2980, 3, 15}},
        {"a date pasted over the field",
         true,
         [](Field &f) {
             f.apply(DateGesture::select(0, 11));
             // The pasted text loses its blanks and is shown with two-digit day and month and the
             // field's closing dot, already before Enter.
             f.apply(DateGesture::paste(QStringLiteral(" 4.5.2025 ")));
         },
         "04.05.2025.",
         {2025, 5, 4}},
        {"a day and a month typed whole",
         true,
         [](Field &f) {
             f.apply(DateGesture::select(0, 11));
             // Day and month alone stay as typed until Enter, which adds the field's thisYear and
             // stores 3 April 2026.
             f.type("3.4.");
         },
         "3.4.",
         {2026, 4, 3}},
    };
    for (const Case &c : cases) {
        Field f{fieldWith(was, c.finalDot)};
        c.act(f);
        EXPECT_EQ(f.state.text, QString::fromLatin1(c.shown)) << c.how;
        // Taken just before Enter, because an earlier gesture may already have stored a date.
        const QDate before = f.field.date;
        const DateStep enter = f.apply(DateGesture::key(DateGesture::Enter));
        if (c.stored.isValid()) {
            EXPECT_EQ(f.field.date, c.stored) << c.how;
        } else {
            EXPECT_EQ(enter.outcome, DateStep::Kept) << c.how;
            EXPECT_EQ(enter.why, QString::fromUtf8("„%1“ nije datum (dd.mm.gggg.).").arg(c.shown)) << c.how;
            EXPECT_EQ(f.field.date, before) << c.how;
        }
    }
}

// Closing is stricter than Enter: "3.4." is completed with this year on Enter, but here it leaves
// 15.03.1980 in place. Whatever was typed, closing ends the typing and gives no message.
TEST(DateTypingRule, AtClosingOnlyAWholeDateWithItsFourDigitYearIsTaken)
{
    struct Case {
        const char *typed; // into the year clicked, or over all of the field
        bool overAll;
        QDate stored;
    };
    const QDate was(1980, 3, 15);
    const Case cases[] = {
        {"19", false, was},  {"198", false, was}, {"1981", false, {1981, 3, 15}},   {"1.2.19", true, was},
        {"3.4.", true, was}, {"x", true, was},    {"1.2.2019", true, {2019, 2, 1}},
    };
    for (const Case &c : cases) {
        Field f{fieldWith(was)};
        // Position 8 lies in the year, so "1981" replaces only 1980 and keeps 15.03. The other
        // cases select all 11 characters and replace the whole text.
        f.apply(c.overAll ? DateGesture::select(0, 11) : DateGesture::click(8));
        f.type(c.typed);
        const DateStep closing = f.apply(DateGesture::key(DateGesture::Close));
        EXPECT_EQ(f.field.date, c.stored) << c.typed;
        EXPECT_TRUE(closing.why.isEmpty()) << c.typed << ": nothing is told as the window closes";
        EXPECT_FALSE(f.state.typing) << c.typed;
    }
}

// What the shown text means as a date with its four-digit year (or day and month of this year), read apart from
// the rule.
std::optional<QDate> meant(const QString &shown, int thisYear)
{
    // The year must have exactly four digits, so "15.03.198." matches neither this pattern nor the
    // short one and means no date.
    static const QRegularExpression full(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})\\.?$"));
    static const QRegularExpression short_(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.?$"));
    if (const auto m = full.match(shown); m.hasMatch()) {
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        // The pattern checks only the shape; QDate rejects days that do not exist, such as 31.02.
        return d.isValid() ? std::optional(d) : std::nullopt;
    }
    if (const auto m = short_.match(shown); m.hasMatch()) {
        const QDate d(thisYear, m.captured(2).toInt(), m.captured(1).toInt());
        return d.isValid() ? std::optional(d) : std::nullopt;
    }
    return std::nullopt;
}

// The three parts of a shown date, empty when it is none.
QStringList partsOf(const QString &text)
{
    // Parts may be empty, so a half-deleted date still splits: "15..1980." gives "15", "" and
    // "1980". A text with fewer than two dots gives an empty list.
    static const QRegularExpression shape(QStringLiteral("^(\\d*)\\.(\\d*)\\.(\\d*)\\.?$"));
    const auto m = shape.match(text);
    return m.hasMatch() ? QStringList{m.captured(1), m.captured(2), m.captured(3)} : QStringList();
}

// Draws one gesture for a text of the given length. Of the 14 equally likely draws, 11 to 13 fall
// to the default, so digits are the most frequent gesture. Close is not drawn here; the test puts
// it at the end of a sequence itself.
DateGesture anyGesture(std::mt19937 &random, int length)
{
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    // One more than the length, so that the place after the last character can be drawn too.
    const int place = pick(length + 1);
    switch (pick(14)) {
    case 0:
        return DateGesture::typed(u'.');
    case 1:
        return DateGesture::typed(pick(8) ? QChar(u'0' + pick(10)) : QChar(u'x'));
    case 2:
        return DateGesture::key(DateGesture::Backspace);
    case 3:
        return DateGesture::key(DateGesture::Delete);
    case 4:
        return DateGesture::click(place);
    case 5:
        // The two ends are drawn independently, so a selection may be empty or run backwards.
        return DateGesture::select(place, pick(length + 1));
    case 6:
        return DateGesture::doubleClick(place);
    case 7:
        return DateGesture::paste(pick(2) ? QStringLiteral("14.05.2025") : QStringLiteral("7"));
    case 8:
        return DateGesture::key(DateGesture::Enter);
    case 9:
        return DateGesture::key(DateGesture::Escape);
    case 10:
        return DateGesture::key(DateGesture::Leave);
    default:
        return DateGesture::typed(QChar(u'0' + pick(10)));
    }
}

TEST(DateTypingRule, EveryGeneratedSequenceKeepsTheRule)
{
    // The fixed seed repeats the same sequences on one standard library. Another library may turn
    // the same numbers into other gestures, because uniform_int_distribution's algorithm is not
    // specified.
    std::mt19937 random(73);
    const DateField starts[] = {fieldWith({1980, 3, 15}, true), fieldWith({2026, 11, 14}, false), emptyField()};
    for (int sequence = 0; sequence < 4000; ++sequence) {
        Field f{starts[sequence % 3]};
        QString done;
        const int length = 1 + int(random() % 14);
        for (int i = 0; i < length; ++i) {
            // A copy of the field and the state together, since apply changes both and the checks
            // below compare the two sides of one gesture.
            const Field before = f;
            DateGesture gesture = anyGesture(random, int(f.state.text.size()));
            // Odd sequences end by closing in place of the gesture drawn. As the starts change
            // with sequence % 3, each of the three is run both with and without closing.
            if (i == length - 1 && sequence % 2)
                gesture = DateGesture::key(DateGesture::Close);
            // Records kind, character and position, so that a failure prints the gestures that led
            // to it.
            done += QStringLiteral(" %1:%2%3").arg(int(gesture.kind)).arg(gesture.character).arg(gesture.at);
            const DateStep step = f.apply(gesture);
            const std::string trace = done.toStdString() + " on \"" + before.state.text.toStdString() + "\" -> \""
                                      + step.state.text.toStdString() + "\"";

            // A refused or unsettled field never changes the stored date.
            if (step.outcome != DateStep::Taken) {
                ASSERT_EQ(f.field.date, before.field.date) << trace;
            }
            // What a save would store is what the field shows, or the save is refused.
            if (f.state.typing) {
                const std::optional<QDate> date = meant(f.state.text, 2026);
                QDate read;
                const QString why = ui::readTypedDate(f.field, f.state.text, read);
                // The rule must refuse exactly the texts for which meant finds no date, and the
                // values are compared only when there is one. The 2026 passed above has to match
                // thisYear in the starting fields.
                ASSERT_EQ(why.isEmpty(), date.has_value()) << trace;
                if (date) {
                    ASSERT_EQ(read, *date) << trace;
                }
            } else {
                ASSERT_EQ(f.state.text, f.field.ownText) << trace;
            }
            if (step.outcome == DateStep::Taken) {
                // A date can come only from typing already under way or from the character or
                // paste itself. Enter or a click on an untouched field must not count as taking a
                // date.
                ASSERT_TRUE(before.state.typing || gesture.kind == DateGesture::Character
                            || gesture.kind == DateGesture::Paste)
                    << trace;
                ASSERT_TRUE(step.date.isValid()) << trace;
            }
            // At closing, only a whole date with its four-digit year is taken, and nothing is told.
            if (gesture.kind == DateGesture::Close) {
                static const QRegularExpression whole(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.\\d{4}\\.?$"));
                // Uses the text from before the gesture, as closing ends the typing and puts the
                // field's own text back. The pattern already demands a four-digit year, so the 0
                // given to meant is never used as a year.
                const bool wholeDate =
                    before.state.typing && whole.match(before.state.text).hasMatch() && meant(before.state.text, 0);
                ASSERT_EQ(step.outcome == DateStep::Taken, wholeDate) << trace;
                ASSERT_TRUE(step.why.isEmpty()) << trace;
                ASSERT_FALSE(f.state.typing) << trace;
            }
            // A digit changes only the part the cursor or the selection is in, or the whole field where a whole
            // date is typed.
            const QStringList was = partsOf(before.state.text), now = partsOf(step.state.text);
            // Compared only when both texts split into three parts and the shown text is not the
            // run, which is the case of a whole date being typed.
            if (gesture.kind == DateGesture::Character && gesture.character.isDigit() && step.outcome == DateStep::Shown
                && !was.isEmpty() && !now.isEmpty() && step.state.text != step.state.run) {
                // The cursor may stand before or after the anchor, so the two are put in order
                // first.
                const int from = std::min(before.state.cursor, before.state.anchor);
                const int to = std::max(before.state.cursor, before.state.anchor);
                // The dots to the left give the part: in "15.03.1980." position 4 has one dot
                // before it, which is part 1, the month. Position 11 has three, and the limit of 2
                // keeps it in the year.
                const int part = std::min<int>(2, int(before.state.text.left(from).count(u'.')));
                // Both ends of the selection must lie in the same part, so a digit typed over
                // several parts must not arrive here.
                ASSERT_EQ(std::min<int>(2, int(before.state.text.left(to).count(u'.'))), part) << trace;
                for (int p = 0; p < 3; ++p)
                    if (p != part) {
                        ASSERT_EQ(was[p], now[p]) << trace << " part " << p;
                    }
            }
            ASSERT_GE(step.state.cursor, 0) << trace;
            ASSERT_LE(step.state.cursor, step.state.text.size()) << trace;
            ASSERT_LE(step.state.anchor, step.state.text.size()) << trace;
        }
    }
}

} // namespace
