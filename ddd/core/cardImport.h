#pragma once
// A driver-card download on its way into the database: what the import window loads and shows, and what
// the store writes. The window keeps one of these; tests and benchmarks drive the same steps without it.
//
// Lists are field lines ("a||b||c"); date-times are day numbers written by FormatFieldNumber.
//   DayLines     UTC day headers "0"||day||km||rest||availability||other work||driving and interval lines
//                "1"||activity||from||to||slot||crew||card||start||end, as the decoder gives them.
//   LocalDays    local day headers "0"||day||km||rest||availability||other work||driving||night work||
//                night total||night driving||night other work||zone, each followed by its local interval
//                lines "1"||activity||from||to||slot||crew||card||start||end||registration||zone.
#include <QString>
#include <QStringList>
#include <QList>

// The settings the import reads (the settings window's controls).
struct CardImportOptions
{
    int zone = -200;                 // hours from UTC of the chosen time-zone entry; -200 when none is chosen
    int nightFrom = 0;               // night-work window, minutes of the day
    int nightTo = 300;
    bool linkVehicles = true;        // VoziloConnect: tie each interval to its vehicle
    bool fromLastStored = true;      // OdZadnjeg: ignore days before the last stored card day
    bool replaceLastDay = false;     // AutoZadnji: replace a differing last stored day without asking
    bool keepOriginals = false;      // SnimiOriginal: copies into ORGDUNOS/ORGSATIUNOS
    bool moveFile = true;            // MoveFile: move the file into "Obradeno" after a store
    QString folder;                  // DDDFolder: where the file dialog starts
    int busyWaitMs = 30000;          // not a setting: how long a store waits for another program's store
};

struct CardImport
{
    QString FileName;
    QByteArray FileBytes;
    int DriverId = -1;
    QStringList DriverCandidates; // IDDJ||IMEPREZIME||DATROD||KARTICA||score

    int CardNation = 0;
    QString CardNumber, CardAuthority;
    double CardIssueDate = 0, CardValidFrom = 0, CardExpiry = 0;
    QString Surname, FirstNames;
    double BirthDate = 0;
    QString Language;
    double LastDownload = 0;
    QString LicenceNumber = QStringLiteral("N/A"), LicenceAuthority;
    int LicenceNation = -1;
    double FirstActivityDay = 0, LastActivityDay = 0;
    QString Totals;               // rest||availability||other work||driving||km of all days
    int DayCount = 0;

    QStringList Info;             // label||value lines of the summary list
    QStringList UtcDays;          // the UTC days as the decoder lists them
    QStringList DayLines;
    QStringList VehiclesUsed;     // registration||nation||first use||last use||km at first||km at last (UTC);
                                  // a use the card never closed has the last use and the km at last empty
    QList<double> VehicleUseEnds; // per row of VehiclesUsed: where the use ended (UTC), also for an open one
    QStringList DuplicateDays;    // dates the card holds twice (the newer record is taken)
    QStringList LocalVehicles;    // the same with first and last use in local time
    QStringList Registrations;    // distinct trimmed registrations; the store makes them registration||IDVOZ
    QStringList KnownVehicles;    // OZNAKA||IDVOZ of every vehicle
    QStringList LocalDays;
    QList<int> LocalDayList;      // the local days, in order (the local day list of the window)
    qint64 LocalDaysMs = 0;       // how long building the local days took

    int Zone = -200;
    int NightFrom = 0, NightTo = 300;

    // Forgets the loaded file (as the window does when it is shown again).
    void clear();
};

// Loading (cardLoading.cpp). Reads and decodes fileName into import, builds the local days and loads the
// match lists. Messages go through the prompts seam. False when the file cannot be used (missing, not a
// driver card, cut short inside an EF, no identification); import then holds what was read up to that
// point, and never any day of a file that was cut.
bool LoadCardFile(CardImport &import, const QString &fileName, const CardImportOptions &options);

// Local days (localDays.cpp). Rebuilds LocalDays, LocalDayList, LocalVehicles and Registrations from
// DayLines and VehiclesUsed with import.Zone and the night window. Shows "Pogrešno definirana vremenska
// zona!" and changes nothing when the zone is outside -12..13. Each interval is tied to the first vehicle use
// whose window holds it (on any day; an open use up to where it ended); one that no use holds, one with the
// card out, or every one when linkVehicles is off, gets the registration "N/A". Returns the milliseconds taken.
//
// Each line keeps the offset in force while it ran (its zone field). When summer time ends the local
// clock repeats an hour: the lines of both offsets are kept, so nothing recorded is lost and that day's
// sums hold the hour that really passed twice. Within the repeated hour the lines of both offsets are
// cut at each other's changes, so a reader that walks a day's lines in minute order meets overlapping
// lines there, never a false gap; a reader that needs a 24-hour day keeps one offset's lines there. When
// summer time begins the local clock skips an hour and that day holds 23.
qint64 BuildLocalDays(CardImport &import, bool linkVehicles);

// Match lists (driverMatch.cpp).
// How well a registered employee matches the card: one point each for the name (either order, folded),
// the birth date and the first 14 characters of the card number (folded). A missing birth date never
// matches.
int DriverMatchScore(const QString &storedName, double storedBirthDate, const QString &storedCard,
                     const QString &surname, const QString &firstNames, double birthDate, const QString &cardNumber);
// A text of the card as the database keeps it (Windows-1250): Cyrillic transliterated into Latin letters (the
// scientific transliteration, Serbian and Macedonian letters as in their Latin alphabets), Greek as ELOT 743
// transcribes it, other letters the code page lacks as their base letter. Never "?" for a letter.
QString StoredCardText(const QString &cardText);
// DriverCandidates (rows scoring 2 or 3) and KnownVehicles, read through the data module; commits.
void LoadMatchLists(CardImport &import);

namespace settings {
class Values;
}

// The import's options from the settings values (those of the settings window, or the file's).
CardImportOptions CardImportOptionsFrom(const settings::Values &values);
