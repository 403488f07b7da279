#pragma once
// Manual day entries (UNOS of kind 0): one day loaded for the editor, saved with its intervals, day sums, first and
// last minutes and audit row in one write operation, and the entries a driver already has on a date.
#include "dayrecords/core/activityGrid.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class TDataModule1;

struct ManualDay {
    int entryId = -1; // UNOS.IDUNOS; -1 a new entry
    int dayId = -1;   // DUNOS.IDD; -1 a new day
    int driverId = -1, vehicleId = -1;
    QDate date;
    QString startKm, endKm, distance; // as typed
    QString note;
    bool out = false;
    int placeIn = -1, placeOut = -1;     // DEFPLACE.ID; -1 none
    QString placeInText, placeOutText;   // "name||country", stored cut to 60 characters
    bool crew = false, coDriver = false; // SCP bits of every interval
    int nightFrom = 0, nightTo = 0;      // the night window the sums use
    QList<ActivityRow> rows;

    // Read by the loader only.
    bool chartSheet = false; // UNOS.TIP 0, PODTIP 1
    QDateTime entered;       // UNOS.DV
    int entryNightFrom = 0, entryNightTo = 0, dayNightFrom = 0, dayNightTo = 0;
};

// A stored odometer reading as the entry windows show it: blank when unknown (none or 0), else "122450,00".
QString OdometerReadingText(const QString &stored);

// Loads the day dayId of the entry (dayId -1: the entry's first day). False when there is none.
bool LoadManualDay(TDataModule1 &data, int entryId, int dayId, ManualDay &day);

struct ManualSaveResult {
    bool ok = false;
    int entryId = -1, dayId = -1;
    QString message;
};

// Checks the grid, then writes the entry, its audit row, the day row and its intervals and the day's first and
// last minutes in one transaction; nothing is written when anything fails. Says driverRecordsChanged after commit.
ManualSaveResult SaveManualDay(TDataModule1 &data, const ManualDay &day, int logonUserId);

// An entry the driver already has on a date.
struct ExistingEntry {
    int entryId = -1, dayId = -1;
    int type = 0, subtype = 0;
    QString caption; // "hh:mm vožnje, km km"
};
QList<ExistingEntry> ExistingEntriesOn(TDataModule1 &data, int driverId, QDate date);

// Driver ("name||id") and vehicle ("registration||id") rows of the combos; a new entry lists only active ones
// (a NULL active flag is active).
QStringList DriverRows(TDataModule1 &data, bool onlyActive);
QStringList VehicleRows(TDataModule1 &data, bool onlyActive);
