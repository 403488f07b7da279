#include "platform/ui/dateTypingFilter.h"

#include "platform/text/formats.h"
#include "platform/ui/dateTypingRule.h"
#include "platform/ui/prompts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

#include <tuple>
#include <utility>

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

QString named(QDateTimeEdit *edit, const QString &why)
{
    const QString name = fieldName(edit);
    return name.isEmpty() ? why : QStringLiteral("Polje „%1“: %2").arg(name, why);
}

// The cursor and the selection's other end in the line.
std::pair<int, int> placeIn(const QLineEdit *line)
{
    const int cursor = line->cursorPosition();
    if (!line->hasSelectedText())
        return {cursor, cursor};
    const int start = line->selectionStart(), end = line->selectionEnd();
    return {cursor, cursor == start ? end : start};
}

DateField fieldOf(const QDateTimeEdit *edit)
{
    DateField field;
    field.date = edit->date();
    field.blank = showsNoDate(edit);
    field.ownText = ownText(edit);
    field.finalDot = edit->displayFormat().trimmed().endsWith(u'.');
    field.minimum = edit->minimumDate();
    field.maximum = edit->maximumDate();
    field.thisYear = QDate::currentDate().year();
    return field;
}

} // namespace

DateTypingFilter::DateTypingFilter(QObject *parent) : QObject(parent)
{
    setClosingNote([this] { return closingNote(); });
}

DateTypingFilter::~DateTypingFilter() { setClosingNote({}); }

DateTypingState DateTypingFilter::stateOf(QDateTimeEdit *edit)
{
    const DateField field = fieldOf(edit);
    DateTypingState state = m_typed.contains(edit) ? m_typed.value(edit).state : DateTypingState::of(field);
    QLineEdit *line = lineOf(edit);
    if (!line)
        return state;
    if (!state.typing)
        state.text = line->text();
    const auto [cursor, anchor] = placeIn(line);
    // A click, a drag or an arrow moved the cursor since the rule last placed it.
    if (cursor != state.cursor || anchor != state.anchor)
        state = applyDateGesture(field, state, DateGesture::select(cursor, anchor)).state;
    return state;
}

void DateTypingFilter::show(QDateTimeEdit *edit, const DateTypingState &state)
{
    QLineEdit *line = lineOf(edit);
    if (!line)
        return;
    // Unheard by the field, which would read the text at once as its cursor moves between the parts of a date and
    // write its date back over it; nor checked by its validator, which would tidy it ("4.5." as "04.05.", "31.02."
    // as the 29th).
    const QSignalBlocker quiet(line);
    if (state.typing) {
        const QValidator *validator = line->validator();
        line->setValidator(nullptr);
        line->setText(state.text);
        line->setValidator(validator);
    }
    if (state.anchor == state.cursor)
        line->setCursorPosition(state.cursor);
    else
        line->setSelection(state.anchor, state.cursor - state.anchor);
}

