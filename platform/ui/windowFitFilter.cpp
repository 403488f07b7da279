#include "platform/ui/windowFitFilter.h"

#include <algorithm>

#include "platform/ui/screenFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QVariant>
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

// The available area of the screen a window placed at this rectangle stands on: a window opened over its opener on a
// second screen is fitted to that screen, not pushed onto the one it was made on.
QRect availableAreaAt(const QRect &placed, const QWidget *window)
{
    if (QScreen *screen = QGuiApplication::screenAt(placed.center()))
        return screen->availableGeometry();
    return availableArea(window);
}

bool fitsIn(const QSize &size, const QRect &area)
{
    return size.width() <= area.width() && size.height() <= area.height();
}

// The frame the window system last gave a decorated window. A window is shown before the window system
// has framed it, so until then it is placed as if it had this frame (all windows get alike frames).
QMargins &lastFrame()
{
    static QMargins frame;
    return frame;
}

bool hasFrame(const QWidget *window) { return !(window->windowFlags() & Qt::FramelessWindowHint); }

// A window the window system hands back to the root as it is hidden is told, for a moment, a frame with negative
// sides (its own size taken off): no frame. Trusted, it placed the next showings by it, at the screen's corner.
QMargins knownFrame(const QWidget *window)
{
    const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return QMargins();
    return frame;
}

bool placedByTheSystem(const QWidget *window)
{
    return window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized);
}

// The area a window nobody placed is centred over: its owner as it stands on the screen, else the screen. A dialog
// that belongs to no window (a shared one, the pick list say) belongs to the window that opens it: the active one.
QRect centreOver(const QWidget *window, const QRect &available)
{
    const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!owner && window->windowType() == Qt::Dialog && QApplication::activeWindow() != window)
        owner = QApplication::activeWindow();
    if (owner && owner->isVisible() && !owner->isMinimized())
        return owner->frameGeometry();
    return available;
}

// A window opened over the same owner as another of its kind still standing there (the day views a calendar opens)
// is set off from it, so that none hides another: down and right first, else the other ways, each place as it fits
// the screen (where a window as tall as the screen is pushed back, the next way is tried).
QRect setOffFromItsKind(const QWidget *window, const QRect &fitted, const QRect &available)
{
    // A step each way; a corner nearer one of its kind than one step is on that one.
    constexpr int kSetOff = 28;
    const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!owner)
        return fitted;
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto taken = [&](const QPoint &corner) {
        return std::any_of(windows.cbegin(), windows.cend(), [&](const QWidget *other) {
            return other != window && other->isVisible() && other->metaObject() == window->metaObject()
                   && other->parentWidget() && other->parentWidget()->window() == owner
                   && (other->frameGeometry().topLeft() - corner).manhattanLength() < kSetOff;
        });
    };
    if (!taken(fitted.topLeft()))
        return fitted;
    for (const QPoint way :
         {QPoint(kSetOff, kSetOff), QPoint(kSetOff, -kSetOff), QPoint(-kSetOff, kSetOff), QPoint(-kSetOff, -kSetOff)}) {
        for (int step = 1; step < 24; ++step) {
            const QRect candidate = fitToScreen(fitted.translated(way * step), available);
            if (!taken(candidate.topLeft()))
                return candidate;
        }
    }
    return fitted;
}

// Where a hidden window's frame stood when it was hidden: it opens there again. Once hidden, the window system may
// no longer tell the frame, and pos() is then the inside's corner, which placed as the frame's corner moved the
// window by its title bar at every opening.
const char *const kLeftFrameCorner = "ui_leftFrameCorner";

void rememberWhereLeft(QWidget *window)
{
    if (placedByTheSystem(window) || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const QMargins frame = windowFrame(window);
    const QRect inside = window->geometry();
    window->setProperty(kLeftFrameCorner, QVariantList{inside, inside.topLeft() - QPoint(frame.left(), frame.top())});
}

// The frame's corner where the window was left, unless an opener placed it elsewhere since (an opener that only
// sized it leaves it where it was).
QVariant whereLeft(QWidget *window)
{
    const QVariantList left = window->property(kLeftFrameCorner).toList();
    window->setProperty(kLeftFrameCorner, QVariant());
    if (left.size() != 2 || left.at(0).toRect().topLeft() != window->geometry().topLeft())
        return QVariant();
    return left.at(1);
}

} // namespace

QMargins windowFrame(const QWidget *window)
{
    if (!hasFrame(window))
        return QMargins();
    const QMargins known = knownFrame(window);
    return known.isNull() ? lastFrame() : known;
}

