#pragma once
// A pointer move over a widget, delivered to it and its event filters as the window system delivers one, wherever
// the widget lies (QTest::mouseMove keeps the pointer on the offscreen screen, so a wide window's right part is
// out of its reach).
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

inline void MovePointer(QWidget *widget, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}
