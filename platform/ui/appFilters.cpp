/*
 * Puts four event filters on the application object; Qt calls the last one installed first, so
 * OpenerFocusFilter sees an event before the other three.
 */
#include "platform/ui/appFilters.h"

#include "platform/ui/dateTypingFilter.h"
#include "platform/ui/openerFocusFilter.h"
#include "platform/ui/textLimit.h"
#include "platform/ui/windowFitFilter.h"

#include <QApplication>

namespace ui {

void installAppFilters(QApplication &app)
{
    app.installEventFilter(new WindowFitFilter(&app));
    app.installEventFilter(new DateTypingFilter(&app));
    app.installEventFilter(new LengthNoteFilter(&app));
    app.installEventFilter(new OpenerFocusFilter(&app));
}

} // namespace ui
