/*
 * Treats a date picker and a time edit as one optional value and supplies the event filters that
 * go with them. Whether a field counts is kept nowhere but in the widget's own enabled state:
 * SwitchedOn reads it, the label toggles and ClickSwitch change it, and DateTimePair carries it to
 * and from a Moment. When the focus leaves a time edit, FocusLook runs TidyTimeText, which leaves
 * unreadable text alone so that CheckTime can refuse it later.
 */
#include "inspections/ui/inspekcijaWidgets.h"

#include "platform/text/formats.h"
#include "registers/ui/fleetWidgets.h"
#include "shell/core/bgrColor.h"
#include "shell/core/commonFunctions.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTime>

#include <cmath>

namespace inspectionui {

namespace {

// Marks the line edits to be tidied. FocusLook casts to QLineEdit on the strength of this value
// alone, so no other kind of widget may carry it.
const int timeEditTag = 1234;

class FocusLook : public QObject {
public:
    using QObject::QObject;

protected:
    // Returns false on every path, so the widget still handles its own focus events.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
            return false;
        const bool in = event->type() == QEvent::FocusIn;
        QPalette palette = widget->palette();
        // On focus out the colour is taken from the application's palette for this kind of widget,
        // so no former colour has to be remembered.
        palette.setColor(QPalette::Base,
                         in ? bgrToColor(0xF0FBFF) : QApplication::palette(widget).color(QPalette::Base));
        widget->setPalette(palette);
        if (!in && widget->property("Tag").toInt() == timeEditTag) {
            auto *edit = static_cast<QLineEdit *>(widget);
            const QString tidy = TidyTimeText(edit->text());
            if (tidy != edit->text())
                edit->setText(tidy);
        }
        return false;
    }
};

// The filter is a child of its control and is deleted with it, so m_control stays valid as long as
// events arrive.
class ClickSwitch : public QObject {
public:
    ClickSwitch(QWidget *control, std::function<void()> switchOn)
        : QObject(control), m_control(control), m_switchOn(std::move(switchOn))
    {
        control->installEventFilter(this);
    }

protected:
    // A disabled widget ignores mouse presses in its own handler, but an event filter runs before
    // that handler and still sees them.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only a control switched off by itself: on a disabled page it stays out of reach.
        if (event->type() != QEvent::MouseButtonPress || SwitchedOn(m_control)
            || (m_control->parentWidget() && !m_control->parentWidget()->isEnabled()))
            return false;
        m_switchOn();
        // If switchOn left the control off, the press goes on its normal way.
        if (!m_control->isEnabled())
            return false;
        m_control->setFocus(Qt::MouseFocusReason);
        if (auto *edit = qobject_cast<QLineEdit *>(m_control))
            edit->selectAll();
        // The press is swallowed; handled by the edit, it would place the cursor and undo the
        // selection just made.
        return true;
    }

private:
    QWidget *m_control;
    std::function<void()> m_switchOn;
};

} // namespace

void SwitchOnByClick(QWidget *control, std::function<void()> switchOn)
{
    new ClickSwitch(control, std::move(switchOn));
}

// Qt sets this attribute when setEnabled(false) is called on the widget itself, whereas
// isEnabled() is also false under a disabled parent.
bool SwitchedOn(const QWidget *control)
{
    // Only the control's own switch counts: a disabled tab or group disables it too, but leaves its value on.
    return !control->testAttribute(Qt::WA_ForceDisabled);
}

bool TimeTextReadable(const QString &typed)
{
    const QString t = typed.trimmed();
    // A blank time is readable, so CheckTime does not refuse it.
    if (t.isEmpty())
        return true;
    try {
        ParseTimeText(t);
    } catch (const ConvertError &) {
        return false;
    }
    // The reader takes hours past 23 and minutes past 59 as 0: typed, they are a mistake.
    if (t.contains(u':')) {
        QTime time;
        return text::parseTime(t, time);
    }
    bool digitsOnly = false;
    t.toInt(&digitsOnly);
    // Three or four digits are split before the last two: "930" gives 9 and 30 and passes, "975"
    // fails on minute 75, "2400" on hour 24.
    if (digitsOnly && t.size() >= 3 && t.size() <= 4)
        return t.left(t.size() - 2).toInt() <= 23 && t.right(2).toInt() <= 59;
    return true;
}

