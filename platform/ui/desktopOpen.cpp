/*
 * Hands addresses to one process-wide opener slot when it is filled and to QDesktopServices
 * otherwise. Showing a file takes the same slot first; without an opener it asks the session bus's
 * file manager asynchronously and falls back to opening the containing folder through openUrl.
 */
#include "platform/ui/desktopOpen.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>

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

// Swaps the slot and hands back what was in it, so a caller can restore the earlier opener by
// passing the result in again.
UrlOpener setUrlOpener(UrlOpener opener)
{
    UrlOpener previous = installed();
    installed() = std::move(opener);
    return previous;
}

void showFileInFolder(const QString &filePath, std::function<void()> onFailure)
{
    if (installed()) {
        if (!installed()(QUrl::fromLocalFile(QFileInfo(filePath).absolutePath())) && onFailure)
            onFailure();
        return;
    }
    showFileInFolder(QDBusConnection::sessionBus(), filePath, std::move(onFailure));
}

void showFileInFolder(const QDBusConnection &bus, const QString &filePath, std::function<void()> onFailure)
{
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(filePath).absolutePath());
    // Captures the folder and the callback by value because the bus answer may run this after the
    // function has returned.
    const auto openFolder = [folder, onFailure] {
        if (!openUrl(folder) && onFailure)
            onFailure();
    };
    if (!bus.isConnected()) {
        openFolder();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()).toString()} << QString();
    // The watcher has no parent, so it deletes itself once answered. No reply within 10000 ms also
    // finishes as an error and opens the folder.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 10000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [openFolder](QDBusPendingCallWatcher *answer) {
                         if (answer->isError())
                             openFolder();
                         answer->deleteLater();
                     });
}

} // namespace ui
