#include "shell/ui/errorReporting.h"

#include "platform/fb/fbError.h"
#include "platform/ui/prompts.h"

#include <exception>

bool RunReportingErrors(const std::function<bool()> &call)
{
    try {
        return call();
    } catch (const fb::Error &e) {
        ui::showError(e.message());
    } catch (const std::exception &e) {
        const QString text = QString::fromLocal8Bit(e.what()).trimmed();
        ui::showError(text.isEmpty() ? QStringLiteral("Neočekivana pogreška.") : text);
    } catch (...) {
        ui::showError(QStringLiteral("Neočekivana pogreška."));
    }
    return false;
}

bool DravexApplication::notify(QObject *receiver, QEvent *event)
{
    return RunReportingErrors([&] { return QApplication::notify(receiver, event); });
}