void DateTypingFilter::showAgainLater(QDateTimeEdit *edit)
{
    QMetaObject::invokeMethod(
        this,
        [this, edit = QPointer<QDateTimeEdit>(edit)] {
            if (edit && typing(edit))
                show(edit, m_typed.value(edit).state);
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

bool DateTypingFilter::typing(QDateTimeEdit *edit) const { return m_typed.value(edit).state.typing; }

void DateTypingFilter::remember(QDateTimeEdit *edit)
{
    if (m_shownWith.contains(edit))
        return;
    m_shownWith.insert(edit, edit->date());
    disconnect(edit, &QObject::destroyed, this, nullptr);
    connect(edit, &QObject::destroyed, this, [this, edit] {
        m_typed.remove(edit);
        m_shownWith.remove(edit);
    });
}

DateStep DateTypingFilter::feed(QDateTimeEdit *edit, const DateGesture &gesture)
{
    const DateStep step = applyDateGesture(fieldOf(edit), stateOf(edit), gesture);
    Typing &current = m_typed[edit];
    const bool wasTyping = current.state.typing;
    if (!wasTyping && step.state.typing) {
        // The field reads nothing until the typing is settled.
        current.before = edit->date();
        current.tracking = edit->keyboardTracking();
        edit->setKeyboardTracking(false);
        remember(edit);
    }
    current.state = step.state;
    const Typing typed = current;
    if (!step.state.typing && !step.state.justTaken)
        m_typed.remove(edit);
    if (wasTyping && !step.state.typing)
        edit->setKeyboardTracking(typed.tracking);
    switch (step.outcome) {
    case DateStep::Own:
        break;
    case DateStep::Shown:
        show(edit, step.state);
        break;
    case DateStep::Kept:
        show(edit, step.state);
        note(edit, named(edit, step.why));
        break;
    case DateStep::Taken:
        edit->setDate(step.date);
        edit->selectAll();
        if (m_typed.contains(edit) && lineOf(edit)) { // the field's own text, all of it selected
            DateTypingState &taken = m_typed[edit].state;
            taken.text = lineOf(edit)->text();
            std::tie(taken.cursor, taken.anchor) = placeIn(lineOf(edit));
        }
        // A refusal shown for an earlier attempt no longer holds.
        if (QToolTip::isVisible())
            QToolTip::hideText();
        break;
    case DateStep::Dropped: {
        edit->setDate(typed.before); // writes the kept date over the typed text
        edit->selectAll();
        if (step.why.isEmpty())
            break;
        const QString kept = showsNoDate(edit) ? QStringLiteral(" Ostaje prazno.")
                                               : QStringLiteral(" Ostaje %1").arg(withDot(edit->text()));
        // Shown once the focus has moved on: the move itself would hide a note shown now.
        QTimer::singleShot(0, edit, [edit, text = named(edit, step.why) + kept] { note(edit, text); });
        break;
    }
    }
    return step;
}

bool DateTypingFilter::buttonPress(QAbstractButton *button)
{
    QDateTimeEdit *edit = nullptr;
    for (auto it = m_typed.cbegin(); it != m_typed.cend(); ++it)
        if (it->state.typing && it.key()->window() == button->window())
            edit = it.key();
    if (!edit)
        return false;
    if (cancels(button)) {
        settleForClosing(button->window());
        return false;
    }
    const Typing typed = m_typed.value(edit);
    QDate date;
    const QString why = readTypedDate(fieldOf(edit), typed.state.text, date);
    if (why.isEmpty()) {
        feed(edit, DateGesture::key(DateGesture::Enter));
        return false;
    }
    // The button acts on the window's fields: it does nothing while one of them holds what is no date. The field
    // keeps what was typed and gets the cursor back, as a refused save leaves it; the message says how to leave it.
    if (edit->date() != typed.before)
        edit->setDate(typed.before);
    const QString leave = !edit->specialValueText().isEmpty() && typed.before == edit->minimumDate()
                              ? QStringLiteral(" Ispravite ga, ili tipkom Esc u polju ostavite polje prazno.")
                              : QStringLiteral(" Ispravite ga, ili tipkom Esc u polju vratite %1")
                                    .arg(withDot(edit->locale().toString(typed.before, edit->displayFormat())));
    show(edit, typed.state);
    edit->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, edit, [edit, message = named(edit, why) + leave] {
        showError(message);
        edit->setFocus(Qt::OtherFocusReason);
    });
    return true;
}

void DateTypingFilter::settleForClosing(const QWidget *window)
{
    const QList<QDateTimeEdit *> edits = m_typed.keys();
    for (QDateTimeEdit *edit : edits)
        if (edit->window() == window && typing(edit))
            feed(edit, DateGesture::key(DateGesture::Close));
}

void DateTypingFilter::dropTyping(const QWidget *window)
{
    const QList<QDateTimeEdit *> edits = m_typed.keys();
    for (QDateTimeEdit *edit : edits) {
        if (edit->window() != window)
            continue;
        if (typing(edit))
            feed(edit, DateGesture::key(DateGesture::Escape));
        m_typed.remove(edit);
    }
    const QList<QDateTimeEdit *> remembered = m_shownWith.keys();
    for (QDateTimeEdit *edit : remembered)
        if (edit->window() == window)
            m_shownWith.remove(edit);
}

QString DateTypingFilter::closingNote() const
{
    const QWidget *window = QApplication::activeWindow();
    if (!window && QApplication::focusWidget())
        window = QApplication::focusWidget()->window();
    QStringList dates;
    for (auto it = m_shownWith.cbegin(); it != m_shownWith.cend(); ++it) {
        QDateTimeEdit *edit = it.key();
        if (edit->window() != window || edit->date() == it.value() || showsNoDate(edit))
            continue;
        const QString name = fieldName(edit);
        const QString date = text::formatShortDate(edit->date());
        dates << (name.isEmpty() ? date : QStringLiteral("„%1“ %2").arg(name, date));
    }
    if (dates.isEmpty())
        return {};
    dates.sort();
    return (dates.size() == 1 ? QStringLiteral("\rSprema se datum: ") : QStringLiteral("\rSpremaju se datumi: "))
           + dates.join(QStringLiteral(", "));
}

bool DateTypingFilter::keyPress(QDateTimeEdit *edit, QKeyEvent *event)
{
    const bool typingNow = typing(edit);
    if (event->matches(QKeySequence::Paste))
        return feed(edit, DateGesture::paste(QGuiApplication::clipboard()->text())).outcome != DateStep::Own;
    if (isTab(edit, event)) {
        if (typingNow) {
            feed(edit, DateGesture::key(DateGesture::Leave));
            leaveByTab(edit, event);
            return true;
        }
        // A date just typed whole, or no date at all: nothing in the field is left to step through.
        const bool justTaken = m_typed.value(edit).state.justTaken;
        m_typed.remove(edit);
        if (justTaken || showsNoDate(edit)) {
            leaveByTab(edit, event);
            return true;
        }
        return false;
    }
    const bool plain = !(event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
    switch (event->key()) {
    case Qt::Key_Delete:
        // Outside a typing Delete is the field's own (a field that may hold no date empties by it).
        if (!typingNow)
            return false;
        [[fallthrough]];
    case Qt::Key_Backspace:
        if (!plain)
            break;
        return feed(edit,
                    DateGesture::key(event->key() == Qt::Key_Backspace ? DateGesture::Backspace : DateGesture::Delete))
                   .outcome
               != DateStep::Own;
    case Qt::Key_Escape:
        return feed(edit, DateGesture::key(DateGesture::Escape)).outcome != DateStep::Own;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A refused text stays for correcting and the Enter goes nowhere else.
        return typingNow && feed(edit, DateGesture::key(DateGesture::Enter)).outcome == DateStep::Kept;
    default:
        break;
    }
    const QString text = event->text();
    if (plain && text.size() == 1 && text[0].isPrint()) {
        const DateStep step = feed(edit, DateGesture::typed(text[0]));
        if (step.outcome != DateStep::Own)
            return true;
    }
    // Any other key (the arrows) first settles what was typed.
    if (typing(edit))
        feed(edit, DateGesture::key(DateGesture::Leave));
    else
        m_typed.remove(edit);
    return false;
}

bool DateTypingFilter::doubleClick(QLineEdit *line, QMouseEvent *event)
{
    auto *edit = qobject_cast<QDateTimeEdit *>(line->parentWidget());
    if (!edit || !dateOnly(edit) || event->button() != Qt::LeftButton)
        return false;
    const DateStep step = feed(edit, DateGesture::doubleClick(line->cursorPositionAt(event->position().toPoint())));
    // The part stays selected as the rule chose it, not the line's word.
    return step.outcome != DateStep::Own;
}

bool DateTypingFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Close || type == QEvent::Hide) && watched->isWidgetType()) {
        const auto *window = static_cast<QWidget *>(watched);
        // Closing settles the typing before the window's own question about its changes; hidden (not minimized),
        // the window takes none of it to its next showing.
        if (window->isWindow() && type == QEvent::Close)
            settleForClosing(window);
        else if (window->isWindow() && !event->spontaneous())
            dropTyping(window);
        return false;
    }
    if (type == QEvent::MouseButtonDblClick)
        if (auto *line = qobject_cast<QLineEdit *>(watched))
            return doubleClick(line, static_cast<QMouseEvent *>(event));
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
        // The date it had when first reached, for the closing question to tell what it would store.
        remember(edit);
        // The field writes its date again when it gets the focus back: the typing, still going on, is shown
        // once it has.
        if (typing(edit))
            showAgainLater(edit);
        return false;
    }
    if (type == QEvent::MouseButtonPress)
        return false;
    if (type == QEvent::KeyPress)
        return keyPress(edit, static_cast<QKeyEvent *>(event));
    // A note or a menu opening, or another window coming to the front, leaves the typing where it is.
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (typing(edit) && (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)) {
        // The field reads its text as it loses the focus, and would take a date it tidied from the typing
        // ("31.02." as the 29th): it reads its own date, and the typing is shown again, in sight under a
        // message about it.
        shield(edit);
        showAgainLater(edit);
        return false;
    }
    // A click on a button of the window: the typing is settled at the button's press, which may refuse it.
    if (reason == Qt::MouseFocusReason && typing(edit)) {
        const QAbstractButton *button = actingButton(QApplication::focusWidget());
        if (button && button->window() == edit->window()) {
            shield(edit);
            showAgainLater(edit);
            return false;
        }
    }
    if (typing(edit))
        feed(edit, DateGesture::key(DateGesture::Leave));
    else
        m_typed.remove(edit);
    return false;
}

} // namespace ui
