#include <QApplication>
#include <QStyleFactory>

#include "app/mainWindow.h"
#include "app/startup.h"
#include "platform/text/localTimeZone.h"
#include "platform/ui/appFilters.h"
#include "platform/ui/widgetPrompts.h"
#include "shell/ui/errorReporting.h"
#include "shell/ui/terminationSignals.h"

int main(int argc, char *argv[])
{
    text::ReadLocalTimeZoneOnce();
    // Errors that escape a window's handler are shown, not fatal.
    DravexApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ui::installAppFilters(app);
    ui::WidgetPrompts prompts;
    ui::setPrompts(&prompts);

    PrepareApplication();
    CreateApplicationObjects();
    // Other windows may still be open when the main window closes: leaving it ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(Form1, &TForm1::closedForGood, &app, &QApplication::quit, Qt::QueuedConnection);
    // Before the first showing: it opens the database and may show a message that waits for the user.
    InstallTerminationHandler();
    Form1->show(); // opens the database
    const int rc = QApplication::exec();
    DestroyApplicationObjects();
    ui::setPrompts(nullptr);
    return rc;
}
