/*
 * Sets up the main window's object name, title and starting size.
 */
#include "shell/ui/mainWindow.h"

#include "shell/core/appInfo.h"

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(AppTitle());
    resize(1024, 700);
}
