#pragma once
// Fleet records (VEVID): services, insurance policies, registrations and other periodic checks of a vehicle, one
// row each, told apart by TIP. One record loaded, saved with its running number, deleted; the kinds' texts.
#include "registers/core/saveResult.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class TDataModule1;

namespace registers {

enum FleetKind { ServiceKind = 0, InsuranceKind = 1, RegistrationKind = 2, OtherItemKind = 100 };

// Sub-kind texts by PODTIP index.
const QStringList &InsuranceKindItems();
const QStringList &RegistrationKindItems();
// The text of an insurance or registration sub-kind; "" for an index outside the list.
QString FleetSubKindText(int kind, int subKind);
// Other items' built-in kinds, "name||months".
const QStringList &BuiltInOtherItemKinds();

// A date moved by whole months; a day the target month lacks becomes its last day (31.01. + 1 = 28./29.02.).
QDate AddMonths(QDate date, int months);

struct FleetRecord {
    int kind = ServiceKind;
    int subKind = -1;    // PODTIP; -1 for a service (NULL)
    QDate date;          // DATUM
    QDateTime validFrom; // DOD: the date with the time of day or midnight
    QDate nextDate;      // DDO; invalid stores NULL
    double km = 0;       // STANJEKM
    double nextKm = 0;   // STANJEKM2; 0 stores NULL
    double amount = 0, vat = 0, hours = 0;
    QString invoice, company, contact, employee, note, shortNote;
    int vehicleId = -1; // VOZILO.IDVOZ; -1 none
    QString vehicleMake, vehicleRegistration;
    int runningNumber = 0;  // RBR as loaded
    bool nextKmNull = true; // as loaded

    bool operator==(const FleetRecord &) const = default;
};

bool LoadFleetRecord(TDataModule1 &data, int id, FleetRecord &record);
// Inserts (id -1, numbered by the rows of its kind dated before it) or updates keeping the loaded number.
// Texts are cut to their columns. Says so on the change notifier after the commit.
SaveResult SaveFleetRecord(TDataModule1 &data, int id, const FleetRecord &record);
void DeleteFleetRecord(TDataModule1 &data, int id);

// The companies already named in records of the kind, for the editor's suggestions.
QStringList FleetCompanies(TDataModule1 &data, int kind);
// The other items' kinds: the built-in ones, then every stored name and duration not among them.
QStringList OtherItemKinds(TDataModule1 &data);

} // namespace registers
