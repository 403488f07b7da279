/*
 * Stops exceptions at the point where Qt delivers an event, because they must not travel through
 * Qt's event loop. DravexApplication::notify wraps the delivery in RunReportingErrors, which turns
 * an exception into an error box and the answer false.
 */
#include "shell/ui/errorReporting.h"

#include "platform/fb/fbError.h"
#include "platform/ui/prompts.h"

#include <QDebug>

#include <exception>

bool RunReportingErrors(const std::function<bool()> &call)
{
    try {
        return call();
    } catch (const fb::Error &e) {
        // An engine's failure of no kind the user can act on is told in Croatian; its English goes to the log.
        if (e.trouble() == fb::Trouble::None && e.gdsCode() != 0) {
            // The engine's own text is logged before the box opens, so it is on record while the
            // user reads the general message.
            qWarning().noquote() << e.engineMessage();
            ui::showError(QStringLiteral("Baza podataka javila je pogrešku, pa radnja nije dovršena. Pojedinosti su "
                                         "zapisane u dnevnik programa."));
        } else {
            ui::showError(e.message());
        }
    } catch (const std::exception &e) {
        // A text that is blank after trimming would give an empty box, so the general message
        // replaces it.
        const QString text = QString::fromLocal8Bit(e.what()).trimmed();
        ui::showError(text.isEmpty() ? QStringLiteral("Neočekivana pogreška.") : text);
    } catch (...) {
        ui::showError(QStringLiteral("Neočekivana pogreška."));
    }
    return false;
}

bool DravexApplication::notify(QObject *receiver, QEvent *event)
{
    // After an exception Qt gets false, as for an event the receiver did not handle.
    return RunReportingErrors([&] { return QApplication::notify(receiver, event); });
}
