#pragma once
// A window's answer to a refused field: the message, and the cursor in the field.
#include "platform/ui/fieldInput.h"

#include <QString>
#include <QWidget>

#include <initializer_list>
#include <utility>

namespace ui {

// Shows the first refusal of check and focuses the field of that name among fields; true when a field
// was refused (the window then saves nothing).
bool showRefusal(const FieldCheck &check, std::initializer_list<std::pair<QString, QWidget *>> fields);

} // namespace ui
