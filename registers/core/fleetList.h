#pragma once
// The lists of fleet records, one kind each: the query for the filters, the rows with their totals, the texts of
// the shown columns, and the text export (Windows-1250, CR LF, written whole or not at all).
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class TDataModule1;

namespace registers {

struct FleetListFilter {
    int kind = 0;
    bool useDates = true;
    QDate from, to;
    QString company;              // services and insurance; "" no filter
    int subKind = -1;             // registrations' kind or insurance's type; -1 no filter
    bool filterOtherKind = false; // other items: name and months
    QString otherName;
    int otherMonths = -1;
    enum Vehicles { AllVehicles, ActiveVehicles, OneVehicle } vehicles = AllVehicles; // active as VOZILO says now
    int vehicleId = -1;                                                               // for OneVehicle
};

struct FleetListRow {
    int id = -1;
    QDate date;
    QDateTime validFrom, validTo; // validTo invalid when NULL
    QString registration, vehicleMake, shortNote, company, contact, employee, note;
    double km = 0, amount = 0, hours = 0;
    double nextKm = 0;
    bool nextKmNull = true;
    int subKind = 0; // NULL reads as 0
    int vehicleId = -1;
    int productionYear = 0; // insurance: VOZILO.GODPRO, 0 when unknown
};

struct FleetList {
    std::vector<FleetListRow> rows;
    double amountTotal = 0, hoursTotal = 0;
};

// Newest first. An empty set of active vehicles lists nothing.
FleetList LoadFleetList(TDataModule1 &data, const FleetListFilter &filter);

// The shown columns of a kind's list.
QStringList FleetListColumnTitles(int kind);
// A cell as the grid shows it.
QString FleetListCellText(int kind, const FleetListRow &row, int column);
// A cell as the export writes it: plain values (a number with a decimal comma, no grouping), the kind and the next
// service as the grid shows them.
QString FleetExportCellText(int kind, const FleetListRow &row, int column);
// The grid's alignment of a column.
bool FleetListColumnCentred(int kind, int column);
bool FleetListColumnRight(int kind, int column);
// The insurance's "Vozilo, starost": the registration with the vehicle's age beside it.
bool FleetListColumnShowsAge(int kind, int column);

// The vehicle's age at the record's date: "7g.", or "-" when the year is unknown or later.
QString VehicleAgeText(const QDate &date, int productionYear);
// The next-service text: "km: 1234,00 + 05.03.2025", the date alone, or "N/A".
QString NextServiceText(const FleetListRow &row);

struct FleetExportHeader {
    QDateTime now;
    QStringList filterLines; // " - datumi od: ..." and the kind's filter lines
};
// The filter lines of a kind's export.
struct FleetExportFilterTexts {
    bool useDates = true;
    QDate from, to;
    int firstIndex = 0;   // Lista1's index
    QString firstText;    // its chosen item ("name||months" for other items)
    int vehicleIndex = 0; // Lista2's index
    QString vehicleItem;  // its chosen row "make||registration||id||active"
    int typeIndex = 0;    // insurance Lista3's index
    QString typeText;
};
QStringList FleetExportFilterLines(int kind, const FleetExportFilterTexts &texts);
// The whole export as lines.
QStringList FleetExportLines(int kind, const FleetList &list, const QDateTime &now, const QStringList &filterLines);
// Writes the lines as Windows-1250 text with CR LF, replacing the file only when all is written; false with the
// reason in error.
bool WriteFleetExport(const QString &path, const QStringList &lines, QString &error);

// The totals as the labels show them: FormatAmount of the sums ("" for 0).
QString FleetAmountText(double value);

} // namespace registers
