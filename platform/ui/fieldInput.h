#pragma once
// Reading what the user typed into a window's fields before anything is saved. Each reading names
// its field; the first refusal gives the Croatian message the window shows, and the window then
// writes nothing. An empty field reads as "no value" unless it is required.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace ui {

class FieldCheck {
public:
    // A number with "," or "." as its decimal separator and "." or "," grouping thousands
    // ("1.234,5", "12.5").
    std::optional<double> number(const QString &field, const QString &typed, double minimum, double maximum,
                                 bool required = false);
    std::optional<int> integer(const QString &field, const QString &typed, int minimum, int maximum,
                               bool required = false);
    // "dd.mm.yyyy." with or without the last dot, also "d.m.yyyy".
    std::optional<QDate> date(const QString &field, const QString &typed, bool required = false);
    // "hh:mm" (also "h:mm").
    std::optional<QTime> time(const QString &field, const QString &typed, bool required = false);
    // Refuses a period whose end comes before its start (either may be missing).
    void period(const QString &startField, const QDate &start, const QString &endField, const QDate &end);
    void period(const QString &startField, const QDateTime &start, const QString &endField, const QDateTime &end);
    // Refuses a text field left blank.
    void required(const QString &field, const QString &typed);
    // Refuses text that the window's own reader could not read; what says what was expected
    // ("vrijeme (hh:mm)").
    void unreadable(const QString &field, const QString &typed, const QString &what);

    bool ok() const { return m_message.isEmpty(); }
    // The first refusal; empty when every field was read.
    QString message() const { return m_message; }
    // The field of the first refusal, so the window can put the cursor there.
    QString failedField() const { return m_field; }

private:
    bool refuse(const QString &field, const QString &message);
    bool emptyAllowed(const QString &field, const QString &typed, bool required);

    QString m_message;
    QString m_field;
};

// A number typed as FieldCheck reads it; false for anything else.
bool readTypedNumber(const QString &typed, double &value);

} // namespace ui
