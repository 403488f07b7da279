#pragma once
// The vehicle register (VOZILO): the kinds, the list's query for its filters and its counters, one vehicle loaded
// and saved, deleting one. Each save or delete is one write operation.
#include "registers/core/saveResult.h"

#include <QString>
#include <QStringList>

class TDataModule1;

namespace registers {

// The kinds as items "name||code", in the editor's order.
const QStringList &VehicleKindItems();
// The list filter's items "name||code" and the last "Sva vozila".
const QStringList &VehicleFilterItems();
// The kind's name; empty for a code not in the table.
QString VehicleKindName(int code);

struct VehicleRecord {
    QString make;                     // MARKAITIP
    QString registration;             // OZNAKA
    QString mass, payload, totalMass; // as typed; stored with ParseDecimal
    int kind = -1;
    QString note, garageNumber, chassisNumber;
    QString seats, productionYear, registrationYear; // as typed
    bool active = true;                              // NULL is read as active
    int countryId = -1;                              // DEFSTATE.ID; -1 none (NULL)

    bool operator==(const VehicleRecord &) const = default;
};

// filterItem: index into VehicleFilterItems(); the last item lists every vehicle.
QString VehicleListSql(int filterItem, bool onlyActive, bool withCounts);

struct VehicleCounts {
    int registered = 0, active = 0;
};
VehicleCounts CountVehicles(TDataModule1 &data);

bool LoadVehicle(TDataModule1 &data, int id, VehicleRecord &record);
// Inserts (id -1) or updates; an edit whose record equals what the editor showed writes nothing.
SaveResult SaveVehicle(TDataModule1 &data, int id, const VehicleRecord &record, const VehicleRecord *shown = nullptr);
// Deletes the vehicle and its company links in one commit; its day rows and intervals stay.
void DeleteVehicle(TDataModule1 &data, int id);

} // namespace registers
