#pragma once
// The one seam for handing a file, a folder or a web address to the desktop. The program opens them through
// QDesktopServices; tests install their own opener and launch nothing.
#include <functional>
#include <QUrl>

class QDBusConnection;

namespace ui {

using UrlOpener = std::function<bool(const QUrl &url)>;

// Opens the address with the desktop's default action; false when that fails.
bool openUrl(const QUrl &url);
// Installs an opener; an empty one restores QDesktopServices. Returns the previous one.
UrlOpener setUrlOpener(UrlOpener opener);

// Shows the file selected in the desktop's file manager (org.freedesktop.FileManager1 ShowItems on the
// session bus); where no file manager answers, opens its folder, and where that fails too, calls onFailure.
// The answer comes later: the window is not held while the file manager starts. With a test opener
// installed, only the folder goes to it.
void showFileInFolder(const QString &filePath, std::function<void()> onFailure);
// The same over the given bus.
void showFileInFolder(const QDBusConnection &bus, const QString &filePath, std::function<void()> onFailure);

} // namespace ui
