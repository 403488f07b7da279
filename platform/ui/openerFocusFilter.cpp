#include "platform/ui/openerFocusFilter.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace ui {

namespace {

bool isTopWindow(const QWidget *widget)
{
    const Qt::WindowType kind = widget->windowType();
    return widget->isWindow() && (kind == Qt::Window || kind == Qt::Dialog);
}

QWidget *ownerOf(const QWidget *window) { return window->parentWidget() ? window->parentWidget()->window() : nullptr; }

// The window the user worked in when this one was shown, or the window it belongs to: the active window may be
// one the window system picked while a dialog closed just before (the main window, say, behind the owner).
bool ownsAbove(const QWidget *candidate, const QWidget *window)
{
    for (const QWidget *above = ownerOf(window); above; above = ownerOf(above))
        if (above == candidate)
            return true;
    return false;
}

QWidget *openerOf(QWidget *window)
{
    QWidget *active = QApplication::activeWindow();
    if (!active || active == window || !active->isVisible() || ownsAbove(active, window))
        return ownerOf(window);
    return active;
}

} // namespace

bool OpenerFocusFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide && type != QEvent::Close) || !watched->isWidgetType())
        return false;
    auto *window = static_cast<QWidget *>(watched);
    if (!isTopWindow(window))
        return false;
    // Asked to close while the user works in it: by the time it is hidden, some window systems have already
    // activated another window of their choosing.
    if (type == QEvent::Close) {
        if (QApplication::activeWindow() == window)
            m_closingActive = window;
        return false;
    }
    if (event->spontaneous())
        return false;
    if (type == QEvent::Show) {
        if (QWidget *opener = openerOf(window))
            m_openers.insert(window, opener);
        else
            m_openers.remove(window);
        return false;
    }
    const QPointer<QWidget> opener = m_openers.take(window);
    // Closed behind another window the user works in, it leaves the focus there; a window it belongs to (the main
    // window, say) is where the window system puts the focus, not where the user was.
    const QWidget *active = QApplication::activeWindow();
    const bool elsewhere =
        active && active != window && active->isVisible() && m_closingActive != window && !ownsAbove(active, window);
    m_closingActive = nullptr;
    if (!opener || opener == window || elsewhere)
        return false;
    // Once the closed window is gone: its going would otherwise leave no window active after this one.
    QMetaObject::invokeMethod(
        opener,
        [opener] {
            if (opener && opener->isVisible() && !opener->isMinimized())
                opener->activateWindow();
        },
        Qt::QueuedConnection);
    return false;
}

} // namespace ui
