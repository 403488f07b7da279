/*
 * Binds the shared analysis window to the first generation's run. Both run methods hand State and
 * Lists to first::RunAnalysis; FillGenerationTables then copies Lists into the widgets, so a run
 * must come before the fill.
 */
#include "analysis/ui/analizaForm.h"

#include "shell/core/DBModule.h"

#include <QTableWidget>

TAnalizaForm *AnalizaForm = nullptr;

using namespace analysis;

TAnalizaForm::TAnalizaForm(QWidget *parent)
    : AnalysisWindow(Generation::First, QStringLiteral("Analiza aktivnosti i prekršaja djelatnika"),
                     QStringLiteral("AnalizaForm"), parent)
{
}

int TAnalizaForm::RunAnalysis(int driverId, bool flag, double d1, double d2, QStringList &output)
{
    return first::RunAnalysis(State, Lists, AnalysisSource{DataModule1->DB, DataModule1->Read}, RunOptions(), driverId,
                              flag, d1, d2, output);
}

// Uses the window's own driver and a flag of true; RunAnalysis above takes both from its caller.
int TAnalizaForm::RunGeneration(const AnalysisOptions &options, double d1, double d2, QStringList &output)
{
    return first::RunAnalysis(State, Lists, AnalysisSource{DataModule1->DB, DataModule1->Read}, options, DriverId, true,
                              d1, d2, output);
}

void TAnalizaForm::FillGenerationTables()
{
    FillTable(dnTablica, first::CalendarTableCaptions(), Lists.dnTablica);
    FillTable(obTablica, first::AccountingTableCaptions(), Lists.obTablica);
    FillTable(obTablica2, first::AccountingTableCaptions(), Lists.obTablica2);
    for (QTableWidget *grid : {obTablica, obTablica2})
        if (grid->columnCount() > 17)
            grid->setColumnHidden(17, !Lists.obTablica2KorekcijaShown);
    // Hidden, not removed: a double-click on a row still reads its date from this column.
    obTablica2->setColumnHidden(15, true);
    FillText(TjPregled, Lists.TjPregled);
    FillText(test1, Lists.test1);
    FillText(test2, Lists.test2);
    FillText(test3, Lists.test3);
}
