#pragma once
// The period view's days: for one driver and a period, each day's chart rows (the activity intervals, then the
// attestations covering the day with their minutes in it), and the print of the rows as the view draws them.
#include "dayrecords/core/dayTimeline.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class TDataModule1;
namespace report {
class Document;
}
struct DayChartColors;

namespace reports {

// The driver's name and the first and last day of the driver's day rows (day numbers, 0 without any).
struct DriverRecordSpan {
    bool ok = true;
    QString message;
    QString name;
    int firstDay = 0;
    int lastDay = 0;
};
DriverRecordSpan LoadDriverRecordSpan(TDataModule1 &module, int driverId);

struct PeriodDay {
    int day = 0;       // day number
    QStringList chart; // chart rows: TOD||TDO||TAKT||SCP||O, then start||end||100+TIP||IDP||name, on the axis
    DayAxis axis;      // the day's length and clock change, from its lines' offsets
};

struct PeriodDaysResult {
    bool ok = true;
    QString message;
    std::vector<PeriodDay> days;
};

// Every day from d1 to d2; only those with chart rows when onlyWithRecords is set.
PeriodDaysResult LoadPeriodDays(TDataModule1 &module, int driverId, const QDate &d1, const QDate &d2,
                                bool onlyWithRecords);

// A weekday's short Croatian name (1 Monday .. 7 Sunday): "pon" .. "ned".
QString WeekdayShortName(int dayOfWeek);

struct PeriodPrint {
    QString caption;
    QString driverName;
    QDate from, to;
    std::vector<PeriodDay> days;
};
// The rows on A4 portrait pages: date, weekday and the day's chart, one day per row, the legend at each page's foot.
void BuildPeriodPrint(report::Document &document, const PeriodPrint &print, const DayChartColors &colors);

} // namespace reports
