#pragma once
// A digitized chart sheet stored as a driver's entry: one or two day rows with their intervals, their sums and
// first/last minutes, the scan record and the audit rows, all in one write operation; or only the scan record
// when the sheet is skipped. Also the driver and vehicle lists of the chart window and the driver guessed from
// the scan's file name.
#include "dayrecords/core/activityGrid.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TDataModule1;

// Where the chart came from: the page it was cut from and the classification thresholds it was read with.
struct ChartScanRecord {
    QString scanFileName; // full path of the scanned page
    int pageWidth = 0, pageHeight = 0;
    int chartNo = 1;                                              // the chart's number on its page
    int discLeft = 0, discTop = 0, discRight = 0, discBottom = 0; // on the page, in pixels
    int threshold1 = 140, threshold2 = 200;
};

// One day of the sheet as its grid holds it.
struct ChartDay {
    QList<ActivityRow> rows;
    QList<bool> trailingRest; // rows marked as rest after the last activity ("tmpNe"), by row
    bool out = false;         // "OUT": outside the rules
};

// The missing items of a sheet (DUNOS.SPEC bits).
enum ChartSheetGap {
    GapDriver = 1,
    GapVehicle = 2,
    GapDate = 4,
    GapStartKm = 8,
    GapEndKm = 16,
    GapPlaceIn = 32,
    GapPlaceOut = 64
};

struct ChartSheet {
    int driverId = -1, vehicleId = -1;
    QDate date;
    QString startKm, endKm; // as typed
    QString endOfDayKm;     // odometer at the end of day 1 of a two-day sheet, as typed
    QString note;
    QString placeInRow, placeOutRow; // place rows "name||id||country||..."; empty for none
    bool coDriver = false, crew = false;
    bool rowVehicles = false; // each row carries its own vehicle ("Više vozila")
    int gaps = 0;             // ChartSheetGap bits
    int nightFrom = 0, nightTo = 0;
    bool twoDayPanel = false;     // the two-day panel is shown (second day not ignored)
    bool skipTrailingRest = true; // rows marked as trailing rest are not stored as intervals
    ChartDay day1, day2;
    ChartScanRecord scan;
};

// The sheet is stored as two days only when the two-day panel is shown and its second day holds an activity
// other than rest; the check, the end-of-day odometer, the link and the second row all follow this one answer.
bool SecondDayHasActivity(const ChartDay &day);
bool StoresSecondDay(const ChartSheet &sheet);
// "Iako je primarno detektirano ..." shown when a two-day sheet's second day holds only rest.
QString SecondDayOnlyRestMessage();

enum class ChartFocus { None, EndKm, EndOfDayKm };

struct ChartArchiveResult {
    bool ok = false;
    QString message; // why it was refused or failed
    ChartFocus focus = ChartFocus::None;
    int entryId = -1;
    QList<int> dayIds; // day 1, then day 2 when stored
};

// The checks made before the two-day check: driver, vehicle, day-1 rows, date, start and end odometer.
ChartArchiveResult CheckChartHeader(const ChartSheet &sheet);
// Checks the sheet (driver, vehicle, day-1 rows, odometer, every row readable and no row ending before it
// starts), then writes everything in one transaction. Says driverRecordsChanged after commit.
ChartArchiveResult ArchiveChart(TDataModule1 &data, const ChartSheet &sheet, int logonUserId);

// Records only that the scan was processed (entry and day -1). False with message on failure.
bool SkipChart(TDataModule1 &data, const ChartScanRecord &scan, QString *message = nullptr);

// The file name and folder stored for a scan: the name cut to its column (100), the folder with a trailing "/"
// (as this system writes it; rows written on Windows end with "\") cut to its column (255).
QString ScanRecordFileName(const QString &scanFileName);
QString ScanRecordFolder(const QString &scanFileName);

// Driver rows "name||id": drivers that are active (NULL counts as active); with a preset driver of a
// several-scans intake, every driver plus that one.
QStringList ChartDriverRows(TDataModule1 &data, bool multiScan, int presetDriverId);
// Vehicle rows "registration||id": the active ones, plus the preset vehicle of a several-scans intake.
QStringList ChartVehicleRows(TDataModule1 &data, bool multiScan, int presetVehicleId);

// The two words of a scan's file name that may name its driver: folded, "%()-./_" as blanks, digits dropped.
QStringList GuessNameWords(const QString &fileName);
// The first driver row whose name's first two words are the two words, in either order; -1 when none.
int FindDriverByNameWords(const QStringList &driverRows, const QStringList &words);

// The scan record of a stored chart entry, as the manual-entry window shows it.
struct StoredScan {
    QString fileName, folder; // as stored (the folder may be a Windows one)
    int left = 0, top = 0, right = 0, bottom = 0;
    int chartNo = 0;
};
// The entry's first scan record; false when it has none.
bool LoadStoredScan(TDataModule1 &data, int entryId, StoredScan &scan);
// "folder" CR "file [n]": the hint of the scanned-sheet mark.
QString StoredScanHint(const StoredScan &scan);

// Rows of the several-scans dialog: drivers "name||id||OIB||active" (only the active ones when asked; NULL counts
// as active) ordered by name, and "Definiraj kasnije||-1" followed by the active vehicles "registration||id".
QStringList ScanDialogDriverRows(TDataModule1 &data, bool onlyActive);
QStringList ScanDialogVehicleRows(TDataModule1 &data);
