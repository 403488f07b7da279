// The overview's own print: the rows of the days list or of the day totals as the overview report.
#include "analysis/ui/izborDatum.h"
#include "platform/report/document.h"
#include "platform/ui/prompts.h"
#include "platform/ui/reportPreviewDialog.h"
#include "reports/core/overviewReport.h"
#include "reports/ui/frmOverview.h"
#include "shell/core/commonFunctions.h"
#include "shell/ui/opcije.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTabWidget>

#include <algorithm>

using namespace reports;

namespace {

// A grid row (days list or day totals) as a day line takes it, with its field 16.
template <class Row>
OverviewDay printedDay(const Row &row, const QString &extra)
{
    OverviewDay d;
    d.date = row.date;
    d.km = row.km;
    d.m1 = row.m1;
    d.m2 = row.m2;
    d.s1 = row.s1;
    d.s2 = row.s2;
    d.s3 = row.s3;
    d.s4 = row.s4;
    d.n1 = row.n1;
    d.n2 = row.n2;
    // The extra text is a vehicle for the days list and an out mark for the day totals. The flag
    // is set even when the text is empty, so the field counts as present in both layouts.
    d.hasExtra = true;
    d.extra = extra;
    return d;
}

} // namespace

// Checks the tab, then its rows, then the driver, and writes the output arguments only after all
// three pass, so a false return leaves them as they were. Only the missing driver is reported to
// the user; a wrong tab or an empty grid ends without a message.
bool TfrmOverview::printLines(bool weekly, QStringList &lines, QString &title, bool &totalsPage)
{
    const bool onTotals = PageControl1->currentWidget() == TabSheet2;
    const bool onDays = PageControl1->currentWidget() == TabSheet3;
    if (!onTotals && !onDays)
        return false;
    if ((onTotals && m_totals.empty()) || (onDays && m_days.empty()))
        return false;
    if (SelectedDriverId() <= 0) {
        ui::showMessage(QStringLiteral("Moguć je ispis samo za određenog vozača, ne za sve vozače!"));
        return false;
    }
    totalsPage = onTotals;
    lines.clear();
    if (onTotals) {
        std::vector<OverviewDay> rows;
        rows.reserve(m_totals.size());
        for (const OverviewTotalRow &t : m_totals) {
            rows.push_back(printedDay(t, OutMarkText(t.m100, t.m200)));
        }
        // The filler days and weeks run forward in time, whichever way the grid is sorted.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const OverviewDay &a, const OverviewDay &b) { return a.date < b.date; });
        lines = DaySummaryLines(rows, weekly, OverviewLineOptionsFrom(CurrentSettings()), SpeedKm::Rounded);
        title = OverviewReportTitle(weekly ? OverviewMode::Weekly : OverviewMode::DailySummary);
    } else {
        for (const OverviewDayRow &r : m_days) {
            // A positive count sends the vehicle and its count through VehicleText; otherwise the
            // row's own text is printed as it stands.
            const QString vehicle = r.vehicleCount > 0 ? VehicleText(r.vehicle, r.vehicleCount) : r.vehicle;
            lines << DayLineText(printedDay(r, vehicle), SpeedKm::Rounded);
        }
        title = OverviewReportTitle(OverviewMode::ByEntries);
    }
    return true;
}

// Collects the lines through printLines, fills the report inputs from the settings and the window,
// builds the document and then either hands it over or previews it. False means nothing was
// produced: no printable rows, no driver, or the date prompt was cancelled.
bool TfrmOverview::IspisButtonClick(bool weekly, report::Document *into)
{
    Tjedni->setChecked(weekly);
    if (weekly && PageControl1->currentWidget() != TabSheet2) {
        ui::showMessage(QStringLiteral("Ovaj izvještaj nije moguće grupirati prema tjednima!"));
        // The weekly request is dropped but the print goes on ungrouped. The check box is reset
        // too, so it shows what is really printed.
        weekly = false;
        Tjedni->setChecked(false);
    }
    QStringList lines;
    QString title;
    bool totalsPage = false;
    if (!printLines(weekly, lines, title, totalsPage))
        return false;

    const settings::Values values = CurrentSettings();
    OverviewReportInputs in = OverviewReportInputsFrom(values);
    in.printedAt = QDateTime::currentDateTime();
    if (values.flag(settings::Setting::Ispis_IspisUpitDatum)) {
        TizborDatum own(this);
        // The program's shared date dialog is used when it exists; the local one stands in for it
        // otherwise.
        TizborDatum &dialog = izborDatum ? *izborDatum : own;
        const QDate chosen =
            dialog.Ask(QStringLiteral("Datum izrade izvještaja"),
                       QStringLiteral("Odredite datum koji će se ispisivati na izvještaju pod datum ispisa."),
                       QStringLiteral("Odredi"), QDate::currentDate());
        // An invalid date ends the whole print before any document is built.
        if (!chosen.isValid())
            return false;
        // Only the day is chosen by the user; the time of day is still the present one.
        in.printedAt = QDateTime(chosen, QTime::currentTime());
    }
    in.lines = lines;
    in.title = title;
    const QString driver = Vozac->currentText();
    in.driverName = GetField(driver, 1);
    in.driverOib = GetField(driver, 3);
    if (DaniCheck->isChecked())
        in.period = QStringLiteral("za razdoblje od %1 do %2")
                        .arg(Dani1->date().toString(QStringLiteral("dd.MM.yyyy")),
                             Dani2->date().toString(QStringLiteral("dd.MM.yyyy")));
    // The two columns exclude each other because a line has one extra field: the vehicle on the
    // days tab, the out mark on the totals tab.
    in.vehicleColumn = !totalsPage;
    in.outColumn = totalsPage;
    in.summary = totalsPage;
    if (totalsPage) {
        // The sums come from the window's m_sums and are not added up again here, so m_sums must
        // match the rows in m_totals. Its row count serves as both the summary count and the
        // number of days.
        in.summaryCount = m_sums.rows;
        in.totals.km = m_sums.km;
        in.totals.days = m_sums.rows;
        in.totals.s1 = m_sums.s1;
        in.totals.s2 = m_sums.s2;
        in.totals.s3 = m_sums.s3;
        in.totals.s4 = m_sums.s4;
        in.totals.n1 = m_sums.n1;
        in.totals.n2 = m_sums.n2;
    }
    report::Document document;
    BuildOverviewReport(document, in);
    // With a target document the method stops here, so no dialog opens for the preview.
    if (into) {
        *into = document;
        return true;
    }
    ui::ReportPreviewDialog preview(this);
    preview.setDocument(document, values.text(settings::Setting::Ispis_Printer));
    preview.Zoom->setCurrentIndex(0); // the whole page
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    preview.exec();
    return true;
}
