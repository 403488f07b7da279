#include "platform/ui/dateTypingFilter.h"

#include "platform/text/formats.h"
#include "platform/ui/prompts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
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
#include <QValidator>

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

// A button that leaves the window without doing anything with it.
bool cancels(const QAbstractButton *button)
{
    if (auto *box = qobject_cast<const QDialogButtonBox *>(button->parentWidget()))
        if (box->buttonRole(const_cast<QAbstractButton *>(button)) == QDialogButtonBox::RejectRole)
            return true;
    static const QStringList texts = {QStringLiteral("Otkaži"),   QStringLiteral("Otkaži sve"),
                                      QStringLiteral("Odustani"), QStringLiteral("Povratak"),
                                      QStringLiteral("Zatvori"),  QStringLiteral("Natrag")};
    QString text = button->text();
    text.remove(u'&');
    return texts.contains(text.trimmed());
}

// The day, month and year of a shown date ("15.03.1980", "15.03.1980."); empty when it shows no such date.
QStringList shownParts(const QString &shown)
{
    const QStringList parts = shown.split(u'.');
    if (parts.size() < 3 || parts.size() > 4 || (parts.size() == 4 && !parts[3].isEmpty()))
        return {};
    for (int i = 0; i < 3; ++i) {
        if (parts[i].isEmpty())
            return {};
        for (const QChar ch : parts[i])
            if (!ch.isDigit())
                return {};
    }
    return parts;
}

// The part a cursor position stands in: the part before a "." owns the place just before it.
int partAt(const QString &shown, int position) { return std::min<int>(2, int(shown.left(position).count(u'.'))); }

int partStart(const QStringList &parts, int part)
{
    int start = 0;
    for (int i = 0; i < part; ++i)
        start += int(parts[i].size()) + 1;
    return start;
}

// The field's own text for its date, as it shows it when nothing is typed.
QString ownText(const QDateTimeEdit *edit)
{
    if (!edit->specialValueText().isEmpty() && edit->date() == edit->minimumDate())
        return edit->specialValueText();
    return edit->locale().toString(edit->date(), edit->displayFormat());
}

// "15.03.1980" with one closing dot, whatever the field's format.
QString withDot(QString text)
{
    text = text.trimmed();
    return text.endsWith(u'.') ? text : text + u'.';
}

} // namespace

void DateTypingFilter::Typing::compose()
{
    const QStringList typedParts = typed.split(u'.');
    bool digits = true;
    for (const QChar ch : typed)
        digits = digits && (ch.isDigit() || ch == u'.');
    // Two dots, letters, or more parts than follow the one typed into: a date typed whole.
    whole = part < 0 || !digits || typedParts.size() > 2 || part + typedParts.size() > 3;
    if (whole) {
        text = typed;
        cursor = int(typed.size());
        return;
    }
    QStringList parts = shown.split(u'.');
    parts[part] = head + typedParts[0] + (typedParts.size() == 1 ? tail : QString());
    // An empty part just after the "." keeps what the date had there until digits come.
    if (typedParts.size() == 2 && !typedParts[1].isEmpty())
        parts[part + 1] = typedParts[1];
    const int last = part + int(typedParts.size()) - 1;
    cursor = partStart(parts, last) + (last == part ? int(head.size()) : 0) + int(typedParts.last().size());
    text = parts.join(u'.');
}

void DateTypingFilter::show(QDateTimeEdit *edit)
{
    const Typing &typing = m_typed[edit];
    if (QLineEdit *line = lineOf(edit)) {
        // Not validated against the field's sections: it is read as a whole. Unheard by the field, which would
        // read it at once as its cursor moves between the parts of a date and write its date back over it.
        // Nor checked by its validator, which would tidy it ("4.5." as "04.05.", "31.02." as the 29th).
        const QSignalBlocker quiet(line);
        const QValidator *validator = line->validator();
        line->setValidator(nullptr);
        line->setText(typing.text);
        line->setCursorPosition(typing.cursor);
        line->setValidator(validator);
    }
}

void DateTypingFilter::showAgainLater(QDateTimeEdit *edit)
{
    QMetaObject::invokeMethod(
        this,
        [this, edit = QPointer<QDateTimeEdit>(edit)] {
            if (edit && m_typed.contains(edit))
                show(edit);
        },
        Qt::QueuedConnection);
}

void DateTypingFilter::shield(QDateTimeEdit *edit)
{
    if (QLineEdit *line = lineOf(edit)) {
        const QSignalBlocker quiet(line);
        line->setText(ownText(edit));
    }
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
        showsNoDate(edit) ? QStringLiteral(" Ostaje prazno.") : QStringLiteral(" Ostaje %1").arg(withDot(edit->text()));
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
    if (cancels(button)) {
        settleForClosing(button->window());
        return false;
    }
    QDate date;
    const QString refused = refusal(edit, date);
    if (refused.isEmpty()) {
        commit(edit, true);
        return false;
    }
    // The button acts on the window's fields: it does nothing while one of them holds what is no date. The field
    // keeps what was typed and gets the cursor back, as a refused save leaves it; the message says how to leave it.
    const QDate before = m_typed.value(edit).before;
    if (edit->date() != before)
        edit->setDate(before);
    const QString leave = !edit->specialValueText().isEmpty() && before == edit->minimumDate()
                              ? QStringLiteral(" Ispravite ga, ili tipkom Esc u polju ostavite polje prazno.")
                              : QStringLiteral(" Ispravite ga, ili tipkom Esc u polju vratite %1")
                                    .arg(withDot(edit->locale().toString(before, edit->displayFormat())));
    show(edit);
    edit->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, edit, [edit, message = refused + leave] {
        showError(message);
        edit->setFocus(Qt::OtherFocusReason);
    });
    return true;
}

