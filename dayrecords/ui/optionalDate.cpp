/*
 * Lets a date editor hold no date by giving its minimum, 30.12.1899, that meaning. AllowNoDate
 * must come first: OptionalDate and SetOptionalDate translate between an invalid QDate and
 * whatever minimum the editor has.
 */
#include "dayrecords/ui/optionalDate.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>

namespace {

// Below any real date of birth or employment.
const QDate kNoDate(1899, 12, 30);

class NoDateKeys : public QObject {
public:
    explicit NoDateKeys(QDateEdit *edit) : QObject(edit), edit_(edit) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == edit_ && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            edit_->setDate(kNoDate);
            // Returning true stops the editor from also handling Delete as a text edit.
            return true;
        }
        // An empty picker opens its calendar on this month, not on the empty date's.
        if (event->type() == QEvent::Show && edit_->calendarPopup() && watched == edit_->calendarWidget()
            && edit_->date() == kNoDate)
            edit_->calendarWidget()->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
        return QObject::eventFilter(watched, event);
    }

private:
    QDateEdit *edit_;
};

} // namespace

void AllowNoDate(QDateEdit *edit, const QString &fieldName)
{
    edit->setAccessibleName(fieldName);
    edit->setMinimumDate(kNoDate);
    // Qt shows this text in place of the date while the editor stands at its minimum.
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setToolTip(QStringLiteral("Delete: bez datuma"));
    auto *keys = new NoDateKeys(edit);
    edit->installEventFilter(keys);
    // The calendar is a widget of its own, so its Show event reaches the filter only when
    // installed there too.
    if (edit->calendarPopup() && edit->calendarWidget())
        edit->calendarWidget()->installEventFilter(keys);
}

QDate OptionalDate(const QDateEdit *edit) { return edit->date() == edit->minimumDate() ? QDate() : edit->date(); }

void SetOptionalDate(QDateEdit *edit, const QDate &date)
{
    edit->setDate(date.isValid() && date > edit->minimumDate() ? date : edit->minimumDate());
}
