#pragma once
// Attestations of activities (AKTPOTVRDA): what a new one proposes, loading, saving and deleting one, and the
// names the form prints in both orders.
#include <QDate>
#include <QDateTime>
#include <QString>

class TDataModule1;
namespace settings {
class Values;
}

struct Attestation {
    int fillerId = -1; // the signatory's employee, -1 when typed by hand
    int driverId = -1;
    int model = 0; // 0 official, 1 working
    int kind = -1; // index in AktivnostLista, -1 none chosen
    QString company, street, country, phone, fax, mail;
    QString fillerName, fillerReversed, fillerPosition;
    QString driverName, driverReversed, documents;
    QDate birthDate, employedFrom; // invalid when not known
    QDateTime from;
    QDateTime to; // invalid: the period has no end
    QString place;
    QDate date;
    QString signPlace;
    QDate signDate;
    bool signatureLine = true;
};

// The settings an attestation reads.
struct AttestationOptions {
    bool fillLastSignatory = true, rememberDriver = false, rememberKind = true, rememberPeriod = false;
    bool driverRequired = true, autoPrint = false, unofficialAllowed = false, printMidnight = true;
    bool previewFirst = true;
    int formType = 0; // 0 trilingual, 1 Croatian only, 2 both, 3 the region's form
    int region = 0;   // 0 Croatia, 1 Bosnia and Herzegovina, 2 Slovenia, 3 Serbia, 4 Montenegro
    QString formCountry, printer;
    QString companyName, companyAddress, companyTown, companyPost, companyCountry, phone, fax, mail, signPlace;
};
AttestationOptions AttestationOptionsFrom(const settings::Values &values);

// The text's first word and the rest, both trimmed.
void SplitFirstWord(const QString &text, QString &first, QString &rest);
// The name and the name surname first: from the register's separate name and surname when both are there,
// otherwise the full name turned at its first blank ("A B C" gives "B C A").
void PersonNames(const QString &fullName, const QString &givenName, const QString &surname, QString &name,
                 QString &reversed);

// How the window was opened.
struct AttestationRequest {
    int tag = -1;                   // > 0 the attestation to edit; -1 new, -2 new for a day, -3 new for a period
    int templateId = -1;            // with tag -1: the attestation to copy
    int driverId = -1;              // for -2 and -3
    QDate day;                      // for -2
    QDateTime periodFrom, periodTo; // for -3
};

struct AttestationProposal {
    bool ok = true;
    QString message;
    bool adding = true; // "Dodaj", else "Promijeni"
    Attestation attestation;
    QDate openEndDay; // the "Do" day shown while the period has no end
};

// The fields the window shows when it opens.
AttestationProposal ProposeAttestation(TDataModule1 &data, const AttestationRequest &request,
                                       const AttestationOptions &options, const QDate &today);

// Fills the driver's names, document numbers and dates from the register; false when there is no such employee.
bool LoadAttestationDriver(TDataModule1 &data, int employeeId, Attestation &attestation);
// The document numbers as the register load writes them: identity card, licence, passport.
QString DocumentNumbers(const QString &first, const QString &second, const QString &third);

// A day and a typed time ("8,5", "830", "08:30"); "24:00" is the end of that day. False when the text makes
// no time.
bool PeriodMoment(const QDate &day, const QString &timeText, QDateTime &moment);
// "HH:MM" of a typed time, or the text itself when it makes none.
QString NormalizedTimeText(const QString &timeText);
// "HH:MM" of the minutes between the two moments in either order; "-- : --" without an end.
QString AttestationDuration(const QDateTime &from, const QDateTime &to);

enum class AttestationFocus { None, Kind, Driver, Period };

struct AttestationSaveResult {
    bool ok = false;
    int id = -1;
    QString message;
    AttestationFocus focus = AttestationFocus::None;
};

// Inserts (id <= 0) or updates one attestation in one write; refuses one without a kind, without a required
// driver or ending before it starts. Says driverRecordsChanged after the commit.
AttestationSaveResult SaveAttestation(TDataModule1 &data, int id, const Attestation &attestation,
                                      const AttestationOptions &options);

struct AttestationDeleteResult {
    bool ok = false;
    QString message;
};
AttestationDeleteResult DeleteAttestation(TDataModule1 &data, int id);
