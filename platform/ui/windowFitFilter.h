#pragma once
// Keeps every window inside the available area of its screen when it is shown: the frame and title
// bar count, the size is cut to the area, the position pulled onto it, a window placed by nobody is
// centred, and a window whose contents need more room than the screen has gets them in a scroll area.
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>

class QWidget;

namespace ui {

class WindowFitFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Windows shown before the window system framed them: fitted again once the frame is known.
    QList<QPointer<QWidget>> m_awaitingFrame;
};

// Fits one window now (the filter does it at each showing), with its frame where the window system
// has told it, else with the frame the last framed window had.
void fitWindowToScreen(QWidget *window);
// The same with a given frame; frameKnown says whether the window system has framed the window yet
// (until it has, a move places the inside of the window, not the frame).
void fitWindowToScreen(QWidget *window, const QMargins &frame, bool frameKnown);

// The frame the window system gives this window: where it has told it, else the frame the last framed window had
// (a closed window has handed its frame back); none for a frameless window.
QMargins windowFrame(const QWidget *window);

} // namespace ui
