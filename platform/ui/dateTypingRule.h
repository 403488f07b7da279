#pragma once
// How a date field edits, as one rule over plain values: the field's state and one gesture give the next state and
// what becomes of the field's date. The date filter (dateTypingFilter.h) only feeds the gestures and shows the result.
//
// A date typed whole replaces the field wherever the cursor stands ("14.05.2025.", "4.5.2025", "3.4." for this
// year). Typed into one part of a shown date (a click into it, the part double-clicked, a digit selected or taken
// away by Backspace) digits change that part only, as a date editor's sections do; a "." goes on to the next part;
// two dots, or a letter, make the typing a date typed whole. A click or a double-click starts a new typing at the
// place it leaves the cursor, so two parts edited one after the other each keep their digits. A year is read only
// with four digits; what is no date is refused with the reason, and a refused text never changes the field's date.
// At a window's closing only a whole date with a four-digit year is taken; anything else is dropped.
#include <QDate>
#include <QString>

namespace ui {

// The field as it stands for the gesture: what it holds and may hold.
struct DateField {
    QDate date;           // what the field holds: what a save stores now
    bool blank = false;   // it holds no date (a field that may be empty, shown empty)
    QString ownText;      // its own text for that date ("15.03.1980." or its blank text)
    bool finalDot = true; // its format closes the date with "."
    QDate minimum{100, 1, 1}, maximum{9999, 12, 31};
    int thisYear = 2000; // the year of a date typed as day and month only
};

struct DateTypingState {
    QString text; // what the field shows
    int cursor = 0;
    int anchor = 0;      // the selection's other end; the cursor's place for none
    bool typing = false; // the text is typing, not the field's own text
    // The typing since the last click or Backspace: the text it began from, the span of it replaced, whether it
    // types the part at the cursor anew (a click, as a date editor's section takes it), and the characters typed.
    QString base;
    int from = 0, to = 0;
    bool partAnew = false;
    QString run;
    bool justTaken = false; // a date was just taken as its year was typed: a closing "." goes nowhere

    // The field showing its own text, nothing typed, all of it selected.
    static DateTypingState of(const DateField &field);
    bool operator==(const DateTypingState &) const = default;
};

struct DateGesture {
    enum Kind {
        Character, // a digit, a separator (".", ",", "/", "-" all read as ".") or a letter
        Backspace,
        Delete,
        Click,       // the cursor put at `at`, the selection's other end at `anchor` (a drag, Shift and an arrow)
        DoubleClick, // at the character `at`
        Paste,       // text
        Enter,
        Escape,
        Leave, // Tab, or a click into another field
        Close, // the window closing, or a cancel button
    };
    Kind kind = Character;
    QChar character;
    int at = 0, anchor = 0;
    QString text;

    static DateGesture typed(QChar c) { return {Character, c, 0, 0, {}}; }
    static DateGesture click(int at) { return {Click, {}, at, at, {}}; }
    static DateGesture select(int at, int anchor) { return {Click, {}, at, anchor, {}}; }
    static DateGesture doubleClick(int at) { return {DoubleClick, {}, at, at, {}}; }
    static DateGesture paste(const QString &text) { return {Paste, {}, 0, 0, text}; }
    static DateGesture key(Kind kind) { return {kind, {}, 0, 0, {}}; }
};

struct DateStep {
    enum Outcome {
        Own,     // not a gesture of the rule: the field's own editing goes on (arrows, keys with Ctrl)
        Shown,   // the state is shown, the field's date unchanged
        Taken,   // date becomes the field's date; the field shows its own text for it
        Kept,    // refused (why) and kept as typed for correcting; the field's date unchanged
        Dropped, // the typing is let go (why, when told): the field shows its own text for its date again
    };
    Outcome outcome = Own;
    DateTypingState state;
    QDate date;
    QString why; // a refusal's reason, without the field's name
};

DateStep applyDateGesture(const DateField &field, const DateTypingState &state, const DateGesture &gesture);

// The date a shown text means, or (empty, when it means one) why it is none. At closing only a whole date with a
// four-digit year is read.
QString readTypedDate(const DateField &field, const QString &text, QDate &date, bool closing = false);

} // namespace ui
