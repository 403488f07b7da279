#include "shell/ui/formPosition.h"

#include "platform/ini/iniFile.h"
#include "platform/ui/screenFit.h"
#include "platform/ui/windowFitFilter.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/settingsFile.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <optional>

#include <sys/stat.h>

bool SaveFormPosition(const QWidget *window, QString *errorText)
{
    // A window neither shown nor placed in this session keeps the place it has stored (or none, and
    // opens centred): its unplaced corner is no place.
    if (!window->testAttribute(Qt::WA_WState_Created) && !window->testAttribute(Qt::WA_Moved))
        return true;
    // Loaded, the stored corner places the frame, so the frame's corner is stored. pos() holds it only while Qt
    // knows the frame: a closed window has handed its frame back to the window system, and pos() is then its inside
    // (the window would move down by its title bar at every start). A window never made on the screen (no window
    // handle yet) holds the frame's corner it was moved to.
    const QMargins frame = ui::windowFrame(window);
    const QPoint frameCorner(frame.left(), frame.top());
    const bool madeOnScreen = window->windowHandle() != nullptr;
    QRect placed(madeOnScreen ? window->geometry().topLeft() - frameCorner : window->pos(), window->size());
    // A maximised window keeps the place it returns to.
    if (window->isMaximized() || window->isFullScreen()) {
        const QRect normal = window->normalGeometry();
        if (normal.isValid())
            placed = QRect(normal.topLeft() - frameCorner, normal.size());
    }
    return SaveFormPosition(window->objectName(), placed, errorText);
}

namespace {

// The settings file as last read, read again only when it changed on disk: start-up places some seventy
// windows from it.
const ini::IniFile &settingsForPlacing()
{
    struct Stamp {
        QString path;
        bool exists = false;
        qint64 seconds = 0, nanoseconds = 0, size = 0, inode = 0;
        bool operator==(const Stamp &) const = default;
    };
    static std::optional<ini::IniFile> file;
    static Stamp read;
    Stamp now;
    now.path = SettingsFilePath();
    struct stat info;
    if (::stat(QFile::encodeName(now.path).constData(), &info) == 0) {
        now.exists = true;
        now.seconds = info.st_mtim.tv_sec;
        now.nanoseconds = info.st_mtim.tv_nsec;
        now.size = info.st_size;
        now.inode = static_cast<qint64>(info.st_ino);
    }
    if (!file || !(now == read)) {
        file.emplace(now.path);
        read = now;
    }
    return *file;
}

} // namespace

void LoadFormPosition(QWidget *window)
{
    const ini::IniFile &file = settingsForPlacing();
    const QString section = window->objectName();
    // Nothing stored yet: the window system places the window (dialogs centred over their owner).
    bool anyStored = false;
    for (const char *key : {"Top", "Left", "Width", "Height"})
        anyStored = anyStored || file.ValueExists(section, QString::fromLatin1(key));
    if (!anyStored)
        return;
    // A missing key keeps the window's current value.
    const int left = file.ReadInteger(section, QStringLiteral("Left"), window->x());
    const int top = file.ReadInteger(section, QStringLiteral("Top"), window->y());
    const int width = file.ReadInteger(section, QStringLiteral("Width"), window->width());
    const int height = file.ReadInteger(section, QStringLiteral("Height"), window->height());
    // A size stored on a larger monitor, or a damaged one, never reaches the window uncut; the stored numbers
    // fit before any QRect holds them (a Left near INT_MAX plus the width would overflow its right edge).
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect fitted = ui::fitToScreen(left, top, width, height, available);
    window->resize(fitted.size());
    // The size the window accepted (its limits may differ from the stored one) decides the placement.
    window->move(FitFormToScreen(QRect(fitted.topLeft(), window->size()), available).topLeft());
}
