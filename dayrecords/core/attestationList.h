#pragma once
// The attestation overview's list: its filters and orders, the rows, the date bounds and the names counted.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class TDataModule1;

struct AttestationFilter {
    QDate from, to;      // the period starts or ends in this range
    int employeeId = -1; // -1 every employee; an employee's list ignores the kind
    int kind = -1;       // -1 every kind
    int model = -1;      // -1 any, 0 official, 1 working
    int order = 0;       // index in AttestationOrderNames()
};

// "razdoblje od silazno" ... "vozač, razdoblje uzlazno".
const QStringList &AttestationOrderNames();
// The list's statement; :D1 and :D2 are the range, :IDV and :TIP the employee and the kind when they apply.
QString AttestationListSql(const AttestationFilter &filter);

struct AttestationRow {
    int id = 0, driverId = -1, kind = -1, model = 0;
    QDate date;
    QDateTime from, to;
    QString driverName, fillerName;
    QString driverSurnameFirst; // PRE2, or IME2 turned at its first blank when none is stored
};

// The rows in the filter's order; the driver orders by surname in Croatian order, then the period's start.
std::vector<AttestationRow> LoadAttestationList(TDataModule1 &data, const AttestationFilter &filter);
// The distinct upper-cased driver names (an empty name counts as one).
int DistinctDriverNames(const std::vector<AttestationRow> &rows);
// "dd.mm.yyyy hh:mm", then " - " and the end when there is one.
QString AttestationPeriodText(const QDateTime &from, const QDateTime &to);
// The kind's text; empty for a kind outside the list.
QString AttestationKindText(int kind);

// The range that holds every stored attestation: a day before the first start to a day after the last start
// or end, at least ten days; with none stored 29.12.1899 to 08.01.1900.
void AttestationDateBounds(TDataModule1 &data, QDate &from, QDate &to);

// The overview's rows as tab-separated lines under a title row, for the clipboard.
QString AttestationListText(const std::vector<AttestationRow> &rows);
