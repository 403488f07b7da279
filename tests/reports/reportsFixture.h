#pragma once
// Drivers, vehicles, intervals and card readings written into a real database for the statistics and vehicle
// usage tests.
#include "reports/core/activityDays.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QDateTime>
#include <QVariant>

#include <optional>

namespace reports::testdb {

class Records {
public:
    explicit Records(TDataModule1 &module) : module_(module) {}

    void driver(int id, const QString &name);
    void vehicle(int id, const QString &plate);
    // A day row of the driver's entry with its odometer readings (NULL when not given); returns its key.
    int dayRow(int driver, QDate date, std::optional<double> km1 = {}, std::optional<double> km2 = {});
    // An interval from..to (minutes of the day) of the day row.
    void interval(int dayRow, int driver, QDate date, int from, int to, int activity, int vehicle = 0);
    // A card's vehicles-used record of the vehicle.
    void cardVehicle(int vehicle, const QDateTime &from, const QDateTime &to, std::optional<double> km1,
                     std::optional<double> km2);

private:
    void run(const QString &sql, const QVariantList &values);
    TDataModule1 &module_;
    int nextEntry_ = 1;
    int nextDay_ = 1;
};

ReadSource Source(TDataModule1 &module);

} // namespace reports::testdb
