/*
 * Runs the 2015 analysis for one driver and shows its results in the window's tables. Both run
 * methods hand the same State and Lists to y2015::RunAnalysis, along with the database handles of
 * DataModule1, so DataModule1 must exist before either is called. The table filling computes no
 * results: it reads Lists as the last run left them.
 */
#include "analysis/ui/analiza2015Form.h"

#include "shell/core/DBModule.h"

#include <QTableWidget>

TAnaliza2015Form *Analiza2015Form = nullptr;

using namespace analysis;

namespace {

// Columns of the night-work table whose hidden number before them marks them red above 10 hours.
constexpr int kNightMarkedColumns[] = {7, 9};

} // namespace

TAnaliza2015Form::TAnaliza2015Form(QWidget *parent)
    : AnalysisWindow(Generation::Y2015, QStringLiteral("Analiza aktivnosti 2015"), QStringLiteral("Analiza2015Form"),
                     parent)
{
}

int TAnaliza2015Form::RunAnalysis(int driverId, bool flag, double d1, double d2, QStringList &output)
{
    return y2015::RunAnalysis(State, Lists, AnalysisSource{DataModule1->DB, DataModule1->Read}, RunOptions(), driverId,
                              flag, d1, d2, output);
}

int TAnaliza2015Form::RunGeneration(const AnalysisOptions &options, double d1, double d2, QStringList &output)
{
    // Unlike RunAnalysis, this takes the caller's options and the window's own DriverId, and the
    // flag is always true.
    return y2015::RunAnalysis(State, Lists, AnalysisSource{DataModule1->DB, DataModule1->Read}, options, DriverId, true,
                              d1, d2, output);
}

void TAnaliza2015Form::FillGenerationTables()
{
    FillTable(obTablica2, y2015::DayTableCaptions(), Lists.obTablica2);
    // Column 17 is shown only when Lists.obTablica2KorekcijaShown is set.
    if (obTablica2->columnCount() > 17)
        obTablica2->setColumnHidden(17, !Lists.obTablica2KorekcijaShown);
    obTablica2->setColumnHidden(15, true);
    FillTable(nocTablica, y2015::NightTableCaptions(), Lists.nocTablica);
    // "Razlika" and "Obračunato r.v." bold and red above 10 hours.
    for (int r = 0; r < nocTablica->rowCount(); ++r) {
        for (int column : kNightMarkedColumns) {
            QTableWidgetItem *cell = nocTablica->item(r, column);
            const QTableWidgetItem *hidden = nocTablica->item(r, column - 1);
            if (!cell || !hidden)
                continue;
            // Columns 6 and 8 hold the minutes: 600 stays plain, 601 turns red. Text that is no
            // number reads as 0 and stays plain too.
            const bool over = hidden->text().toInt() > 600;
            QFont font = cell->font();
            font.setBold(over);
            cell->setFont(font);
            cell->setForeground(over ? QBrush(Qt::red) : QBrush());
        }
    }
    FillText(TjPregled, Lists.TjPregled);
}
