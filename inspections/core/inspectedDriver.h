#pragma once
// The drivers checked in an inspection (IVOZAC): the list the window edits with its pending marks ("N" new,
// "U" changed, "D" removed), loaded from and written back to the database in one transaction.
#include "inspections/core/inspection.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class TDataModule1;

namespace inspections {

// The kinds of tachograph records of an inspection and of a checked driver (TIP), index = code.
QStringList KindTexts();
// The text of a kind; empty for a code outside them.
QString KindText(int kind);

struct InspectedDriver {
    QString firstName, surname, oib, note, contact;
    QDateTime from, to; // invalid when not given
    int kind = 0;
    int driverId = -1;
    int inspectionId = -1; // -1 until stored
    int id = -1;           // IVOZAC.ID, -1 until stored
    QString op;            // pending change: "N", "U", "D" or empty
};

// A period end as the list shows it: "dd.mm.yyyy HH:MM", empty when not given.
QString PeriodText(const QDateTime &moment);
// A period end from the dialog: none when the date is off; else the date, at the time when one is given.
// False when the time text reads as no time.
bool PeriodEnd(const Moment &moment, QDateTime &value);

class InspectedDriverList {
public:
    QList<InspectedDriver> rows; // removed stored rows stay, marked "D"

    // Any row, removed ones included, of that driver.
    bool contains(int driverId) const;
    // Indexes of the rows shown (not marked "D").
    QList<int> shown() const;
    void add(InspectedDriver driver); // marked "N"
    // Takes the editable values of changed; a stored row becomes "U", a new one stays "N".
    void change(int index, const InspectedDriver &changed);
    // A new row goes; a stored one is marked "D".
    void remove(int index);
    bool pending() const;
};

// The inspection's drivers not removed, in the database's order.
QList<InspectedDriver> LoadInspectedDrivers(TDataModule1 &data, int inspectionId);
// Writes every pending row, each with its audit row, in one transaction; nothing is written when one fails.
SaveOutcome SaveInspectedDrivers(TDataModule1 &data, int inspectionId, const QList<InspectedDriver> &rows);

} // namespace inspections
