#pragma once
// The calendar's month grid and its day marks: which entries were made on a day (by kind), which day rows exist
// for it (by the kind of their entry) and which attestations cover it; and the period proposed for an
// attestation of a day without records. Reads only.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <vector>

class TDataModule1;

namespace reports {

struct CalendarMonth {
    int year = 0;
    int month = 0;
    int days = 0;  // days of the month
    QString label; // "3.2024"
};

// One row per month from the start's month to the end's; grid row 0 holds the day numbers, column 0 the months.
struct CalendarLayout {
    QDate from, to;
    int gridStart = 0; // day number of the first day of the first month
    std::vector<CalendarMonth> months;

    int rowCount() const { return int(months.size()) + 1; }
    static constexpr int kColumnCount = 32;
    // The date of a day cell (row and column from 1); may lie past the month's end ("null" cells).
    QDate cellDate(int row, int column) const;
    // Whether the day cell lies past its month's last day.
    bool isNullCell(int row, int column) const;
    // The cell of a day; false when its month is not shown.
    bool cellOf(const QDate &day, int &row, int &column) const;
    bool inPeriod(const QDate &day) const { return day >= from && day <= to; }
};

// The layout for a period; a start after the end is swapped first.
CalendarLayout BuildCalendarLayout(QDate from, QDate to);

enum CalendarKind { CalendarManual = 0, CalendarChart = 1, CalendarCard = 2 };
// The kind of an entry (UNOS.TIP, UNOS.PODTIP): (0,0) manual, (0,1) chart sheet, (1,1) card; -1 otherwise.
int CalendarKindOf(int type, int subtype);

// The counts part of a cell text.
struct CalendarCounts {
    std::array<int, 3> entries{}; // entries made that day, by kind
    std::array<int, 3> dayRows{}; // day rows of that day, by their entry's kind
    int attestations = 0;
    int E() const { return entries[0] + entries[1] + entries[2]; }
    int R() const { return dayRows[0] + dayRows[1] + dayRows[2]; }
    int A() const { return attestations; }
    int N() const { return R() + A(); }
};
// The counts of a cell text ("" and "null" give none).
CalendarCounts ParseCalendarCell(const QString &cellText);

struct CalendarMarks {
    QStringList entries;          // day||IDUNOS||TIP||PODTIP||DV
    QStringList dayRows;          // day||IDD||IDUNOS||TIP||PODTIP||DKM||DATUM||NAP
    QStringList attestations;     // RAZOD||RAZDO||DATVRI||day of DATUM||TIP
    std::map<int, QString> cells; // day number -> cell text
};

struct CalendarLoadResult {
    bool ok = true;
    QString message;
    CalendarMarks marks;
};

// The marks of the driver's days from d1 to d2.
CalendarLoadResult LoadCalendarMarks(TDataModule1 &module, int driverId, const QDate &d1, const QDate &d2);

// The driver's name; empty for none.
QString LoadDriverName(TDataModule1 &module, int driverId);

struct AttestationPeriodProposal {
    bool ok = true;
    QString message;
    QDateTime from, to;
};

// The gap around a day without records: from the last recorded activity or attestation end within 7 days
// before, to the first activity or attestation start within 7 days after; the day itself and the next day's
// 00:00 where none is found.
AttestationPeriodProposal ProposeAttestationPeriod(TDataModule1 &module, int driverId, const QDate &day);

} // namespace reports
