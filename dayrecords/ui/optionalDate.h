#pragma once
// A date picker that can hold "no date": its minimum date stands for none and shows blank, so a date the
// register does not know is neither shown nor stored nor printed as some real day.
#include <QDate>
#include <QString>

class QDateEdit;

// Makes the picker able to hold no date; Delete empties it. fieldName (its label, without the colon) names it
// where a typed text is refused.
void AllowNoDate(QDateEdit *edit, const QString &fieldName);
// The picker's date, invalid when it holds none.
QDate OptionalDate(const QDateEdit *edit);
// Shows the date, or none when it is invalid.
void SetOptionalDate(QDateEdit *edit, const QDate &date);
