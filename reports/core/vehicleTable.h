#pragma once
// The vehicle usage table as the window shows it and the spreadsheet export writes it: a row per day with a row
// per driver under it, and its footer.
#include "reports/core/vehicleUsage.h"

#include <QDateTime>
#include <QStringList>

#include <vector>

namespace reports {

// Column indexes of the table.
enum VehicleColumn {
    VcDate = 0,
    VcDriving = 1,
    VcAvailability = 2,
    VcWork = 3,
    VcBar = 4,
    VcDrivingMinutes = 5,
    VcAvailabilityMinutes = 6,
    VcWorkMinutes = 7,
    VcWeekday = 8,
    VcTree = 9,
    VcDriverId = 10,
    VcDay = 11,
    VcStart = 12,
    VcEnd = 13,
    VcRest = 14,
    VcKm1 = 15,
    VcKm2 = 16,
    VcKilometres = 17,
    VcKmSpan = 18,
    VcSpan = 19,
    VcCount = 20
};

struct VehicleTableRow {
    QStringList cells; // VcCount texts
    int driving = 0, availability = 0, work = 0, total = 0;
    int driverId = 0;                     // driver rows
    int day = 0;                          // driver rows: the day number
    std::vector<VehicleTableRow> drivers; // day rows: a row per driver
};

struct VehicleTable {
    std::vector<VehicleTableRow> days;
    QStringList footer; // VcCount texts
    int maximum = -1;
};

VehicleTable BuildVehicleTable(const VehicleUsage &usage, const QHash<int, QString> &names);

// The driver of a selected row: a driver row's own, a day row's only driver; -1 otherwise.
int SelectedDriver(const VehicleTableRow &row, const VehicleTableRow *parentDay);

// The spreadsheet export of the table.
QString VehicleExportFileName(const QString &folder, const QString &plate, const QDateTime &now);
struct ExportResult {
    bool ok = false;
    QString message; // what the window shows
};
ExportResult SaveVehicleExport(const QString &path, const VehicleTable &table);

} // namespace reports
