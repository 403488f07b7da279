#include "platform/ui/fieldRefusal.h"

#include "platform/ui/prompts.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>

namespace ui {

namespace {

// Brings the field into view: the tab page that holds it comes to the front and a scrolled window scrolls to it,
// so the message is read over the field it names and the cursor lands where the user sees it.
void reveal(QWidget *field)
{
    for (QWidget *w = field; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget *parent = w->parentWidget();
        if (auto *stack = qobject_cast<QStackedWidget *>(parent))
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
    }
    for (QWidget *w = field->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w))
            area->ensureWidgetVisible(field);
}

} // namespace

bool showRefusal(const FieldCheck &check, std::initializer_list<std::pair<QString, QWidget *>> fields)
{
    if (check.ok())
        return false;
    QWidget *field = nullptr;
    for (const auto &[name, widget] : fields)
        if (widget && name == check.failedField()) {
            field = widget;
            break;
        }
    if (field)
        reveal(field);
    showError(check.message());
    if (field)
        field->setFocus();
    return true;
}

} // namespace ui
