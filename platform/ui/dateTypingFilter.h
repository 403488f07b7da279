#pragma once
// Date fields take a date typed whole: wherever the cursor stands (all of the field selected, a click into the
// day, a part selected) the user types "14.05.2025.", "14.05.2025" or "4.5.2025"; the field shows what is typed in
// place of its date, and the date it understood as soon as the year is complete (or at Enter, Tab or leaving the
// field). Typed into one part of a shown date (a click into the year, the year double-clicked, a digit selected or
// taken away by Backspace) digits change that part, as a date editor's sections do: "1981" typed into the year of
// 15.03.1980 is 15.03.1981; a "." goes on to the next part, and a date typed whole still replaces all of it.
// Text that is no date is refused: Enter keeps it for correcting, leaving the field for another field restores
// the previous date (a field that can hold no date and held none stays empty); either way a note at the field says
// so, naming the field by its accessible name (else by the label laid out before it). A click on a button of the window
// (a save, a search) while a field holds what is no date does nothing but say so, with the field named: the field keeps
// what was typed and gets the cursor. A cancel button ("Otkaži", "Povratak", "Zatvori"...) and closing the window
// settle the typing instead: a date is taken (so the window's question about changes covers it), anything else is
// dropped. Typing never outlives its window: hidden, the window's fields show their dates again. Other keys keep
// the field's own editing.
#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QDateTimeEdit;
class QKeyEvent;
class QWidget;

namespace ui {

class DateTypingFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPress(QDateTimeEdit *edit, QKeyEvent *event);
    // Shows the typing as it stands, the cursor after what was typed.
    void show(QDateTimeEdit *edit);
    // Shows the typing again once the field has written its date over it.
    void showAgainLater(QDateTimeEdit *edit);
    // Why the typed text cannot be the field's date, naming the field; empty (with date set) when it can.
    QString refusal(QDateTimeEdit *edit, QDate &date) const;
    // True when the typed text became the date; false (with the note shown) when it was refused.
    bool commit(QDateTimeEdit *edit, bool keepOnRefusal);
    // Settles the typing of the button's window before the button acts; true when the press is refused.
    bool buttonPress(QAbstractButton *button);
    // A window closing or a cancel button: the typing of the window's fields is taken as a date or dropped.
    void settleForClosing(const QWidget *window);
    // Drops the typing of the window's fields, which show their dates again.
    void dropTyping(const QWidget *window);
    // Starts a typing at a typed character or Backspace; false when the key is the field's own.
    bool start(QDateTimeEdit *edit, QChar c, bool erase);
    // Puts the field's own date text back under the typing for a moment, for the field to read as it loses the focus.
    void shield(QDateTimeEdit *edit);
    void stop(QDateTimeEdit *edit);
    // Back to the date the field held before the typing.
    void restore(QDateTimeEdit *edit);

    struct Typing {
        QString text; // what the field shows
        int cursor = 0;
        QDate before;
        bool tracking = true;
        // Typing into one part of the shown date: the part (0 day, 1 month, 2 year), the date as shown, and what of
        // the part stays before and after what is typed; -1 for a date typed whole.
        int part = -1;
        QString shown, head, tail;
        QString typed;     // the characters typed
        bool whole = true; // the typing is read as a whole date
        // Builds the text and cursor from what was typed.
        void compose();
    };
    QHash<QDateTimeEdit *, Typing> m_typed;
    // A field that just took its date from the year: the closing "." typed after it is swallowed.
    QPointer<QDateTimeEdit> m_justTaken;
};

} // namespace ui
