#pragma once
// What the working-time overview shows and changes: the drivers with entries, the entries, their day rows and the
// days summed per driver and date with the sums of the list, filtered as the window's controls say; deleting an
// entry and moving it to another entry date.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

class TDataModule1;

namespace fb {
class Database;
class Transaction;
} // namespace fb

namespace reports {

struct OverviewFilter {
    int driverId = -1; // -1: every driver
    int kind = 0;      // "Zanemari", "Ručni unos", "Kartica vozača", "Ručni - skenirano"
    bool entryDates = false;
    QDate entryFrom, entryTo; // both days included
    bool days = true;
    QDate dayFrom, dayTo;
    bool withoutEdgeRests = false; // first/last activity without the rests at the edges of the day
    bool daysNewestFirst = false;
    bool totalsNewestFirst = false;
    bool includeOut = false; // days flagged OUT count in the totals
};

// The select-list columns REG (the plate of the day's lowest-keyed vehicle other than -1) and NREG (how many
// vehicles) of the day row DUNOS: each read from that day's intervals alone.
QString DayVehicleColumns();

// An item of the driver box: "IMEPREZIME||IDVOZAC||OIB||AKTIVNOALL".
QStringList LoadOverviewDrivers(fb::Database &database, fb::Transaction &read, bool activeOnly);

struct OverviewEntry {
    int id = 0, driverId = 0, type = -1, subtype = 0;
    QString driverName;
    QDateTime made;
    double km = 0;
    QDate first, last; // invalid when the entry has no day rows
    bool hasZone = false;
    int zone = 0;
    int nightFrom = 0, nightTo = 0;
};

struct OverviewDayRow {
    QDate date;
    double km = 0;
    int s1 = 0, s2 = 0, s3 = 0, s4 = 0, n1 = 0, n2 = 0, total = 0;
    int m1 = 0, m2 = 0;
    int driverId = 0, type = -1, subtype = 0;
    QDateTime made;
    QString driverName;
    int entryId = 0, dayId = -1;
    QString vehicle;
    int vehicleCount = 0;
    int nightFrom = 0, nightTo = 0;
    bool out = false;
};

struct OverviewTotalRow {
    QDate date;
    double km = 0;
    int s1 = 0, s2 = 0, s3 = 0, s4 = 0, n1 = 0, n2 = 0, total = 0;
    int driverId = 0;
    QString driverName;
    int records = 0;
    int m1 = 0, m2 = 0, m100 = 0, m200 = 0;
};

// The sums box of the totals page.
struct OverviewSums {
    int rows = 0, drivers = 0;
    double km = 0;
    int s1 = 0, s2 = 0, s3 = 0, s4 = 0, n1 = 0, n2 = 0;
};

std::vector<OverviewEntry> LoadOverviewEntries(fb::Database &database, fb::Transaction &read,
                                               const OverviewFilter &filter);
std::vector<OverviewDayRow> LoadOverviewDays(fb::Database &database, fb::Transaction &read,
                                             const OverviewFilter &filter);
// Only for one driver (the window shows a notice for all).
std::vector<OverviewTotalRow> LoadOverviewTotals(fb::Database &database, fb::Transaction &read,
                                                 const OverviewFilter &filter);
OverviewSums SumOverviewTotals(const std::vector<OverviewTotalRow> &rows);

// The status mark of a day: "> 24", "V>10", "V>9", "O<8", "O<9", "O<11", "???" or empty.
QString DayStatusMark(int total, int s3, int s4);
// "dd.mm.yyyy - dd.mm.yyyy", one date when both are the same, "N/A" without days.
QString EntryPeriodText(QDate first, QDate last);
// "*REG (n)" for more than one vehicle.
QString VehicleText(const QString &registration, int count);
// The OUT mark of a totals row for the print: "STD" or "OUT!hh:mm-hh:mm".
QString OutMarkText(int m100, int m200);

// The day rows of an entry for the pick dialog: "IDD|| km   Odmor:.. Spremnost:.. Rad:.. Vožnja:..||day number".
QStringList EntryDayChoices(fb::Database &database, fb::Transaction &read, int entryId);
// The entry's one day row, or 0 without day rows; more tells that it has more than one.
int SingleDayOfEntry(fb::Database &database, fb::Transaction &read, int entryId, bool *more);

struct OverviewChangeResult {
    bool ok = false;
    QString message; // what went wrong, for the user
};

// Deletes the entry with its day rows, intervals, vehicles and (scanned chart sheets) scan record in one
// transaction; nothing is deleted when a step fails.
OverviewChangeResult DeleteOverviewEntry(TDataModule1 &module, int entryId);
// Moves the entry to the new date, keeping its time of day; says so when the entry was changed meanwhile.
OverviewChangeResult ChangeEntryDate(TDataModule1 &module, int entryId, const QDateTime &oldTime, QDate newDate);

} // namespace reports
