#pragma once
// The overview report: a driver's lines (overviewLines.h) on A4 portrait with the title block, the column titles,
// one band per line (week lines bold and taller), the period's summary and the page footer.
#include "platform/report/bandReport.h"
#include "reports/core/overviewLines.h"

#include <QDateTime>

namespace settings {
class Values;
}

namespace reports {

// The three titles of the report.
QString OverviewReportTitle(OverviewMode mode);
QString OverviewReportJobTitle(); // "Dravex - evidencija radnog vremena"

struct OverviewReportInputs {
    QStringList lines;
    QString title;  // the report's title
    QString period; // "za razdoblje od .. do .." or empty
    QString companyName, companyOib, driverName, driverOib;

    bool vehicleColumn = true; // field 16 as the vehicle
    bool outColumn = false;    // field 16 as the OUT mark
    bool summary = false;
    int summaryCount = 0;  // "Broj stavki:"
    OverviewTotals totals; // the summary's sums

    bool hideSpeed = false; // "Ne ispisuje km/h stupac na izvještajima"
    bool zigZag = true;     // the summary's sums in two rows
    QDateTime printedAt;
    QString footLeft, footRight;
    bool groupMode = false; // a copy inside a group report: "Str. n" without the total
};

// Company, switches and footers from the settings; the rest is the caller's.
OverviewReportInputs OverviewReportInputsFrom(const settings::Values &values);

// "Str. n" or "Str. n od m".
QString OverviewPageText(int page, int pages, bool groupMode);

void SetUpOverviewReport(report::BandReport &report, const OverviewReportInputs &inputs);
// Prepares the pages; returns the page count.
int BuildOverviewReport(report::Document &document, const OverviewReportInputs &inputs);

} // namespace reports
