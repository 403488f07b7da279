#include "platform/ui/dateTypingFilter.h"

#include "platform/text/formats.h"
#include "platform/ui/prompts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolTip>

namespace ui {

namespace {

bool dateOnly(const QDateTimeEdit *edit)
{
    const QDateTimeEdit::Sections sections = edit->displayedSections();
    return (sections & QDateTimeEdit::DateSections_Mask) && !(sections & QDateTimeEdit::TimeSections_Mask)
           && !edit->isReadOnly();
}

QLineEdit *lineOf(QDateTimeEdit *edit) { return edit->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly); }

// A field that can hold no date and holds none: it shows its blank text for its minimum date.
bool showsNoDate(const QDateTimeEdit *edit)
{
    return !edit->specialValueText().isEmpty() && edit->date() == edit->minimumDate();
}

QChar typedChar(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const QString t = event->text();
    if (t.size() != 1)
        return {};
    const QChar c = t[0];
    if (c.isDigit() && c.unicode() < 128)
        return c;
    if (c == u'.' || c == u',' || c == u'/' || c == u'-')
        return u'.';
    // Letters make no date: they are shown as typed, so the field can refuse them rather than drop them unseen.
    if (c.isLetter())
        return c;
    return {};
}

// A date with its four-digit year complete.
bool complete(const QString &typed)
{
    static const QRegularExpression whole(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.\\d{4}\\.?$"));
    return whole.match(typed).hasMatch();
}

// Tab that leaves the field: in a cell editor the view moves to the next cell itself.
bool isTab(const QDateTimeEdit *edit, const QKeyEvent *event)
{
    if (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab)
        return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    for (const QWidget *w = edit->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(w))
            return false;
    return true;
}

// Tab moves on to the next field (Shift+Tab back), as from any other field: the field's own Tab would walk its day,
// month and year, and in a field that shows no date it goes nowhere.
void leaveByTab(QDateTimeEdit *edit, const QKeyEvent *event)
{
    const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    QCoreApplication::sendEvent(edit->window(), &tab);
}

// The layout, among layout and those within it, that holds the widget itself.
QLayout *holding(QLayout *layout, QWidget *widget)
{
    if (!layout || layout->indexOf(widget) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *found = holding(layout->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

// The caption a field goes by: its accessible name, else the label or check box laid out just before it (the
// form's label, the grid's cell to its left, the row's item before it).
QString fieldName(QDateTimeEdit *edit)
{
    if (!edit->accessibleName().isEmpty())
        return edit->accessibleName();
    const QWidget *parent = edit->parentWidget();
    QLayout *layout = parent ? holding(parent->layout(), edit) : nullptr;
    const int index = layout ? layout->indexOf(edit) : -1;
    if (index < 0)
        return {};
    QLayoutItem *before = nullptr;
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        if (QWidget *label = form->labelForField(edit))
            before = form->itemAt(form->indexOf(label));
    } else if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        before = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
    } else if (index > 0) {
        before = layout->itemAt(index - 1);
    }
    QString caption;
    if (const auto *label = qobject_cast<const QLabel *>(before ? before->widget() : nullptr))
        caption = label->text();
    else if (const auto *box = qobject_cast<const QAbstractButton *>(before ? before->widget() : nullptr))
        caption = box->text();
    if (caption.contains(u'<'))
        return {}; // rich text names nothing plainly
    caption.remove(u'&');
    caption = caption.trimmed();
    if (caption.endsWith(u':'))
        caption.chop(1);
    return caption;
}

// A button that does something with the window (a check box or a radio button only sets a field).
QAbstractButton *actingButton(QObject *object)
{
    auto *button = qobject_cast<QAbstractButton *>(object);
    return button && !button->isCheckable() && button->isEnabled() ? button : nullptr;
}

void note(QDateTimeEdit *edit, const QString &text)
{
    QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), text, edit);
}

} // namespace

void DateTypingFilter::show(QDateTimeEdit *edit, const QString &typed)
{
    m_typed[edit].text = typed;
    if (QLineEdit *line = lineOf(edit)) {
        // Not validated against the field's sections: it is read as a whole. Unheard by the field, which would
        // read it at once as its cursor moves between the parts of a date and write its date back over it.
        const QSignalBlocker quiet(line);
        line->setText(typed);
    }
}

void DateTypingFilter::showAgainLater(QDateTimeEdit *edit)
{
    QMetaObject::invokeMethod(
        this,
        [this, edit = QPointer<QDateTimeEdit>(edit)] {
            if (edit && m_typed.contains(edit))
                show(edit, m_typed.value(edit).text);
        },
        Qt::QueuedConnection);
}

void DateTypingFilter::stop(QDateTimeEdit *edit)
{
    edit->setKeyboardTracking(m_typed.take(edit).tracking);
    disconnect(edit, &QObject::destroyed, this, nullptr);
}

void DateTypingFilter::restore(QDateTimeEdit *edit)
{
    const QDate before = m_typed.value(edit).before;
    stop(edit);
    edit->setDate(before); // writes the kept date over the typed text
}

QString DateTypingFilter::refusal(QDateTimeEdit *edit, QDate &date) const
{
    const QString typed = m_typed.value(edit).text;
    // A year of three digits is one left unfinished, not a date of the first millennium.
    static const QRegularExpression unfinishedYear(QStringLiteral("\\.\\d{3}\\.?$"));
    QString why;
    if (unfinishedYear.match(typed).hasMatch() || !text::parseDate(typed, date))
        why = QStringLiteral("„%1“ nije datum (dd.mm.gggg.).").arg(typed);
    else if (date < edit->minimumDate() || date > edit->maximumDate())
        why = QStringLiteral("%1 nije između %2 i %3.")
                  .arg(text::formatShortDate(date), text::formatShortDate(edit->minimumDate()),
                       text::formatShortDate(edit->maximumDate()));
    // A field with a name says which field refused, as a refused save does.
    const QString name = why.isEmpty() ? QString() : fieldName(edit);
    if (!name.isEmpty())
        why = QStringLiteral("Polje „%1“: %2").arg(name, why);
    return why;
}

