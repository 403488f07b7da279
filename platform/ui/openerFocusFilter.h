#pragma once
// Gives the focus back to the window that opened a window when that one closes. The window system would hand it
// to a window of its own choosing (often the main window, behind the one the user works in), and a dialog is owned
// by the window it was made under, not always the one it was opened from.
#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

namespace ui {

class OpenerFocusFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Each shown window and the window that opened it.
    QHash<const QObject *, QPointer<QWidget>> m_openers;
    // The active window being closed, until it is hidden.
    QPointer<QWidget> m_closingActive;
};

} // namespace ui
