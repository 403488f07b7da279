#pragma once
// The fine definitions (KAZNADEF): the list the definitions window shows, one definition loaded, saved (added or
// changed) and deleted. Fines keep their own copy of a definition, so deleting one leaves them whole.
#include <QString>

class TDataModule1;

namespace inspections {

struct FineDefinitionRecord {
    QString code;        // IDD, a whole number
    QString article;     // SCLAN; CLAN is its number
    QString paragraph;   // STAVAK, a whole number or empty
    QString point;       // TOCKA
    QString link;        // VEZA
    QString law;         // ZAKON
    QString description; // OPISFULL (OPIS and KOPIS its beginning)
    QString amount;      // IZNOS as typed
    QString currency;    // VALUTA
    int liable = 0;      // TKODEF bits; TKO their letters
    bool operator==(const FineDefinitionRecord &) const = default;
};

// The list: ID, IDD, SCLAN, STAVAK, TOCKA, VEZA, TKO, OPISFULL, IZNOS, TKODEF, AKTIVNOALL (0 when marked NE).
QString FineDefinitionListSql();

// False when there is no such definition. Throws fb::Error.
bool LoadFineDefinitionRecord(TDataModule1 &data, int id, FineDefinitionRecord &record);

struct DefinitionSaveResult {
    bool ok = false;
    int id = -1;
    QString message;
};
// Adds (id -1) or changes a definition; refuses a record without a numeric code, an article or a description.
DefinitionSaveResult SaveFineDefinition(TDataModule1 &data, int id, const FineDefinitionRecord &record);
// Deletes a definition; its fines keep their copy.
DefinitionSaveResult DeleteFineDefinition(TDataModule1 &data, int id);

} // namespace inspections
