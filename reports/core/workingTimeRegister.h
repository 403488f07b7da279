#pragma once
// The working-time register of a mobile worker: for one driver and a period every day with its working time,
// night work and their total, filled to whole weeks (Monday to Sunday) with a week row after each week giving
// the sums and the time above 48 hours; the texts the window shows and the lines its report prints.
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TDataModule1;

namespace reports {

// How night work and working time are counted (the register's settings page).
struct RegisterOptions {
    bool nightFromDatabase = false; // night = the day rows' S5
    bool nightAllActivities = true; // every activity but rest counts as night work
    bool nightNoAvailability = false;
    bool nightNoOtherWork = false;
    bool workNoAvailability = false; // availability is not working time
    bool workNoOtherWork = false;
    int nightFrom = 22 * 60; // minute of the day
    int nightTo = 6 * 60;
};

// The section of the settings file the register keeps its options in.
QString RegisterSettingsSection();
// The options from the settings file (a missing key gives its default).
RegisterOptions ReadRegisterOptions();
// Writes the options; false with the error text when the file cannot be written.
bool WriteRegisterOptions(const RegisterOptions &options, QString *errorText = nullptr);

struct RegisterRow {
    QDate Day; // day and filler rows
    bool IsSunday = false;
    int AttestationTip = -1;
    QString Values; // see the header comment of LoadRegister
    int IsWeek = 0;

    bool isFiller() const { return Values == QLatin1String("---"); }
};

struct RegisterResult {
    bool ok = true;
    QString message;
    std::vector<RegisterRow> rows;
    int dayCount = 0; // rows without the week rows ("Broj stavki u popisu:")
};

// The rows: a day row with activity has Values "work||night||total||S1||S2||S3||S4||notes" (minutes), one
// without activity an empty Values, a filler row outside the period "---", a week row the seven sums and the
// excess over 48 hours. An end before the start gives filler rows only.
// progress is told after each day read.
RegisterResult LoadRegister(TDataModule1 &module, int driverId, const QDate &from, const QDate &to,
                            const RegisterOptions &options,
                            const std::function<void(int done, int total)> &progress = {});

// The weekday names "pon" .. "ned" by QDate::dayOfWeek().
QString RegisterWeekdayName(const QDate &day);
// Minutes as "HH:MM" with hours past 24; a negative time with "-" in front.
QString RegisterDuration(int minutes);

enum RegisterColumn { ColumnDay = 0, ColumnWork = 1, ColumnNight = 2, ColumnTotal = 3, ColumnNotes = 4 };
// The text of a column for a row (the date alone in column 0; the weekday is shown beside it).
QString RegisterCellText(const RegisterRow &row, int column);
// The row's hint: "Radio" or "Nije radio", then "Nedjelja!" on a Sunday.
QString RegisterRowHint(const RegisterRow &row);
// The printed lines, one per row.
QStringList RegisterPrintLines(const std::vector<RegisterRow> &rows);

} // namespace reports
