#pragma once
// What the fleet windows share: the vehicle rows' painter ("make||registration||id||active"), the kinds' painter
// ("name||months"), the separator entry, and the vehicle rows of the data module.
#include "shell/ui/ownerDraw.h"

#include <QStringList>

class QLabel;

namespace fleetui {

// Vehicle rows; other entries as plain text, "--------------" as a line.
EntryPainter VehiclePainter();
// Kinds of other items: the name bold, the months at the right; plain text for the head entries.
EntryPainter KindPainter(bool boldHeads);
// Plain text; the separator entries as a line.
EntryPainter SeparatorPainter();
// All vehicles, or the active ones, from the data module's vehicle list.
QStringList VehicleRows(const QStringList &all, bool activeOnly);
// A label that turns blue under the mouse and calls back on a double-click.
void MakeToggleLabel(QLabel *label, std::function<void()> onDoubleClick);

} // namespace fleetui
