#pragma once
// The vehicle activity report: the vehicle's days of a period with each day's drivers and, when asked, weekly
// sums, printed as lines of fields.
#include "platform/report/bandReport.h"
#include "reports/core/vehicleUsage.h"

#include <QDateTime>
#include <QStringList>

namespace settings {
class Values;
}

namespace reports {

struct VehicleReportLines {
    QStringList lines;
    int rest = 0, availability = 0, work = 0, driving = 0;
    double kilometres = 0;
    int drivers = 0;          // distinct drivers of the driver lines
    bool approximate = false; // some reading is marked "*"
};

VehicleReportLines BuildVehicleReportLines(const VehicleUsage &usage, const QHash<int, QString> &names, bool weekly,
                                           bool includeEmptyDays);

struct VehicleReportInputs {
    QString plate;
    QDate from, to;
    bool weekly = false;
    bool zigZag = true;        // "cikcakprint"
    bool askPrintDate = false; // "IspisUpitDatum": the caller asks for the date first
    QString footerLeft, footerRight;
    QDateTime printedAt;
};

// The settings' part of the inputs.
VehicleReportInputs VehicleReportInputsFrom(const settings::Values &values);

void SetUpVehicleReport(report::BandReport &report, const VehicleReportLines &lines, const VehicleReportInputs &in);
int BuildVehicleReport(report::Document &document, const VehicleReportLines &lines, const VehicleReportInputs &in);

} // namespace reports
