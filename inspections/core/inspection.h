#pragma once
// One inspection of a company (INSPEKCIJA): loaded, saved with its history copy (INSPEKCIJA_MOD) and audit row,
// the next mark proposed, and the stored inspections listed. Each write is one operation.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class TDataModule1;

namespace inspections {

// A date with an optional time as the window keeps it: a switched-off date is none (NULL); the time counts only
// when it is on and not blank.
struct Moment {
    bool dateOn = true;
    QDate date;
    bool timeOn = false;
    QString time; // as typed
};

// The stored pair: the date-time (invalid for NULL) and the flag telling whether a time was given.
struct StoredMoment {
    QDateTime value;
    int flag = 0;
    bool operator==(const StoredMoment &) const = default;
};

// False when the time text reads as no time; the moment is then not stored.
bool StoreMoment(const Moment &moment, StoredMoment &stored);
// The window's view of a stored pair: off when NULL, the time "HH:MM" only when the flag is 1.
Moment MomentOf(const StoredMoment &stored);

struct InspectionRecord {
    QString mark, place, description, note, report, details;
    QDate date;
    // Copies of the inspector and the company as they stood at the save.
    QString inspectorFirstName, inspectorSurname, inspectorContact, inspectorOib;
    int inspectorId = -1;
    int companyId = -1;
    QString companyName, companyAddress, companyPlace, companyOib, responsible;
    StoredMoment start, end, from, to;
    int kind = 0;  // TIP
    int where = 0; // GDJE
    // Read back only.
    int enteredBy = 0;
    int deleted = 0;
    QDateTime inserted;
};

struct SaveOutcome {
    bool ok = false;
    int id = -1;
    QString message;
};

// "Došlo je do pogreške tijekom pohrane podataka u evidenciju!", with the database's text when there is one.
QString SaveFailedText(const QString &detail = QString());

// The mark as a number: the integer part of the decimal it reads as (0 for a mark that is none).
int MarkNumber(const QString &mark);
// The highest stored mark number plus 1, as text.
QString NextMark(TDataModule1 &data);

// Reads the row and writes the "S-DATA" audit row; false when there is no such inspection.
bool LoadInspection(TDataModule1 &data, int id, InspectionRecord &record);
// Inserts (id -1) or updates the row, the update after a history copy of the stored row; with its audit row, in
// one transaction. The outcome carries the id, or the message of a failure (nothing stored then).
SaveOutcome SaveInspection(TDataModule1 &data, int id, const InspectionRecord &record, int logonUserId);

// The stored inspections for the pick list, newest first.
struct InspectionListRow {
    int id = -1;
    QDate date;
    QString mark, company, inspector;
};
QList<InspectionListRow> StoredInspections(TDataModule1 &data);

} // namespace inspections
