#include "dayrecords/core/chartTuning.h"

#include <algorithm>
#include <cmath>

namespace {

int roundEven(double v) { return int(std::nearbyint(v)); }

void moveInner(ChartTuningGeometry &g, int by)
{
    g.r1 += by;
    g.innerX += by;
    g.innerY += by;
}

void moveOuter(ChartTuningGeometry &g, int by, bool axes)
{
    g.r2 += by;
    if (axes) {
        g.outerX += by;
        g.outerY += by;
    }
}

} // namespace

void RadiiFromCentre(ChartTuningGeometry &g)
{
    const int m = std::min(g.cx, g.cy);
    g.r1 = roundEven(m * 0.49058) + 1;
    g.r2 = roundEven(m * 0.52407) + 1;
    g.innerX = roundEven(g.cx * 0.49058) + 1;
    g.outerX = roundEven(g.cx * 0.52407);
    g.innerY = roundEven(g.cy * 0.49058) + 1;
    g.outerY = roundEven(g.cy * 0.52407);
}

void ClampRadii(ChartTuningGeometry &g, int width, int height)
{
    const int most = std::max(2, std::min(width, height) / 2);
    g.r2 = std::clamp(g.r2, 2, most);
    g.r1 = std::clamp(g.r1, 1, g.r2 - 1);
}

TuningRepaint ApplyTuningButton(ChartTuningGeometry &g, TuningButton button, const TuningContext &context)
{
    TuningRepaint repaint = TuningRepaint::Both;
    bool centre = false;
    switch (button) {
    case TuningButton::R1Plus:
        moveInner(g, 1);
        break;
    case TuningButton::R1Minus:
        moveInner(g, -1);
        break;
    case TuningButton::R2Plus:
        moveOuter(g, 1, false);
        repaint = TuningRepaint::Geometry;
        break;
    case TuningButton::R2Minus:
        moveOuter(g, -1, false);
        repaint = TuningRepaint::Geometry;
        break;
    case TuningButton::InnerPlus5:
        moveInner(g, 5);
        break;
    case TuningButton::InnerMinus5:
        moveInner(g, -5);
        break;
    case TuningButton::OuterPlus5:
        moveOuter(g, 5, true);
        break;
    case TuningButton::OuterMinus5:
        moveOuter(g, -5, true);
        break;
    case TuningButton::AnglePlus:
        g.pos0 += 0.25;
        repaint = TuningRepaint::Geometry;
        break;
    case TuningButton::AngleMinus:
        g.pos0 -= 0.25;
        repaint = TuningRepaint::Geometry;
        break;
    case TuningButton::AnglePlus1:
        g.pos0 += 1;
        break;
    case TuningButton::AngleMinus1:
        g.pos0 -= 1;
        break;
    case TuningButton::CentreUp:
        g.cy -= 1;
        centre = true;
        break;
    case TuningButton::CentreLeft:
        g.cx -= 1;
        centre = true;
        break;
    case TuningButton::CentreRight:
        g.cx += 1;
        centre = true;
        break;
    case TuningButton::CentreDown:
        g.cy += 1;
        centre = true;
        break;
    case TuningButton::Initial:
        g.cx = context.width / 2 + 1;
        g.cy = context.height / 2 + 1;
        g.r1 = roundEven(g.cx * 0.49058) - 1;
        g.r2 = roundEven(g.cx * 0.52407);
        repaint = TuningRepaint::Geometry;
        break;
    }
    if (centre) {
        g.cx = std::clamp(g.cx, 0, std::max(0, context.width - 1));
        g.cy = std::clamp(g.cy, 0, std::max(0, context.height - 1));
        if (context.radiiFollowCentre)
            RadiiFromCentre(g);
    }
    ClampRadii(g, context.width, context.height);
    return repaint;
}

TuningRepaint ApplyTuningKey(ChartTuningGeometry &g, int key, Qt::KeyboardModifiers modifiers,
                             const TuningContext &context)
{
    const ChartTuningGeometry before = g;
    if (modifiers & Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Left:
            moveInner(g, 1);
            if (g.r2 < g.r1)
                g.r1 = g.r2 - 20;
            break;
        case Qt::Key_Right:
            moveInner(g, -1);
            g.r1 = std::max(g.r1, 5);
            break;
        case Qt::Key_Up:
            moveOuter(g, 1, true);
            g.r2 = std::min(g.r2, context.height / 2);
            break;
        case Qt::Key_Down:
            moveOuter(g, -1, true);
            if (g.r2 < g.r1)
                g.r2 = g.r1 + 20;
            break;
        case Qt::Key_0:
            g.pos0 += 1;
            break;
        case Qt::Key_1:
            g.pos0 -= 1;
            break;
        case Qt::Key_F3:
            g.pos0 += 0.25;
            break;
        case Qt::Key_F4:
            g.pos0 -= 0.25;
            break;
        default:
            return TuningRepaint::None;
        }
    } else {
        switch (key) {
        case Qt::Key_Left:
            g.cx = std::max(0, g.cx - 1);
            break;
        case Qt::Key_Right:
            g.cx = g.cx + 1 > context.width ? 0 : g.cx + 1;
            break;
        case Qt::Key_Up:
            g.cy = std::max(0, g.cy - 1);
            break;
        case Qt::Key_Down:
            g.cy = g.cy + 1 > context.height ? 0 : g.cy + 1;
            break;
        default:
            return TuningRepaint::None;
        }
        if (context.radiiFollowCentre)
            RadiiFromCentre(g);
    }
    ClampRadii(g, context.width, context.height);
    const bool changed =
        g.cx != before.cx || g.cy != before.cy || g.r1 != before.r1 || g.r2 != before.r2 || g.pos0 != before.pos0;
    return changed ? TuningRepaint::Geometry : TuningRepaint::None;
}

bool IsTuningKey(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    case Qt::Key_0:
    case Qt::Key_1:
    case Qt::Key_F3:
    case Qt::Key_F4:
        return (modifiers & Qt::ControlModifier) != 0;
    default:
        return false;
    }
}
