#include "platform/ui/screenFit.h"

#include <algorithm>

namespace ui {

QRect fitToScreen(const QRect &geometry, const QRect &available)
{
    // 64-bit sums: a stored Left near INT_MAX plus the width must not wrap.
    const qint64 width = std::clamp<qint64>(geometry.width(), 1, std::max(1, available.width()));
    const qint64 height = std::clamp<qint64>(geometry.height(), 1, std::max(1, available.height()));
    const qint64 right = qint64(available.x()) + available.width();
    const qint64 bottom = qint64(available.y()) + available.height();
    qint64 left = geometry.x();
    qint64 top = geometry.y();
    if (left + width > right)
        left = right - width;
    if (top + height > bottom)
        top = bottom - height - 32; // room for the task bar
    left = std::max<qint64>(left, available.x());
    top = std::max<qint64>(top, available.y());
    return QRect(int(left), int(top), int(width), int(height));
}

} // namespace ui
