#pragma once
// What the inspection window and the inspected-driver dialog share: a date picker with a time edit that can each
// be switched off by a double click on their labels, the cream look of the control in focus, and the time edits'
// tidying when they lose the focus.
#include "inspections/core/inspection.h"
#include "platform/ui/fieldInput.h"

#include <QObject>

#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QWidget;

namespace inspectionui {

// A time edit (tag 1234): its text becomes "HH:MM" when it loses the focus; a text that reads as midnight is
// emptied unless it was "0000" or "00:00".
// Text that cannot be read as a time (or names an hour past 23 or a minute past 59) stays as typed, for the
// save to refuse.
QLineEdit *MakeTimeEdit(QWidget *parent, const QString &name);
QString TidyTimeText(const QString &typed);
bool TimeTextReadable(const QString &typed);

// Whether the control itself is switched on, whatever the state of the page that holds it.
bool SwitchedOn(const QWidget *control);

// A date picker and its time edit as one value; a switched-off control is disabled.
struct DateTimePair {
    QDateEdit *date = nullptr;
    QLineEdit *time = nullptr;
    inspections::Moment moment() const;
    void setMoment(const inspections::Moment &moment);
};

// Refuses the pair's time when it is switched on and cannot be read.
void CheckTime(ui::FieldCheck &check, const QString &field, const DateTimePair &pair);
// Refuses a period whose end comes before its start; a side without its time counts as its whole day.
void CheckPeriod(ui::FieldCheck &check, const QString &startField, const DateTimePair &start, const QString &endField,
                 const DateTimePair &end);

// A click on the control while it is switched off runs switchOn and puts the cursor there: a switched-off field
// takes no focus, and what was typed next would go to the field that had it.
void SwitchOnByClick(QWidget *control, std::function<void()> switchOn);

// Double clicks on the labels switch the date (off takes the time along) and the time; a click on a switched-off
// date or time switches it on (the time takes the date along).
void MakeSwitches(QLabel *dateLabel, QLabel *timeLabel, const DateTimePair &pair);

// Every edit that takes typing, box and date picker under root but the mark turns cream while it has the focus.
void HighlightFocus(QWidget *root);

} // namespace inspectionui
