#pragma once
// One fine of an inspection (IKAZNA): made from a fine definition (its columns copied), its case data, who is
// liable, the amount, payment and appeal; every change of a stored fine first copies the old row into IKAZNA_MOD.
// Each save is one write operation with its audit rows; a failure rolls it all back and says why.
#include <QDate>
#include <QString>
#include <QStringList>

class TDataModule1;

namespace inspections {

// Liable-party bits of KAZNADEF.TKODEF and IKAZNA.ITKO.
enum LiableParty { NaturalPerson = 1, LegalPerson = 2, Driver = 4, ResponsiblePerson = 8, WorkshopManager = 16 };

// A definition as the fine window's group shows it.
struct FineDefinitionView {
    QString code;      // IDD
    QString article;   // FineArticleText of SCLAN, STAVAK, TOCKA
    QString paragraph; // FineParagraphText of STAVAK
    QString point, link;
    QString amount; // FormatAmount of IZNOS
    QString currency;
    QString description; // OPISFULL
    int liable = 0;      // TKODEF
};

// The editable state of a fine, as the window's controls hold it.
struct FineRecord {
    int definitionId = -1;
    int inspectorId = -1; // field 3 of the chosen inspector row, -1 none
    QDate checkDate, infringementDate;
    bool timeOn = false;
    QString timeText;
    QString amount, currency;
    int place = 0;
    QString placeText, registration, note;
    int liable = 0; // LiableParty bits
    QString liableText;
    QString driverRow, workshopRow; // chosen rows "name||id"
    QString responsible;
    QString runningNumber; // as typed
    QString infringementSummary, penaltySummary;
    int paid = 0, appeal = 0;
};

// One line of the editable state; two differing lines mean a change.
QString BuildSnapshot(const FineRecord &fine);

// The currency of a new fine by the regional variant of the settings: HRK, KM, EUR, RSD, EUR; else none.
QString RegionalCurrency(int region);

// False when there is no such definition. Throws fb::Error.
bool LoadFineDefinition(TDataModule1 &data, int definitionId, FineDefinitionView &view);

struct StoredFine {
    int inspectionId = -1;
    FineDefinitionView definition; // the fine's own copy
    FineRecord record;
    QString driverText, workshopText; // SVOZAC, SRADIONICA as stored
    int driverId = -1;                // IDVOZAC
};
// False when there is no such fine. Throws fb::Error.
bool LoadFine(TDataModule1 &data, int fineId, StoredFine &fine);

// The inspection's drivers not removed, "surname first name||driver id". Throws fb::Error.
QStringList InspectionDriverRows(TDataModule1 &data, int inspectionId);

struct FineSaveResult {
    bool ok = false;
    bool written = false; // false for a save without changes
    int id = -1;
    QString message; // why not, or "Nije bilo nikakvih promjena u zapisu!"
};

// A new fine of the inspection from fine.definitionId; refused when the definition is not there.
FineSaveResult InsertFine(TDataModule1 &data, int inspectionId, const FineRecord &fine);
// A stored fine: history copy, the definition's columns again when the definition changed since loading
// (loadedDefinitionId), the case data, audit rows. Nothing is written when the snapshot is unchanged.
FineSaveResult UpdateFine(TDataModule1 &data, int fineId, int inspectionId, int loadedDefinitionId,
                          const FineRecord &fine, const QString &loadedSnapshot);

} // namespace inspections
