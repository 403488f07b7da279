#pragma once
// Tachograph card download files (".ddd"): reading, the EF index and the decoding of the card's EFs.
//
// Date-times are day numbers (days since 30.12.1899, the time as the fraction, UTC as on the card).
// Lists are field lines whose fields are joined by "||"; numbers inside them are written by
// FormatFieldNumber (up to 15 significant digits, decimal ",") and read back by ReadFieldNumber.
// Every decoder checks its layout against the data it is given: a bad or hostile file never makes
// it read outside the data, and a record cut short counts as absent.
#include "ddd/core/cardDays.h"
#include "ddd/core/nations.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

// Card types, the first data byte of EF Application Identification.
inline constexpr int kNoCardType = -1; // the file holds no such byte; no caller accepts it
inline constexpr int kDriverCardType = 1;
inline constexpr int kWorkshopCardType = 2;
inline constexpr int kControlCardType = 3;
inline constexpr int kCompanyCardType = 4;

// FIDs of the EFs the decoders read, as the index writes them.
inline constexpr const char *kFidApplicationIdentification = "0501";
inline constexpr const char *kFidIdentification = "0520";
inline constexpr const char *kFidCardDownload = "050E";
inline constexpr const char *kFidDrivingLicenceInfo = "0521";
inline constexpr const char *kFidDriverActivityData = "0504";
inline constexpr const char *kFidVehiclesUsed = "0505";
inline constexpr const char *kFidControllerActivityData = "050C";

// A file that cannot be opened or read; what() is a Croatian message naming the file.
class DddFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- Files and the EF index ----

// The whole file. Throws DddFileError when it cannot be opened or read.
QByteArray LoadFileBytes(const QString &fileName);

// The EF name of a FID written as four upper-case hexadecimal digits ("0504"); empty for any other text.
QString EfNameOf(const QString &fid);

// Indexes the records of a download: one line FID||first data byte (1-based)||length||EF name per
// first-generation data record, in file order. Signature records (length 128) are not indexed;
// second-generation records (appendix 2 and 3) are stepped over whole. cardType is set from the
// EF Application Identification data record (the last one wins) and left alone when there is none.
void ScanDddRecords(QByteArrayView bytes, QStringList &index, int &cardType);

// Clears and fills index as ScanDddRecords does; returns the card type, kNoCardType when none. A file
// that starts with a vehicle-unit transfer block (76 and a TREP) is no card: empty index, kNoCardType.
int IndexCardDownload(QStringList &index, QByteArrayView bytes);

// The data of the first indexed record of fid; nothing when the file has none or when the record
// runs past the end of the file (a truncated EF is treated as absent).
std::optional<QByteArray> EfDataOf(const QStringList &index, QByteArrayView bytes, const QString &fid);

// An indexed record whose data run past the end of the file: the file was cut short inside that EF.
struct CutRecord {
    QString fid;
    QString name;
    qint64 start = 0;   // its first data byte, 1-based
    qint64 length = 0;  // as its header declares it
    qint64 present = 0; // data bytes the file still holds
};
// The first such record of the index, or nothing when every indexed record is whole.
std::optional<CutRecord> FindCutRecord(const QStringList &index, qsizetype fileSize);

// ---- Numbers inside field lines ----

// General form, up to 15 significant digits, decimal ","; whole values have no decimal part.
QString FormatFieldNumber(double value);
// Reads a number written by FormatFieldNumber (a "." is accepted too); fallback when it does not read.
double ReadFieldNumber(const QString &text, double fallback = 0);

// ---- Card EFs ----

// A code-paged text of the card (a code-page byte, then the characters): the characters decoded by
// their ISO 8859 part and trimmed of blanks and control characters. Code page 0xFF marks a field with no text.
QString CodePagedText(QByteArrayView field);

// The first four bytes as a TimeReal. False (and dateTime untouched) when there are fewer.
bool ReadTimeReal(QByteArrayView data, double &dateTime);

