#pragma once
// The VIRKO file of a driver's analog-chart activities: what is collected for a period, the XML text, the file
// name, writing the file with its VIRKOGEN row, the list of files written, marking one as sent, and the
// proposed period.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class TDataModule1;

namespace registers {

// The outside system's addresses: its analogue-chart import page and the page on transferring files.
inline constexpr const char *VirkoImportUrl = "https://virko.mup.hr/import-card-analogue";
inline constexpr const char *VirkoInstructionsUrl = "https://virko.mup.hr/upute";

// The first day a VIRKO period may start.
QDate VirkoEarliestDay();

struct VirkoHolder {
    int driverId = -1;
    QString name;                     // IMEPREZIME, for the file name
    QString oib, givenNames, surname; // the sheet holder
    QString companyName, companyOib;
};

struct VirkoVehicleDay {
    QString day; // "YYYY-MM-DD"
    QString placeStart, placeEnd, registration, nation;
    qint64 odometerBegin = 0, odometerEnd = 0, distance = 0;
};

struct VirkoActivity {
    QString day, time, activity, status; // "YYYY-MM-DD", "HH:MM", "Driving"..., "Single"/"Crew"
};

struct VirkoData {
    QList<VirkoVehicleDay> vehicles;
    QList<VirkoActivity> activities;
    QDateTime firstActivity, lastActivity; // earliest and latest interval start
};

// Day rows and intervals of the driver's analog and manual entries in the period, both ends included, without
// those out of scope. countries: the country list rows (ID||NAZIV||NAME||CCODE||...). Throws fb::Error.
VirkoData CollectVirkoData(TDataModule1 &data, int driverId, QDate first, QDate last, const QStringList &countries);

// The activity name of TAKT and the driving status of SCP.
QString VirkoActivityName(int takt);
QString VirkoDrivingStatus(int scp);

// "DRAVEX_<now>_<first>--<last>_<name folded>.xml"; path separators in the name become "_".
QString VirkoFileName(const QDateTime &now, QDate first, QDate last, const QString &driverName);

// The whole file: UTF-8 without a byte-order mark, CR LF line ends, a tab per depth, values XML-escaped.
QByteArray VirkoXml(const VirkoHolder &holder, const VirkoData &data, const QString &fileName);

struct VirkoExportResult {
    bool written = false;
    QString filePath;
    QString message; // shown to the user when not empty
};

// Collects the period (swapped when backwards), writes the file into folder through a temporary file renamed
// at the end, and adds its VIRKOGEN row in the same write operation: a failed write leaves no row and no file,
// a failed insert leaves no file.
VirkoExportResult ExportVirko(TDataModule1 &data, const VirkoHolder &holder, QDate first, QDate last,
                              const QStringList &countries, const QString &folder, const QDateTime &now);

struct VirkoFile {
    int id = -1; // IDG
    QDate from, to;
    QDateTime made, sentAt, firstActivity, lastActivity;
    int kind = 0;
    QString fileName;
    bool sent = false;
};

// The driver's VIRKOGEN rows in the order the database gives them.
QList<VirkoFile> LoadVirkoFiles(TDataModule1 &data, int driverId);
QString VirkoPeriodText(const VirkoFile &file);
QString VirkoPeriodHint(const VirkoFile &file);
QString VirkoSentHint(const VirkoFile &file);

// Marks the row as sent now (or renews the time of a row already sent) and commits.
void MarkVirkoSent(TDataModule1 &data, int id, bool alreadySent);

// The proposed period. from and to are the driver's first and last analog day (invalid when none); lastExported
// the latest DDO of his files (invalid when none). Starts after the last exported day, never before
// VirkoEarliestDay(); ends at the last analog day, or today when the start is not before it.
struct VirkoPeriod {
    QDate from, to;
};
VirkoPeriod ProposeVirkoPeriod(QDate firstAnalog, QDate lastAnalog, QDate lastExported, QDate today);
QDate LatestExportedDay(const QList<VirkoFile> &files);

} // namespace registers
