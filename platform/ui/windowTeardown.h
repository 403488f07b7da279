#pragma once
// What a window's destructor does first.
#include <QObject>

namespace ui {

// The window's children are destroyed after its destructor: a field losing the focus (editingFinished) or a view's
// destroyed signal as they go must not run a handler of the window half destroyed.
inline void detachChildren(QObject *window)
{
    for (QObject *child : window->findChildren<QObject *>())
        QObject::disconnect(child, nullptr, window, nullptr);
}

} // namespace ui