bool DateTypingFilter::commit(QDateTimeEdit *edit, bool keepOnRefusal)
{
    QDate date;
    const QString refused = refusal(edit, date);
    if (refused.isEmpty()) {
        stop(edit);
        edit->setDate(date);
        edit->selectAll();
        // A refusal shown for an earlier attempt no longer holds.
        if (QToolTip::isVisible())
            QToolTip::hideText();
        return true;
    }
    if (keepOnRefusal) {
        note(edit, refused);
        return false;
    }
    restore(edit);
    const QString kept =
        showsNoDate(edit) ? QStringLiteral(" Ostaje prazno.") : QStringLiteral(" Ostaje %1.").arg(edit->text());
    // Shown once the focus has moved on: the move itself would hide a note shown now.
    QTimer::singleShot(0, edit, [edit, text = refused + kept] { note(edit, text); });
    return false;
}

bool DateTypingFilter::buttonPress(QAbstractButton *button)
{
    QDateTimeEdit *edit = nullptr;
    for (auto it = m_typed.cbegin(); it != m_typed.cend(); ++it)
        if (it.key()->window() == button->window())
            edit = it.key();
    if (!edit)
        return false;
    QDate date;
    const QString refused = refusal(edit, date);
    if (refused.isEmpty()) {
        commit(edit, true);
        return false;
    }
    // The button acts on the window's fields: it does nothing while one of them holds what is no date. The field
    // keeps what was typed and gets the cursor back, as a refused save leaves it.
    const QDate before = m_typed.value(edit).before;
    if (edit->date() != before)
        edit->setDate(before);
    show(edit, m_typed.value(edit).text);
    edit->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, edit, [edit, refused] {
        showError(refused);
        edit->setFocus(Qt::OtherFocusReason);
    });
    return true;
}

bool DateTypingFilter::keyPress(QDateTimeEdit *edit, QKeyEvent *event)
{
    const bool typing = m_typed.contains(edit);
    const QChar c = typedChar(event);
    if (!typing) {
        if (m_justTaken == edit && c == u'.') {
            m_justTaken = nullptr;
            return true;
        }
        // A date just typed whole, or no date at all: nothing in the field is left to step through.
        if (isTab(edit, event) && (m_justTaken == edit || showsNoDate(edit))) {
            m_justTaken = nullptr;
            leaveByTab(edit, event);
            return true;
        }
        m_justTaken = nullptr;
        // A date is typed whole wherever the cursor stands: typed into the part under the cursor, it would be
        // mixed with the rest of the old date.
        if (c.isNull() || c == u'.')
            return false;
        connect(edit, &QObject::destroyed, this, [this, edit] { m_typed.remove(edit); });
        // The field reads nothing until the typing is settled.
        m_typed.insert(edit, Typing{QString(), edit->date(), edit->keyboardTracking()});
        edit->setKeyboardTracking(false);
        show(edit, QString(c));
        return true;
    }
    QString typed = m_typed.value(edit).text;
    if (!c.isNull()) {
        if (typed.size() < 11)
            typed += c;
        show(edit, typed);
        if (complete(typed) && commit(edit, true) && !typed.endsWith(u'.'))
            m_justTaken = edit;
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        typed.chop(1);
        show(edit, typed);
        return true;
    case Qt::Key_Escape:
        restore(edit);
        edit->selectAll();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A refused text stays for correcting and the Enter goes nowhere else.
        return !commit(edit, true);
    default:
        // Any other key (Tab, arrows) first settles what was typed; Tab then leaves the field.
        commit(edit, false);
        if (isTab(edit, event)) {
            leaveByTab(edit, event);
            return true;
        }
        return false;
    }
}

bool DateTypingFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::FocusOut && type != QEvent::MouseButtonPress
        && type != QEvent::FocusIn)
        return false;
    if (type == QEvent::MouseButtonPress && !m_typed.isEmpty())
        if (QAbstractButton *button = actingButton(watched))
            return buttonPress(button);
    auto *edit = qobject_cast<QDateTimeEdit *>(watched);
    if (!edit || !dateOnly(edit))
        return false;
    if (type == QEvent::FocusIn) {
        // The field writes its date again when it gets the focus back: the typing, still going on, is shown
        // once it has.
        if (m_typed.contains(edit))
            showAgainLater(edit);
        return false;
    }
    if (type == QEvent::KeyPress)
        return keyPress(edit, static_cast<QKeyEvent *>(event));
    // A note or a menu opening, or another window coming to the front, leaves the typing where it is.
    if (type == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) {
            // The field writes its date over the typing as it loses the focus: shown again, the typing stays in
            // sight under a message about it.
            if (m_typed.contains(edit))
                showAgainLater(edit);
            return false;
        }
        // A click on a button of the window: the typing is settled at the button's press, which may refuse it.
        if (reason == Qt::MouseFocusReason && m_typed.contains(edit)) {
            const QAbstractButton *button = actingButton(QApplication::focusWidget());
            if (button && button->window() == edit->window())
                return false;
        }
    }
    if (m_typed.contains(edit))
        commit(edit, false);
    return false;
}

} // namespace ui
