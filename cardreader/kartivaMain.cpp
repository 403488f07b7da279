/*
 * Starts Qt, shows the main window and deletes it after the event loop ends, while the
 * QApplication its widgets depend on still exists.
 */
#include <QApplication>
#include <QStyleFactory>

#include "cardreader/ui/main.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setApplicationName(QStringLiteral("Kartiva"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kartiva"));

    MainForm = new TMainForm;
    MainForm->show();
    int rc = QApplication::exec();
    delete MainForm;
    MainForm = nullptr;
    return rc;
}
