#pragma once
// The records of an office: drivers (their names split as the program keeps them) with a card entry a month (its days
// of that month, six intervals a day, each driver in a vehicle of his own), stored month after month for every driver
// as the downloads come in.
class TDataModule1;

namespace office {

// The year the records fill; a leap year, 366 days.
constexpr int kYear = 2016;

struct Shape {
    int drivers = 1; // drivers firstDriver..firstDriver+drivers-1, driver n in vehicle n
    int firstMonth = 1, lastMonth = 12;
    int firstDriver = 1; // a later one stores those drivers alone, as they are in a larger office
    int lastDriver() const { return firstDriver + drivers - 1; }
};

// Stores the shape's records into an empty database, in one transaction.
void StoreRecords(TDataModule1 &data, const Shape &shape);

} // namespace office
