#pragma once
// One-off checks and repairs of stored records ("Fix-prozor"). Each repair is one write operation: it
// commits whole or leaves nothing done, except the vehicle repair, which commits in batches of 800 and
// on a failure keeps the batches committed before it. Each returns the lines its page lists. A repair that adds,
// removes or re-keys indexed rows (impossible intervals, vehicle ids, fine definitions) then computes the index
// statistics again (indexStatistics.h).
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TDataModule1;

namespace repair {

// Called after each step: steps done, steps in all.
using Progress = std::function<void(int done, int total)>;

// ---- Vehicles of card-import intervals ----

struct WrongInterval {
    int vehicleId = -1; // -1 when the interval has none
    QDateTime start;
    QDateTime end;
    QString registration;
    int dayId = 0;
    QString driverName;
    int driverId = 0;
    QString useRegistration;
    int useVehicleId = -1; // -1 when the use names no vehicle id
};

struct VehicleCheck {
    int pairs = 0;
    QList<WrongInterval> wrong;
    int impossible = 0; // intervals that start in no recorded use of their vehicle
    QStringList summary;
};

// An interval start inside a vehicle use's window (its start and end with the minutes set to 0).
bool StartsInUse(const QDateTime &start, const QDateTime &useFrom, const QDateTime &useTo);

struct UseWindow {
    QDateTime from, to;
};
// The use an interval belongs to, -1 for none: the first use that holds the whole interval, else the first
// whose exact times hold its start; the hour-rounded window decides only where no use holds it, since the
// rounding reaches back into the use before.
int MatchingUse(const QDateTime &start, const QDateTime &end, const QList<UseWindow> &uses);

VehicleCheck CheckIntervalVehicles(TDataModule1 &module, const Progress &progress = {});

// "driver dd.mm.yyyy HH:MM  old => new"
QString ChangeLine(const WrongInterval &interval);
// The intervals the repair changes: both vehicle ids known and different. Only these count as wrong: an
// interval kept without a vehicle (card out of the unit) has nothing to change.
bool WillChange(const WrongInterval &interval);

struct VehicleRepair {
    int updated = 0; // intervals given their use's vehicle, all committed
    bool failed = false;
    QStringList details; // one line per updated interval
    QStringList summary;
};
// Commits after the first interval, after every 800th and at the end.
VehicleRepair RepairIntervalVehicles(TDataModule1 &module, const QList<WrongInterval> &wrong,
                                     const Progress &progress = {});

// ---- Impossible intervals ----

struct RepairReport {
    bool failed = false;
    QStringList lines;
    QString message; // the error of a failed repair
};

// Removes zero-length intervals that claim a length, moves starts at 1440 back to 0, and recomputes the
// sums and first and last minutes of every day concerned.
RepairReport RepairImpossibleIntervals(TDataModule1 &module);

// ---- Night sums ----

struct NightOptions {
    bool save = false;
    bool datesOnly = false;
    QDate from, to;
    bool entryWindow = true; // each day's own night window ("Prema unosu"); else nightFrom..nightTo
    int nightFrom = 0;
    int nightTo = 300;
};
RepairReport RecalcNightSums(TDataModule1 &module, const NightOptions &options, const Progress &progress = {});

// ---- Vehicle ids ----

struct VehicleIdUse {
    int intervals = 0;
    int days = 0;
    int uses = 0;
    QStringList missing; // IDV||REG of uses whose vehicle is not registered
    QStringList choices; // OZNAKA [IDVOZ]||IDVOZ||MARKAITIP of every other vehicle
};
VehicleIdUse CheckVehicleId(TDataModule1 &module, int oldId);
RepairReport ReplaceVehicleId(TDataModule1 &module, int oldId, int newId, bool alsoUses);

// ---- Vehicles of manual entries ----

struct ManualVehicleRow {
    int dayVehicle = 0;
    QDateTime start, end;
    int dayId = 0;
    int driverId = 0;
};
QList<ManualVehicleRow> FindManualEntryVehicles(TDataModule1 &module);
RepairReport RepairManualEntryVehicles(TDataModule1 &module, const QList<ManualVehicleRow> &rows,
                                       const Progress &progress = {});

// ---- First and last minutes of every day ----

// A column whose stored value is not the one the day's intervals give (no value: NULL).
struct AggregateChange {
    QString column;
    std::optional<int> stored;
    std::optional<int> computed;
};

struct StaleDay {
    int dayId = 0;
    QDate date;
    QString driverName;
    bool cardImport = false; // judged and recomputed on M1 to M20 only, as the card import writes them
    QList<AggregateChange> changes;
};

struct AggregateCheck {
    QList<StaleDay> days;
    QStringList summary;
};

// The days whose first and last minutes are missing or disagree with their intervals, by the store's own
// computation: M1 to M200, card-import days M1 to M20.
AggregateCheck CheckDayAggregates(TDataModule1 &module);
// "driver dd.mm.yyyy  M1 prazno => 360, M2 600 => 1080"
QString AggregateChangeLine(const StaleDay &day);

struct AggregateRepair {
    int updated = 0;
    bool failed = false;
    QString message;
    QStringList summary;
};
// Recomputes the days' first and last minutes in one transaction: all of them or none.
AggregateRepair RepairDayAggregates(TDataModule1 &module, const QList<StaleDay> &days);

// ---- Predefined fine definitions ----

// The 65 predefined lines: number, article, paragraph, point, parties, reference, description, amount,
// separated by tabs.
QStringList PredefinedFineDefinitions();
// Inserts the definitions of the lines (DEF = 1), after deleting the earlier predefined ones when asked.
RepairReport FillFineDefinitions(TDataModule1 &module, const QStringList &lines, bool deleteEarlier);

} // namespace repair
