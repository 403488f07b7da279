#pragma once
// The one seam for handing a file, a folder or a web address to the desktop. The program opens them through
// QDesktopServices; tests install their own opener and launch nothing.
#include <functional>
#include <QUrl>

namespace ui {

using UrlOpener = std::function<bool(const QUrl &url)>;

// Opens the address with the desktop's default action; false when that fails.
bool openUrl(const QUrl &url);
// Installs an opener; an empty one restores QDesktopServices. Returns the previous one.
UrlOpener setUrlOpener(UrlOpener opener);

} // namespace ui
