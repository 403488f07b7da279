#pragma once
// Date fields edit by one typed rule (dateTypingRule.h): the filter feeds it what the user does in a date field (a
// key, a double-click, a paste, leaving the field, the window closing) and shows the state it returns. Around the
// rule: text that is no date is refused with a note at the field, naming it by its accessible name (else by the
// label laid out before it). A click on a button of the window (a save, a search) while a field holds what is no
// date does nothing but say so, with the field named: the field keeps what was typed and gets the cursor. A cancel
// button ("Otkaži", "Povratak", "Zatvori"...) and closing the window settle the typing instead: a whole date with its
// four-digit year is taken (so the window's question about changes covers it), anything else is dropped, and the
// question names the dates the window's fields would store. Typing never outlives its window: hidden, the window's
// fields show their dates again.
#include "platform/ui/dateTypingRule.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>

class QAbstractButton;
class QDateTimeEdit;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;
class QWidget;

namespace ui {

class DateTypingFilter : public QObject {
public:
    explicit DateTypingFilter(QObject *parent = nullptr);
    ~DateTypingFilter() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Typing {
        DateTypingState state;
        QDate before; // the field's date when the typing began
        bool tracking = true;
    };

    // The rule's state for the field, with the cursor and selection the field now has.
    DateTypingState stateOf(QDateTimeEdit *edit);
    // Feeds one gesture to the rule and shows what it returns.
    DateStep feed(QDateTimeEdit *edit, const DateGesture &gesture);
    bool typing(QDateTimeEdit *edit) const;
    bool keyPress(QDateTimeEdit *edit, QKeyEvent *event);
    bool doubleClick(QLineEdit *line, QMouseEvent *event);
    void show(QDateTimeEdit *edit, const DateTypingState &state);
    // Shows the typing again once the field has written its date over it.
    void showAgainLater(QDateTimeEdit *edit);
    // Puts the field's own date text back under the typing for a moment, for the field to read as it loses the focus.
    void shield(QDateTimeEdit *edit);
    // Settles the typing of the button's window before the button acts; true when the press is refused.
    bool buttonPress(QAbstractButton *button);
    // A window closing or a cancel button: the typing of the window's fields is taken as a date or dropped.
    void settleForClosing(const QWidget *window);
    // Drops the typing of the window's fields, which show their dates again.
    void dropTyping(const QWidget *window);
    // Keeps the date the field had when first reached in its window's showing.
    void remember(QDateTimeEdit *edit);
    // The dates the active window's fields would store, changed since the window was shown.
    QString closingNote() const;

    QHash<QDateTimeEdit *, Typing> m_typed;
    QHash<QDateTimeEdit *, QDate> m_shownWith;
};

} // namespace ui