QString TidyTimeText(const QString &typed)
{
    if (!TimeTextReadable(typed))
        return typed; // stays for the save to name
    const double time = ParseTimeText(typed);
    // The time is a fraction of a day: 0.3958333 * 1440 rounds to 570 minutes, shown as "09:30".
    // The modulo brings a value that rounds up to 1440 back to midnight.
    const int minutes = static_cast<int>(std::lround(time * 1440.0)) % 1440;
    const QString text = QTime(0, 0).addSecs(minutes * 60).toString(QStringLiteral("HH:mm"));
    if (text == QLatin1String("00:00") && typed != QLatin1String("0000") && typed != QLatin1String("00:00"))
        return QString();
    return text;
}

void CheckPeriod(ui::FieldCheck &check, const QString &startField, const DateTimePair &start, const QString &endField,
                 const DateTimePair &end)
{
    inspections::StoredMoment from, to;
    if (!inspections::StoreMoment(start.moment(), from) || !inspections::StoreMoment(end.moment(), to))
        return; // an unreadable time is named by CheckTime
    // A day without its time covers the whole day.
    if (from.flag && to.flag)
        check.period(startField, from.value, endField, to.value);
    else
        check.period(startField, from.value.date(), endField, to.value.date());
}

void CheckTime(ui::FieldCheck &check, const QString &field, const DateTimePair &pair)
{
    // Switching a time off by its label does not clear the box, so text left there must not be
    // judged.
    if (SwitchedOn(pair.time) && !TimeTextReadable(pair.time->text()))
        check.unreadable(field, pair.time->text(), QStringLiteral("vrijeme (hh:mm)"));
}

QLineEdit *MakeTimeEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // The tag does nothing by itself; tidying starts once HighlightFocus has put its filter on the
    // edit.
    edit->setProperty("Tag", timeEditTag);
    edit->setMaxLength(5);
    edit->setFixedWidth(60);
    return edit;
}

inspections::Moment DateTimePair::moment() const
{
    return {SwitchedOn(date), date->date(), SwitchedOn(time), time->text()};
}

void DateTimePair::setMoment(const inspections::Moment &moment)
{
    // The picker needs some date to show, so an invalid one becomes today, while dateOn alone
    // decides whether it counts.
    date->setDate(moment.date.isValid() ? moment.date : QDate::currentDate());
    date->setEnabled(moment.dateOn);
    // A stored time that is on while its date is off is shown switched off.
    time->setEnabled(moment.dateOn && moment.timeOn);
    time->setText(moment.timeOn ? moment.time : QString());
}

// The lambdas copy the pair, which is just two pointers: the caller's struct may go, but the
// widgets must live on. dateLabel may be null, timeLabel may not.
void MakeSwitches(QLabel *dateLabel, QLabel *timeLabel, const DateTimePair &pair)
{
    if (dateLabel)
        fleetui::MakeToggleLabel(dateLabel, [pair] {
            const bool on = !SwitchedOn(pair.date);
            pair.date->setEnabled(on);
            if (!on)
                pair.time->setEnabled(false);
        });
    fleetui::MakeToggleLabel(timeLabel, [pair] { pair.time->setEnabled(!SwitchedOn(pair.time)); });
    SwitchOnByClick(pair.date, [pair] { pair.date->setEnabled(true); });
    SwitchOnByClick(pair.time, [pair] {
        pair.date->setEnabled(true);
        pair.time->setEnabled(true);
    });
}

void HighlightFocus(QWidget *root)
{
    auto *look = new FocusLook(root);
    // Only widgets that exist now get the filter, so this has to run after the window has built
    // its fields.
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (w->objectName() == QLatin1String("Oznaka"))
            continue;
        // A field that takes no typing keeps its read-only look.
        const auto *edit = qobject_cast<QLineEdit *>(w);
        if (edit && edit->isReadOnly())
            continue;
        if (edit || qobject_cast<QComboBox *>(w) || qobject_cast<QDateEdit *>(w))
            w->installEventFilter(look);
    }
}

} // namespace inspectionui
