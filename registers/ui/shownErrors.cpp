/*
 * Turns a database exception into a message and a false result, so window code can branch on a
 * bool; exceptions other than fb::Error pass through.
 */
#include "registers/ui/shownErrors.h"

#include "platform/fb/fbError.h"
#include "platform/ui/prompts.h"

namespace {
const QString kDataAccessError = QStringLiteral("Pogreška prilikom pristupa podacima!");
}

bool RunShowingError(const QString &prefix, const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const fb::Error &e) {
        ui::showError(prefix + QLatin1Char('\n') + e.message());
        return false;
    }
}

bool LoadShowingError(const std::function<bool()> &load)
{
    bool found = false;
    // An exception has already been shown at this point, so returning here avoids a second
    // message; only a load that ran and found nothing gets the one below.
    if (!RunShowingError(kDataAccessError, [&] { found = load(); }))
        return false;
    if (!found)
        ui::showError(kDataAccessError);
    return found;
}
