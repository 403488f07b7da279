#pragma once
// The expiry check of fleet records: the items whose next due date has passed or falls within the warning days
// of their kind, of active vehicles, with each vehicle's highest recorded odometer; marking them done or not.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

class TDataModule1;

namespace settings {
class Values;
}

namespace registers {

struct ExpirySettings {
    int daysDelta = 7; // insurance, registrations and any other kind
    int daysService = 7;
    int daysOther = 7;
    int kmDelta = 500;
    int daysFor(int kind) const;
    // An item is listed when its due date is at most this many days ahead.
    int listedDaysFor(int kind) const;
};
// From the "Signal" settings; a value that is not a whole number falls back to its default, one beyond its range
// (0 to ten years, 0 to 10,000,000 km) reads as the nearest end.
ExpirySettings ExpirySettingsFrom(const settings::Values &values);

struct DueItem {
    int kind = 0;
    int vehicleId = -1;
    QString registration, make;
    int id = -1; // IDEV
    int subKind = 0;
    QDate date;
    QDateTime validFrom, validTo;
    double km = 0, nextKm = 0, vehicleKm = 0;
    int alert = 0;
    bool dueByDate = false, dueByKm = false;
    QString shortNote;
    bool operator==(const DueItem &) const = default;
};

// Due items of one kind (kind >= 0) or of all kinds, by vehicle and record. One statement for all vehicles.
std::vector<DueItem> ScanDueItems(TDataModule1 &data, int kind, const ExpirySettings &settings, QDate today);
// The same, one statement per vehicle: kept to check the set-based scan against.
std::vector<DueItem> ScanDueItemsPerVehicle(TDataModule1 &data, int kind, const ExpirySettings &settings, QDate today);

enum class DueMark { DoneToday, DoneYesterday, Done, NotDone };
// Stores the mark; returns the item's new ALERT.
int MarkDueItem(TDataModule1 &data, int id, DueMark mark, QDate today);

// Column texts of the check's list and report.
QString DueItemText(const DueItem &item);      // "Stavka"
QString DueDateText(const DueItem &item);      // "Datum"
QString DueKmText(const DueItem &item);        // "Kilometri"
QString DueVehicleKmText(const DueItem &item); // "Stanje km"

} // namespace registers
