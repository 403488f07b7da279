#pragma once
// Keeps every window inside the available area of its screen when it is shown: the size is cut to
// the area, the position pulled onto it, and a window whose contents need more room than the
// screen has gets them in a scroll area.
#include <QObject>

class QWidget;

namespace ui {

class WindowFitFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Fits one window now (the filter does it at each showing).
void fitWindowToScreen(QWidget *window);

} // namespace ui
