#pragma once
// Date fields take a date typed whole: from the start of the field (all of it selected, or the day
// selected after Tab) the user types "14.05.2025.", "14.05.2025" or "4.5.2025" and the field shows
// the date it understood as soon as the year is complete (or at Enter, Tab or leaving the field).
// Text that is no date is refused: Enter keeps it for correcting, leaving the field restores the
// previous date; either way a note at the field says so, naming the field by its accessible name. A field
// that can hold no date and holds none takes a typed date the same way, wherever its cursor stands, and
// stays empty when what was typed is refused. Other keys keep the field's own editing.
#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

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
    // True when the typed text became the date; false (with the note shown) when it was refused.
    bool commit(QDateTimeEdit *edit, bool keepOnRefusal);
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
