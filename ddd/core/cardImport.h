#pragma once
// A driver-card download on its way into the database: what the import window loads and shows, and what
// the store writes. The window keeps one of these; tests and benchmarks drive the same steps without it.
//
// Date-times are day numbers; vehicle rows are field lines written by FormatFieldNumber.
#include "ddd/core/cardDays.h"

#include <QList>
#include <QString>
#include <QStringList>

// The settings the import reads (the settings window's controls).
struct CardImportOptions {
    int zone = -200;   // hours from UTC of the chosen time-zone entry; -200 when none is chosen
    int nightFrom = 0; // night-work window, minutes of the day
    int nightTo = 300;
    bool linkVehicles = true;    // VoziloConnect: tie each interval to its vehicle
    bool fromLastStored = true;  // OdZadnjeg: ignore days before the last stored card day
    bool replaceLastDay = false; // AutoZadnji: replace a differing last stored day without asking
    bool keepOriginals = false;  // SnimiOriginal: copies into ORGDUNOS/ORGSATIUNOS
    bool moveFile = true;        // MoveFile: move the file into "Obradeno" after a store
    QString folder;              // DDDFolder: where the file dialog starts
    int busyWaitMs = 30000;      // not a setting: how long a store waits for another program's store
};

// A message of the import for the window to show.
struct CardMessage {
    QString text;
    bool error = false; // shown as an error, else as a notice
};

class TDataModule1;

struct CardImport {
    QString FileName;
    QByteArray FileBytes;
    int DriverId = -1;
    QStringList DriverCandidates; // IDDJ||IMEPREZIME||DATROD||KARTICA||score
    QStringList CardOwners;       // IDDJ||IMEPREZIME||DATROD||KARTICA of employees who hold the card's number but
                                  // are no candidate

    int CardNation = 0;
    QString CardNumber, CardAuthority;
    double CardIssueDate = 0, CardValidFrom = 0, CardExpiry = 0;
    QString Surname, FirstNames;
    double BirthDate = 0;
    QString Language;
    double LastDownload = 0;
    double NamedDownload = 0;                // UTC: the download moment kartiva's file name gives (0 for another name)
    double RecordsEnd = 0;                   // UTC: where the card's records end (the newest day ends there)
    QString LicenceNumber, LicenceAuthority; // empty when the card holds no licence
    int LicenceNation = -1;
    double FirstActivityDay = 0, LastActivityDay = 0;
    CardTotals Totals; // over all days
    int DayCount = 0;

    QStringList Info;             // label||value lines of the summary list
    std::vector<CardUtcDay> Days; // the UTC days as the decoder gives them
    QStringList VehiclesUsed;     // registration||nation||first use||last use||km at first||km at last (UTC);
                                  // a use the card never closed has the last use and the km at last empty
    QList<double> VehicleUseEnds; // per row of VehiclesUsed: where the use ended (UTC), also for an open one
    QStringList DuplicateDays;    // dates the card holds twice (the newer record is taken)
    QStringList LocalVehicles;    // the same with first and last use in local time
    QStringList Registrations;    // distinct trimmed registrations; the store makes them registration||IDVOZ
    QStringList KnownVehicles;    // OZNAKA||IDVOZ of every vehicle
    std::vector<LocalDay> LocalDays;
    QList<int> LocalDayList;     // the local days' dates, in order (the local day list of the window)
    qint64 LocalDaysMs = 0;      // how long building the local days took
    QList<CardMessage> Messages; // what loading and building the local days have to say, in order

    int Zone = -200;
    int NightFrom = 0, NightTo = 300;

    // Forgets the loaded file (as the window does when it is shown again).
    void clear();
};

// Loading (cardLoading.cpp). Reads and decodes fileName into import and builds the local days. Its messages
// (why the file cannot be used, a wrong time zone) are in import.Messages. False when the file cannot be used
// (missing, not a driver card, cut short inside an EF, no identification); import then holds what was read up
// to that point, and never any day of a file that was cut.
bool LoadCardFile(CardImport &import, const QString &fileName, const CardImportOptions &options);

// Local days (localDays.cpp). Rebuilds LocalDays, LocalDayList, LocalVehicles and Registrations from
// Days and VehiclesUsed with import.Zone and the night window. Adds "Pogrešno definirana vremenska
// zona!" to import.Messages and changes nothing when the zone is outside -12..13. Each interval is tied to the first
// vehicle use whose window holds it (on any day; an open use up to where it ended); one that no use holds, one with the
// card out, or every one when linkVehicles is off, gets the registration "N/A". Returns the milliseconds taken.
//
// Each interval keeps the offset in force while it ran (its zone). When summer time ends the local
// clock repeats an hour: the intervals of both offsets are kept, so nothing recorded is lost and that day's
// sums hold the hour that really passed twice. Within the repeated hour the intervals of both offsets are
// cut at each other's changes, so a reader that walks a day's intervals in minute order meets overlapping
// ones there, never a false gap; a reader that needs a 24-hour day keeps one offset's intervals there. When
// summer time begins the local clock skips an hour and that day holds 23.
qint64 BuildLocalDays(CardImport &import, bool linkVehicles);

// Match lists (driverMatch.cpp).
// How well a registered employee matches the card: one point each for the name (either order, folded),
// the birth date and the first 14 characters of the card number (folded). A missing birth date never
// matches.
int DriverMatchScore(const QString &storedName, double storedBirthDate, const QString &storedCard,
                     const QString &surname, const QString &firstNames, double birthDate, const QString &cardNumber);
// DriverMatchScore with the card's side folded once, for scoring every registered employee in turn.
class DriverMatcher {
public:
    DriverMatcher(const QString &surname, const QString &firstNames, double birthDate, const QString &cardNumber);
    int score(const QString &storedName, double storedBirthDate, const QString &storedCard) const;
    // The first 14 characters of the card numbers, folded, are the same.
    bool sameCard(const QString &storedCard) const;

private:
    QString nameKey_, reversedNameKey_, cardKey_;
    double birthDate_;
};
// A text of the card as the database keeps it (Windows-1250): Cyrillic transliterated into Latin letters (the
// scientific transliteration, Serbian and Macedonian letters as in their Latin alphabets), Greek as ELOT 743
// transcribes it, other letters the code page lacks as their base letter. Never "?" for a letter.
QString StoredCardText(const QString &cardText);
// DriverCandidates (rows scoring 2 or 3), CardOwners and KnownVehicles, read through the data module; commits.
void LoadMatchLists(TDataModule1 &database, CardImport &import);

namespace settings {
class Values;
}

// The import's options from the settings values (those of the settings window, or the file's).
CardImportOptions CardImportOptionsFrom(const settings::Values &values);
