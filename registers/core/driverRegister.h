#pragma once
// The employee register (DJELATNICI): the list's query for its filters, one employee loaded and saved, deleting
// one, and the rules the editor applies to what is typed. Each save or delete is one write operation.
#include "registers/core/saveResult.h"

#include <QDate>
#include <QString>

class TDataModule1;

namespace registers {

struct DriverRecord {
    QString name;       // IMEPREZIME: surname first
    QString givenNames; // VIME
    QString surname;    // VPRE
    QString title;      // ZVANJE
    QString jobTitle;   // RADNOMJESTO
    bool driver = true;
    bool active = true; // NULL is read as active
    QString note;
    QString idCard, address, contact;
    QString registryNumber; // MBR as typed; stored as a whole number
    int type = 0;           // 0 none, 1..8 "A".."H"
    QString typeText;
    int employment = -1; // 0 permanent, 1 contract, -1 none
    QDate employedFrom, birthDate;
    QString licence, passport, oib, card;
    bool signsAttestations = false; // POT

    bool operator==(const DriverRecord &) const = default;
};

// Items of the list's filter box, in order.
enum class DriverFilter { DriversOnly = 0, Everyone = 1, NonDrivers = 2, ActiveEmployees = 3, ActiveDrivers = 4 };

// The list's SELECT for the filter and the "Samo aktivni" box, line by line.
QString DriverListSql(DriverFilter filter, bool onlyActive);

// False when the employee is not there.
bool LoadDriver(TDataModule1 &data, int id, DriverRecord &record);
// Inserts (id -1, a new key from GEN_DJELATNICI_ID) or updates the employee and commits; a failure rolls back and
// carries its message.
SaveResult SaveDriver(TDataModule1 &data, int id, const DriverRecord &record);
// The name of another employee (not id) registered with this card number; empty when there is none or no number.
QString CardHolderName(TDataModule1 &data, const QString &card, int id);
// Deletes the employee and his company links in one commit; his records stay.
void DeleteDriver(TDataModule1 &data, int id);

// A job title that names the driver's job ("vozač", "vozačica", with or without the accent, in any case).
bool JobTitleMakesDriver(const QString &jobTitle);
// An employee given a job title that does not name a driver signs attestations.
bool JobTitleSignsAttestations(const QString &jobTitle);

} // namespace registers
