#pragma once
// The download-control overview: for every driver and vehicle with recorded activity, its first and last
// activity and whether a new download or chart entry is due, with the filters and totals of the list.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class TDataModule1;

namespace settings {
class Values;
}

namespace downloads {

struct Limits {
    int signalDays = 14;  // DanaPrije
    int driverDays = 35;  // VozacDani
    int vehicleDays = 90; // VoziloDani
};

Limits LimitsFrom(const settings::Values &values);

struct Row {
    bool driver = true;
    int id = -1;
    QString name; // "Nepoznat? [id]" / "Nepoznato? [id]" when not in the register
    bool known = true;
    bool active = false;
    QDateTime oldest, newest;
    int intervals = 0;
    QDate limit;            // today minus the driver's or vehicle's days
    int delta = 0;          // days from the limit to the last activity
    int daysSince = 0;      // days from the last activity to today
    bool signalled = false; // delta at or below the signal days
    QString hint() const;   // for a row not in the register
};

// Every driver and vehicle with intervals, newest activity first. Throws fb::Error.
QList<Row> Load(TDataModule1 &data, const Limits &limits, QDate today);

// One row's limit, delta and signal from its last activity.
void ApplyLimits(Row &row, const Limits &limits, QDate today);

// The filter box's entries, in order.
QStringList FilterNames();
bool Visible(const Row &row, int filter);

struct Totals {
    int all = 0, drivers = 0, vehicles = 0;
    int active = 0, activeDrivers = 0, activeVehicles = 0;
    int signalled = 0, signalledDrivers = 0, signalledVehicles = 0;
    int activeSignalled = 0, activeSignalledDrivers = 0, activeSignalledVehicles = 0;
};
Totals Count(const QList<Row> &rows);

// "Popis/aktivnih/isteklih = 3/2/1" for the rows the filter shows.
QString VisibleCountText(const QList<Row> &rows, int filter);

// The main window's actions choose these entries.
enum Filter { AllRows = 0, ActiveRows = 1, Signalled = 2, ActiveDrivers = 4, ActiveVehicles = 7 };

} // namespace downloads
