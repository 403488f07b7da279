#pragma once
// Date fields take a date typed whole: wherever the cursor stands (all of the field selected, a click into the
// day, a part selected) the user types "14.05.2025.", "14.05.2025" or "4.5.2025"; the field shows what is typed in
// place of its date, and the date it understood as soon as the year is complete (or at Enter, Tab or leaving the
// field). Typed into the part under the cursor, a date would be mixed with the rest of the old one.
// Text that is no date is refused: Enter keeps it for correcting, leaving the field for another field restores
// the previous date (a field that can hold no date and held none stays empty); either way a note at the field says
// so, naming the field by its accessible name (else by the label laid out before it). A click on a button of the window
// (a save, a search) while a field holds what is no date does nothing but say so, with the field named: the field keeps
// what was typed and gets the cursor. Other keys keep the field's own editing.
#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QDateTimeEdit;
class QKeyEvent;

namespace ui {

class DateTypingFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPress(QDateTimeEdit *edit, QKeyEvent *event);
    void show(QDateTimeEdit *edit, const QString &typed);
    // Shows the typing again once the field has written its date over it.
    void showAgainLater(QDateTimeEdit *edit);
    // Why the typed text cannot be the field's date, naming the field; empty (with date set) when it can.
    QString refusal(QDateTimeEdit *edit, QDate &date) const;
    // True when the typed text became the date; false (with the note shown) when it was refused.
    bool commit(QDateTimeEdit *edit, bool keepOnRefusal);
    // Settles the typing of the button's window before the button acts; true when the press is refused.
    bool buttonPress(QAbstractButton *button);
    void stop(QDateTimeEdit *edit);
    // Back to the date the field held before the typing.
    void restore(QDateTimeEdit *edit);

    struct Typing {
        QString text;
        QDate before;
        bool tracking = true;
    };
    QHash<QDateTimeEdit *, Typing> m_typed;
    // A field that just took its date from the year: the closing "." typed after it is swallowed.
    QPointer<QDateTimeEdit> m_justTaken;
};

} // namespace ui
