#include "platform/ui/fieldRefusal.h"

#include "platform/ui/prompts.h"

namespace ui {

bool showRefusal(const FieldCheck &check, std::initializer_list<std::pair<QString, QWidget *>> fields)
{
    if (check.ok())
        return false;
    showError(check.message());
    for (const auto &[name, widget] : fields)
        if (widget && name == check.failedField()) {
            widget->setFocus();
            break;
        }
    return true;
}

} // namespace ui