void fitWindowToScreen(QWidget *window)
{
    const QMargins known = knownFrame(window);
    if (!known.isNull() && hasFrame(window))
        lastFrame() = known;
    const bool frameKnown = !known.isNull() || !hasFrame(window);
    fitWindowToScreen(window, frameKnown ? known : lastFrame(), frameKnown);
}

void fitWindowToScreen(QWidget *window, const QMargins &frame, bool frameKnown)
{
    if (placedByTheSystem(window))
        return;
    // A window nobody placed (nothing stored) opens centred: a window that belongs to another over that one, any other
    // in the middle of the screen. QDialog would centre itself only after this filter has seen its showing, and the
    // moves below stop it from doing so.
    const QVariant left = whereLeft(window);
    const bool placed = window->testAttribute(Qt::WA_Moved) || left.isValid();
    const QRect over = placed ? QRect() : centreOver(window, availableArea(window));
    const auto cornerFor = [&](const QSize &framed) {
        if (placed)
            return left.isValid() ? left.toPoint() : window->pos();
        return over.topLeft() + QPoint((over.width() - framed.width()) / 2, (over.height() - framed.height()) / 2);
    };
    const QRect available =
        availableAreaAt(QRect(cornerFor(window->size().grownBy(frame)), window->size().grownBy(frame)), window);
    const QRect area(available.topLeft(), available.size().shrunkBy(frame));

    if (!fitsIn(window->minimumSize().expandedTo(window->minimumSizeHint()), area)) {
        makeScrollable(window);
        if (window->layout())
            window->layout()->activate();
    }
    const QSize minimum = window->minimumSize();
    if (!fitsIn(minimum, area))
        window->setMinimumSize(minimum.boundedTo(area.size()));

    const QSize framed = window->size().grownBy(frame);
    const QPoint corner = cornerFor(framed);
    const QRect fitted = setOffFromItsKind(window, fitToScreen(QRect(corner, framed), available), available);
    const QSize size = fitted.size().shrunkBy(frame);
    if (left.isValid()) {
        // The inside placed by the frame it had: right whether or not the window system tells the frame yet.
        window->setGeometry(QRect(fitted.topLeft() + QPoint(frame.left(), frame.top()), size));
        return;
    }
    if (size != window->size())
        window->resize(size);
    if (frameKnown) {
        // pos() is the frame's corner once the frame is known.
        if (fitted.topLeft() != window->pos())
            window->move(fitted.topLeft());
    } else if (!placed || fitted.topLeft() != window->pos() || !frame.isNull()) {
        // Before the frame is known a move places the window's inside: leave room for the frame to come.
        window->move(fitted.topLeft() + QPoint(frame.left(), frame.top()));
    }
}

bool WindowFitFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The frame is known by the first painting after the window system mapped the window.
    if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize && type != QEvent::Paint
        && type != QEvent::Hide)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    const Qt::WindowType kind = widget->windowType();
    if (!widget->isWindow() || (kind != Qt::Window && kind != Qt::Dialog))
        return false;
    if (type == QEvent::Show) {
        if (event->spontaneous())
            return false;
        fitWindowToScreen(widget);
        // Fitted without its real frame: fit again once the window system has framed it.
        if (knownFrame(widget).isNull() && hasFrame(widget) && !m_awaitingFrame.contains(widget))
            m_awaitingFrame.append(widget);
        return false;
    }
    if (type == QEvent::Hide && !event->spontaneous())
        rememberWhereLeft(widget);
    m_awaitingFrame.removeAll(QPointer<QWidget>());
    if (!m_awaitingFrame.contains(widget))
        return false;
    if (type == QEvent::Hide) {
        m_awaitingFrame.removeAll(widget);
        return false;
    }
    const QMargins frame = knownFrame(widget);
    if (frame.isNull())
        return false;
    // As it frames the window, the window system reports for a moment the frame's own corner as the window's place
    // (0,0), then the place it gives: fitted on that report, the window stayed in the screen's corner. Its reports
    // are waited out; the painting after them finds the window where it stands.
    if ((type == QEvent::Move || type == QEvent::Resize) && event->spontaneous())
        return false;
    m_awaitingFrame.removeAll(widget);
    lastFrame() = frame;
    if (!availableArea(widget).contains(widget->frameGeometry()))
        fitWindowToScreen(widget, frame, true);
    return false;
}

} // namespace ui
