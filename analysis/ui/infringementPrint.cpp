// The infringement report of an analysis window: its inputs from the settings and the window, the creation
// date asked when the settings say so, and the preview.
#include "analysis/core/analysisViews.h"
#include "analysis/ui/analysisWindow.h"
#include "analysis/ui/izborDatum.h"
#include "platform/ui/reportPreviewDialog.h"
#include "shell/core/DBModule.h"
#include "shell/ui/opcije.h"

#include <QDateEdit>
#include <QLabel>
#include <QListWidget>

using namespace analysis;

InfringementReportInputs AnalysisWindow::ReportInputs() const
{
    const settings::Values values = CurrentSettings();
    InfringementReportInputs in = InfringementReportInputsFrom(values);
    for (int i = 0; i < analizaBox->count(); ++i)
        in.lines.append(analizaBox->item(i)->text());
    in.baseDay = State.analizaBoxTag;
    in.driverName = VIme->text();
    in.driverOib = LoadDriverFacts(AnalysisSource{DataModule1->DB, DataModule1->Read}, DriverId).oib;
    in.from = Dani1->date();
    in.to = Dani2->date();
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
        TizborDatum own(this);
        TizborDatum &dialog = izborDatum ? *izborDatum : own;
        const QDate chosen =
            dialog.Ask(QStringLiteral("Datum izrade"),
                       QStringLiteral("Odredite datum koji će se ispisivati na izvještaju pod datum izrade."),
                       QStringLiteral("Odredi"), QDate::currentDate());
        if (!chosen.isValid())
            return false;
        in.creationDate = chosen;
    }
    report::Document document;
    BuildInfringementReport(document, in);
    if (into) {
        *into = document;
        return true;
    }
    const QString printer = CurrentSettings().text(QStringLiteral("Ispis"), QStringLiteral("Printer"));
    ui::ShowReportPreview(document, printer, this);
    return true;
}
