// The prints of an analysis window: the infringement report (its inputs from the settings and the window, the
// creation date asked when the settings say so) and the print of any other tab.
#include "analysis/core/analysisViews.h"
#include "analysis/core/tablePrint.h"
#include "analysis/ui/analysisWindow.h"
#include "analysis/ui/izborDatum.h"
#include "platform/ui/reportPreviewDialog.h"
#include "shell/core/DBModule.h"
#include "shell/ui/opcije.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTabWidget>

using namespace analysis;

// Takes the lines from the result list itself, so the report holds what the window shows. The
// settings fill the structure first and the window's values are set on top of them.
InfringementReportInputs AnalysisWindow::ReportInputs() const
{
    const settings::Values values = CurrentSettings();
    InfringementReportInputs in = InfringementReportInputsFrom(values);
    for (int i = 0; i < analizaBox->count(); ++i)
        in.lines.append(analizaBox->item(i)->text());
    in.days = State.days;
    in.driverName = VIme->text();
    // Reads the OIB by DriverId at each call, while the driver's name comes from the label; both
    // have to belong to the same driver.
    in.driverOib = LoadDriverFacts(AnalysisSource{DataModule1->DB, DataModule1->Read}, DriverId).oib;
    in.from = Dani1->date();
    in.to = Dani2->date();
    // Today is only the starting value; PrintInfringementReport replaces it when the settings ask
    // for a creation date.
    in.creationDate = QDate::currentDate();
    in.printedAt = QDateTime::currentDateTime();
    in.groupMode = false;
    return in;
}

bool AnalysisWindow::PrintInfringementReport(report::Document *into)
{
    // A run without findings gives one line: nothing to print.
    if (analizaBox->count() <= 1)
        return false;
    InfringementReportInputs in = ReportInputs();
    if (in.askCreationDate) {
        // The dialog on the stack stands in when the shared izborDatum has not been created.
        TizborDatum own(this);
        TizborDatum &dialog = izborDatum ? *izborDatum : own;
        const QDate chosen =
            dialog.Ask(QStringLiteral("Datum izrade"),
                       QStringLiteral("Odredite datum koji će se ispisivati na izvještaju pod datum izrade."),
                       QStringLiteral("Odredi"), QDate::currentDate());
        // An invalid date means the dialog was cancelled, which ends the print before any page is
        // built.
        if (!chosen.isValid())
            return false;
        in.creationDate = chosen;
    }
    report::Document document;
    BuildInfringementReport(document, in);
    // With a target document the caller gets the pages and no preview opens; the date question
    // above still appears if the settings ask for it.
    if (into) {
        *into = document;
        return true;
    }
    const QString printer = CurrentSettings().text(settings::Setting::Ispis_Printer);
    ui::ShowReportPreview(document, printer, this);
    return true;
}

namespace {

void addTable(TablePrint &print, const QTableWidget *grid)
{
    // The visible columns are collected once and used for captions and cells alike, so both stay
    // aligned. A cell without an item gives an empty text, since leaving it out would shift the
    // rest of the row.
    std::vector<int> columns;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        columns.push_back(c);
        const QTableWidgetItem *caption = grid->horizontalHeaderItem(c);
        print.captions << (caption ? caption->text() : QString());
    }
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->isRowHidden(r))
            continue;
        QStringList cells;
        for (int c : columns)
            cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        print.rows.push_back(cells);
    }
}

void addLines(TablePrint &print, const QPlainTextEdit *edit)
{
    const QString text = edit->toPlainText();
    // Splitting an empty text would still give one empty line; returning here keeps the rows
    // empty, so PrintActiveTab can tell that there is nothing to print.
    if (text.isEmpty())
        return;
    for (const QString &line : text.split(QLatin1Char('\n')))
        print.rows.push_back(QStringList{line});
}

} // namespace

bool AnalysisWindow::PrintActiveTab(report::Document *into)
{
    QWidget *tab = PageControl3->currentWidget();
    TablePrint print;
    print.title = PageControl3->tabText(PageControl3->currentIndex());
    print.subtitle = VIme->text() + QStringLiteral(", ") + Dani1->date().toString(QStringLiteral("dd.MM.yyyy."))
                     + QStringLiteral(" - ") + Dani2->date().toString(QStringLiteral("dd.MM.yyyy."));
    if (tab == TabTables) {
        addTable(print, orgTablica->hasFocus() ? orgTablica : obrTablica);
    } else if (tab == TabGraphic) {
        // Prints the intervals behind the charts, chosen by the same ComboBox1 entry that
        // BuildDayList uses.
        addTable(print, ComboBox1->currentIndex() == 1 ? obrTablica : orgTablica);
    } else if (tab == TabDaily) {
        // The cast gives null when the current page is not a table; no rows are added then.
        if (auto *grid = qobject_cast<QTableWidget *>(DailyTabs->currentWidget())) {
            print.title += QStringLiteral(" - ") + DailyTabs->tabText(DailyTabs->currentIndex());
            addTable(print, grid);
        }
    } else if (tab == TabWeekly) {
        addLines(print, TjObracun);
    } else if (tab == TabTrace) {
        addLines(print, tmpDnevna);
    }
    // Tabs without a branch above also end here, as does a table with captions but no visible
    // rows.
    if (print.rows.empty())
        return false;
    report::Document document;
    BuildTablePrint(document, print);
    if (into) {
        *into = document;
        return true;
    }
    ui::ShowReportPreview(document, CurrentSettings().text(settings::Setting::Ispis_Printer), this);
    return true;
}
