#include "platform/ui/screenFit.h"

#include <algorithm>

namespace ui {

QRect fitToScreen(const QRect &geometry, const QRect &available)
{
    return fitToScreen(geometry.x(), geometry.y(), geometry.width(), geometry.height(), available);
}

QRect fitToScreen(qint64 left, qint64 top, qint64 storedWidth, qint64 storedHeight, const QRect &available)
{
    // 64-bit sums: a stored Left near INT_MAX plus the width must not wrap.
    const qint64 width = std::clamp<qint64>(storedWidth, 1, std::max(1, available.width()));
    const qint64 height = std::clamp<qint64>(storedHeight, 1, std::max(1, available.height()));
    const qint64 right = qint64(available.x()) + available.width();
    const qint64 bottom = qint64(available.y()) + available.height();
    if (left + width > right)
        left = right - width;
    if (top + height > bottom)
        top = bottom - height - 32; // room for the task bar
    left = std::max<qint64>(left, available.x());
    top = std::max<qint64>(top, available.y());
    return QRect(int(left), int(top), int(width), int(height));
}

} // namespace ui
