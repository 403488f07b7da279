#include "shell/ui/recordOpeners.h"

#include "registers/ui/djelatnik.h"
#include "registers/ui/grupa.h"
#include "registers/ui/vozilo.h"
#include "shell/ui/windowOpening.h"
#include "shell/ui/windowRegistry.h"

#include <QDialog>
#include <QVariant>
#include <QWidget>

void ShowVehicleStatistics(int vehicleId, int tagValue, QDate periodStart)
{
    QWidget *statistics = windows().window(QStringLiteral("vStatistikaForm"));
    if (!statistics)
        return;
    const QVariant previous = statistics->property("VehicleId");
    setTag(statistics, tagValue);
    // Not built yet: the placeholder keeps the vehicle and the period start.
    statistics->setProperty("VehicleId", vehicleId);
    if (periodStart.isValid())
        statistics->setProperty("Dani1", periodStart);
    if (!statistics->isVisible()) {
        showModeless(statistics);
    } else if (previous.isValid() && previous.toInt() == vehicleId) {
        bringToFront(statistics);
    } else {
        statistics->close();
        showModeless(statistics);
    }
}

namespace {
template <class Editor>
bool edit(Editor *editor, int id)
{
    if (!editor)
        return false;
    setTag(editor, id);
    return editor->exec() == QDialog::Accepted;
}
} // namespace

bool EditDriver(int id) { return edit(DjelatnikForm, id); }
bool EditVehicle(int id) { return edit(VoziloForm, id); }
bool EditCompany(int id) { return edit(GrupaForm, id); }
