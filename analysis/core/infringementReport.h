#pragma once
// The infringement report: the result lines of one analysis of one driver and period as a band report (title
// block, introduction, one row per header and result line, closing block, page footer).
#include "analysis/core/dayClock.h"
#include "platform/report/bandReport.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace settings {
class Values;
}

namespace analysis {

struct InfringementReportInputs {
    QStringList lines; // the window's result list
    DayClock days;     // the days of the run the lines come from

    QString companyName, companyOib, companyAddress;
    QString driverName, driverOib;
    QDate from, to;

    QString title;        // "Naslov"
    QString introduction; // printed only when not blank
    QString closing;
    bool printCreationDate = false;
    bool askCreationDate = false; // the caller asks for the date before building
    QDate creationDate;
    bool printSignature = false;
    QString signatureCaption;
    bool printTimestamp = true;
    QDateTime printedAt;
    QString footerText;

    bool groupMode = false; // inside a composite print: the page number of the whole job alone
};

// The company, texts and switches of the settings; lines, driver, period and dates are the caller's.
InfringementReportInputs InfringementReportInputsFrom(const settings::Values &values);

// The caption at the right of every page's footer.
QString InfringementReportCaption();
// The print job's title.
QString InfringementReportJobTitle();

// Texts of a row's labels.
QString ReportRowTitleText(const QString &line);                        // header: its title; result: its day
QString ReportRowMomentText(const QString &line, const DayClock &days); // result: its moment
QString ReportPageNumberText(int page, int pages, bool groupMode);

// Sets up the report's bands from the inputs (they are copied).
void SetUpInfringementReport(report::BandReport &report, const InfringementReportInputs &inputs);
// Prepares the pages; returns the page count.
int BuildInfringementReport(report::Document &document, const InfringementReportInputs &inputs);

} // namespace analysis
