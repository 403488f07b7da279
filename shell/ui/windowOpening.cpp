/*
 * Shows windows with or without blocking and brings them to the front. The non-blocking functions
 * first match the window's modality to the active modal window, then show, restore and raise it.
 * The blocking one leaves a QDialog to its own exec and runs a local event loop for a plain widget
 * until HideWatcher ends it.
 */
#include "shell/ui/windowOpening.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace {

// Ends a local event loop when the watched window is hidden or destroyed.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget *window, QEventLoop *loop) : m_loop(loop)
    {
        // Closing a window normally just hides it, so the Hide event ends the wait; destroyed
        // covers a window deleted meanwhile, after which no Hide might come.
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop->quit();
        return false;
    }

private:
    QEventLoop *m_loop;
};

// A minimized window opened again comes up as it was before, maximized if it was.
void unminimize(QWidget *window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

} // namespace

void showModeless(QWidget *window)
{
    if (!window)
        return;
    MatchOpenerModality(window);
    window->show();
    unminimize(window);
    window->raise();
    window->activateWindow();
}

void MatchOpenerModality(QWidget *window)
{
    if (!window)
        return;
    const QWidget *modal = QApplication::activeModalWidget();
    const bool overModal = modal && modal != window;
    if (window->isVisible()) {
        // With no other modal window active, a visible window keeps the modality it has. Qt
        // applies a change only to a hidden window, hence the hide below; the caller must show it
        // again.
        if (!overModal || window->windowModality() == Qt::ApplicationModal)
            return;
        window->hide();
    }
    window->setWindowModality(overModal ? Qt::ApplicationModal : Qt::NonModal);
}

int showModal(QWidget *window)
{
    if (!window)
        return 0;
    if (auto *dialog = qobject_cast<QDialog *>(window))
        return dialog->exec();
    // The window may be deleted while the loop runs; the guard is then null and the old modality
    // is not written back.
    QPointer<QWidget> guard(window);
    const Qt::WindowModality before = window->windowModality();
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(window, &loop);
    window->show();
    window->raise();
    loop.exec(QEventLoop::DialogExec);
    if (guard)
        guard->setWindowModality(before);
    return 0;
}

void bringToFront(QWidget *window)
{
    if (!window)
        return;
    // Hidden by the modality match when a modal window opens it again.
    MatchOpenerModality(window);
    if (!window->isVisible())
        window->show();
    unminimize(window);
    window->raise();
    window->activateWindow();
}

void setTag(QObject *window, int tag)
{
    if (window)
        window->setProperty("Tag", tag);
}

// An unset property converts to 0, so a window without a tag reads like a null one.
int tag(const QObject *window) { return window ? window->property("Tag").toInt() : 0; }
