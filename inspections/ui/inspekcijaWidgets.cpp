#include "inspections/ui/inspekcijaWidgets.h"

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

const int timeEditTag = 1234;

class FocusLook : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
            return false;
        const bool in = event->type() == QEvent::FocusIn;
        QPalette palette = widget->palette();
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

} // namespace

QString TidyTimeText(const QString &typed)
{
    double time = 0;
    try {
        time = ParseTimeText(typed);
    } catch (const ConvertError &) {
        time = 0;
    }
    const int minutes = static_cast<int>(std::lround(time * 1440.0)) % 1440;
    const QString text = QTime(0, 0).addSecs(minutes * 60).toString(QStringLiteral("HH:mm"));
    if (text == QLatin1String("00:00") && typed != QLatin1String("0000") && typed != QLatin1String("00:00"))
        return QString();
    return text;
}

QLineEdit *MakeTimeEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setProperty("Tag", timeEditTag);
    edit->setMaxLength(5);
    edit->setFixedWidth(60);
    return edit;
}

inspections::Moment DateTimePair::moment() const
{
    return {date->isEnabled(), date->date(), time->isEnabled(), time->text()};
}

void DateTimePair::setMoment(const inspections::Moment &moment)
{
    date->setDate(moment.date.isValid() ? moment.date : QDate::currentDate());
    date->setEnabled(moment.dateOn);
    time->setEnabled(moment.dateOn && moment.timeOn);
    time->setText(moment.timeOn ? moment.time : QString());
}

void MakeSwitches(QLabel *dateLabel, QLabel *timeLabel, const DateTimePair &pair)
{
    if (dateLabel)
        fleetui::MakeToggleLabel(dateLabel, [pair] {
            const bool on = !pair.date->isEnabled();
            pair.date->setEnabled(on);
            if (!on)
                pair.time->setEnabled(false);
        });
    fleetui::MakeToggleLabel(timeLabel, [pair] { pair.time->setEnabled(!pair.time->isEnabled()); });
}

void HighlightFocus(QWidget *root)
{
    auto *look = new FocusLook(root);
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (w->objectName() == QLatin1String("Oznaka"))
            continue;
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QDateEdit *>(w))
            w->installEventFilter(look);
    }
}

} // namespace inspectionui
