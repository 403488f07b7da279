#pragma once
// Countries (DEFSTATE) and places (DEFPLACE): the editor's country entries, coordinates, saving a record and
// marking one deleted. Saves run on the data module's shared statement inside its write transaction and commit;
// a failure rolls everything back and the error goes on to the caller.
#include <QString>
#include <QStringList>

class TDataModule1;

namespace reference {

enum class Table { Country = 0, Place = 1 };
QString TableName(Table table);

// The place editor's entry of a country row of CountryList (ID||NAZIV||NAME||CCODE||TAHOCCID||AKT||DEL):
// NAZIV "|" CCODE "||" ID.
QString CountryEntry(const QString &countryRow);

// An entry taken apart: the id is what follows the last "||", so a country without a code keeps its id.
struct CountryChoice {
    QString nameAndCode; // "Hrvatska|HR"
    QString code;        // the part after "|"
    int id = -1;         // -1 when it is not an integer
};
CountryChoice ParseCountryEntry(const QString &entry);

// A latitude or longitude typed with "," or "." as its one decimal separator and an optional sign; false when
// the text is no number. An empty text is 0.
bool ParseCoordinate(const QString &text, double &value);
// GLATLONG: both values as the program writes numbers, joined by ",".
QString LatLongText(double latitude, double longitude);

struct CountryRecord {
    QString name, internationalName, code, tahoId;
    bool active = true;
};
struct PlaceRecord {
    QString name;
    QString countryEntry; // the chosen entry of the country box
    QString postalCode;
    double latitude = 0, longitude = 0;
    bool active = true;
};

// Inserts (id -1) or updates the country; commits.
void SaveCountry(TDataModule1 &data, int id, const CountryRecord &record);
// Inserts (id -1, a new id from DEFPLACE_ID_GEN) or updates the place; commits. Returns the new id, or id.
int SavePlace(TDataModule1 &data, int id, const PlaceRecord &record);

// Loaded for editing; false when the row does not exist.
bool LoadCountry(TDataModule1 &data, int id, CountryRecord &record);
// countryId gets CCID; latitude and longitude texts as the database gives them ("45,815").
bool LoadPlace(TDataModule1 &data, int id, PlaceRecord &record, int &countryId, QString &latitudeText,
               QString &longitudeText);

// Marks the row deleted (DEL=1) and writes its "D-DATA" audit row in the same commit.
void MarkDeleted(TDataModule1 &data, Table table, int id);

// The place list's filter: whether text occurs in name " " postal code " " country (its name and code), compared
// as the search compares (regardless of case and of the hooks of č, ć, š, ž).
bool PlaceMatchesFilter(const QString &placeRow, const QString &text);
// The place's country as the user reads it: its name, without the "|" and code it is stored with.
QString PlaceCountryName(const QString &placeRow);

} // namespace reference
