#pragma once
// Databases shaped like an office's: drivers with a card entry a month (its days of that month, six intervals a
// day, each driver in a vehicle of his own), stored month after month for every driver as the downloads come in,
// then opened and upgraded as the program starts them (index statistics current).
#include "tests/support/tempDatabase.h"

#include <QDate>

#include <memory>

namespace office {

// The year the records fill; a leap year, 366 days.
constexpr int kYear = 2016;

struct Shape {
    int drivers = 1; // drivers 1..drivers, driver n in vehicle n
    int firstMonth = 1, lastMonth = 12;
};

// A database of that shape in a temporary folder. A large shape is built once and kept as a file in the build
// folder (the upgrade brings a kept file up to the program's schema and keeps it again when it changed it).
std::unique_ptr<TempDatabase> Open(const Shape &shape);

} // namespace office
