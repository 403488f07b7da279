#include "shell/ui/formPosition.h"

#include "shell/core/commonFunctions.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

bool SaveFormPosition(const QWidget *window, QString *errorText)
{
    return SaveFormPosition(window->objectName(), QRect(window->pos(), window->size()), errorText);
}

void LoadFormPosition(QWidget *window)
{
    QRect stored = ReadFormPosition(window->objectName(), QRect(window->pos(), window->size()));
    window->move(stored.topLeft());
    window->resize(stored.size());
    // The size the window accepted (its limits may differ from the stored one) decides the placement.
    QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1024, 768);
    window->move(FitFormToScreen(QRect(window->pos(), window->size()), screen).topLeft());
}
