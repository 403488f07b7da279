#pragma once
// Who used a vehicle, when and how far: the vehicle's days of a period with a row per driver, the odometer
// readings of the day records completed from the card's vehicles-used records.
#include "reports/core/activityDays.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <vector>

namespace reports {

// An odometer reading: unknown, exact, or approximate (taken from the nearest recorded reading).
struct Odometer {
    enum class Kind { Unknown, Exact, Approximate };
    Kind kind = Kind::Unknown;
    double km = 0;

    bool known() const { return kind != Kind::Unknown; }
    static Odometer exact(double km) { return {Kind::Exact, km}; }
    static Odometer approximate(double km) { return {Kind::Approximate, km}; }
};

struct UsageSums {
    int minutes[4] = {0, 0, 0, 0};
    int firstStart = -1; // minutes of the day; -1 none
    int lastEnd = -1;
    int workTotal() const { return minutes[Availability] + minutes[OtherWork] + minutes[Driving]; }
};

struct VehicleDriverDay : UsageSums {
    int driverId = -1;
    Odometer km1, km2;
    // km2 - km1 when both are known.
    bool hasKilometres() const { return km1.known() && km2.known(); }
    double kilometres() const { return km2.km - km1.km; }
};

struct VehicleDay : UsageSums {
    int day = 0;                           // day number; 0 no interval
    std::vector<VehicleDriverDay> drivers; // in the order they first occur on the day
    // The smallest known km1 and the largest known km2 of the day's drivers.
    Odometer km1, km2;
    bool hasKilometres = false; // the drivers' kilometres add up to more than 0
    double kilometres = 0;      // km2 - km1 when hasKilometres

    bool listed() const
    {
        return day > 0
               && (minutes[Driving] > 0 || minutes[Availability] > 0 || minutes[OtherWork] > 0 || firstStart > 0
                   || lastEnd > 0);
    }
};

struct VehicleUsage {
    int vehicleId = -1;
    QDate from, to;
    std::vector<VehicleDay> days; // one per day of the period
    int dayMaximum = -1;
    int totalDriving = 0, totalAvailability = 0, totalWork = 0;
    Odometer periodKm1, periodKm2; // the smallest and largest known readings of the period
    double periodKilometres = 0;   // the sum of the listed days' kilometres
};

struct VehicleItem {
    QString plate;
    int id = -1;
};

// The vehicles that have intervals, by plate.
std::vector<VehicleItem> LoadVehiclesWithIntervals(const ReadSource &source);
// Every driver's name by id.
QHash<int, QString> LoadDriverNames(const ReadSource &source);
// The name, or "Nepoznat? [id]" for an id missing from the register.
QString DriverLabel(const QHash<int, QString> &names, int driverId);

// Loads the vehicle's intervals and readings of the period and completes the odometer readings.
VehicleUsage LoadVehicleUsage(const ReadSource &source, int vehicleId, QDate from, QDate to);

// Texts as the table shows them.
QString KilometresText(double km);
QString OdometerText(const Odometer &reading); // "*" before an approximate reading, "*" alone when unknown
QString DriverKilometresText(const VehicleDriverDay &driver); // km2 - km1, or "*"
QString DayOdometerText(const Odometer &reading);             // the kilometres, or "*"

} // namespace reports
