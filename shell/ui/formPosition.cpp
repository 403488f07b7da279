#include "shell/ui/formPosition.h"

#include "platform/ini/iniFile.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/settingsFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

bool SaveFormPosition(const QWidget *window, QString *errorText)
{
    return SaveFormPosition(window->objectName(), QRect(window->pos(), window->size()), errorText);
}

void LoadFormPosition(QWidget *window)
{
    const ini::IniFile file(SettingsFilePath());
    const QString section = window->objectName();
    // Nothing stored yet: the window system places the window (dialogs centred over their owner).
    bool anyStored = false;
    for (const char *key : {"Top", "Left", "Width", "Height"})
        anyStored = anyStored || file.ValueExists(section, QString::fromLatin1(key));
    if (!anyStored)
        return;
    // A missing key keeps the window's current value.
    const QRect stored(file.ReadInteger(section, QStringLiteral("Left"), window->x()),
                       file.ReadInteger(section, QStringLiteral("Top"), window->y()),
                       file.ReadInteger(section, QStringLiteral("Width"), window->width()),
                       file.ReadInteger(section, QStringLiteral("Height"), window->height()));
    window->move(stored.topLeft());
    window->resize(stored.size());
    // The size the window accepted (its limits may differ from the stored one) decides the placement.
    QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1024, 768);
    window->move(FitFormToScreen(QRect(window->pos(), window->size()), screen).topLeft());
}
