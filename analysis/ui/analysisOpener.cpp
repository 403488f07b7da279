/*
 * Points an analysis window at a driver and shows it. SetDriver comes before showModeless, so a
 * hidden window loads the new driver once, when it is shown, and not the old one first.
 */
#include "analysis/ui/analysisOpener.h"

#include "analysis/ui/analiza2015Form.h"
#include "analysis/ui/analizaForm.h"
#include "analysis/ui/analysisWindow.h"
#include "shell/core/selectorRows.h"
#include "shell/ui/opcije.h"
#include "shell/ui/selector.h"
#include "shell/ui/windowOpening.h"

void OpenAnalysisForDriver(int driverId)
{
    // The cast gives both branches one common pointer type.
    AnalysisWindow *analysis = CurrentSettings().flag(settings::Setting::Prekrsaji_NewAlgorithm)
                                   ? static_cast<AnalysisWindow *>(Analiza2015Form)
                                   : AnalizaForm;
    if (!analysis)
        return;
    analysis->SetDriver(driverId);
    showModeless(analysis);
}

bool OpenAnalysisForChosenDriver(AnalysisWindow *window)
{
    if (!window || !SelectorForm)
        return false;
    // IDDJ is the second column of the SELECT below; RowKey reads the same field back from the
    // chosen row.
    constexpr int kKeyField = 2;
    // The dialog is shared, so its state is set anew before each use here.
    SelectorForm->Mode = 1;
    SelectorForm->DrawStyle = 2; // the name; another caller's style would show the id
    SelectorForm->Items.clear();
    SelectorForm->KeyField = kKeyField;
    SelectorForm->DefaultIndex = 1;
    SelectorForm->PreselectId = window->DriverId;
    SelectorForm->ItemsSql = QStringLiteral("SELECT IMEPREZIME,IDDJ FROM DJELATNICI ORDER BY IMEPREZIME");
    SelectorForm->SortNames = true;
    SelectorForm->setWindowTitle(QStringLiteral("Odaberite djelatnika"));
    if (SelectorForm->exec() != QDialog::Accepted || !SelectorForm->ListSelect->currentItem())
        return false;
    const int driver = selector::RowKey(SelectorForm->ListSelect->currentItem()->text(), kKeyField);
    if (driver <= 0)
        return false;
    window->SetDriver(driver);
    showModeless(window);
    return true;
}
