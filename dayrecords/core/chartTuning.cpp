/*
 * Turns one press of a tuning button or key into a change of the caller's geometry value and
 * answers which layers need repainting. Both entry points shift radii through the same two
 * helpers, so a step may briefly leave the radii out of order or range; a final ClampRadii against
 * the picture size settles that. When the context asks for it, a moved centre first recalculates
 * the radii, so the clamp has to stay last. No state is kept between calls.
 */
#include "dayrecords/core/chartTuning.h"

#include "dayrecords/core/chartImage.h"

#include <algorithm>
#include <cmath>

namespace {

void moveInner(ChartGeometry &g, int by)
{
    g.R1 += by;
    g.R1X += by;
    g.R1Y += by;
}

// With axes false only R2 moves and R2X and R2Y stay behind; the single-step R2 buttons use that,
// while the five-unit buttons and the Ctrl keys shift all three together.
void moveOuter(ChartGeometry &g, int by, bool axes)
{
    g.R2 += by;
    if (axes) {
        g.R2X += by;
        g.R2Y += by;
    }
}

} // namespace

void RadiiFromCentre(ChartGeometry &g)
{
    // The smaller coordinate decides. For CX 400 and CY 300, m is 300: 147.174 rounds to 147 and
    // gives R1 148, 157.221 rounds to 157 and gives R2 158.
    const int m = std::min(g.CX, g.CY);
    g.R1 = RoundEven(m * 0.49058) + 1;
    g.R2 = RoundEven(m * 0.52407) + 1;
    SetAxisRadii(g);
}

TuningRepaint ApplyTuningButton(ChartGeometry &g, TuningButton button, const TuningContext &context)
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
        g.Pos0 += 0.25;
        repaint = TuningRepaint::Geometry;
        break;
    case TuningButton::AngleMinus:
        g.Pos0 -= 0.25;
        repaint = TuningRepaint::Geometry;
        break;
    case TuningButton::AnglePlus1:
        g.Pos0 += 1;
        break;
    case TuningButton::AngleMinus1:
        g.Pos0 -= 1;
        break;
    case TuningButton::CentreUp:
        g.CY -= 1;
        centre = true;
        break;
    case TuningButton::CentreLeft:
        g.CX -= 1;
        centre = true;
        break;
    case TuningButton::CentreRight:
        g.CX += 1;
        centre = true;
        break;
    case TuningButton::CentreDown:
        g.CY += 1;
        centre = true;
        break;
    case TuningButton::Initial:
        g.CX = context.width / 2 + 1;
        g.CY = context.height / 2 + 1;
        // Both radii come from CX alone here, unlike RadiiFromCentre: a width of 800 gives CX 401,
        // R1 197 - 1 = 196 and R2 210.
        g.R1 = RoundEven(g.CX * 0.49058) - 1;
        g.R2 = RoundEven(g.CX * 0.52407);
        repaint = TuningRepaint::Geometry;
        break;
    }
    if (centre) {
        // The inner max keeps the upper bound at 0 or more, because std::clamp needs low <= high
        // even for a picture of width or height 0.
        g.CX = std::clamp(g.CX, 0, std::max(0, context.width - 1));
        g.CY = std::clamp(g.CY, 0, std::max(0, context.height - 1));
        if (context.radiiFollowCentre)
            RadiiFromCentre(g);
    }
    ClampRadii(g, context.width, context.height);
    return repaint;
}

TuningRepaint ApplyTuningKey(ChartGeometry &g, int key, Qt::KeyboardModifiers modifiers, const TuningContext &context)
{
    const ChartGeometry before = g;
    if (modifiers & Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Left:
            moveInner(g, 1);
            if (g.R2 < g.R1)
                g.R1 = g.R2 - 20;
            break;
        case Qt::Key_Right:
            moveInner(g, -1);
            g.R1 = std::max(g.R1, 5);
            break;
        case Qt::Key_Up:
            moveOuter(g, 1, true);
            g.R2 = std::min(g.R2, context.height / 2);
            break;
        case Qt::Key_Down:
            moveOuter(g, -1, true);
            if (g.R2 < g.R1)
                g.R2 = g.R1 + 20;
            break;
        case Qt::Key_0:
            g.Pos0 += 1;
            break;
        case Qt::Key_1:
            g.Pos0 -= 1;
            break;
        case Qt::Key_F3:
            g.Pos0 += 0.25;
            break;
        case Qt::Key_F4:
            g.Pos0 -= 0.25;
            break;
        default:
            return TuningRepaint::None;
        }
    } else {
        switch (key) {
        case Qt::Key_Left:
            g.CX = std::max(0, g.CX - 1);
            break;
        case Qt::Key_Right:
            // Right and down wrap where left and up stop at 0: with width 800, CX 800 is still
            // accepted and the next press gives 0.
            g.CX = g.CX + 1 > context.width ? 0 : g.CX + 1;
            break;
        case Qt::Key_Up:
            g.CY = std::max(0, g.CY - 1);
            break;
        case Qt::Key_Down:
            g.CY = g.CY + 1 > context.height ? 0 : g.CY + 1;
            break;
        default:
            return TuningRepaint::None;
        }
        if (context.radiiFollowCentre)
            RadiiFromCentre(g);
    }
    ClampRadii(g, context.width, context.height);
    // Compared after the clamp, so a press whose effect the clamp takes back answers None and
    // causes no repaint.
    const bool changed =
        g.CX != before.CX || g.CY != before.CY || g.R1 != before.R1 || g.R2 != before.R2 || g.Pos0 != before.Pos0;
    return changed ? TuningRepaint::Geometry : TuningRepaint::None;
}

bool IsTuningKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Must list the same keys as ApplyTuningKey: arrows act with or without Ctrl, the other four
    // only with it.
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
