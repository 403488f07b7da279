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
    // A size stored on a larger monitor, or a damaged one, never reaches the window uncut.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect fitted = FitFormToScreen(stored, available);
    window->resize(fitted.size());
    // The size the window accepted (its limits may differ from the stored one) decides the placement.
    window->move(FitFormToScreen(QRect(fitted.topLeft(), window->size()), available).topLeft());
}
