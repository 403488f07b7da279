#include "platform/ui/windowFitFilter.h"

#include "platform/ui/screenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

QRect availableArea(const QWidget *window)
{
    QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QScrollArea *newScrollArea(QWidget *contents)
{
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(contents);
    return area;
}

// The window's contents move into a scroll area, so the window itself can be as small as the screen.
void makeScrollable(QWidget *window)
{
    if (auto *main = qobject_cast<QMainWindow *>(window)) {
        QWidget *central = main->centralWidget();
        if (central && !qobject_cast<QScrollArea *>(central))
            main->setCentralWidget(newScrollArea(main->takeCentralWidget()));
        return;
    }
    QLayout *layout = window->layout();
    if (!layout)
        return;
    auto *contents = new QWidget;
    contents->setLayout(layout); // takes the layout and its widgets from the window
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(newScrollArea(contents));
}

bool fitsIn(const QSize &size, const QRect &area)
{
    return size.width() <= area.width() && size.height() <= area.height();
}

} // namespace

void fitWindowToScreen(QWidget *window)
{
    // The frame counts where the window system has told its size; pos() is the frame's corner.
    const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    const QRect available = availableArea(window);
    const QRect area(available.topLeft(), available.size().shrunkBy(frame));

    if (!fitsIn(window->minimumSize().expandedTo(window->minimumSizeHint()), area)) {
        makeScrollable(window);
        if (window->layout())
            window->layout()->activate();
    }
    const QSize minimum = window->minimumSize();
    if (!fitsIn(minimum, area))
        window->setMinimumSize(minimum.boundedTo(area.size()));

    const QRect fitted = fitToScreen(QRect(window->pos(), window->size().grownBy(frame)), available);
    const QSize size = fitted.size().shrunkBy(frame);
    if (size != window->size())
        window->resize(size);
    if (fitted.topLeft() != window->pos())
        window->move(fitted.topLeft());
}

bool WindowFitFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        const Qt::WindowType type = widget->windowType();
        if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog))
            fitWindowToScreen(widget);
    }
    return false;
}

} // namespace ui
