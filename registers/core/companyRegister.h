#pragma once
// Companies (GRUPE) and their links to drivers (GRVOZACI) and vehicles (GRVOZILO): one company loaded, saved and
// deleted with its links, the link windows' lists, linking and unlinking. Each write is one operation.
#include "registers/core/saveResult.h"

#include <QString>
#include <QStringList>

class TDataModule1;

namespace registers {

struct CompanyRecord {
    QString name, description, address, contact;
    QString registryNumber; // MBR as typed; stored as a whole number
    QString oib, account, foreignAccount, code, phone, fax, mail, postcode, city, accountingPlace, signingPlace,
        country;
    int type = 0; // TTIP: 0 none, 1 carrier, 2 workshop, 3 both
    QString card;

    bool operator==(const CompanyRecord &) const = default;
};

bool LoadCompany(TDataModule1 &data, int id, CompanyRecord &record);
SaveResult SaveCompany(TDataModule1 &data, int id, const CompanyRecord &record);
// The company and every driver and vehicle link of it, in one commit.
void DeleteCompany(TDataModule1 &data, int id);

// What a link window links to its companies.
enum class LinkKind { Drivers, Vehicles };

// "NAZIV||SIFRA||IDGR" by name.
QStringList CompanyItems(TDataModule1 &data);
// Drivers "IMEPREZIME||OIB||IDDJ" by name; vehicles "OZNAKA||MARKAITIP||IDVOZ" by registration.
QStringList LinkableItems(TDataModule1 &data, LinkKind kind);
// The company's links "name||IDGR||key"; the name empty when the record is gone.
QStringList LinkItems(TDataModule1 &data, LinkKind kind, int companyId);
// Links the pair once; false when it was linked already.
bool Link(TDataModule1 &data, LinkKind kind, int companyId, int key);
void Unlink(TDataModule1 &data, LinkKind kind, int companyId, int key);

} // namespace registers
