/*
 * Opens windows that are reached through shared pointers: the id or tag is set first, then the
 * window is shown. A null pointer means nothing opens, and the editors then report false.
 */
#include "shell/ui/recordOpeners.h"

#include "registers/ui/djelatnik.h"
#include "registers/ui/grupa.h"
#include "registers/ui/vozilo.h"
#include "reports/ui/formaVStatistika.h"
#include "shell/ui/windowOpening.h"
#include "shell/ui/windowRegistry.h"

#include <QDialog>
#include <QVariant>
#include <QWidget>

void ShowVehicleStatistics(int vehicleId, int tagValue, QDate periodStart)
{
    if (!vStatistikaForm)
        return;
    setTag(vStatistikaForm, tagValue);
    vStatistikaForm->ShowVehicle(vehicleId, periodStart);
}

namespace {
template <class Editor>
bool edit(Editor *editor, int id)
{
    if (!editor)
        return false;
    // Must come before exec(), which returns when the editor closes.
    setTag(editor, id);
    return editor->exec() == QDialog::Accepted;
}
} // namespace

bool EditDriver(int id) { return edit(DjelatnikForm, id); }
bool EditVehicle(int id) { return edit(VoziloForm, id); }
bool EditCompany(int id) { return edit(GrupaForm, id); }
