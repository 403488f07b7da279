#include "platform/ui/desktopOpen.h"

#include <QDesktopServices>

namespace ui {

namespace {
UrlOpener &installed()
{
    static UrlOpener opener;
    return opener;
}
} // namespace

bool openUrl(const QUrl &url)
{
    if (installed())
        return installed()(url);
    return QDesktopServices::openUrl(url);
}

UrlOpener setUrlOpener(UrlOpener opener)
{
    UrlOpener previous = installed();
    installed() = std::move(opener);
    return previous;
}

} // namespace ui