struct DriverIdentification {
    int nation = 0;
    QString cardNumber;
    double birthDate = 0; // 0 when the card's date is impossible
    double expiry = 0;
    double validFrom = 0;
    double issueDate = 0;
    QString language;
    QString surname;
    QString firstNames;
    QString authority;
};

struct ControlCardIdentification {
    int nation = 0;
    QString cardNumber;
    double birthDate = 0; // a control card has none
    double expiry = 0;
    double validFrom = 0;
    double issueDate = 0;
    QString bodyName;
    QString bodyAddress;
    QString language;
    QString surname;
    QString firstNames;
    QString authority;
};

struct DrivingLicenceInfo {
    QString licenceNumber;
    QString authority;
    int nation = 0;
};

// EF Identification of a driver card (143 bytes). False, with id reset, when the data are shorter.
bool ParseDriverIdentification(QByteArrayView data, DriverIdentification &id);
// EF Identification of a control card (211 bytes). False, with id reset, when the data are shorter.
bool ParseControlCardIdentification(QByteArrayView data, ControlCardIdentification &id);
// EF Driving Licence Info (53 bytes). False, with licence reset, when the data are shorter.
bool ParseDrivingLicenceInfo(QByteArrayView data, DrivingLicenceInfo &licence);

// EF Vehicles Used: clears rows, adds registration||nation||first use||last use||odometer at first
// use||odometer at last use for every used record, in storage order; returns the number of rows.
// A use the card never closed (last use FFFFFFFF) has its last use and its odometer at last use empty;
// an odometer of FFFFFF (not recorded) is empty too.
int ParseVehiclesUsed(QByteArrayView data, QStringList &rows);

// EF Controller Activity Data: clears rows, adds control type||control time||card type||card
// nation||card number||vehicle nation||registration||period begin||period end per used record;
// summary = number of rows||newest-record pointer.
void ParseControllerActivity(QByteArrayView data, QStringList &rows, QString &summary);

// What the activity walk tells beyond its lines.
struct ActivityFindings {
    QStringList duplicateDays; // dates held by more than one day record (the newer record is taken)
    QList<double> useEnds;     // per vehicle row: its last use, or where a use the card never closed
                               // ended; NaN for a row that does not read
    double recordsEnd = 0;     // where the newest day's records end (UTC day number; 0 without days)
};

// EF Driver Activity Data, walked through its cyclic buffer from the oldest to the newest day.
// vehicles are the rows of ParseVehiclesUsed. days gets each day with its distance, its sums and the
// intervals of every time with the card inserted and of every one entered by hand with the card out (crew
// bit set); the time the card was out with the activity unknown is summed but not listed, and not summed
// at all when it begins the day. The vehicle rows serve only to find where each use ended (findings).
// totals are the sums and the distance over all days. firstDay is set by the first day read; lastDay is
// the last day read (1.1.1970 when none). Returns the number of days.
//
// A day is read on the date of its stamp. A change word whose minute lies past the day or before the
// one in front of it is skipped. Two records of one date give one day, from the record with the
// higher presence counter; days are listed in date order. A use the card never closed runs to the
// next use's first use or to the end of the newest day.
//
// The last activity of a day runs to its midnight, also on the newest day, unless downloadMoments are given
// (UTC day numbers the file names as the moment it was downloaded; 0 for none): then the newest day ends
// where the card's records reach, at the latest of those moments that is not before its last change (at most
// its midnight), or at its last change when none is. The time after it was never recorded.
int ParseDriverActivity(QByteArrayView data, double &firstDay, double &lastDay, const QStringList &vehicles,
                        CardTotals &totals, std::vector<CardUtcDay> &days, ActivityFindings *findings = nullptr,
                        const QList<double> *downloadMoments = nullptr);

// ---- Code texts ----

// 8 bytes: serial-month/year-equipment type-manufacturer; empty when fewer bytes are given.
QString ExtendedSerialText(QByteArrayView bytes);
QString ManufacturerName(int code);
QString CalibrationPurposeText(int code);
QString EquipmentTypeText(int code);
QString EventFaultTypeText(int code);
QString EventFaultGroupText(int code);
QString EventRecordPurposeText(int code);
