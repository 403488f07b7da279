/*
 * Starts the Qt application, shows the main window and returns the event loop's exit code.
 */
#include <QApplication>
#include <QStyleFactory>

#include "shell/core/appInfo.h"
#include "shell/ui/mainWindow.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setApplicationName(AppTitle());

    Form1 = new TForm1;
    Form1->show();
    int rc = QApplication::exec();
    // The window is deleted here because widgets must go before the QApplication does.
    delete Form1;
    Form1 = nullptr;
    return rc;
}