void DateTypingFilter::settleForClosing(const QWidget *window)
{
    const QList<QDateTimeEdit *> edits = m_typed.keys();
    for (QDateTimeEdit *edit : edits) {
        if (edit->window() != window)
            continue;
        QDate date;
        if (refusal(edit, date).isEmpty())
            commit(edit, true);
        else
            restore(edit);
    }
}

void DateTypingFilter::dropTyping(const QWidget *window)
{
    const QList<QDateTimeEdit *> edits = m_typed.keys();
    for (QDateTimeEdit *edit : edits)
        if (edit->window() == window)
            restore(edit);
    if (m_justTaken && m_justTaken->window() == window)
        m_justTaken = nullptr;
}

bool DateTypingFilter::start(QDateTimeEdit *edit, QChar c, bool erase)
{
    QLineEdit *line = lineOf(edit);
    if (!line)
        return false;
    Typing typing;
    typing.before = edit->date();
    typing.tracking = edit->keyboardTracking();
    typing.shown = line->text();
    const QStringList parts = showsNoDate(edit) ? QStringList() : shownParts(typing.shown);
    if (!parts.isEmpty()) {
        const bool selected = line->hasSelectedText();
        const int from = selected ? line->selectionStart() : line->cursorPosition();
        const int to = selected ? from + int(line->selectedText().size()) : from;
        const int part = partAt(typing.shown, from);
        const int begin = partStart(parts, part), end = begin + int(parts[part].size());
        if (from >= begin && to <= end) {
            typing.part = part;
            if (selected || erase) {
                typing.head = parts[part].left(from - begin);
                typing.tail = parts[part].mid(to - begin);
                if (erase && !selected)
                    typing.head.chop(1);
            }
            // A digit typed at a click into the part types the part anew, as a date editor's section takes it.
        }
    }
    if (typing.part < 0 && erase && !line->hasSelectedText())
        return false; // nothing of a part to take away: the field's own editing
    connect(edit, &QObject::destroyed, this, [this, edit] { m_typed.remove(edit); });
    // The field reads nothing until the typing is settled.
    edit->setKeyboardTracking(false);
    if (!erase)
        typing.typed = QString(c);
    typing.compose();
    m_typed.insert(edit, typing);
    show(edit);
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
        const bool erase = event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::KeypadModifier);
        if ((c.isNull() || c == u'.') && !erase)
            return false;
        return start(edit, c, erase);
    }
    Typing &current = m_typed[edit];
    if (!c.isNull()) {
        if (current.typed.size() < 11)
            current.typed += c;
        current.compose();
        show(edit);
        const QString text = current.text;
        if (!complete(text))
            return true;
        if (current.whole) {
            if (commit(edit, true) && !text.endsWith(u'.'))
                m_justTaken = edit;
            return true;
        }
        // The year complete as the last thing typed into it: the date is taken at once, as one typed whole is;
        // a "." after it goes nowhere.
        const QStringList parts = shownParts(text);
        const bool yearEnd = !parts.isEmpty() && current.cursor == partStart(parts, 2) + int(parts[2].size());
        if (c.isDigit() && yearEnd && parts[2].size() == 4 && commit(edit, true))
            m_justTaken = edit;
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        if (!current.typed.isEmpty())
            current.typed.chop(1);
        else
            current.head.chop(1);
        current.compose();
        show(edit);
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
    if ((type == QEvent::Close || type == QEvent::Hide) && !m_typed.isEmpty() && watched->isWidgetType()) {
        const auto *window = static_cast<QWidget *>(watched);
        // Closing settles the typing before the window's own question about its changes; hidden (not minimized),
        // the window takes none of it to its next showing.
        if (window->isWindow() && type == QEvent::Close)
            settleForClosing(window);
        else if (window->isWindow() && !event->spontaneous())
            dropTyping(window);
        return false;
    }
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
            // The field reads its text as it loses the focus, and would take a date it tidied from the typing
            // ("31.02." as the 29th): it reads its own date, and the typing is shown again, in sight under a
            // message about it.
            if (m_typed.contains(edit)) {
                shield(edit);
                showAgainLater(edit);
            }
            return false;
        }
        // A click on a button of the window: the typing is settled at the button's press, which may refuse it.
        if (reason == Qt::MouseFocusReason && m_typed.contains(edit)) {
            const QAbstractButton *button = actingButton(QApplication::focusWidget());
            if (button && button->window() == edit->window()) {
                shield(edit);
                showAgainLater(edit);
                return false;
            }
        }
    }
    if (m_typed.contains(edit))
        commit(edit, false);
    return false;
}

} // namespace ui
